/*
 * Damages a sample repository in many ways and checks that it is either refused with a known
 * message and left as it was, or opens and can be walked through. The fixture keeps the sound
 * bytes in sample; isAccepted() writes a variant over the repository and tries to open it.
 * visitRows() and visit() call each other to go down through the notebooks. On that walk RYN3099E
 * must not appear: it is what ryn::dispatch makes of an exception that is no LXException.
 */
#include <map>
#include <random>
#include <sys/stat.h>

#include <QProcess>
#include <SQLiteCpp/SQLiteCpp.h>

#include "tests/support/desk.h"
#include "tests/support/disk.h"

using namespace driver;
namespace fs = std::filesystem;

namespace {

// Flips below this offset are tried but not kept.
constexpr std::size_t kHeaderSize = 100;

/// The bytes of each file in the folder. A log's index is left out: every reader rebuilds it.
std::map<fs::path, std::string> contentsOf(const fs::path& folder) {
  std::map<fs::path, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().string().ends_with("-shm")) continue;
    // Folders and pipes count by their presence alone; reading a pipe that nobody writes to would
    // block.
    contents[entry] = entry.is_regular_file() ? readFile(entry) : "";
  }
  return contents;
}

void change(const std::string& file, const char* statements) {
  // The temporary connection closes at the end of the statement, before the host looks at the
  // file.
  SQLite::Database(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE).exec(statements);
}

class BadFile : public Desk {
 protected:
  BadFile() {
    quit();
    sample = readFile(file());
  }

  /// Makes the bytes the repository. Returns whether it opens; if not, it must be as it was.
  bool isAccepted(const std::string& bytes) {
    writeFile(file(), bytes);
    try {
      ryn::Repository::open(file());
      return true;
    } catch (const JVException& refusal) {
      // RYN3001E, RYN3002E, RYN3003E and RYN3008E pass; an exception of an unrelated type leaves
      // the function and fails the test.
      EXPECT_THAT(refusal.messageId(), testing::MatchesRegex("RYN300[1238]E")) << refusal.what();
      // Compared as a bool, so that a failure does not print the whole file twice.
      EXPECT_TRUE(readFile(file()) == bytes);
      return false;
    }
  }

  /// Opens the notebook of each row of the list, and those below it, and presses OK in each.
  void visitRows(const Panel& page, const Name& list, const Name& open, int windowId) {
    for (int row = 0; row < std::ssize(page.rows(list)); ++row) {
      page.selectAt(list, row).click(open);
      for (QWidget* window : windowsNamed(QString("notebook-%1").arg(windowId))) {
        visit(Notebook(window));
      }
    }
  }

  void visit(const Notebook& notebook) {
    for (const int tab : notebook.tabs()) {
      const Panel page = notebook.page(tab);
      if (page.has(8004)) visitRows(page, 8004, 8322, 8101);
      if (page.has(8002) && page.has(8322)) visitRows(page, 8002, 8322, 8133);
      if (page.has(8006)) visitRows(page, 8006, 8322, 8102);
    }
    notebook.ok();
    // A notebook that OK has not closed gets a Cancel, and one that is still open then is
    // discarded, so that none is in the way of the next row.
    if (notebook.isOpen()) notebook.cancel();
    EXPECT_THAT(messages(), testing::Not(testing::Contains("RYN3099E")));
    if (notebook.isOpen()) discard(notebook);
  }

  std::string sample;
};

TEST_F(BadFile, TheHostRefusesItInOneLineAndABoxAndLeavesItAlone) {
  using Path = const std::string&;
  struct Case {
    const char* name;
    const char* message;
    std::function<void(Path)> make;
  };
  const auto changedSample = [&](const char* statements) {
    return [=, this](Path path) {
      writeFile(path, sample);
      change(path, statements);
    };
  };
  // The wiped page loses the bytes 8192 to 12287. The last two paths lack a folder above them, or
  // have a plain file there.
  const std::vector<Case> cases{
      {"text", "RYN3001E", [](Path path) { writeFile(path, "Milk, eggs and flour.\n"); }},
      {"one\nbyte", "RYN3001E", [](Path path) { writeFile(path, "\n"); }},
      {"fremde Bücher", "RYN3001E", [](Path path) { change(path, "CREATE TABLE recipe (name)"); }},
      {"pipe", "RYN3001E", [](Path path) { mkfifo(path.c_str(), 0600); }},
      {"folder", "RYN3001E", [](Path path) { fs::create_directory(path); }},
      {"half", "RYN3002E",
       [&](Path path) { writeFile(path, sample.substr(0, sample.size() / 2)); }},
      {"wiped page", "RYN3002E",
       [&](Path path) { writeFile(path, std::string(sample).replace(8192, 4096, 4096, '\0')); }},
      {"no trigger", "RYN3002E", changedSample("DROP TRIGGER segment_renamed")},
      {"newer", "RYN3003E", changedSample("PRAGMA user_version = 3")},
      {"newer in its log", "RYN3003E",
       [&](Path path) {
         // Still open during the copy: the last connection to close moves the log into the main
         // file, and the new version would no longer be in the log alone.
         SQLite::Database crashing(file(), SQLite::OPEN_READWRITE);
         crashing.exec("PRAGMA user_version = 3");
         copyRepository(file(), path);
       }},
      {"no/folder", "RYN3004E", [](Path) {}},
      {"file/below", "RYN3004E", [](Path path) { writeFile(fs::path(path).parent_path(), "x"); }},
  };

  for (const Case& bad : cases) {
    SCOPED_TRACE(bad.name);
    const QTemporaryDir folder;
    const QString path = folder.filePath(bad.name);
    bad.make(path.toStdString());
    const auto before = contentsOf(folder.path().toStdString());

    QProcess host;
    host.start(HOST_PROGRAM, {"--repository", path, "--sample"});
    // The pattern allows one line break, at the end, even for the path that has one inside it.
    EXPECT_THAT(refusalOf(host),
                testing::MatchesRegex(std::string("rynuid-host: ") + bad.message + "[^\n]*\n"));
    EXPECT_TRUE(contentsOf(folder.path().toStdString()) == before);
  }
}

