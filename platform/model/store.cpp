/*
 * Writes data objects to the repository in one transaction and brings the objects in memory up to
 * date after the commit. A row to be written goes through a Draft, which lays the object's edits
 * over what the file has now, turns names into keys, and is checked before its changed cells are
 * inserted or updated. The store counts by how much it has raised each row's revision, so that its
 * own writes are not taken for someone else's. What the objects are to take over waits in lists
 * until `commit`; without one, the destructor takes new identities back.
 */
#include "platform/model/store.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/model/news.h"

namespace ryn {
namespace {

RowKey rowOf(const DataObject& object) { return {object.layout().table(), object.identity()}; }

Cells with(Cells cells, Cell more) {
  cells.push_back(std::move(more));
  return cells;
}

}  // namespace

// The count of exceptions in flight is kept here, so that the destructor can tell a failure of
// this store from one that was already unwinding when it was made.
Store::Store(std::shared_ptr<Repository> repository, const DataObject& subject, Kind kind)
    : repository_(std::move(repository)),
      subject_(subject),
      transaction_(*repository_),
      kind_(kind),
      unwinding_(std::uncaught_exceptions()) {}

// What was inserted is new again when the store has failed.
Store::~Store() {
  // `commit` empties this list once the transaction is on disk, so only identities that were never
  // committed are taken back.
  for (DataObject* object : inserted_) object->standFor(repository_, 0);
  // This runs while an exception unwinds, so no note may let another one out.
  if (kind_ == Kind::store && std::uncaught_exceptions() > unwinding_) sayLater()();
}

// A segment that is its own logical parent holds two copies of one row, and they go together.
void Store::write(DataObject& object) {
  const auto isCopy = [&](const DataObject* other) { return other->isSameAs(object); };
  if (object.isDeleted() || std::ranges::any_of(removed_, isCopy)) {
    remove(object);
  } else {
    written_.push_back({&object, writeRow(object, object.values(), false), false});
  }
}

void Store::write(DataObject& object, const Values& values) {
  // The flag makes the commit merge these values into the object instead of replacing its
  // operands.
  written_.push_back({&object, writeRow(object, values, true), true});
}

Values Store::writeRow(DataObject& object, const Values& values, bool keepsEdits) {
  if (object.isStored()) {
    // A copy without edits has nothing to lose to someone else's change, so it is passed over when
    // outdated. With edits, the next line refuses it.
    if (values == object.stored_ && !isUnchanged(object)) return values;
    requireUnchanged(object);
  }

  Draft draft(*this, object, values, !keepsEdits);
  object.prepare(draft);

  // A name that was left as text stays so when its link would be refused.
  Draft linked = draft;
  // Linking works on a copy, so that a second attempt starts again from the draft as it was
  // prepared.
  const bool links = linked.resolveReferences(Draft::Names::link);
  try {
    return writeDraft(object, linked);
  } catch (const JVException&) {
    // This kind ends the store at once, even when a name has been linked.
    throw;
  } catch (const LXException&) {
    // When no left name was linked, a second attempt would write the same row, so the refusal
    // stands.
    if (!links) throw;
  }
  draft.resolveReferences(Draft::Names::leave);
  return writeDraft(object, draft);
}

Values Store::writeDraft(DataObject& object, Draft& draft) {
  if (!draft.changedCells().empty()) object.check(draft);

  // Taken only now, because `check` may still change the draft.
  const Cells cells = draft.changedCells();
  if (!object.isStored()) {
    // The object needs its identity before `rowOf` can name the new row below.
    object.standFor(repository_, transaction_.insert(object.layout().table(), cells));
    inserted_.push_back(&object);
    revisionsWritten_[rowOf(object)] = 0;
  } else if (!cells.empty()) {
    update(rowOf(object), cells);
  }
  return draft.values();
}

void Store::remove(DataObject& object) {
  // Noted before the early return, so that an object without a row is marked gone at the commit
  // too.
  removed_.push_back(&object);
  if (!awaitsDeletion(object) || !object.hasRow()) return;
  requireUnchanged(object);
  if (const auto unseen = object.unseenDependent(*this)) {
    throw LXException("RYN3035E", {*unseen, object.title()});
  }
  keepShownName(object);
  transaction_.remove(object.layout().table(), {{"id", object.identity()}});
}

// The references to a row that goes keep the name that they showed last. A rename that goes with
// the row is written first, and the file's triggers carry it to them.
void Store::keepShownName(const DataObject& object) {
  const Layout& layout = object.layout();
  const Target* target = to::targetIn(layout.table());
  if (!target ||
      object.referredAs() == textOf(repository_->lookUp(layout.table(), target->nameColumn,
                                                        {{"id", object.identity()}}))) {
    return;
  }
  const Values now = object.values();
  Cells renamed;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (layout.operands()[i].read && now[i] != object.stored_[i]) {
      renamed.push_back({layout.operands()[i].column, now[i]});
    }
  }
  // Goes past `update` on purpose: the row is about to be deleted, so neither its revision nor its
  // written columns are counted.
  transaction_.update(layout.table(), object.identity(), renamed);
}

