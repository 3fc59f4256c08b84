#include "platform/framework/frame_window.h"

#include <algorithm>

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "platform/ui/captions.h"

using ryn::caption;

class DSFrameWindow::Dialog : public QDialog {
 public:
  Dialog() : QDialog(nullptr, Qt::Window) {
    info->setObjectName("info");
    info->setTextFormat(Qt::PlainText);
    version->setObjectName("version");
    version->setTextFormat(Qt::PlainText);

    auto* status = new QHBoxLayout;
    status->addWidget(info, 1);
    status->addSpacing(fontMetrics().height());
    status->addWidget(version);
    column->addLayout(status);
    column->addLayout(buttonRow);
    buttonRow->addStretch();
  }

  /// Esc and the close button end here. Whether the frame closes is for the notebook to say.
  void reject() override { isDismissed_ ? hide() : cancel(); }

  /// Qt ends a program when its last window closes, but not when that is merely hidden.
  void dismiss() {
    isDismissed_ = true;
    close();
    hide();  // after the close button Qt is closing the frame already, and `close` does nothing
  }

  /// Enough for a title bar, whose height is not known before the frame is shown.
  int titleRoom() const { return fontMetrics().height() * 2; }

  /// As near to the place as leaves the whole frame, with its buttons, on the screen.
  void moveNear(QPoint wanted, const QScreen& on) {
    const QRect room = on.availableGeometry();
    const QPoint borders(titleRoom() / 2, titleRoom());
    const QPoint last = room.bottomRight() - QPoint(width(), height()) - borders;
    move(std::max(std::min(wanted.x(), last.x()), room.left()),
         std::max(std::min(wanted.y(), last.y()), room.top()));
  }

  std::function<void()> cancel;
  QVBoxLayout* column = new QVBoxLayout(this);
  QHBoxLayout* buttonRow = new QHBoxLayout;
  QLabel* info = new QLabel(this);
  QLabel* version = new QLabel(this);
  std::vector<QWidget*> buttons;

 private:
  bool isDismissed_ = false;
};

DSFrameWindow::DSFrameWindow(ryn::ControlId windowId)
    : IWindow(desktopWindow(), windowId, std::make_unique<Dialog>()) {
  dialog().setObjectName(QString("notebook-%1").arg(windowId));
  dialog().cancel = [this] { raiseCommand(cancelCommand); };
}

DSFrameWindow::Dialog& DSFrameWindow::dialog() const { return widgetAs<Dialog>(); }

void DSFrameWindow::raiseCommand(ryn::ControlId command) {
  ryn::dispatch(this, [&] { sendEvent(ryn::commandEvent, command); });
}

void DSFrameWindow::setClient(IWindow& client) {
  dialog().column->insertWidget(0, &client.widget(), 1);
}

void DSFrameWindow::setButtons() {
  const auto add = [this](const char* name, ryn::TextId text, ryn::ControlId command) {
    QPushButton* button = ryn::namedButton(dialog(), name, text);
    button->setDefault(command == okCommand);
    QObject::connect(button, &QPushButton::clicked, [this, command] { raiseCommand(command); });
    dialog().buttonRow->addWidget(button);
    dialog().buttons.push_back(button);
  };
  add("ok", 101, okCommand);
  add("apply", 102, applyCommand);
  add("cancel", 103, cancelCommand);
}

void DSFrameWindow::setTitle(const IString& objectText, ryn::TextId viewText) {
  dialog().setWindowTitle(caption(110, {objectText, ryn::resourceText(viewText)}));
}

IString DSFrameWindow::title() const { return dialog().windowTitle().toStdString(); }

// A menu is its title, then its items: each a command id and a text, or a dash for a line.
void DSFrameWindow::setMenu(ryn::ControlId menuId) {
  const std::vector<IString> parts =
      ryn::split(ryn::catalogueText("menu." + std::to_string(menuId)), '|');
  auto* bar = new QMenuBar(&dialog());
  QMenu* menu = bar->addMenu(QString::fromStdString(parts.front()));
  for (auto item = parts.begin() + 1; item != parts.end(); ++item) {
    const ryn::ControlId command = ryn::toInt(*item);
    if (command == 0) {
      menu->addSeparator();  // with no text, which a style would draw beside the line
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(item->substr(item->find(' ') + 1)));
    action->setObjectName(QString::number(command));
    QObject::connect(action, &QAction::triggered, [this, command] { raiseCommand(command); });
  }
  dialog().column->setMenuBar(bar);
}

void DSFrameWindow::setInfoText(ryn::TextId text) { dialog().info->setText(caption(text)); }

void DSFrameWindow::setVersionText(const IString& version) {
  dialog().version->setText(version.empty() ? QString() : caption(111, {version}));
}

void DSFrameWindow::setTabOrder(std::vector<QWidget*> widgets) {
  widgets.insert(widgets.end(), dialog().buttons.begin(), dialog().buttons.end());
  for (std::size_t i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void DSFrameWindow::growToFit() {
  const QSize needed = dialog().sizeHint().boundedTo(dialog().screen()->availableSize() * 0.95);
  if (!dialog().isVisible()) return dialog().resize(needed);

  const QSize grown = needed.expandedTo(dialog().size());
  if (grown == dialog().size()) return;
  dialog().resize(grown);
  dialog().moveNear(dialog().pos(), *dialog().screen());
}

void DSFrameWindow::reposition(const DSFrameWindow* owner) {
  if (!owner) return;
  const QPoint step(dialog().titleRoom(), dialog().titleRoom());
  dialog().moveNear(owner->dialog().pos() + step, *owner->dialog().screen());
}

void DSFrameWindow::show() { dialog().show(); }

void DSFrameWindow::dismiss() {
  for (QDialog* opened : dialog().findChildren<QDialog*>()) opened->reject();
  dialog().dismiss();
}

void DSFrameWindow::bringToFront() {
  dialog().setWindowState(dialog().windowState() & ~Qt::WindowMinimized);
  dialog().raise();
  dialog().activateWindow();
}
