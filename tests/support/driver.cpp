/*
 * Finds widgets by object name and works them with simulated keys and mouse clicks, as a user
 * would. A Panel wraps a widget and a Notebook a window with tabs; their actions return the panel
 * or notebook, so that calls can be chained. What cannot be found, or is disabled where that is
 * checked, throws and so ends the test at that step. settle() lets the effects of an action happen
 * before the next one.
 */
#include "tests/support/driver.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace driver {
namespace {

[[noreturn]] void fail(const QString& why) { throw std::logic_error(why.toStdString()); }

// Accepts a line edit itself or a control that contains one, such as an editable combo box.
QLineEdit& lineOf(QWidget& control) {
  auto* line = qobject_cast<QLineEdit*>(&control);
  if (!line) line = control.findChild<QLineEdit*>();
  if (!line) fail(control.objectName() + " holds no text");
  return *line;
}

const QAbstractItemModel& modelOf(QWidget& control) {
  if (auto* combo = qobject_cast<QComboBox*>(&control)) return *combo->model();
  return *dynamic_cast<QAbstractItemView&>(control).model();
}

// Wants the exact text and gives the first of equal rows.
int rowOf(const Texts& rows, const std::string& text) {
  const auto found = std::ranges::find(rows, text);
  if (found == rows.end()) fail("There is no row '" + QString::fromStdString(text) + "'");
  return static_cast<int>(found - rows.begin());
}

QPoint centreOf(QAbstractItemView& view, int row) {
  const QModelIndex index = view.model()->index(row, 0);
  // visualRect() is relative to the visible part, so without scrolling a click on a distant row
  // would miss the view.
  view.scrollTo(index);
  return view.visualRect(index).center();
}

void requireEnabled(const QWidget& control) {
  if (!control.isEnabled()) fail(control.objectName() + " is disabled");
}

// Leaves the whole text selected, so that what is typed or pasted next replaces it.
QWidget& selectAllIn(QWidget& control) {
  requireEnabled(control);
  control.setFocus();
  QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
  return control;
}

// For "page-8058" it gives 8058.
int tabIdOf(const QWidget& page) { return page.objectName().section('-', 1).toInt(); }

}  // namespace

void settle() {
  QCoreApplication::processEvents();
  // processEvents() alone leaves deleteLater() pending when no event loop is running, and closed
  // windows would linger.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget& Panel::widget() const {
  if (!isOpen()) fail("The window has closed");
  return *widget_;
}

bool Panel::has(const Name& control) const {
  return widget().findChild<QWidget*>(control.text) != nullptr;
}

QWidget& Panel::reach(const Name& control) const {
  auto* found = widget().findChild<QWidget*>(control.text);
  if (!found) fail(widget().objectName() + " has no " + control.text);
  auto* tabs = widget().window()->findChild<QTabWidget*>();
  // A control on a hidden tab can take neither focus nor clicks, so its page is brought to the
  // front first. For a panel that is not a tab page indexOf() gives -1 and nothing is switched.
  if (tabs && tabs->indexOf(&widget()) >= 0 && tabs->currentWidget() != &widget()) {
    tabs->setCurrentWidget(&widget());
    settle();
  }
  return *found;
}

const Panel& Panel::type(const Name& control, const std::string& text) const {
  QWidget& target = selectAllIn(reach(control));
  // An empty text sends no keys at all, so the selected text has to be deleted explicitly.
  if (text.empty()) QTest::keyClick(&target, Qt::Key_Delete);
  QTest::keyClicks(&target, QString::fromStdString(text));
  return *this;
}

// Hands over the text in one piece, whereas type() sends it key by key.
const Panel& Panel::paste(const Name& control, const std::string& text) const {
  QApplication::clipboard()->setText(QString::fromStdString(text));
  QTest::keyClick(&selectAllIn(reach(control)), Qt::Key_V, Qt::ControlModifier);
  return *this;
}

const Panel& Panel::choose(const Name& combo, const std::string& row) const {
  auto& box = find<QComboBox>(combo);
  requireEnabled(box);
  const int index = rowOf(rows(combo), row);
  // Goes through the opened list and Return instead of setting the index, so the row counts as
  // chosen by the user even if it was current already.
  QTest::keyClick(&box, Qt::Key_F4);
  if (!box.view()->isVisible()) fail(combo.text + " does not open");
  box.view()->setCurrentIndex(box.model()->index(index, 0));
  QTest::keyClick(box.view(), Qt::Key_Return);
  settle();
  return *this;
}

const Panel& Panel::click(const Name& button) const {
  auto& target = find<QAbstractButton>(button);
  requireEnabled(target);
  QTest::mouseClick(&target, Qt::LeftButton);
  settle();
  return *this;
}

// Unlike type(), neither selects the text first nor demands that the control is enabled.
const Panel& Panel::press(const Name& control, Qt::Key key, Qt::KeyboardModifiers with) const {
  QWidget& target = reach(control);
  target.setFocus();
  QTest::keyClick(&target, key, with);
  settle();
  return *this;
}

const Panel& Panel::select(const Name& list, const std::string& row) const {
  return selectAt(list, rowOf(rows(list), row));
}

const Panel& Panel::selectAt(const Name& list, int row) const {
  auto& view = find<QAbstractItemView>(list);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, row));
  return *this;
}