void Store::touch(const DataObject& object) {
  requireUnchanged(object);
  // Even without cells, `update` raises the revision by one.
  update(rowOf(object), {});
}

void Store::amend(const RowKey& row, const Cells& cells, const DataObject* copy) {
  Cells differing;
  for (const Cell& cell : cells) {
    if (repository_->lookUp(row.table, cell.column, {{"id", row.id}}) != cell.value) {
      differing.push_back(cell);
    }
  }
  // When the row already agrees, nothing is written, and an outdated copy is no reason to refuse.
  if (differing.empty()) return;
  if (copy) requireUnchanged(*copy);
  update(row, std::move(differing));
}

void Store::removeGivingWay(const RowKey& row, const IString& title) {
  const std::vector<RowCopy*> copies = repository_->copiesOf(row);
  if (copies.empty()) throw LXException("RYN3020E", {title});
  // The cast relies on the repository listing no other kind of RowCopy than data objects; `commit`
  // does the same.
  for (RowCopy* copy : copies) requireUnchanged(static_cast<const DataObject&>(*copy));
  transaction_.remove(row.table, {{"id", row.id}});
}

// Narrowed, so that raising whatever another tool has written cannot overflow.
std::int64_t Store::revisionOf(const RowKey& row) {
  return numberOf<int>(repository_->lookUp(row.table, "revision", {{"id", row.id}}));
}

void Store::update(const RowKey& row, Cells cells) {
  // A row read at revision 4 becomes 5 with the first update and 6 with the second, while
  // `revisionsAdded_` goes to 1 and 2.
  const std::int64_t revision = revisionsWritten_[row] = revisionOf(row) + 1;
  // Must come before the cells are moved away. Without cells the row gets no entry, and so no news
  // of written columns.
  for (const Cell& cell : cells) columnsWritten_[row].emplace(cell.column);
  transaction_.update(row.table, row.id, with(std::move(cells), {"revision", revision}));
  ++revisionsAdded_[row];
}

bool Store::hasWritten(const RowKey& row, std::int64_t revision) const {
  const auto written = revisionsWritten_.find(row);
  // Only the last revision given counts: after raising a row from 4 to 6, the answer for 5 is no.
  return written != revisionsWritten_.end() && written->second == revision;
}

void Store::requireExisting(const DataObject& object) {
  if (repository_->count(object.layout().table(), {{"id", object.identity()}}) == 0) {
    throw LXException("RYN3021E", {object.title()});
  }
}

bool Store::isUnchanged(const DataObject& object) {
  const RowKey row = rowOf(object);
  // Takes this store's own raises off again: 6 in the file less 2 added is 4, which still matches
  // an object read at 4. Had someone else written in between, 7 less 2 would not.
  return object.hasRow() && revisionOf(row) - revisionsAdded_[row] == object.revisionToDelete();
}

void Store::requireUnchanged(const DataObject& object) {
  if (isUnchanged(object)) return;
  // Comes first so that a deleted row gets its own message, and not the one for a changed row.
  requireExisting(object);
  throw LXException("RYN3020E", {object.title()});
}

