/*
 * Makes the storing of notebooks fail through a full disk, a lock, file permissions, a replaced
 * file or one failing disk operation. The pattern is to edit, provoke the failure, see the
 * refusal, lift the cause and press OK again in the same notebook, which must then store
 * everything. The harness failEachOperation repeats this for each write and sync of an OK, and
 * also compares what a crash at that moment would leave behind.
 */
#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "tests/support/desk.h"
#include "tests/support/disk.h"

using namespace driver;
namespace fs = std::filesystem;

namespace {

class FailedStore : public Desk {
 protected:
  /// Changes, adds and deletes rows of four tables, and the new name reaches further ones.
  Notebook editMembers() {
    // Nothing is stored yet when this returns; the OK is left to the caller.
    const Notebook dbd = openDbd("MEMBERS");
    dbd.name("READERS");
    dbd.page(8047).type(8052, "NEWGRP").type(8051, "NEWDD").type(8071, "4096").click(8030);
    dbd.page(8056).type(8213, "NEWEXIT").click(8030);
    dbd.page(8046).select(8004, "HOME").click(8316);
    return dbd;
  }

  // The new name must still be in the notebook, so a refusal has not cost the user the edits. The
  // query has four parts but three results, because HOME has to be gone.
  void expectMembersStored(const Notebook& dbd) {
    EXPECT_EQ(dbd.general().text(32148), "READERS");
    dbd.ok();
    EXPECT_FALSE(dbd.isOpen());
    EXPECT_THAT(stored("SELECT name FROM dbd WHERE id = 1"
                       " UNION ALL SELECT dd1_name FROM dataset WHERE dd1_name = 'NEWDD'"
                       " UNION ALL SELECT name FROM exit_routine WHERE name = 'NEWEXIT'"
                       " UNION ALL SELECT name FROM segment WHERE name = 'HOME'"),
                ElementsAre("READERS", "NEWDD", "NEWEXIT"));
  }

  // The superuser may write whatever this bit says, so the tests that call this create an
  // OrdinaryUser first.
  void setWritable(bool writable) const {
    fs::permissions(file(), fs::perms::owner_write,
                    writable ? fs::perm_options::add : fs::perm_options::remove);
  }

  /// Makes the disk's operation of that number fail, counted from now.
  void failOperation(int number) {
    hasFailed = false;
    // The lambda counts down its own copy of the number. With 3, two operations pass, the third
    // fails, and later ones pass again because the count has gone below zero. hasFailed tells
    // whether the count was ever reached.
    disk.outcome = [this, number](Disk::Operation operation) mutable {
      if (--number != 0) return SQLITE_OK;
      hasFailed = true;
      return operation == Disk::Operation::write ? SQLITE_IOERR_WRITE : SQLITE_IOERR_FSYNC;
    };
  }

  /// The rows that the next start would find if the host crashed now.
  Texts dumpAfterCrash() const {
    // The recovery runs on a copy, so the live repository is not touched by the look at it.
    const std::string copy = file() + ".copy";
    copyRepository(file(), copy);
    ryn::Repository::open(copy);
    return dumpOf(copy);
  }

  /// Makes the edits on a fresh sample, once for each write and each sync that their OK takes, and
  /// fails that one. An OK that stores the notebook's parents first is several stores.
  void failEachOperation(const std::function<Notebook()>& edit, std::size_t stores = 1) {
    // Quitting folds the log into the file, so the bytes read next are the complete sample.
    quit();
    const std::string sample = readFile(file());
    const auto editSample = [&] {
      // The file may be overwritten only while the repository is closed, hence quit, write and
      // restart in this order.
      quit();
      writeFile(file(), sample);
      restart();
      return edit();
    };
    const Texts before = dump();
    editSample().ok();
    const Texts after = dump();

    std::set<Texts> statesAfterFailure;
    // If an OK takes 7 operations, passes 1 to 7 each fail one, and pass 8 reaches its end without
    // a failure, records 7 and leaves the loop.
    for (int number = 1; !HasFailure(); ++number) {
      SCOPED_TRACE(number);
      const Notebook notebook = editSample();
      // Cleared, and the counting started, only after the edits, so that both concern the OK
      // alone.
      disk.unsynced.clear();
      failOperation(number);
      notebook.ok();
      disk.outcome = nullptr;
      if (!hasFailed) {
        EXPECT_THAT(disk.unsynced, IsEmpty());
        RecordProperty("operations", number - 1);
        break;
      }
      EXPECT_THAT(messages(), ElementsAre("RYN3008E"));
      // What the running program reads after the failure must be what a restart would find.
      EXPECT_EQ(dumpAfterCrash(), dump());
      statesAfterFailure.insert(dump());

      notebook.ok();
      EXPECT_FALSE(notebook.isOpen());
      EXPECT_EQ(dumpAfterCrash(), after);
    }
    // Each store is all or nothing, so the failures leave one distinct state per store. With three
    // stores these are nothing stored, the first stored, and the first two stored. The finished
    // state must never follow a reported failure.
    EXPECT_EQ(statesAfterFailure.size(), stores);
    EXPECT_TRUE(statesAfterFailure.contains(before));
    EXPECT_FALSE(statesAfterFailure.contains(after));
  }

