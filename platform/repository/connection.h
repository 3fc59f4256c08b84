#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/repository/repository.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace ryn {

/// The open file behind a repository. It checks or creates the file, runs statements, and turns
/// SQLite's failures into messages.
class Connection {
 public:
  Connection(const std::filesystem::path& file, Repository::Contents whenNew);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  std::vector<Values> run(const IString& sql, const Values& parameters = {});
  /// The most bytes that a pattern for LIKE may have.
  int longestPattern() const;

  Repository::Stamp stamp();
  std::int64_t changeCount();
  /// Raises the count of changes, in a transaction, and returns it.
  std::int64_t countChange();

  void begin();
  /// Returns the rows that changed since `begin`.
  std::set<RowKey> commit();
  /// Does nothing outside a transaction.
  void rollBack() noexcept;

 private:
  void open(int extraFlags);
  /// The name of a file that SQLite keeps beside the repository.
  IString companion(const char* suffix) const;
  void create(Repository::Contents contents);
  void verify();
  /// Refuses a file whose schema lacks a definition of that version's.
  void verifySchema(int version);
  void upgrade();
  void prepareForStores();
  [[noreturn]] void fail(int code, const char* reason) const;

  IString file_;
  std::unique_ptr<SQLite::Database> database_;
  std::map<IString, std::unique_ptr<SQLite::Statement>> statements_;
  std::set<RowKey> changed_;
  int openings_ = 0;
  bool takesStores_ = false;
};

}  // namespace ryn
