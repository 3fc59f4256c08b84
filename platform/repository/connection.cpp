#include "platform/repository/connection.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

namespace ryn {

/// schema.sql, the upgrade steps and sample.sql, built in.
extern const char* const kSchemaScript;
extern const char* const kUpgradeTo2Script;
extern const char* const kSampleScript;

namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x52594E55;  // "RYNU"
constexpr int kSchemaVersion = 2;
constexpr std::chrono::milliseconds kPatienceWithLocks{3000};
constexpr const char* kChangeCount = "SELECT seq FROM sqlite_sequence WHERE name = 'change_count'";
constexpr const char* kConnectionSettings =
    "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL; PRAGMA cell_size_check = ON";

void bind(SQLite::Statement& statement, const Values& parameters) {
  int index = 1;
  for (const Value& value : parameters) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      statement.bind(index++, *number);
    } else if (const auto* text = std::get_if<IString>(&value)) {
      statement.bind(index++, *text);
    } else {
      statement.bind(index++);
    }
  }
}

Values readRow(SQLite::Statement& statement) {
  Values row(statement.getColumnCount());
  for (int i = 0; i < statement.getColumnCount(); ++i) {
    const SQLite::Column column = statement.getColumn(i);
    const int type = column.getType();
    if (type == SQLITE_INTEGER) {
      row[i] = std::int64_t{column.getInt64()};
    } else if (type != SQLITE_NULL) {
      row[i] = column.getString();
    }
  }
  return row;
}

/// A file's name or a reason may hold anything, and a message is one line.
IString oneLine(IString text) {
  std::ranges::replace_if(
      text, [](unsigned char c) { return c < ' '; }, ' ');
  return text;
}

bool isWritable(const IString& file) {
  return faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

/// schema.sql makes version 1, and the step at each index takes a file one version further.
std::vector<const char*> upgradeSteps() { return {kUpgradeTo2Script}; }

/// What a file of that version holds: a new file runs the same steps as an upgraded one, so that
/// both have the same text.
void buildSchema(SQLite::Database& database, int version) {
  database.exec(kSchemaScript);
  const std::vector<const char*> steps = upgradeSteps();
  for (int step = 1; step < version; ++step) database.exec(steps.at(step - 1));
}

/// 0 for a file that is not there.
std::uintmax_t sizeOf(const IString& file) {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(file, missing);
  return missing ? 0 : size;
}

}  // namespace

