#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include "host/host_window.h"
#include "tests/support/driver.h"

namespace driver {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Reads and closes every message box as it opens.
class MessageReader : public QObject {
 public:
  struct Message {
    std::string id;
    std::string text;
    std::string title;
    /// The object name of the window that owns the box; empty for the desktop.
    std::string owner;
  };

  MessageReader();

  std::vector<Message> unread;
  /// The buttons for the next questions. A question without one gets Esc.
  std::deque<QMessageBox::StandardButton> answers;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

/// An administrator's desk: the host, on a repository file of its own that starts as the sample.
/// A message that the test has not read fails it.
/// Waits for the line in which the host program refuses to start, and ends the program. It must
/// then be waiting, as it does while a box tells the user.
std::string refusalOf(QProcess& host);

class Desk : public testing::Test {
 protected:
  Desk();
  ~Desk() override;

  /// Ends the host as a power cut would, without storing anything, and starts it again.
  void restart();
  /// Ends the host likewise, and lets go of the file until the next `restart`.
  void quit();
  Panel host() const { return Panel(host_.get()); }
  std::string file() const { return folder_.filePath("repository.db").toStdString(); }

  Notebook openDbd(const std::string& name);
  /// Presses New, names the DBD and sets its access type. Nothing is stored yet.
  Notebook newDbd(const std::string& name, const std::string& accessMethod);
  /// Opens a segment from its DBD's open notebook.
  static Notebook openSegment(const Notebook& dbd, const std::string& name);
  static Notebook newSegment(const Notebook& dbd, const std::string& name);
  /// Opens a field from its segment's open notebook.
  static Notebook openField(const Notebook& segment, const std::string& name);
  static Notebook newField(const Notebook& segment, const std::string& name);
  /// Opens the selected XDFLD from its segment's open notebook.
  static Notebook openXdfld(const Notebook& segment);

  /// The ids of the messages that were shown since the last call.
  Texts messages();
  /// The one message that was shown since the last call.
  MessageReader::Message message();
  void answer(QMessageBox::StandardButton button) { reader_.answers.push_back(button); }
  /// Cancels the notebook, which must ask, and discards its edits.
  void discard(const Notebook& notebook);
  /// OK must be refused with that message, store nothing, and leave the notebook open.
  void expectRefusal(const Notebook& notebook, const std::string& messageId);

  /// Runs a query through a new connection. The columns of each row are joined by "|".
  Texts stored(const std::string& query) const;
  /// Changes the file as another tool would.
  void execute(const std::string& statements) const;
  /// Every row of every table.
  Texts dump() const { return dumpOf(file()); }
  static Texts dumpOf(const std::string& file);

  /// Keeps the file as it is now, for each way to start from.
  void keepStart();
  /// Starts again from the kept start.
  void startAgain();
  /// What the file holds after the way, walked from the kept start without a message.
  Texts resultOf(const std::function<void()>& way);

 private:
  std::string start() const { return file() + ".start"; }

  QTemporaryDir folder_;
  MessageReader reader_;
  std::unique_ptr<HostWindow> host_;
};

}  // namespace driver
