#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

// Works real widgets with keys and clicks, and finds them by their object names. What a user could
// not do, such as using a widget that is not there, throws.

namespace driver {

using Texts = std::vector<std::string>;

/// Lets the program catch up: pending events run, and closed windows go.
void settle();

/// A control's id, or the name of a widget that has none.
struct Name {
  Name(int id) : text(QString::number(id)) {}  // NOLINT(google-explicit-constructor)
  Name(const char* name) : text(name) {}       // NOLINT(google-explicit-constructor)
  QString text;
};

/// A page or a window, and the controls in it.
class Panel {
 public:
  explicit Panel(QWidget* widget) : widget_(widget) {}

  bool isOpen() const { return widget_ && widget_->window()->isVisible(); }
  QWidget& widget() const;
  bool has(const Name& control) const;

  /// The control, with its page turned to.
  template <class Widget = QWidget>
  Widget& find(const Name& control) const {
    auto* found = qobject_cast<Widget*>(&reach(control));
    if (!found) throw std::logic_error(control.text.toStdString() + " is of another kind");
    return *found;
  }

  /// Selects all that an entry or a combo box shows, and types over it. An empty text deletes it.
  const Panel& type(const Name& control, const std::string& text) const;
  /// The same through the clipboard, which is one edit.
  const Panel& paste(const Name& control, const std::string& text) const;
  /// Opens a combo box and takes the row with that text.
  const Panel& choose(const Name& combo, const std::string& row) const;
  const Panel& click(const Name& button) const;
  const Panel& press(const Name& control, Qt::Key key, Qt::KeyboardModifiers with = {}) const;

  // A list's row is named by the text of its first column.
  const Panel& select(const Name& list, const std::string& row) const;
  const Panel& selectAt(const Name& list, int row) const;
  const Panel& deselect(const Name& list) const;
  const Panel& doubleClick(const Name& list, const std::string& row) const;

  std::string text(const Name& control) const;
  bool isChecked(const Name& button) const;
  bool isEnabled(const Name& control) const { return reach(control).isEnabled(); }
  bool isReadOnly(const Name& control) const;
  /// The rows of a combo box or a list box, or the first column of a list.
  Texts rows(const Name& control) const;
  /// The rows of a list, their columns joined by "|".
  Texts table(const Name& list) const;
  /// The first column of the selected row; empty when none is selected.
  std::string selection(const Name& list) const;

  /// Writes a picture of the whole window.
  void grab(const std::string& file) const;

 private:
  QWidget& reach(const Name& control) const;

  QPointer<QWidget> widget_;
};

/// A notebook's frame.
class Notebook : public Panel {
 public:
  using Panel::Panel;

  /// Turns to the page of that tab id.
  Panel page(int tabId) const;
  Panel general() const { return page(32269); }
  std::vector<int> tabs() const;
  int currentTab() const;
  /// The id of the control that has the focus; 0 when none has.
  int focus() const;
  std::string title() const { return widget().windowTitle().toStdString(); }

  /// Types the name on the general page.
  const Notebook& name(const std::string& text) const;

  void ok() const { click("ok"); }
  void apply() const { click("apply"); }
  void cancel() const { click("cancel"); }
  void menu(int command) const;
};

/// The windows of that object name that are open.
std::vector<QWidget*> windowsNamed(const QString& name);

/// The one open notebook of each kind; with several, the one whose title begins so.
Notebook notebook(int windowId, const std::string& title = "");
inline Notebook dbdNotebook(const std::string& title = "") { return notebook(8100, title); }
inline Notebook segmentNotebook(const std::string& title = "") { return notebook(8101, title); }
inline Notebook fieldNotebook(const std::string& title = "") { return notebook(8133, title); }
inline Notebook xdfldNotebook(const std::string& title = "") { return notebook(8102, title); }

/// The notebook that the action opens.
Notebook openedBy(int windowId, const std::function<void()>& action);

/// The one open window of that object name.
Panel windowNamed(const QString& name);
inline Panel searchDialog() { return windowNamed("search"); }
/// Presses a page's Search button, searches for the name, and chooses that object.
void search(const Panel& page, int button, const std::string& name);

}  // namespace driver