// An absolute path is never taken for one of SQLite's special names.
Connection::Connection(const fs::path& file, Repository::Contents whenNew)
    : file_((fs::current_path() / file).string()) {
  std::error_code ignored;
  // A folder, a device or a pipe is no file of SQLite's.
  if (fs::is_directory(file_, ignored) || fs::is_other(file_, ignored)) fail(SQLITE_NOTADB, "");
  try {
    open(SQLite::OPEN_CREATE);
    // A log that a crash has left behind is not folded into a file that is then refused.
    const int hasLog = fs::exists(companion("-wal"), ignored) ? 1 : 0;
    sqlite3_db_config(database_->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, hasLog, nullptr);
    database_->exec(kConnectionSettings);

    // SQLite takes a file of one byte for an empty one.
    const bool hasNoPages = database_->execAndGet("PRAGMA page_count").getInt64() == 0;
    if (hasNoPages && sizeOf(file_) != 1) create(whenNew);
    verify();
    // The check has read every page, and the cache would go on holding as many of them as it may,
    // most of which no notebook reads.
    database_->exec("PRAGMA shrink_memory");

    sqlite3_db_config(database_->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    prepareForStores();
  } catch (const SQLite::Exception& failure) {
    // Even reading needs a folder in which the log can be made.
    const int code = failure.getErrorCode();
    fail(code == SQLITE_READONLY ? SQLITE_CANTOPEN : code, failure.what());
  }
}

Connection::~Connection() = default;

// Reads nothing, so a connection that this one replaces lets go of the log before it is needed.
void Connection::open(int extraFlags) {
  // One thread uses a connection, so SQLite need not lock it for every cell that is read.
  const int flags = SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX | extraFlags;
  auto database = std::make_unique<SQLite::Database>(file_, flags,
                                                     static_cast<int>(kPatienceWithLocks.count()));
  sqlite3_update_hook(
      database->getHandle(),
      [](void* self, int /*operation*/, const char* /*schema*/, const char* table,
         sqlite3_int64 id) {
        static_cast<Connection*>(self)->changed_.insert({table, id});
      },
      this);
  statements_.clear();
  database_ = std::move(database);
  ++openings_;

  // Made beside a read-only file, these are read-only too, and stay so when the file no longer is.
  for (const IString& made : {companion("-wal"), companion("-shm")}) {
    std::error_code ignored;
    if (isWritable(file_) && !isWritable(made)) {
      fs::permissions(made, fs::status(file_, ignored).permissions(), ignored);
    }
  }
}

IString Connection::companion(const char* suffix) const {
  return IString(sqlite3_db_filename(database_->getHandle(), "main")) + suffix;
}

void Connection::create(Repository::Contents contents) {
  database_->exec("BEGIN IMMEDIATE");
  // Another host may have been quicker.
  if (database_->execAndGet("SELECT count(*) FROM sqlite_schema").getInt() == 0) {
    buildSchema(*database_, kSchemaVersion);
    if (contents == Repository::Contents::sample) database_->exec(kSampleScript);
    database_->exec("PRAGMA application_id = " + std::to_string(kApplicationId));
    database_->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  }
  database_->exec("COMMIT");
}

void Connection::verify() {
  const int version = database_->execAndGet("PRAGMA user_version").getInt();
  if (database_->execAndGet("PRAGMA application_id").getInt() != kApplicationId || version < 1) {
    fail(SQLITE_NOTADB, "");
  }
  if (version > kSchemaVersion) {
    throw JVException("RYN3003E",
                      {oneLine(file_), std::to_string(version), std::to_string(kSchemaVersion)});
  }

  // SQLite fills up a last page that was cut short with zeros. Only the log may have all of it.
  const auto pageSize = database_->execAndGet("PRAGMA page_size").getUInt();
  if (sizeOf(file_) % pageSize != 0 && sizeOf(companion("-wal")) == 0) {
    fail(SQLITE_CORRUPT, "its end is missing");
  }

  const IString verdict = database_->execAndGet("PRAGMA integrity_check(1)").getString();
  if (verdict != "ok") fail(SQLITE_CORRUPT, verdict.c_str());

  verifySchema(version);
  if (version < kSchemaVersion) {
    upgrade();
    verifySchema(kSchemaVersion);
  }
  if (run(kChangeCount).size() != 1) fail(SQLITE_CORRUPT, "its count of changes is missing");
}

// Other tools may add to the schema, but ours must be there, letter for letter.
void Connection::verifySchema(int version) {
  SQLite::Database pattern(":memory:", SQLite::OPEN_READWRITE);
  buildSchema(pattern, version);
  const char* const listing = "SELECT name, sql FROM sqlite_schema WHERE sql NOT NULL";
  const std::vector<Values> present = run(listing);
  for (SQLite::Statement expected(pattern, listing); expected.executeStep();) {
    const Values definition = readRow(expected);
    if (std::ranges::find(present, definition) == present.end()) {
      fail(SQLITE_CORRUPT, ("the definition of " + textOf(definition.front())).c_str());
    }
  }
}

// Only a sound file is upgraded, in one transaction, so that a failure leaves it as it was.
void Connection::upgrade() {
  if (sqlite3_db_readonly(database_->getHandle(), "main") == 1) {
    fail(SQLITE_PERM, ("it is read-only and has an earlier schema, version " +
                       std::to_string(database_->execAndGet("PRAGMA user_version").getInt()))
                          .c_str());
  }
  database_->exec("BEGIN IMMEDIATE");
  // Another host may have been quicker.
  const int version = database_->execAndGet("PRAGMA user_version").getInt();
  const std::vector<const char*> steps = upgradeSteps();
  for (int step = version; step < kSchemaVersion; ++step) database_->exec(steps.at(step - 1));
  database_->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  database_->exec("COMMIT");
}

void Connection::prepareForStores() {
  if (sqlite3_db_readonly(database_->getHandle(), "main") == 1) return;
  // SQLite does not wait for the lock that this change needs.
  const auto deadline = std::chrono::steady_clock::now() + kPatienceWithLocks;
  while (database_->tryExec("PRAGMA journal_mode = WAL") == SQLITE_BUSY &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  database_->exec("PRAGMA journal_mode = WAL");
  takesStores_ = true;
}

std::vector<Values> Connection::run(const IString& sql, const Values& parameters) {
  auto& statement = statements_[sql];
  try {
    if (!statement) statement = std::make_unique<SQLite::Statement>(*database_, sql);
    bind(*statement, parameters);
    std::vector<Values> rows;
    while (statement->executeStep()) rows.push_back(readRow(*statement));
    statement->reset();
    return rows;
  } catch (const SQLite::Exception& failure) {
    statements_.erase(sql);
    fail(failure.getErrorCode(), failure.what());
  }
}

int Connection::longestPattern() const {
  return sqlite3_limit(database_->getHandle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
}

// SQLite's count starts afresh each time that the file is opened.
Repository::Stamp Connection::stamp() {
  return {openings_, numberOf(run("PRAGMA data_version").at(0).at(0))};
}

std::int64_t Connection::changeCount() { return numberOf(run(kChangeCount).at(0).at(0)); }

std::int64_t Connection::countChange() {
  return numberOf(
      run("UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count' RETURNING seq")
          .at(0)
          .at(0));
}

void Connection::begin() {
  // SQLite would go on writing to the file that it has open, whatever has become of it.
  int hasMoved = 0;
  sqlite3_file_control(database_->getHandle(), "main", SQLITE_FCNTL_HAS_MOVED, &hasMoved);
  if (hasMoved) throw JVException("RYN3012E", {oneLine(file_)});
  if (!isWritable(file_)) fail(SQLITE_READONLY, "");

  try {
    if (!takesStores_) {  // it was read-only when it was opened
      open(0);
      database_->exec(kConnectionSettings);
      prepareForStores();
    }
  } catch (const SQLite::Exception& failure) {
    fail(failure.getErrorCode(), failure.what());
  }
  changed_.clear();
  run("BEGIN IMMEDIATE");
}

std::set<RowKey> Connection::commit() {
  try {
    run("COMMIT");
  } catch (const JVException&) {
    // When only the sync has failed, the log holds the whole store, which a crash would bring back.
    rollBack();
    database_->tryExec("PRAGMA wal_checkpoint(TRUNCATE)");
    throw;
  }
  return std::exchange(changed_, {});
}

void Connection::rollBack() noexcept {
  if (sqlite3_get_autocommit(database_->getHandle()) == 0) database_->tryExec("ROLLBACK");
}

void Connection::fail(int code, const char* reason) const {
  static const std::map<int, IString> messages{
      {SQLITE_NOTADB, "RYN3001E"},   {SQLITE_CORRUPT, "RYN3002E"}, {SQLITE_CANTOPEN, "RYN3004E"},
      {SQLITE_READONLY, "RYN3005E"}, {SQLITE_FULL, "RYN3006E"},    {SQLITE_BUSY, "RYN3007E"},
  };
  // SQLite does not call it a full disk when a quota is reached or the log's index has no room.
  if ((code & 0xFF) == SQLITE_IOERR && database_) {
    const int cause = sqlite3_system_errno(database_->getHandle());
    if (cause == ENOSPC || cause == EDQUOT) code = SQLITE_FULL;
  }
  const auto known = messages.find(code & 0xFF);
  throw JVException(known == messages.end() ? "RYN3008E" : known->second,
                    {oneLine(file_), oneLine(reason)});
}

}  // namespace ryn
