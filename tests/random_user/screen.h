#pragma once

#include <deque>
#include <functional>
#include <map>

#include <QMessageBox>

#include "tests/random_user/dice.h"
#include "tests/support/driver.h"

namespace random_user {

/// A tab id and a control id.
using Place = std::pair<int, int>;

/// What a notebook's controls and lists show. A list reads "[a|b][c|d]".
using Picture = std::map<Place, std::string>;

std::string stateOf(const QWidget& control);
Picture pictureOf(const QWidget& notebook);

/// The entries, buttons and lists of a page.
std::vector<QWidget*> controlsOf(const QWidget& page);

inline int idOf(const QWidget& widget) { return widget.objectName().section('-', -1).toInt(); }
inline bool isNotebook(const QWidget& widget) { return widget.objectName().startsWith("notebook"); }
/// The page that holds the control; none for a control outside a notebook.
QWidget* pageHolding(const QWidget& control);

/// Keeps track of the windows, and answers each message box at random.
class Screen : public QObject {
 public:
  struct Message {
    std::string id;
    const QWidget* owner;
    QMessageBox::StandardButton answer;
    /// What the box says, beginning with its id.
    std::string text;
  };

  explicit Screen(Dice& dice);

  /// The notebooks, searches and viewers, the oldest first.
  std::vector<QWidget*> windows();
  /// Whether a search keeps the user from this window.
  bool isBlocked(const QWidget& window);

  std::vector<Message> messages;
  /// The buttons for the next boxes, ahead of the dice.
  std::deque<QMessageBox::StandardButton> answers;
  /// Called as each message box is answered, before the answer takes effect.
  std::function<void(const Message&)> whenAnswering;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void answer(QMessageBox& box);

  Dice& dice_;
  std::vector<QPointer<QWidget>> windows_;
};

}  // namespace random_user
