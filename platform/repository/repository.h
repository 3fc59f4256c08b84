#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "platform/core/exception.h"
#include "platform/core/signal.h"
#include "platform/repository/value.h"

/// A failure of the repository.
class JVException : public LXException {
 public:
  using LXException::LXException;
};

namespace ryn {

class Connection;

/// Names one row of the repository.
struct RowKey {
  IString table;
  Id id;
  bool operator<(const RowKey& other) const {
    return std::tie(table, id) < std::tie(other.table, other.id);
  }
};

/// Something in memory that stands for a row, and wants to be found when that row changes.
class RowCopy {
 public:
  virtual ~RowCopy() = default;
};

/// One connection to a repository file. Tables and columns are named by the program; every value
/// is a bound parameter. Every operation throws a JVException when it fails.
class Repository {
 public:
  /// What a repository that does not exist yet is created with.
  enum class Contents { empty, sample };

  /// Refuses a file that is no repository, is damaged or has a newer schema, and leaves it alone.
  static std::shared_ptr<Repository> open(const std::filesystem::path& file,
                                          Contents whenNew = Contents::empty);

  explicit Repository(std::unique_ptr<Connection> connection);
  ~Repository();
  Repository(const Repository&) = delete;
  Repository& operator=(const Repository&) = delete;

  /// The columns (a list with commas) of the rows whose cells equal `where`.
  std::vector<Values> select(std::string_view table, std::string_view columns, const Cells& where,
                             std::string_view order = "id");

  /// One column of the first row that `where` finds; nothing when there is none.
  Value lookUp(std::string_view table, std::string_view column, const Cells& where);
  std::int64_t count(std::string_view table, const Cells& where);

  /// Two stamps are equal only when nobody else has changed the file in between.
  using Stamp = std::pair<int, std::int64_t>;
  Stamp stamp();

  /// The file's count of changes. Each write of a field, exit, XDFLD or relationship stamps its
  /// row with the count that it raises, so a row whose `stamp` is no more than a count read earlier
  /// has not changed since.
  std::int64_t changeCount();

  /// Writes that are all on disk when `commit` returns, or none is.
  class Transaction {
   public:
    explicit Transaction(Repository& repository);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Id insert(std::string_view table, const Cells& cells);
    void update(std::string_view table, Id id, const Cells& cells);
    void remove(std::string_view table, const Cells& where);

    /// Returns every row that changed, also through a new name or a deletion elsewhere.
    std::set<RowKey> commit();

   private:
    /// The cells, with the stamp of this transaction for a row that carries one.
    Cells stamped(std::string_view table, Cells cells);

    Connection& connection_;
    std::int64_t stamp_ = 0;  // until something is stamped
  };

  void addCopy(const RowKey& row, RowCopy& copy) { copies_.emplace(row, &copy); }
  void removeCopy(const RowKey& row, const RowCopy& copy);
  std::vector<RowCopy*> copiesOf(const RowKey& row) const;

  /// Raised with a DBD's identity when that DBD has been stored through this connection.
  Signal<Id> dbdStored;

  /// For this layer's own statements.
  Connection& connection() { return *connection_; }

 private:
  std::unique_ptr<Connection> connection_;
  std::multimap<RowKey, RowCopy*> copies_;
};

}  // namespace ryn