void Store::commit(const std::function<void()>& settle) {
  // If this throws, no object has taken anything over yet.
  const std::set<RowKey> changed = transaction_.commit();

  News news(*repository_);
  for (DataObject* object : inserted_) news.inserted(rowOf(*object));
  for (const auto& [row, columns] : columnsWritten_) news.wrote(row, columns);
  // From here on the new objects keep their identities, even if something below throws.
  inserted_.clear();
  takeWrittenRows();
  for (DataObject* object : removed_) news.concerns(*object);
  for (const auto& [row, added] : revisionsAdded_) {
    for (RowCopy* copy : repository_->copiesOf(row)) {
      auto& object = static_cast<DataObject&>(*copy);
      // Added, not set, so that an outdated copy stays outdated: one at 3 goes to 4 when this
      // store raises the file from 4 to 5.
      object.revision_ += added;
      // `isUnchanged` leaves entries of 0 for rows that it merely looked at.
      if (added > 0) news.concerns(object);
    }
  }

  settle();
  for (const Written& written : written_) news.concerns(*written.object);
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

Meaning resolve(Repository& repository, Target target, const Meaning& given, const Cells& scope) {
  if (!isNull(given.key)) {
    const Value name =
        repository.lookUp(target.table, target.nameColumn, with(scope, {"id", given.key}));
    // The target's present name is returned, so a rename is followed: key 7 with "OLD" becomes 7
    // with "NEW". If 7 is not in the scope, "OLD" is looked up instead.
    if (!isNull(name)) return {given.key, name};
  }
  if (textOf(given.name).empty()) return {Value(), given.name};
  return {repository.lookUp(target.table, "id", with(scope, {target.nameColumn, given.name})),
          given.name};
}

Meaning resolve(Repository& repository, const Layout& layout, const Reference& reference,
                const Values& row) {
  Cells scope;
  // The scope names a column of this row, such as `index_dbd_id`, but the target's table is
  // searched by its own `dbd_id`.
  if (!reference.scope.empty()) scope.push_back({"dbd_id", row[layout.indexOf(reference.scope)]});
  return resolve(repository, reference.target, {row[reference.key], row[reference.name]}, scope);
}

// A stored object's row must still exist, as it is read afresh here. `writeRow` makes sure of that
// first.
Draft::Draft(Store& store, const DataObject& object, Values shown, bool isOwn)
    : store_(store),
      object_(object),
      shown_(std::move(shown)),
      isOwn_(isOwn),
      before_(object.isStored() ? object.readRow().value().values : object.stored_),
      values_(before_) {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // Only edited values go on top. If the object read A and a trigger has since written B, an
    // untouched A leaves B standing, while an edit to C wins.
    if (shown_[i] != object.stored_[i]) values_[i] = shown_[i];
  }
}

Value& Draft::operator[](std::string_view column) {
  return values_[object_.layout().indexOf(column)];
}

const Value& Draft::shown(std::string_view column) const {
  return shown_[object_.layout().indexOf(column)];
}

bool Draft::changes(std::string_view column) const {
  const std::size_t index = object_.layout().indexOf(column);
  return values_[index] != before_[index];
}

Cells Draft::changedCells() const {
  Cells cells;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // A new row needs all its cells, also those for which `changes` says no.
    if (object_.isStored() && values_[i] == before_[i]) continue;
    cells.push_back({object_.layout().operands()[i].column, values_[i]});
  }
  return cells;
}

bool Draft::resolveReferences(Names names) {
  bool hasLinked = false;
  // Values are replaced in place and serve as scope for later references, so a layout has to list
  // the DBD before the segment that is looked up in it.
  for (const Reference& reference : object_.layout().references()) {
    Value& key = values_[reference.key];
    Value& name = values_[reference.name];
    const bool wasLeft = isNull(key) && name == before_[reference.name];
    if (wasLeft && names == Names::leave) continue;

    // Nothing is stored on the strength of a search's find that has gone since, also when the
    // find is what the row held, whose key has gone with it.
    Value found = key != before_[reference.key] ? key : Value();
    // What was chosen in a search outranks the key in the row.
    if (const Id chosen = object_.foundFor(reference.nameIn(object_))) found = keyOf(chosen);
    if (!isNull(found) && reference.leadsToFound() &&
        repository().count(reference.target.table, {{"id", found}}) == 0) {
      throw LXException("RYN3010E", {textOf(name)});
    }

    const Meaning meant = resolve(repository(), object_.layout(), reference, values_);
    // What the notebook has left as the file has it stays so, also where someone else has moved
    // the target out of the reference's scope since.
    const bool isAsInFile =
        !isNull(key) && key == before_[reference.key] && name == before_[reference.name] &&
        (reference.scope.empty() ||
         (*this)[reference.scope] == before_[object_.layout().indexOf(reference.scope)]);
    // If row 7 has moved to another DBD, the scoped lookup finds nothing, but 7 still exists and
    // both columns stay. If 7 is deleted, the key becomes null and the name remains as text.
    if (isNull(meant.key) && isAsInFile &&
        repository().count(reference.target.table, {{"id", key}}) != 0) {
      continue;
    }
    key = meant.key;
    name = meant.name;
    // Only names that had been left as text count. Linking an edited name gives `writeRow` no
    // cause for a second attempt.
    hasLinked = hasLinked || (wasLeft && !isNull(key));
  }
  return hasLinked;
}

void Draft::requireName() {
  // A name of nothing but blanks counts as empty.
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
  // The object's own row is no clash when it is the one found.
  return found == object_.identity() ? 0 : found;
}

}  // namespace ryn
