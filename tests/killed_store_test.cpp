#include <atomic>
#include <csignal>
#include <ctime>
#include <iostream>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/model/dbd_data.h"
#include "platform/repository/settings.h"
#include "tests/support/disk.h"

using namespace driver;
using ryn::Repository;

namespace {

/// Stores the sample's first DBD with the next number in its own row, in its data sets, in a new
/// exit that replaces the old one, and in its name, which triggers carry to the references.
int storeNextNumber(RynuiDBDdata& dbd) {
  const int number = ++dbd.rootAreaBytes;
  const IString name = "N" + std::to_string(number);
  dbd.getGeneralPageDataObject().name = name;
  for (const auto& dataset : dbd.datasets) dataset->dd1Name = name;
  for (RynuiEXITdata* exit : dbd.exits.live()) exit->markDeleted();
  dbd.exits.addLast(std::make_shared<RynuiEXITdata>()).name = name;
  dbd.updateData();
  return number;
}

/// Opens the repository, stores a few times and quits, which folds the log into the file.
void work(const std::string& file, std::atomic<int>& acknowledged,
          const std::function<void()>& whenOpen) {
  const DSGUI settings(Repository::open(file, Repository::Contents::sample));
  RynuiDBDdata dbd(*DSCorvelObject::find(settings.repository(), ryn::dbdTypeName, 1));
  dbd.fillDBDdata();
  whenOpen();
  for (int i = 0; i < 4; ++i) acknowledged = storeNextNumber(dbd);
}

void killAfter(long nanoseconds) {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGKILL;
  timer_t timer{};
  timer_create(CLOCK_MONOTONIC, &event, &timer);
  const itimerspec once{.it_value = {.tv_nsec = nanoseconds}};
  timer_settime(timer, 0, &once, nullptr);
}

/// Works until it is killed: by the clock, which strikes anywhere, or in the middle of a write or
/// before a sync, which the clock would seldom hit.
[[noreturn]] void workUntilKilled(const std::string& file, std::atomic<int>& acknowledged,
                                  bool byClock, long moment) {
  Disk disk;
  long operations = moment % 160;
  disk.outcome = [&](Disk::Operation) {
    if (!byClock && operations-- == 0) raise(SIGKILL);
    return SQLITE_OK;
  };
  try {
    for (;;) {
      work(file, acknowledged, [&] {
        if (byClock) killAfter(1 + moment % 10'000'000);
      });
    }
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
  }
  _exit(1);
}

/// The number of the last store in the repository, which must be sound and hold all of that store.
int lastNumberIn(const std::string& file) {
  Repository::open(file);
  SQLite::Database database(file, SQLite::OPEN_READWRITE);
  const auto ask = [&](const char* query) { return database.execAndGet(query).getString(); };
  EXPECT_EQ(ask("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(ask("SELECT count(*) FROM pragma_foreign_key_check"), "0");

  const std::string number = ask("SELECT root_area_bytes FROM dbd WHERE id = 1");
  EXPECT_EQ(ask("SELECT group_concat(DISTINCT dd1_name) FROM dataset WHERE dbd_id = 1"),
            'N' + number);
  EXPECT_EQ(ask("SELECT group_concat(name) FROM exit_routine WHERE dbd_id = 1"), 'N' + number);
  EXPECT_EQ(ask("SELECT dbd_name FROM xdfld"), 'N' + number + "<MAIN:V1>");
  return std::stoi(number);
}

// --gtest_random_seed=N chooses other moments.
TEST(KilledStore, IsWholeOrAbsentAndNoAcknowledgedOneIsMissing) {
  const QTemporaryDir folder;
  const std::string file = folder.filePath("repository.db").toStdString();
  void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  std::atomic<int>& acknowledged = *new (shared) std::atomic<int>();
  work(file, acknowledged, [] {});
  const int first = acknowledged;

  std::mt19937 random(GTEST_FLAG_GET(random_seed));
  int unacknowledged = 0;
  for (int kill = 0; kill < 500 && !HasFailure(); ++kill) {
    SCOPED_TRACE(kill);
    const auto moment = static_cast<long>(random());
    const pid_t worker = fork();
    ASSERT_GE(worker, 0);
    if (worker == 0) workUntilKilled(file, acknowledged, kill % 2 == 0, moment);
    int status = 0;
    ASSERT_EQ(waitpid(worker, &status, 0), worker);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // A copy is checked, so that the next worker has to recover the log itself.
    copyRepository(file, file + ".copy");
    const int stored = lastNumberIn(file + ".copy");
    EXPECT_GE(stored, acknowledged);
    EXPECT_LE(stored, acknowledged + 1);
    unacknowledged += stored - acknowledged.exchange(stored);
  }

  // Kills have fallen between a store's last write and its return.
  EXPECT_GT(unacknowledged, 0);
  RecordProperty("stores", acknowledged - first);
  RecordProperty("unacknowledged", unacknowledged);
  munmap(shared, sizeof(std::atomic<int>));
}

}  // namespace
