/*
 * Reads a whole database into maps of texts and compares two such snapshots. rowsOf takes a
 * snapshot, and the comparing functions match rows of two by table and id. A NULL is left out of
 * its row, so it differs from an empty text when rows are compared whole, yet reads the same
 * through cellOf.
 */
#include "tests/random_user/rows.h"

#include <sstream>

#include <SQLiteCpp/Statement.h>

namespace random_user {

Rows rowsOf(SQLite::Database& database) {
  Rows rows;
  SQLite::Statement tables(database,
                           "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                           "'sqlite%'");
  while (tables.executeStep()) {
    const std::string table = tables.getColumn(0).getString();
    // The name is joined into the statement because SQL takes no parameter for a table.
    SQLite::Statement query(database, "SELECT * FROM " + table);
    while (query.executeStep()) {
      Row row;
      for (int column = 0; column < query.getColumnCount(); ++column) {
        if (!query.isColumnNull(column))
          row[query.getColumnName(column)] = query.getColumn(column).getString();
      }
      // A table without an id column makes at throw. The move only empties the row in the
      // assignment, after the key has been built from it.
      rows[{table, std::stoll(row.at("id"))}] = std::move(row);
    }
  }
  return rows;
}

std::string cellOf(const Row& row, const std::string& column) {
  const auto cell = row.find(column);
  return cell == row.end() ? "" : cell->second;
}

std::int64_t idIn(const Row& row, const std::string& column) {
  const std::string cell = cellOf(row, column);
  return cell.empty() ? 0 : std::stoll(cell);
}

std::string nameColumnOf(const RowId& id) {
  static const std::map<std::string, std::string> columns{
      {"dbd", "full_name"},          {"data_structure", "full_name"},
      {"data_element", "full_name"}, {"dataset", "known_as"},
      {"area", "dd1_name"},          {"relationship", "child_segment_name"},
      {"xdfld_key", "field_name"}};
  const auto column = columns.find(id.first);
  return column == columns.end() ? "name" : column->second;
}

std::string nameOf(const RowId& id, const Row& row) { return cellOf(row, nameColumnOf(id)); }

std::set<RowId> deletedFrom(const Rows& before, const Rows& after) {
  std::set<RowId> deleted;
  for (const auto& [id, row] : before) {
    if (!after.contains(id)) deleted.insert(id);
  }
  return deleted;
}

std::set<RowId> writtenSince(const Rows& before, const Rows& after) {
  std::set<RowId> written;
  for (const auto& [id, row] : after) {
    const auto old = before.find(id);
    // Only a new revision counts as written: from 4 to 5 does, while another cell changed at
    // revision 4 does not. Where a table has no such column both sides are empty, and just its new
    // rows count.
    if (old == before.end() || cellOf(old->second, "revision") != cellOf(row, "revision")) {
      written.insert(id);
    }
  }
  return written;
}

std::string differences(const Rows& before, const Rows& after) {
  std::ostringstream text;
  const auto show = [&](const char* what, const RowId& id, const Row& row) {
    text << "\n  " << what << ' ' << id.first << ' ' << id.second << " '" << nameOf(id, row) << "'";
  };
  for (const auto& [id, row] : before) {
    const auto now = after.find(id);
    if (now == after.end()) {
      show("deleted", id, row);
      continue;
    }
    if (now->second == row) continue;
    // The name is the old one and the cells after it are the new ones, so a DBD renamed from A to
    // B reads: changed dbd 3 'A' full_name='B'.
    show("changed", id, row);
    for (const auto& [column, cell] : now->second) {
      if (cellOf(row, column) != cell) text << ' ' << column << "='" << cell << "'";
    }
  }
  for (const auto& [id, row] : after) {
    if (!before.contains(id)) show("inserted", id, row);
  }
  return text.str();
}

}  // namespace random_user