  Disk disk;
  bool hasFailed = false;
};

TEST_F(FailedStore, AFullDisk) {
  restart();
  const Notebook dbd = editMembers();
  disk.outcome = [](Disk::Operation) { return SQLITE_FULL; };
  expectRefusal(dbd, "RYN3006E");
  // The second attempt shows that a refusal leaves the notebook able to try again.
  expectRefusal(dbd, "RYN3006E");
  disk.outcome = nullptr;
  expectMembersStored(dbd);
}

TEST_F(FailedStore, ALockHeldElsewhere) {
  SQLite::Database other(file(), SQLite::OPEN_READWRITE);
  // This takes the write lock at once, without waiting for a first change.
  other.exec("BEGIN IMMEDIATE");
  restart();
  const Notebook dbd = editMembers();
  expectRefusal(dbd, "RYN3007E");
  other.exec("ROLLBACK");
  expectMembersStored(dbd);
}

TEST_F(FailedStore, ALockThatIsHeldBrieflyIsWaitedFor) {
  const Notebook dbd = editMembers();
  SQLite::Database other(file(), SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  // The thread is declared after the connection it uses, so it is joined before that connection is
  // closed.
  const std::jthread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    other.exec("ROLLBACK");
  });
  expectMembersStored(dbd);
}

TEST_F(FailedStore, AFileThatIsReadOnlyFromTheStart) {
  const OrdinaryUser user;
  quit();
  setWritable(false);
  restart();
  const Notebook dbd = editMembers();
  expectRefusal(dbd, "RYN3005E");
  setWritable(true);
  expectMembersStored(dbd);
  EXPECT_THAT(stored("PRAGMA foreign_key_check"), IsEmpty());  // HOME has taken its fields along
}

TEST_F(FailedStore, AFileThatIsMadeReadOnlyMeanwhile) {
  const OrdinaryUser user;
  const Notebook dbd = editMembers();
  setWritable(false);
  expectRefusal(dbd, "RYN3005E");
  setWritable(true);
  expectMembersStored(dbd);
}

TEST_F(FailedStore, AFileThatWasReadOnlyAtAnEarlierStartTakesStores) {
  const OrdinaryUser user;
  quit();
  setWritable(false);
  restart();
  restart();
  quit();
  setWritable(true);
  restart();
  expectMembersStored(editMembers());
}

TEST_F(FailedStore, AFileThatIsReplacedMeanwhile) {
  const Notebook dbd = editMembers();
  // An open file follows the rename, so the repository still has its own file while the path leads
  // to another one.
  fs::rename(file(), file() + ".away");
  writeFile(file(), "another file");
  dbd.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3012E"));
  fs::rename(file() + ".away", file());
  expectMembersStored(dbd);
}

TEST_F(FailedStore, EachOperationOfADbdWithNewAndDeletedChildren) {
  failEachOperation([&] { return editMembers(); });
}

TEST_F(FailedStore, EachOperationOfASegmentThatTakesItsFieldsFromAStructure) {
  failEachOperation([&] {
    const Notebook segment = openSegment(openDbd("MEMBERS"), "REMINDER");
    const Panel page = segment.page(segment.tabs().front());
    // The answer has to be ready before the search, which raises the question. The message is
    // fetched here so that it does not mix with those of the OK.
    answer(QMessageBox::Yes);
    search(page.click(8197), 8161, "PAYMENT");
    EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
    return segment;
  });
}

TEST_F(FailedStore, EachOperationOfAnXdfldThatAmendsItsIndexDbd) {
  failEachOperation([&] {
    const Notebook xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
    xdfld.page(8069).type(8202, "BYNAMES");
    xdfld.page(8070).select(8002, "FORENAME").click(8229);
    return xdfld;
  });
}

TEST_F(FailedStore, EachOperationOfANewFieldInANewSegmentOfANewDbd) {
  // One OK on the field stores the DBD, the segment and then the field, hence the three stores.
  failEachOperation(
      [&] {
        const Notebook segment = newSegment(newDbd("SHELVES", "HISAM"), "SHELF");
        segment.page(segment.tabs().front()).type(8058, "20");
        const Notebook field = newField(segment, "SHELFNO");
        field.page(field.tabs().front()).type(8058, "4");
        return field;
      },
      3);
}

// Quitting writes too: it folds the log into the file.
TEST_F(FailedStore, EachOperationOfCreatingAndOfQuittingLosesNothing) {
  const Texts sample = dump();
  // hasFailed is still false before the first pass, so that pass needs its own condition.
  for (int number = 1; number == 1 || hasFailed; ++number) {
    SCOPED_TRACE(number);
    quit();
    fs::remove(file());
    failOperation(number);
    bool isAcknowledged = false;
    try {
      const auto repository = ryn::Repository::open(file(), ryn::Repository::Contents::sample);
      ryn::Repository::Transaction store(*repository);
      store.update("dbd", 1, {{"name", "READERS"}});
      store.commit();
      // Reached only once the commit has returned. The repository closes after this line, so a
      // failure while quitting leaves the flag set, and the new name must then be found.
      isAcknowledged = true;
    } catch (const JVException& failure) {
      EXPECT_EQ(failure.messageId(), "RYN3008E");
    }
    disk.outcome = nullptr;

    // Opening again has to cope with whatever the failure left, even a file whose creation was cut
    // short, and the number of rows must be that of a full sample.
    ryn::Repository::open(file(), ryn::Repository::Contents::sample);
    EXPECT_THAT(stored("SELECT name FROM dbd WHERE id = 1"),
                ElementsAre(isAcknowledged ? "READERS" : "MEMBERS"));
    EXPECT_EQ(dump().size(), sample.size());
  }
}

}  // namespace
