#include "platform/model/data_object.h"

#include <cstdint>
#include <utility>

namespace ryn {

DataObject::DataObject() : changed_(std::make_shared<Signal<const DataObject*>>()) {}

DataObject::~DataObject() {
  if (isStored()) repository_->removeCopy({table_, identity_}, *this);
}

bool DataObject::isSameAs(const DataObject& other) const {
  return this == &other || (isStored() && identity_ == other.identity_ && table_ == other.table_);
}

void DataObject::markDeleted() {
  action = ActionLetter::deleted;
  announce();
  if (holder_) holder_->announce();
}

void DataObject::undelete() {
  if (action == ActionLetter::deleted && !gone_) action = 0;
}

Subscription DataObject::onChange(std::function<void(const DataObject*)> listener) {
  return changed_->subscribe(std::move(listener));
}

void DataObject::standFor(std::shared_ptr<Repository> repository, Id identity) {
  if (repository_ && isStored()) repository_->removeCopy({table_, identity_}, *this);
  repository_ = std::move(repository);
  identity_ = identity;
  table_ = layout().table();
  if (isStored()) repository_->addCopy({table_, identity_}, *this);
}

void DataObject::load(std::shared_ptr<Repository> repository, const Row& row) {
  if (identity_ != row.identity) standFor(std::move(repository), row.identity);
  revision_ = row.revision;
  stored_ = row.values;
  restoreOperands();
}

std::optional<Row> DataObject::readRow() const {
  std::vector<Row> rows = layout().select(*repository_, {{"id", identity_}});
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void DataObject::reload() {
  if (const std::optional<Row> row = readRow()) {
    load(repository_, *row);
    return;
  }
  markGone();
  if (holder_) holder_->announce();
  throw LXException("RYN3021E", {title()});
}

bool DataObject::catchUp(const Row& row) { return row.revision == revision_ && merge(row.values); }

bool DataObject::merge(const Values& fresh) {
  if (fresh == stored_) return false;
  const auto& operands = layout().operands();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const Operand& operand = operands[i];
    if (fresh[i] == stored_[i] || !operand.write) continue;
    if (operand.read(*this) == stored_[i]) operand.write(*this, fresh[i]);
    if (operand.mirror) operand.mirror(*this, fresh[i]);
  }
  stored_ = fresh;
  return true;
}

void DataObject::restore(std::size_t index) {
  const Operand& operand = layout().operands()[index];
  if (operand.write) operand.write(*this, stored_[index]);
  if (operand.mirror) operand.mirror(*this, stored_[index]);
}

void DataObject::restoreOperands() {
  for (std::size_t i = 0; i < stored_.size(); ++i) restore(i);
  operandsRestored();
}

void DataObject::restoreOperands(std::initializer_list<std::string_view> columns) {
  for (const std::string_view column : columns) restore(layout().indexOf(column));
}

Values DataObject::values() const {
  const auto& operands = layout().operands();
  Values values = stored_;
  values.resize(operands.size());
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (operands[i].read) values[i] = operands[i].read(*this);
  }
  return values;
}

const Value& DataObject::storedValue(std::string_view column) const {
  return stored_[layout().indexOf(column)];
}

bool DataObject::isEdited(std::string_view column) const {
  const std::size_t index = layout().indexOf(column);
  return layout().operands()[index].read(*this) != stored_[index];
}

bool DataObject::regainsTarget() const {
  return std::ranges::any_of(chosenKeys(), [this](const Cell& key) {
    return storedKey(key.column) == 0 && !isNull(key.value);
  });
}

void DataObject::collectEdits(Edits& edits) const {
  if (awaitsDeletion(*this)) noteEdit(edits, "deleted");
  if (isDeleted()) return;
  if (!isStored()) noteEdit(edits, "new");
  if (isStored() && regainsTarget()) noteEdit(edits, "reference");

  const Values now = values();
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] != stored_[i]) noteValue(edits, layout().operands()[i].column, now[i]);
  }
}

void DataObject::noteValue(Edits& edits, std::string_view column, const Value& value) const {
  noteEdit(edits, IString(column) + '=' + textOf(value) + std::to_string(numberOf(value)));
}

// A new object has no identity yet, but every object keeps its address.
void DataObject::noteEdit(Edits& edits, std::string_view what) const {
  edits.insert(std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ' ' + IString(what));
}

}  // namespace ryn
