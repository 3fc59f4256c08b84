#pragma once

#include <map>
#include <set>
#include <string>

#include <SQLiteCpp/Database.h>

namespace random_user {

/// A row's cells by column. A NULL has no cell.
using Row = std::map<std::string, std::string>;
/// A table's name and a row's identity there.
using RowId = std::pair<std::string, std::int64_t>;
/// Every row of the file.
using Rows = std::map<RowId, Row>;

Rows rowsOf(SQLite::Database& database);

/// The cell, or an empty text for a NULL.
std::string cellOf(const Row& row, const std::string& column);
/// The identity in the cell; 0 for a NULL.
std::int64_t idIn(const Row& row, const std::string& column);
/// The column of the name by which a list or a reference shows a row of that table.
std::string nameColumnOf(const RowId& id);
/// The name by which a list or a reference shows the row.
std::string nameOf(const RowId& id, const Row& row);

/// The rows of `before` that `after` lacks.
std::set<RowId> deletedFrom(const Rows& before, const Rows& after);
/// The rows that a store has inserted or written since `before`.
std::set<RowId> writtenSince(const Rows& before, const Rows& after);
/// What was changed between the two, row by row, for a message.
std::string differences(const Rows& before, const Rows& after);

}  // namespace random_user
