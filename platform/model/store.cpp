#include "platform/model/store.h"

#include <algorithm>
#include <utility>

#include "platform/model/dbd_data.h"
#include "platform/model/news.h"

namespace ryn {
namespace {

constexpr Draft::Target kSegments{"segment", "name"};

RowKey rowOf(const DataObject& object) { return {object.layout().table(), object.identity()}; }

Cells with(Cells cells, Cell more) {
  cells.push_back(std::move(more));
  return cells;
}

}  // namespace

Store::Store(std::shared_ptr<Repository> repository, const DataObject& subject)
    : repository_(std::move(repository)), subject_(subject), transaction_(*repository_) {}

// What was inserted is new again when the store has failed.
Store::~Store() {
  for (DataObject* object : inserted_) object->standFor(repository_, 0);
}

// A segment that is its own logical parent holds two copies of one row, and they go together.
void Store::write(DataObject& object) {
  const auto isCopy = [&](const DataObject* other) { return other->isSameAs(object); };
  if (object.isDeleted() || std::ranges::any_of(removed_, isCopy)) {
    remove(object);
  } else {
    written_.push_back({&object, writeRow(object, object.values()), false});
  }
}

void Store::write(DataObject& object, const Values& values) {
  written_.push_back({&object, writeRow(object, values), true});
}

Values Store::writeRow(DataObject& object, const Values& values) {
  if (object.isStored() && values == object.stored_ && !object.regainsTarget()) return values;
  if (object.isStored()) requireExisting(object);

  Draft draft(*this, object, values);
  object.prepare(draft);

  Cells cells;
  for (const Operand& operand : object.layout().operands()) {
    if (!object.isStored() || draft.changes(operand.column)) {
      cells.push_back({operand.column, draft[operand.column]});
    }
  }
  if (!object.isStored()) {
    object.standFor(repository_, transaction_.insert(object.layout().table(), cells));
    inserted_.push_back(&object);
  } else if (!cells.empty()) {
    requireUnchanged(object);
    update(rowOf(object), std::move(cells));
  }
  return draft.values();
}

void Store::remove(DataObject& object) {
  removed_.push_back(&object);
  if (!awaitsDeletion(object) || !object.readRow()) return;
  requireUnchanged(object);
  transaction_.remove(object.layout().table(), {{"id", object.identity()}});
}

void Store::touch(const DataObject& object) {
  requireUnchanged(object);
  update(rowOf(object), {});
}

void Store::amend(const RowKey& row, const Cells& cells) {
  Cells differing;
  for (const Cell& cell : cells) {
    if (repository_->lookUp(row.table, cell.column, {{"id", row.id}}) != cell.value) {
      differing.push_back(cell);
    }
  }
  if (!differing.empty()) update(row, std::move(differing));
}

// Narrowed, so that raising whatever another tool has written cannot overflow.
std::int64_t Store::revisionOf(const RowKey& row) {
  return numberOf<int>(repository_->lookUp(row.table, "revision", {{"id", row.id}}));
}

void Store::update(const RowKey& row, Cells cells) {
  transaction_.update(row.table, row.id, with(std::move(cells), {"revision", revisionOf(row) + 1}));
  ++revisionsAdded_[row];
}

void Store::requireExisting(const DataObject& object) {
  if (repository_->count(object.layout().table(), {{"id", object.identity()}}) == 0) {
    throw LXException("RYN3021E", {object.title()});
  }
}

void Store::requireUnchanged(const DataObject& object) {
  requireExisting(object);
  const RowKey row = rowOf(object);
  if (revisionOf(row) - revisionsAdded_[row] != object.revision_) {
    throw LXException("RYN3020E", {object.title()});
  }
}

void Store::commit(const std::function<void()>& settle) {
  const std::set<RowKey> changed = transaction_.commit();

  News news(*repository_);
  for (DataObject* object : inserted_) news.inserted(rowOf(*object));
  inserted_.clear();
  takeWrittenRows();
  settle();

  for (const Written& written : written_) news.concerns(*written.object);
  for (DataObject* object : removed_) news.concerns(*object);
  for (const auto& [row, added] : revisionsAdded_) {
    for (RowCopy* copy : repository_->copiesOf(row)) {
      auto& object = static_cast<DataObject&>(*copy);
      object.revision_ += added;
      if (added > 0) news.concerns(object);
    }
  }
  news.spread(changed, subject_);
}

void Store::takeWrittenRows() {
  for (DataObject* object : removed_) object->markGone();
  for (const auto& [object, values, keepsEdits] : written_) {
    if (keepsEdits) {
      object->merge(values);
    } else {
      object->stored_ = values;
      object->restoreOperands();
    }
    if (object->action == ActionLetter::created) object->action = 0;
  }
}

Draft::Draft(Store& store, const DataObject& object, Values values)
    : store_(store), object_(object), values_(std::move(values)) {}

Value& Draft::operator[](std::string_view column) {
  return values_[object_.layout().indexOf(column)];
}

bool Draft::changes(std::string_view column) {
  return (*this)[column] != object_.storedValue(column);
}

Id Draft::refer(const IString& reference, Target target, Id chosen, const Cells& scope) {
  const IString keyColumn = reference + "_id";
  const IString nameColumn = reference + "_name";
  const Id before = object_.storedKey(keyColumn);
  Value& name = (*this)[nameColumn];

  // An unchanged name means what it meant, even if that has been renamed since.
  Id id = chosen != 0 || changes(nameColumn) ? chosen : before;
  const Value current =
      id == 0 ? Value()
              : repository().lookUp(target.table, target.nameColumn, with(scope, {"id", id}));
  if (!isNull(current)) {
    name = current;
  } else if (textOf(name).empty()) {
    id = 0;
  } else {
    id = numberOf(repository().lookUp(target.table, "id", with(scope, {target.nameColumn, name})));
  }
  (*this)[keyColumn] = keyOf(id);
  return id;
}

Id Draft::referToDbd(const IString& reference, const RynuiDBDdata* chosen) {
  return refer(reference, {"dbd", "full_name"}, chosen ? chosen->identity() : 0);
}

Id Draft::referToSegment(const IString& reference, Id dbd, const RynuiSEGMdata* found) {
  // Pages find segments by name, in a list that may be older than the row.
  const IString nameColumn = reference + "_name";
  const bool counts = found && changes(nameColumn) && found->name == textOf((*this)[nameColumn]);
  return refer(reference, kSegments, counts ? found->identity() : 0, {{"dbd_id", dbd}});
}

Id Draft::referToChosenSegment(const IString& reference, Id dbd, const RynuiSEGMdata* chosen) {
  const bool counts = chosen && !textOf((*this)[reference + "_name"]).empty();
  return refer(reference, kSegments, counts ? chosen->identity() : 0, {{"dbd_id", dbd}});
}

void Draft::referToOwnSegment(const IString& dbdReference, const IString& segmentReference,
                              const RynuiSEGMdata& segment) {
  store_.requireExisting(segment);
  referToDbd(dbdReference, segment.dbd);
  refer(segmentReference, kSegments, segment.identity());
}

void Draft::requireName() {
  if (stripped(textOf((*this)["name"])).empty()) throw LXException("RYN3022E");
}

void Draft::requireFreeName(Cells scope, const IString& messageId) {
  requireName();
  const Value name = (*this)["name"];
  if (otherRowWith(with(std::move(scope), {"name", name})) != 0) {
    throw LXException(messageId, {textOf(name)});
  }
}

Id Draft::otherRowWith(const Cells& cells) {
  const Id found = numberOf(repository().lookUp(object_.layout().table(), "id", cells));
  return found == object_.identity() ? 0 : found;
}

}  // namespace ryn
