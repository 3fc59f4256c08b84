/*
 * Tests the window that lists the DBDs, and the program around it. The Host tests drive the window
 * inside the test process: SQL run straight on the file plays the part of other users, and turning
 * back to the window makes it look for their changes. The HostProgram tests start the built
 * program as a process of its own and judge it by its exit status, its output and the file it
 * leaves.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>

#include "tests/support/desk.h"
#include "tests/support/disk.h"

using namespace driver;
using testing::Contains;
using testing::StartsWith;

namespace {

class Host : public Desk {
 protected:
  /// The user works in another window, and turns to the host's again.
  void comeBack() const {
    // The host must lose the focus first, or activating it would change nothing. Each step waits,
    // because windows become active only through later events.
    QWidget other;
    other.show();
    for (QWidget* window : {&other, &host().widget()}) {
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
  }

  QAbstractItemView& list() const { return host().find<QAbstractItemView>("dbds"); }
};

TEST_F(Host, OpensADbdOnceByButtonDoubleClickOrEnter) {
  host().doubleClick("dbds", "FEES").select("dbds", "BOOKS").press("dbds", Qt::Key_Return);
  const Notebook fees = dbdNotebook("FEES");
  ASSERT_EQ(QApplication::activeWindow(), &dbdNotebook("BOOKS").widget());

  // A minimized notebook must be restored and brought to the front, while the count of 2 shows
  // that no third window was made.
  fees.widget().showMinimized();
  host().select("dbds", "FEES").click("open");
  EXPECT_EQ(windowsNamed("notebook-8100").size(), 2U);
  EXPECT_FALSE(fees.widget().isMinimized());
  EXPECT_EQ(QApplication::activeWindow(), &fees.widget());
}

TEST_F(Host, ListsAStoredDbdAtOnceAndKnowsItsNotebook) {
  const Notebook dbd = newDbd("STOCK", "DEDB");
  dbd.apply();
  EXPECT_THAT(host().table("dbds"), Contains("STOCK|DEDB|MAIN|V1"));

  // The new name moves the row to the top. The selection follows it, and Open still finds the
  // notebook under its new name.
  dbd.name("AAA").apply();
  EXPECT_EQ(host().rows("dbds").front(), "AAA");
  EXPECT_EQ(host().selection("dbds"), "AAA");
  host().click("open");
  EXPECT_EQ(windowsNamed("notebook-8100").size(), 1U);
}

TEST_F(Host, ALongListIsReadAgainOnlyWhenTheRowOfTheStoredDbdChanges) {
  // Adds 1000 DBDs, D1000 to D1999. ZONES sorts behind them.
  execute(
      "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
      "INSERT INTO dbd (name, version) SELECT 'D' || i, 'V1' FROM n");
  restart();
  host().click("new");
  const Notebook dbd = dbdNotebook().name("ZONES");
  dbd.apply();
  EXPECT_EQ(host().selection("dbds"), "ZONES");
  dbd.general().choose(8044, "LOGICAL").click(8030);
  dbd.apply();
  EXPECT_EQ(host().table("dbds").back(), "ZONES|LOGICAL|MAIN|V1");

  // A persistent index becomes invalid when its model is reset, so it tells whether the list was
  // read again. The text typed below is not a column of the list, so storing it must only move the
  // selection back to ZONES.
  const QPersistentModelIndex row = host().find<QAbstractItemView>("dbds").currentIndex();
  host().select("dbds", "BOOKS");
  dbd.page(8046).type(8056, "Second");
  dbd.apply();
  EXPECT_TRUE(row.isValid());
  EXPECT_EQ(host().selection("dbds"), "ZONES");
}

TEST_F(Host, ShowsWhatOthersHaveDoneWhenItBecomesActiveAndKeepsItsSelection) {
  const Notebook fees = openDbd("FEES");
  execute(
      "INSERT INTO dbd (name, version) VALUES ('ADDED', 'V1');"
      "UPDATE dbd SET name = 'SHELVES' WHERE name = 'BOOKS';"
      "DELETE FROM dbd WHERE name = 'DESKS'");
  fees.page(8046).type(8056, "Ours");
  fees.apply();  // which only selects its row
  // The list has not been read again yet, so the renamed DBD is still found under BOOKS. The
  // selection must then follow the DBD to its new name, not stay with the text.
  host().select("dbds", "BOOKS");
  comeBack();
  EXPECT_EQ(host().rows("dbds"), stored("SELECT name FROM dbd ORDER BY name"));
  EXPECT_EQ(host().selection("dbds"), "SHELVES");

  const QPersistentModelIndex row = list().currentIndex();
  // The program's own changes must not pass for somebody else's.
  fees.page(8046).type(8056, "Ours again");
  fees.apply();
  comeBack();
  EXPECT_TRUE(row.isValid()) << "It was read again, though nobody else has changed the file";

  execute("DELETE FROM dbd");
  comeBack();
  EXPECT_FALSE(host().isEnabled("open"));
}

TEST_F(Host, ALongListStaysWhereItIsAndIsNotReadToItsEnd) {
  execute(
      "WITH RECURSIVE n(i) AS (SELECT 100000 UNION ALL SELECT i + 1 FROM n WHERE i < 199999) "
      "INSERT INTO dbd (name, version) SELECT 'A' || i, 'V1' FROM n");
  restart();
  const auto topRow = [&] { return list().indexAt({0, 0}).data().toString().toStdString(); };
  host().select("dbds", "A100005");
  // The model loads its rows in portions, and row 300 has to be loaded before the list can scroll
  // to it.
  list().model()->fetchMore({});
  list().scrollTo(list().model()->index(300, 0), QAbstractItemView::PositionAtTop);

  // The click that makes the window active must hit the row that it was aimed at.
  execute("DELETE FROM dbd WHERE name IN ('A100001', 'A100005')");
  comeBack();
  EXPECT_EQ(topRow(), "A100300");
  EXPECT_EQ(host().selection("dbds"), "A100007");
  for (int change = 0; change < 5; ++change) {
    // The change touches no listed column but still counts as one, so the list is read again five
    // times. The loaded part may not grow towards the 100,000 rows.
    execute("UPDATE dbd SET revision = revision + 1 WHERE id = 1");
    comeBack();
  }
  EXPECT_EQ(topRow(), "A100300");
  EXPECT_LT(list().model()->rowCount(), 10'000);

  host().select("dbds", "A100301");
  // The new name sorts about 5,000 rows further down. The selected row has to be found there and
  // scrolled into view.
  execute("UPDATE dbd SET name = 'A105000X' WHERE name = 'A100301'");
  comeBack();
  EXPECT_EQ(host().selection("dbds"), "A105000X");
  EXPECT_TRUE(list().viewport()->rect().intersects(list().visualRect(list().currentIndex())));
}

TEST_F(Host, SeesWhatOthersHaveDoneToAFileThatWasReadOnlyAtTheStart) {
  namespace fs = std::filesystem;
  // Permission bits do not hold back root, so the test needs an ordinary user.
  const OrdinaryUser user;
  // The program must let go of the file first, so that it meets the read-only file when it starts
  // again.
  quit();
  fs::permissions(file(), fs::perms::owner_write, fs::perm_options::remove);
  restart();
  const Notebook fees = openDbd("FEES");
  // SQLite keeps its log and shared memory in files beside the database, and writing needs access
  // to all three.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::permissions(file() + suffix, fs::perms::owner_write, fs::perm_options::add);
  }
  execute("INSERT INTO dbd (name, version) VALUES ('ADDED', 'V1')");
  fees.page(8046).type(8056, "Ours");
  fees.apply();  // which connects anew
  comeBack();
  EXPECT_THAT(host().rows("dbds"), Contains("ADDED"));
}

// A message would make the window active again as it closes, and so on without end.
TEST_F(Host, KeepsItsListWithoutAWordWhileTheFileCannotBeRead) {
  execute("INSERT INTO dbd (name, version) VALUES ('ADDED', 'V1'); ALTER TABLE dbd RENAME TO away");
  comeBack();
  EXPECT_THAT(messages(), IsEmpty());
  // ADDED would sort before ARCHIVE, so the first row tells the old list from a new one.
  EXPECT_EQ(host().rows("dbds").front(), "ARCHIVE");
  execute("ALTER TABLE away RENAME TO dbd");
  comeBack();
  EXPECT_EQ(host().rows("dbds").front(), "ADDED");
}

TEST_F(Host, SaysSoWhenAListedDbdHasBeenDeleted) {
  execute("DELETE FROM dbd WHERE name = 'DESKS'");
  // The window has not been left since the deletion, so the list still offers the row.
  host().select("dbds", "DESKS").click("open");
  EXPECT_THAT(messages(), ElementsAre("RYN3021E"));
  EXPECT_THAT(windowsNamed("notebook-8100"), IsEmpty());
}

TEST_F(Host, HasNothingToOpenInAnEmptyRepository) {
  execute("DELETE FROM dbd");
  restart();
  EXPECT_FALSE(host().isEnabled("open"));
  newDbd("FIRST", "LOGICAL").ok();
  EXPECT_TRUE(host().isEnabled("open"));
}

TEST_F(Host, ClosesOnlyWhenEveryNotebookHas) {
  const Notebook edited = openDbd("FEES").name("CHARGES");
  const Notebook untouched = openDbd("BOOKS");
  // No answer is lined up, so the edited notebook stays open and with it the host.
  EXPECT_FALSE(host().widget().close());
  EXPECT_TRUE(edited.isOpen());

  answer(QMessageBox::Save);
  EXPECT_TRUE(host().widget().close());
  // One question for each attempt, both for FEES. BOOKS is unchanged and closes without one.
  EXPECT_EQ(messages(), Texts(2, "RYN3030W"));
  EXPECT_FALSE(edited.isOpen() || untouched.isOpen());
  EXPECT_THAT(stored("SELECT name FROM dbd"), Contains("CHARGES"));
}

/// Runs the program itself, in a home folder of its own.
class HostProgram : public testing::Test {
 protected:
  HostProgram() {
    // The home folder is replaced so that the default repository and other files land in the
    // temporary one.
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setWorkingDirectory(home.path());
  }

  void start(const QStringList& arguments) {
    // The environment is handed over at each start, so a test can change it between two starts.
    program.setProcessEnvironment(environment);
    program.start(HOST_PROGRAM, arguments);
  }

  /// The exit status; -1 for a crash.
  int run(const QStringList& arguments) {
    start(arguments);
    // Waiting ends after 30 seconds by default, so a program that hangs also gives -1.
    return program.waitForFinished() && program.exitStatus() == QProcess::NormalExit
               ? program.exitCode()
               : -1;
  }

  void expectOneLineWith(const std::string& text) {
    expectOneLine(program.readAllStandardError().toStdString(), text);
  }
  static void expectOneLine(const std::string& said, const std::string& text) {
    EXPECT_THAT(said, StartsWith("rynuid-host: "));
    EXPECT_THAT(said, HasSubstr(text));
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
  }

  /// Lets the program run until it has opened the file, and counts the DBDs in it.
  int dbdsAfterStarting(const QStringList& arguments, const QString& file) {
    start(arguments);
    const QString path = home.filePath(file);
    const QDeadlineTimer patience(60'000);
    while (!QFile::exists(path + "-wal") && !patience.hasExpired()) {
      // The wait doubles as a pause of 10 ms between two looks, and ends the loop early if the
      // program stops by itself.
      if (program.waitForFinished(10)) break;
    }
    // With its window open the program would not end by itself. It must be gone before the file is
    // read.
    program.kill();
    program.waitForFinished();
    // Without the flag to create it, a file that the program never made causes an exception
    // instead of a count of 0.
    return SQLite::Database(path.toStdString(), SQLite::OPEN_READWRITE)
        .execAndGet("SELECT count(*) FROM dbd")
        .getInt();
  }

  QTemporaryDir home;
  // It starts out empty and does not inherit the tester's variables. Removing QT_QPA_PLATFORM
  // therefore leaves the program without any display.
  QProcessEnvironment environment;
  // Declared after the home folder, so it is destroyed first: the process is ended before its
  // folder is removed.
  QProcess program;
};

TEST_F(HostProgram, HelpNeedsNoDisplay) {
  environment.remove("QT_QPA_PLATFORM");
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_THAT(program.readAllStandardOutput().toStdString(), HasSubstr("--repository FILE"));
}

TEST_F(HostProgram, WrongUsageGetsOneLine) {
  for (const auto& [argument, told] : std::map<QString, std::string>{
           {"--colour", "colour"}, {"--repository", "--repository"}, {"stray.db", "stray.db"}}) {
    EXPECT_EQ(run({argument}), 2);
    expectOneLineWith(told);
  }
}

TEST_F(HostProgram, AMissingDisplayGetsOneLineAndCreatesNothing) {
  environment.remove("QT_QPA_PLATFORM");
  EXPECT_EQ(run({"--repository", "new.db"}), 1);
  expectOneLineWith("display");
  // The relative name is resolved in the home folder, which is the working directory.
  EXPECT_FALSE(QFile::exists(home.filePath("new.db")));
}

TEST_F(HostProgram, ARepositoryThatCannotBeOpenedGetsOneLineAndABox) {
  QDir(home.path()).mkdir("folder");
  for (const auto& [file, told] : std::map<QString, std::string>{
           {"no/such/folder.db", "RYN3004E"}, {"folder", "RYN3001E"}, {"", "RYN3001E"}}) {
    // Started without waiting for its end, since the message box keeps the program running.
    start({"--repository", file});
    expectOneLine(refusalOf(program), told);
  }
}

TEST_F(HostProgram, ANamedRepositoryStartsEmptyUnlessTheSampleIsAskedFor) {
  // The umlaut checks that a name outside ASCII survives the command line.
  EXPECT_EQ(dbdsAfterStarting({"--repository", "bücher.db"}, "bücher.db"), 0);
  EXPECT_EQ(dbdsAfterStarting({"--repository", "sample.db", "--sample"}, "sample.db"), 12);
}

TEST_F(HostProgram, TheDefaultRepositoryIsASampleInTheUsersDataFolder) {
  EXPECT_EQ(dbdsAfterStarting({}, ".local/share/rynuid/repository.db"), 12);
  // XDG_DATA_HOME takes the place of .local/share, and the sample is made afresh in the new
  // folder.
  environment.insert("XDG_DATA_HOME", home.filePath("data"));
  EXPECT_EQ(dbdsAfterStarting({}, "data/rynuid/repository.db"), 12);
}

}  // namespace
