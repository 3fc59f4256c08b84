/*
 * Turns what the controls show into texts, and keeps the list of open windows for the simulated
 * user. pictureOf walks the tabs of a notebook and files each control's text under its page and
 * control id. Screen filters the events of the whole application: a dialog that is shown joins the
 * list, and a message box gets an answer from `answers` or else from the dice.
 */
#include "tests/random_user/screen.h"

#include <iostream>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

namespace random_user {
namespace {

QString rowsOf(const QAbstractItemModel& model) {
  QString rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    for (int column = 0; model.index(row, column).isValid(); ++column) {
      rows += (column == 0 ? "[" : "|") + model.index(row, column).data().toString();
    }
    rows += ']';
  }
  return rows;
}

// Takes only the kinds that controlsOf collects, since whatever is none of the first four is read
// as a button.
QString textOf(const QWidget* control) {
  if (const auto* line = qobject_cast<const QLineEdit*>(control)) return line->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  if (const auto* spin = qobject_cast<const QSpinBox*>(control))
    return QString::number(spin->value());
  if (const auto* list = qobject_cast<const QAbstractItemView*>(control)) {
    return rowsOf(*list->model());
  }
  return qobject_cast<const QAbstractButton*>(control)->isChecked() ? "on" : "off";
}

// Two windows are of one family when their transient parents lead up to the same window. The
// widget has to be a window that has been shown, or it has no handle to start from.
const QWindow* familyOf(const QWidget& widget) {
  const QWindow* window = widget.windowHandle();
  while (window->transientParent()) window = window->transientParent();
  return window;
}

}  // namespace

QWidget* pageHolding(const QWidget& control) {
  QWidget* page = control.parentWidget();
  while (page && !page->objectName().startsWith("page-")) page = page->parentWidget();
  return page;
}

std::string stateOf(const QWidget& control) { return textOf(&control).toStdString(); }

std::vector<QWidget*> controlsOf(const QWidget& page) {
  std::vector<QWidget*> controls;
  for (QWidget* widget : page.findChildren<QWidget*>()) {
    // A search is a child of the page that opened it, and composite controls have inner widgets;
    // the first test drops other windows, the second whatever has no number in its name.
    if (widget->window() != page.window() || idOf(*widget) == 0) continue;
    for (const char* kind :
         {"QLineEdit", "QComboBox", "QSpinBox", "QAbstractButton", "QAbstractItemView"}) {
      if (widget->inherits(kind)) controls.push_back(widget);
    }
  }
  return controls;
}

Picture pictureOf(const QWidget& notebook) {
  Picture picture;
  const auto& tabs = *notebook.findChild<QTabWidget*>();
  for (int tab = 0; tab < tabs.count(); ++tab) {
    const QWidget& page = *tabs.widget(tab);
    for (const QWidget* control : controlsOf(page)) {
      picture[{idOf(page), idOf(*control)}] = stateOf(*control);
    }
  }
  return picture;
}

// The dice are kept by reference and have to outlive the screen.
Screen::Screen(Dice& dice) : dice_(dice) { QApplication::instance()->installEventFilter(this); }

std::vector<QWidget*> Screen::windows() {
  // A window that was destroyed has become null here, and one that is merely hidden goes too; its
  // next Show event adds it again.
  std::erase_if(windows_, [](const QWidget* window) { return !window || !window->isVisible(); });
  return {windows_.begin(), windows_.end()};
}

bool Screen::isBlocked(const QWidget& window) {
  return !window.isModal() && std::ranges::any_of(windows(), [&](const QWidget* other) {
    return other->isModal() && familyOf(*other) == familyOf(window);
  });
}

bool Screen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return false;
  // A message box is a dialog as well, so it has to be tested for first, or it would join the
  // windows.
  if (auto* box = qobject_cast<QMessageBox*>(watched)) {
    answer(*box);
  } else if (auto* dialog = qobject_cast<QDialog*>(watched)) {
    windows_.emplace_back(dialog);
  }
  return false;
}

// A box that only tells something has no button until it is shown.
void Screen::answer(QMessageBox& box) {
  // With the box as its context, the call is dropped if the box is destroyed before the event loop
  // gets to it.
  QTimer::singleShot(0, &box, [this, &box] {
    QAbstractButton* button = nullptr;
    if (!answers.empty()) {
      button = box.button(answers.front());
      answers.pop_front();
    } else {
      // The default button gets an extra chance: of two buttons it is clicked in 25 + 75 / 2 =
      // 62.5 percent of the cases.
      button = dice_.oneOf(box.buttons());
      if (box.defaultButton() && dice_.chance(25)) button = box.defaultButton();
    }
    const std::string id = box.objectName().toStdString();
    // Recorded before the click, which ends the box and lets the code that waits for it go on.
    messages.push_back(
        {id, box.parentWidget(), box.standardButton(button), box.text().toStdString()});
    if (whenAnswering) whenAnswering(messages.back());
    std::cerr << "        " << id << ' ' << box.text().left(90).toStdString() << " -> "
              << button->text().remove('&').toStdString() << '\n';
    button->click();
  });
}

}  // namespace random_user
