/*
 * Turns a table's declared operands into the full column list that reads go by. The constructor
 * puts a foreign key before the name column of a reference and fixes the SELECT text, so the order
 * of the operands is also that of the values in every Row that select() returns.
 */
#include "platform/model/layout.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace ryn {

Layout::Layout(IString table, std::initializer_list<Operand> operands) : table_(std::move(table)) {
  for (const Operand& operand : operands) {
    if (operand.reference) {
      // "child_dbd_name" is cut at its last underscore and gives "child_dbd_id". As the first
      // operand, the key takes place 0 and the name place 1.
      const IString key = operand.column.substr(0, operand.column.rfind('_')) + "_id";
      if (operands_.empty() || operands_.back().column != key) operands_.push_back(foreignKey(key));
      Reference& reference = references_.emplace_back(*operand.reference);
      reference.name = operands_.size();
      reference.key = reference.name - 1;
    }
    operands_.push_back(operand);
  }
  for (const Operand& operand : operands_) columns_ += operand.column + ", ";
  columns_ += "revision, id";
}

std::size_t Layout::indexOf(std::string_view column) const {
  const auto found = std::ranges::find(operands_, column, &Operand::column);
  if (found == operands_.end()) throw std::logic_error(table_ + " has no " + IString(column));
  return static_cast<std::size_t>(found - operands_.begin());
}

std::vector<Row> Layout::select(Repository& repository, const Cells& where,
                                std::string_view order) const {
  std::vector<Row> rows;
  for (Values& values : repository.select(table_, columns_, where, order)) {
    // The text ends in "revision, id", so these two follow the operands' values and are cut off
    // before narrowing.
    const std::int64_t revision = numberOf(values[operands_.size()]);
    const Id identity = numberOf(values.back());
    values.resize(operands_.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (operands_[i].narrow) values[i] = operands_[i].narrow(values[i]);
    }
    rows.push_back({identity, revision, std::move(values)});
  }
  return rows;
}

}  // namespace ryn
