#include "platform/repository/repository.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/repository/connection.h"

namespace ryn {
namespace {

/// Each column with the suffix, joined by the separator.
IString listOf(const Cells& cells, std::string_view suffix, std::string_view separator) {
  IString list;
  for (const Cell& cell : cells) {
    list.append(list.empty() ? "" : separator).append(cell.column).append(suffix);
  }
  return list;
}

IString fromWhere(std::string_view table, const Cells& where) {
  return " FROM " + IString(table) + (where.empty() ? "" : " WHERE ") +
         listOf(where, " = ?", " AND ");
}

/// The tables whose rows carry the count of changes at which they were last written.
constexpr std::array<std::string_view, 4> kStampedTables{"field", "exit_routine", "xdfld",
                                                         "relationship"};

Values valuesOf(const Cells& cells) {
  Values values;
  for (const Cell& cell : cells) values.push_back(cell.value);
  return values;
}

}  // namespace

std::shared_ptr<Repository> Repository::open(const std::filesystem::path& file, Contents whenNew) {
  return std::make_shared<Repository>(std::make_unique<Connection>(file, whenNew));
}

Repository::Repository(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

Repository::~Repository() = default;

std::vector<Values> Repository::select(std::string_view table, std::string_view columns,
                                       const Cells& where, std::string_view order) {
  return connection_->run(
      "SELECT " + IString(columns) + fromWhere(table, where) + " ORDER BY " + IString(order),
      valuesOf(where));
}

Value Repository::lookUp(std::string_view table, std::string_view column, const Cells& where) {
  const auto rows = select(table, column, where);
  return rows.empty() ? Value() : rows.front().front();
}

std::int64_t Repository::count(std::string_view table, const Cells& where) {
  return numberOf(lookUp(table, "count(*)", where));
}

Repository::Stamp Repository::stamp() { return connection_->stamp(); }

std::int64_t Repository::changeCount() { return connection_->changeCount(); }

void Repository::removeCopy(const RowKey& row, const RowCopy& copy) {
  const auto [first, last] = copies_.equal_range(row);
  const auto found = std::find_if(first, last, [&](auto& known) { return known.second == &copy; });
  if (found != last) copies_.erase(found);
}

std::vector<RowCopy*> Repository::copiesOf(const RowKey& row) const {
  std::vector<RowCopy*> copies;
  for (auto [at, last] = copies_.equal_range(row); at != last; ++at) copies.push_back(at->second);
  return copies;
}

Repository::Transaction::Transaction(Repository& repository)
    : connection_(repository.connection()) {
  connection_.begin();
}

Repository::Transaction::~Transaction() { connection_.rollBack(); }

// One count for the whole transaction: nobody else writes until it ends.
Cells Repository::Transaction::stamped(std::string_view table, Cells cells) {
  if (std::ranges::find(kStampedTables, table) == kStampedTables.end()) return cells;
  if (stamp_ == 0) stamp_ = connection_.countChange();
  cells.push_back({"stamp", stamp_});
  return cells;
}

Id Repository::Transaction::insert(std::string_view table, const Cells& cells) {
  const Cells written = stamped(table, cells);
  IString marks;
  for (std::size_t i = 0; i < written.size(); ++i) marks += i == 0 ? "?" : ", ?";
  const IString sql = "INSERT INTO " + IString(table) + " (" + listOf(written, "", ", ") +
                      ") VALUES (" + marks + ") RETURNING id";
  return numberOf(connection_.run(sql, valuesOf(written)).at(0).at(0));
}

void Repository::Transaction::update(std::string_view table, Id id, const Cells& cells) {
  const Cells written = stamped(table, cells);
  Values values = valuesOf(written);
  values.emplace_back(id);
  connection_.run(
      "UPDATE " + IString(table) + " SET " + listOf(written, " = ?", ", ") + " WHERE id = ?",
      values);
}

void Repository::Transaction::remove(std::string_view table, const Cells& where) {
  connection_.run("DELETE" + fromWhere(table, where), valuesOf(where));
}

std::set<RowKey> Repository::Transaction::commit() { return connection_.commit(); }

}  // namespace ryn