TEST_F(BadFile, AFolderThatCannotBeWrittenIsNamedAsTheCause) {
  const OrdinaryUser user;
  const fs::path folder = fs::path(file()).parent_path();
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
  for (const fs::path& path : {fs::path(file()), folder / "new.db"}) {
    EXPECT_THAT([&] { ryn::Repository::open(path); },
                testing::ThrowsMessage<JVException>(HasSubstr("RYN3004E")));
  }
  // Given back, so that the folder can be emptied afterwards.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(BadFile, EveryTruncationIsRefused) {
  // The last page ends with a text of which no index has a copy.
  execute("INSERT INTO setting (name, value) VALUES ('note', hex(zeroblob(4000)))");
  const std::string whole = readFile(file());
  // Were the whole file refused, the refusals below would prove nothing.
  ASSERT_TRUE(isAccepted(whole));

  // The sizes lie around SQLite's 16-byte signature and its 100-byte header, then at every 1024
  // bytes.
  std::vector<std::size_t> sizes{1, 15, 16, 99, 100, whole.size() - 1};
  for (std::size_t size = 1024; size < whole.size(); size += 1024) sizes.push_back(size);
  for (const std::size_t size : sizes) EXPECT_FALSE(isAccepted(whole.substr(0, size))) << size;
}

// A flip inside a value leaves a sound file with another value. Such flips are kept and add up, so
// that one walk through the notebooks meets many. --gtest_random_seed=N flips other bits.
TEST_F(BadFile, AFlippedBitIsRefusedOrOpensInEveryNotebook) {
  std::mt19937 random(GTEST_FLAG_GET(random_seed));
  // Most of the file is unused space and the text of the schema, so most flips aim at the rows.
  const Texts tables = stored("SELECT rootpage FROM sqlite_schema WHERE type = 'table'");
  const std::size_t pageSize = std::stoul(stored("PRAGMA page_size").at(0));
  std::vector<std::size_t> rowBytes;
  for (const std::string& page : tables) {
    // Pages count from 1: root page 3 of 4096 bytes covers 8192 to 12287.
    const std::size_t end = std::stoul(page) * pageSize;
    for (std::size_t at = end - pageSize; at < end; ++at) {
      if (sample[at] != 0) rowBytes.push_back(at);
    }
  }

  for (int round = 0; round < 3; ++round) {
    std::string bytes = sample;
    int refused = 0;
    for (int flip = 0; flip < 400; ++flip) {
      // Of 400 flips, 50 aim at the header, 50 anywhere and 300 at the rows.
      const std::size_t at = flip % 8 == 0   ? random() % kHeaderSize
                             : flip % 8 == 1 ? random() % bytes.size()
                                             : rowBytes[random() % rowBytes.size()];
      std::string flipped = bytes;
      // The shift binds first: bit 1 turns 0x41 into 0x43.
      flipped[at] = static_cast<char>(flipped[at] ^ 1 << random() % 8);
      SCOPED_TRACE(testing::Message() << "round " << round << ", byte " << at);
      if (!isAccepted(flipped)) {
        ++refused;
      } else if (at >= kHeaderSize) {  // a flip there may forbid every store
        bytes = flipped;
      }
    }
    // Both bounds matter: hardly any refusals, or hardly anything else, would leave one half of
    // the test idle.
    EXPECT_THAT(refused, testing::AllOf(testing::Gt(50), testing::Lt(350)));

    // The last flip tried may have been refused, so the kept bytes are written once more.
    writeFile(file(), bytes);
    restart();
    visitRows(host(), "dbds", "open", 8100);
    EXPECT_THAT(messages(), testing::Not(testing::Contains("RYN3099E")));
    quit();
  }
}

}  // namespace