const Panel& Panel::deselect(const Name& list) const {
  auto& view = find<QAbstractItemView>(list);
  // Without a selection value(0) is an invalid index, whose row is -1.
  const int row = view.selectionModel()->selectedIndexes().value(0).row();
  if (row < 0) fail(list.text + " has no selected row");
  // With Ctrl held, a click on a selected row takes it out of the selection.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(view, row));
  return *this;
}

const Panel& Panel::doubleClick(const Name& list, const std::string& row) const {
  select(list, row);
  auto& view = find<QAbstractItemView>(list);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, rowOf(rows(list), row)));
  settle();
  return *this;
}

std::string Panel::text(const Name& control) const {
  QWidget& target = reach(control);
  const auto* label = qobject_cast<QLabel*>(&target);
  return (label ? label->text() : lineOf(target).text()).toStdString();
}

bool Panel::isChecked(const Name& button) const {
  return find<QAbstractButton>(button).isChecked();
}

bool Panel::isReadOnly(const Name& control) const { return lineOf(reach(control)).isReadOnly(); }

Texts Panel::rows(const Name& control) const {
  const QAbstractItemModel& model = modelOf(reach(control));
  Texts texts(model.rowCount());
  for (int row = 0; row < model.rowCount(); ++row) {
    texts[row] = model.index(row, 0).data().toString().toStdString();
  }
  return texts;
}

Texts Panel::table(const Name& list) const {
  const QAbstractItemModel& model = modelOf(reach(list));
  // Starts from the first column and appends the others, so a row with the cells A, B and C reads
  // "A|B|C".
  Texts texts = rows(list);
  for (int row = 0; row < model.rowCount(); ++row) {
    for (int column = 1; column < model.columnCount(); ++column) {
      texts[row] += '|' + model.index(row, column).data().toString().toStdString();
    }
  }
  return texts;
}

std::string Panel::selection(const Name& list) const {
  const auto selected = find<QAbstractItemView>(list).selectionModel()->selectedRows();
  // Gives an empty text when no row is selected.
  return selected.value(0).data().toString().toStdString();
}

void Panel::grab(const std::string& file) const {
  settle();
  widget().window()->grab().save(QString::fromStdString(file));
}

Panel Notebook::page(int tabId) const {
  auto* page = widget().findChild<QWidget*>(QString("page-%1").arg(tabId));
  if (!page) fail(QString("The notebook has no page %1").arg(tabId));
  // Asking for a page also turns to it, so currentTab() changes with this call.
  widget().findChild<QTabWidget*>()->setCurrentWidget(page);
  settle();
  return Panel(page);
}

std::vector<int> Notebook::tabs() const {
  const auto* tabs = widget().findChild<QTabWidget*>();
  std::vector<int> ids(tabs->count());
  for (int i = 0; i < tabs->count(); ++i) ids[i] = tabIdOf(*tabs->widget(i));
  return ids;
}

int Notebook::currentTab() const {
  return tabIdOf(*widget().findChild<QTabWidget*>()->currentWidget());
}

int Notebook::focus() const {
  // This is the window's own focus widget, known even while another window is active. A focused
  // control without a numeric name gives 0, as does no focus.
  const QWidget* focused = widget().focusWidget();
  return focused ? focused->objectName().toInt() : 0;
}

const Notebook& Notebook::name(const std::string& text) const {
  general().type(32148, text);
  return *this;
}

void Notebook::menu(int command) const {
  auto* action = widget().findChild<QAction*>(QString::number(command));
  if (!action) fail(QString("The menu has no command %1").arg(command));
  action->trigger();
  settle();
}

std::vector<QWidget*> windowsNamed(const QString& name) {
  std::vector<QWidget*> windows;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->objectName() == name) windows.push_back(window);
  }
  return windows;
}

// Finds an open notebook by the start of its title; an empty title fits whichever is open. None or
// several matches throw.
Notebook notebook(int windowId, const std::string& title) {
  std::vector<QWidget*> open = windowsNamed(QString("notebook-%1").arg(windowId));
  std::erase_if(open,
                [&](QWidget* w) { return !w->windowTitle().toStdString().starts_with(title); });
  if (open.size() != 1) fail(QString("%1 notebooks %2 are open").arg(open.size()).arg(windowId));
  return Notebook(open.front());
}

// Compares the visible windows before and after the action, so notebooks of the same kind that
// were open already do not disturb it. Bringing an old one to the front does not count as opening.
Notebook openedBy(int windowId, const std::function<void()>& action) {
  const QString name = QString("notebook-%1").arg(windowId);
  const std::vector<QWidget*> before = windowsNamed(name);
  action();
  std::vector<QWidget*> opened = windowsNamed(name);
  std::erase_if(opened, [&](QWidget* window) { return std::ranges::count(before, window) > 0; });
  if (opened.size() != 1) fail("No new " + name + " has opened");
  return Notebook(opened.front());
}

Panel windowNamed(const QString& name) {
  const std::vector<QWidget*> open = windowsNamed(name);
  if (open.size() != 1) fail(QString("%1 windows named %2 are open").arg(open.size()).arg(name));
  return Panel(open.front());
}

// The name serves twice, as the search mask and as the exact row to choose, so the results must
// list it literally.
void search(const Panel& page, int button, const std::string& name) {
  page.click(button);
  searchDialog().type("mask", name).click("find").select("results", name).click("choose");
}

}  // namespace driver
