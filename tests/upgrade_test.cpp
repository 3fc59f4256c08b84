#include <filesystem>

#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>

#include "tests/support/desk.h"
#include "tests/support/disk.h"

using namespace driver;

namespace {

namespace fs = std::filesystem;

/// The host on a repository that an earlier build made: schema version 1, with its sample.
class AnEarlierFile : public Desk {
 protected:
  AnEarlierFile() {
    quit();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file() + suffix);
    SQLite::Database(file(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
        .exec(readFile(SOURCE_DIR "/tests/fixtures/repository_version_1.sql"));
    kept_ = dumpOf(file());
    restart();
  }

  /// Every definition of the schema, with its text.
  static Texts schemaOf(const std::string& file) {
    SQLite::Database database(file, SQLite::OPEN_READONLY);
    Texts definitions;
    SQLite::Statement listing(database,
                              "SELECT type || ' ' || name || ': ' || sql FROM sqlite_schema"
                              " WHERE sql NOT NULL ORDER BY type, name");
    while (listing.executeStep()) definitions.push_back(listing.getColumn(0).getString());
    return definitions;
  }

  Texts kept_;
};

TEST_F(AnEarlierFile, IsUpgradedToTheSchemaOfANewOneAndKeepsItsRows) {
  EXPECT_THAT(stored("PRAGMA user_version"), ElementsAre("2"));
  const QTemporaryDir folder;
  const std::string made = folder.filePath("new.db").toStdString();
  ryn::Repository::open(made);
  EXPECT_EQ(schemaOf(file()), schemaOf(made));

  // Its rows are as they were, stamped as none that anybody has changed since.
  Texts expected;
  for (std::string row : kept_) {
    for (const char* table : {"field: ", "exit_routine: ", "xdfld: ", "relationship: "}) {
      if (row.starts_with(table)) row += "|0";
    }
    expected.push_back(row);
  }
  expected.emplace_back("sqlite_sequence: change_count|1");
  EXPECT_THAT(dump(), testing::UnorderedElementsAreArray(expected));

  // Opened again, it is checked letter for letter as a file of this version.
  restart();
  EXPECT_THAT(host().rows("dbds"), testing::Contains(HasSubstr("MEMBERS")));
}

TEST_F(AnEarlierFile, TakesAlongWhatTheNotebookHasSeenAndSaysWhatIsNew) {
  const Notebook members = openDbd("MEMBERS");
  execute("INSERT INTO exit_routine (segment_id, name) VALUES (3, 'THEIRS')");
  members.page(8046).select(8004, "LOAN").click(8316);
  members.ok();
  const MessageReader::Message refusal = message();
  EXPECT_EQ(refusal.id, "RYN3035E");
  EXPECT_THAT(refusal.text, HasSubstr("THEIRS"));

  members.ok();
  EXPECT_FALSE(members.isOpen());
  EXPECT_THAT(stored("SELECT count(*) FROM field WHERE segment_id = 3 UNION ALL "
                     "SELECT count(*) FROM exit_routine WHERE segment_id = 3 UNION ALL "
                     "SELECT count(*) FROM relationship WHERE child_segment_id = 3"),
              ElementsAre("0", "0", "0"));
}

TEST_F(AnEarlierFile, ThatCannotBeWrittenIsRefusedAndLeftAsItWas) {
  quit();
  const OrdinaryUser user;
  const std::string copy = file() + ".copy";
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file() + suffix);
  SQLite::Database(copy, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
      .exec(readFile(SOURCE_DIR "/tests/fixtures/repository_version_1.sql"));
  fs::permissions(copy, fs::perms::owner_write, fs::perm_options::remove);
  const std::string before = readFile(copy);
  EXPECT_THAT([&] { ryn::Repository::open(copy); },
              testing::ThrowsMessage<JVException>(HasSubstr("RYN3008E")));
  EXPECT_EQ(readFile(copy), before);
  EXPECT_THAT(schemaOf(copy), testing::Not(testing::Contains(HasSubstr("change_count"))));
  fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
  restart();
}

}  // namespace
