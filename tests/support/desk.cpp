/*
 * Runs the host window inside the test process on a repository file in a temporary folder.
 * Notebooks are opened by pressing the host's own buttons, while the file is read and changed
 * through separate SQLite connections. MessageReader answers boxes as they appear and keeps their
 * texts until messages() or message() takes them; the destructor fails the test for texts left
 * over and for answers not used.
 */
#include "tests/support/desk.h"

#include <filesystem>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <SQLiteCpp/SQLiteCpp.h>

namespace driver {
namespace {

// The number of a segment's first page depends on the access type, so it is looked up instead of
// fixed.
Panel firstPage(const Notebook& notebook) { return notebook.page(notebook.tabs().front()); }

// Joins the columns of a row with "|", where NULL reads as an empty text: 0 and NULL give "0|".
Texts rowsOf(const std::string& file, const std::string& query) {
  const SQLite::Database database(file, SQLite::OPEN_READWRITE);
  Texts rows;
  for (SQLite::Statement statement(database, query); statement.executeStep();) {
    std::string& row = rows.emplace_back();
    for (int i = 0; i < statement.getColumnCount(); ++i) {
      row += (i == 0 ? "" : "|") + statement.getColumn(i).getString();
    }
  }
  return rows;
}

}  // namespace

// A filter on the application sees the events of its widgets, so a QApplication must exist before
// this object.
MessageReader::MessageReader() { QApplication::instance()->installEventFilter(this); }

bool MessageReader::eventFilter(QObject* watched, QEvent* event) {
  auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
  if (!box) return false;
  unread.push_back({box->objectName().toStdString(), box->text().toStdString(),
                    box->windowTitle().toStdString(),
                    box->parentWidget() ? box->parentWidget()->objectName().toStdString() : ""});

  QAbstractButton* button = nullptr;
  // A box with a single button uses up no answer, so the queue stays in step with the real
  // questions.
  if (box->buttons().size() > 1 && !answers.empty()) {
    button = box->button(answers.front());
    answers.pop_front();
  }
  // The Show event comes before the box waits for input, so the click is put off to the next turn
  // of the event loop. With the box as context, the timer lapses if the box is destroyed first.
  QTimer::singleShot(0, box, [box, button] { button ? button->click() : void(box->close()); });
  return false;
}

std::string refusalOf(QProcess& host) {
  std::string said;
  const QDeadlineTimer patience(120'000);
  while (said.find('\n') == std::string::npos && !patience.hasExpired() &&
         !host.waitForFinished(50)) {
    said += host.readAllStandardError().toStdString();
  }
  said += host.readAllStandardError().toStdString();
  EXPECT_EQ(host.state(), QProcess::Running) << "It has ended without a box: " << said;
  host.kill();
  host.waitForFinished();
  // What the platform then says of the box is not the program's.
  return said.substr(0, said.find('\n') + 1);
}

Desk::Desk() { restart(); }

Desk::~Desk() {
  // The host goes first, so that messages raised while it closes are still counted below.
  host_ = nullptr;
  settle();
  for (const auto& message : reader_.unread) ADD_FAILURE() << "Unexpected " << message.text;
  EXPECT_THAT(reader_.answers, IsEmpty()) << "A question was not asked";
}

void Desk::quit() {
  host_ = nullptr;
  settle();
}

void Desk::restart() {
  // The old host must let go of the file before the new one opens it.
  quit();
  host_ = std::make_unique<HostWindow>(
      ryn::Repository::open(file(), ryn::Repository::Contents::sample), "repository.db");
  host_->show();
  settle();
}

Notebook Desk::openDbd(const std::string& name) {
  return openedBy(8100, [&] { host().select("dbds", name).click("open"); });
}

Notebook Desk::newDbd(const std::string& name, const std::string& accessMethod) {
  Notebook dbd = openedBy(8100, [&] { host().click("new"); });
  dbd.name(name).general().choose(8044, accessMethod).click(8030);
  return dbd;
}

Notebook Desk::openSegment(const Notebook& dbd, const std::string& name) {
  return openedBy(8101, [&] { dbd.page(8046).select(8004, name).click(8322); });
}

Notebook Desk::newSegment(const Notebook& dbd, const std::string& name) {
  return openedBy(8101, [&] { dbd.page(8046).click(8030); }).name(name);
}

Notebook Desk::openField(const Notebook& segment, const std::string& name) {
  return openedBy(8133, [&] { firstPage(segment).select(8002, name).click(8322); });
}

Notebook Desk::newField(const Notebook& segment, const std::string& name) {
  return openedBy(8133, [&] { firstPage(segment).click(8030); }).name(name);
}

Notebook Desk::openXdfld(const Notebook& segment) {
  return openedBy(8102, [&] { segment.page(8068).click(8322); });
}

Texts Desk::messages() {
  Texts ids;
  // The exchange empties the list, so a message is reported once and the destructor does not count
  // it again.
  for (const auto& message : std::exchange(reader_.unread, {})) ids.push_back(message.id);
  return ids;
}

MessageReader::Message Desk::message() {
  const auto shown = std::exchange(reader_.unread, {});
  EXPECT_EQ(shown.size(), 1U);
  return shown.empty() ? MessageReader::Message() : shown.front();
}

void Desk::discard(const Notebook& notebook) {
  // The answer has to be waiting before cancel() opens the question.
  answer(QMessageBox::Discard);
  notebook.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  EXPECT_FALSE(notebook.isOpen());
}

void Desk::expectRefusal(const Notebook& notebook, const std::string& messageId) {
  const Texts before = dump();
  notebook.ok();
  EXPECT_THAT(messages(), ElementsAre(messageId));
  EXPECT_TRUE(notebook.isOpen());
  EXPECT_EQ(dump(), before);
}

Texts Desk::stored(const std::string& query) const { return rowsOf(file(), query); }

void Desk::execute(const std::string& statements) const {
  SQLite::Database(file(), SQLite::OPEN_READWRITE).exec("PRAGMA foreign_keys = ON; " + statements);
}

Texts Desk::dumpOf(const std::string& file) {
  Texts rows;
  for (const std::string& table :
       rowsOf(file, "SELECT name FROM sqlite_schema WHERE type = 'table'")) {
    for (const std::string& row : rowsOf(file, "SELECT * FROM " + table)) {
      rows.push_back(table + ": " + row);
    }
  }
  return rows;
}

void Desk::keepStart() {
  // The host is closed so that the copy is not taken while it works on the file. It stays closed
  // until startAgain() or restart().
  quit();
  std::filesystem::copy(file(), start(), std::filesystem::copy_options::overwrite_existing);
}

void Desk::startAgain() {
  quit();
  std::filesystem::copy(start(), file(), std::filesystem::copy_options::overwrite_existing);
  restart();
}

Texts Desk::resultOf(const std::function<void()>& way) {
  startAgain();
  way();
  EXPECT_THAT(messages(), testing::IsEmpty());
  return dump();
}

}  // namespace driver
