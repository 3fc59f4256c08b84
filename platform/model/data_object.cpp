/*
 * Keeps each data object's operands beside the row last read or written, so that edits are found
 * by comparing the two. Reading a row either replaces the operands or merges into those that are
 * unedited. References resolve through a choice while one stands, and otherwise through the stored
 * key if the name still matches. Changes reach listeners by announcement, which open `Change`
 * objects hold back until the outermost closes. Code that alters the row record must compare with
 * the old one first, since it decides what counts as an edit.
 */
#include "platform/model/data_object.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "platform/core/trace.h"
#include "platform/model/store.h"

namespace ryn {
namespace {

struct Announcement {
  std::weak_ptr<Signal<const DataObject*>> signal;
  const DataObject* stored;
};

int changesOpen = 0;
// Shared by all data objects, as is the count: a `Change` on one object also holds back what the
// others announce.
std::vector<Announcement> waiting;

}  // namespace

Change::Change(const DataObject& object)
    : alive_(object.weak_from_this().lock()), unwinding_(std::uncaught_exceptions()) {
  ++changesOpen;
}

// A listener may change and announce in turn: that is delivered at once, or by its own change.
Change::~Change() noexcept(false) {
  if (--changesOpen > 0) return;
  // The list is emptied before delivery, so that a listener's own announcements start a new one
  // instead of growing the one being walked.
  for (const Announcement& each : std::exchange(waiting, {})) {
    const auto signal = each.signal.lock();
    if (!signal) continue;
    // A listener may throw out of this destructor only while no further exception is in flight;
    // during unwinding that would end the program. With a count of 0 at the start and 1 now, the
    // guarded call below is used.
    if (std::uncaught_exceptions() == unwinding_) {
      signal->raise(each.stored);
      continue;
    }
    try {
      signal->raise(each.stored);
    } catch (const std::exception& failure) {
      RYN_TRACE();
      trace.write(failure.what());  // what is unwinding already says why
    }
  }
}

void DataObject::announce(const DataObject* stored) const {
  if (changesOpen == 0) return changed_->raise(stored);
  const bool isWaiting = std::ranges::any_of(waiting, [&](const Announcement& each) {
    // Neither pointer ordering before the other means that both share one control block, hence one
    // signal. This also works for a signal that has expired, without locking it.
    return each.stored == stored && !each.signal.owner_before(changed_) &&
           !changed_.owner_before(each.signal);
  });
  if (!isWaiting) waiting.push_back({changed_, stored});
}

DataObject* DataObject::holder() const { return holder_; }
void DataObject::setHolder(DataObject* holder) { holder_ = holder; }

DataObject::DataObject() : changed_(std::make_shared<Signal<const DataObject*>>()) {}

DataObject::~DataObject() {
  if (isStored()) repository_->removeCopy({table_, identity_}, *this);
}

bool DataObject::isSameAs(const DataObject& other) const {
  // Two new objects both have identity 0, so apart from the address test they must not match by
  // identity.
  return this == &other || (isStored() && identity_ == other.identity_ && table_ == other.table_);
}

void DataObject::markDeleted() {
  const Change change(*this);
  // A second marking keeps the first revision. If the row was at 5 when deleted here and is read
  // at 7 later, `revisionToDelete()` still answers 5.
  if (action != ActionLetter::deleted) revisionAtDeletion_ = revision_;
  action = ActionLetter::deleted;
  announce();
  if (holder_) holder_->announce();
}

std::int64_t DataObject::revisionToDelete() const {
  return isDeleted() && !isDisplaced() ? revisionAtDeletion_.value_or(revision_) : revision_;
}

void DataObject::undelete() {
  // A row that has gone cannot be brought back, so its letter stays.
  if (action == ActionLetter::deleted && !gone_) action = 0;
  revisionAtDeletion_.reset();
}

Subscription DataObject::onChange(std::function<void(const DataObject*)> listener) {
  return changed_->subscribe(std::move(listener));
}

// References --------------------------------------------------------------------------------------

void DataObject::choose(IString& reference, DataObject* object, const IString& otherwise) {
  const auto follow = [this, &reference](const IString& before, const IString& now) {
    // Text typed over the name since the choice wins: the rename then leaves it alone.
    if (reference != before) return;
    const Change change(*this);
    reference = now;
    announce();
    if (holder_) holder_->announce();
  };
  // `try_emplace` would leave an existing entry as it is, so the old choice must go first. Its
  // subscription ends with it.
  choices_.erase(&reference);
  if (authorship_ && authorship_->acting) {
    authorship_->made[referenceOf(reference).name].insert(authorship_->acting);
  }
  const auto letGo = [this] { link(); };
  // The choice is built in place because its listener captures its address; it can be neither
  // copied nor moved.
  reference =
      choices_.try_emplace(&reference, object, otherwise, follow, letGo).first->second.name();
  link();
}

std::function<void()> DataObject::chooseForAWhile(IString& reference, DataObject* object,
                                                  const IString& otherwise) {
  // Extracting the map node keeps the old choice at its address, so its subscription stays valid
  // while it is set aside.
  auto before = std::make_shared<decltype(choices_)::node_type>(choices_.extract(&reference));
  const IString name = reference;
  const auto made = authorship_ ? std::optional(authorship_->made) : std::nullopt;
  choose(reference, object, otherwise);
  return [this, &reference, before, name, made] {
    // The temporary choice goes before the old node returns, since both use the same key. The
    // links are set last, when name and choice agree again. Nothing is announced. The result uses
    // this object and must not outlive it.
    choices_.erase(&reference);
    if (*before) choices_.insert(std::move(*before));
    if (made) authorship_->made = *made;
    reference = name;
    link();
  };
}

void DataObject::actAs(const void* author, bool announces, const std::function<void()>& action) {
  if (!authorship_) authorship_ = std::make_unique<Authorship>();
  // An inner action of the same author is covered by the outer comparison of values.
  if (authorship_->acting == author) return action();
  const Values before = values();
  const std::weak_ptr<const void> alive = lifetime();
  // The action may end the object.
  struct Acting {
    // Puts the outer author back also when the action throws, unless the object, and its
    // authorship record with it, has gone.
    Authorship& authorship;
    const std::weak_ptr<const void>& alive;
    const void* outer;
    ~Acting() {
      if (!alive.expired()) authorship.acting = outer;
    }
  } const acting{*authorship_, alive, std::exchange(authorship_->acting, author)};
  action();
  if (alive.expired()) return;
  const Values now = values();
  if (now == before) return;

  // What has changed is the author's alone; a reference's key and name are one choice.
  std::vector<std::size_t> places(now.size());
  // Each place starts as its own index; then a reference's key is sent to its name. With the key
  // at 3 and the name at 4, a change in either is recorded under 4.
  std::iota(places.begin(), places.end(), 0);
  for (const Reference& reference : layout().references()) places[reference.key] = reference.name;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (i >= before.size() || now[i] != before[i]) authorship_->made[places[i]] = {author};
  }
  if (!announces) return;
  // Besides holding the announcement back, this keeps a shared object alive until its listeners
  // have been told.
  const Change change(*this);
  announce();
}

void DataObject::takeBack(const void* author) {
  if (!authorship_) return;
  std::vector<std::size_t> own;
  // Places are collected first because `restore()` erases from the map being walked. If authors A
  // and B both made a choice, taking back A's leaves it standing for B, and taking back B's then
  // restores the row's value.
  for (auto& [place, authors] : authorship_->made) {
    if (authors.erase(author) > 0 && authors.empty()) own.push_back(place);
  }
  if (own.empty()) return;
  const Change change(*this);
  for (const std::size_t place : own) restore(place);
  link();
  announce();
}

const Choice* DataObject::choiceFor(const IString& name) const {
  const auto found = choices_.find(&name);
  return found != choices_.end() && found->second.name() == name ? &found->second : nullptr;
}

DataObject* DataObject::chosenFor(const IString& reference) const {
  const Choice* choice = choiceFor(reference);
  return choice ? choice->object() : nullptr;
}

std::vector<DataObject*> DataObject::unstoredChoices() const {
  std::vector<DataObject*> objects;
  for (const auto& [reference, choice] : choices_) {
    DataObject* object = chosenFor(*reference);
    if (object && !object->isStored() && !object->isDeleted()) objects.push_back(object);
  }
  return objects;
}

void DataObject::noteFound(const IString& reference, Id identity) {
  // The name is kept with the identity, so that the find stops counting once the reference reads
  // otherwise.
  finds_.insert_or_assign(&reference, std::pair(identity, reference));
}

Id DataObject::foundFor(const IString& reference) const {
  if (const DataObject* chosen = chosenFor(reference)) return chosen->identity_;
  const auto found = finds_.find(&reference);
  return found != finds_.end() && found->second.second == reference ? found->second.first : 0;
}

const Reference& DataObject::referenceOf(const IString& name) const {
  for (const Reference& reference : layout().references()) {
    // Compares addresses, not text: the argument must be the object's own member, and a copy of
    // the name ends in the exception below.
    if (&reference.nameIn(*this) == &name) return reference;
  }
  throw std::logic_error(layout().table() + " has no such reference");
}

Id DataObject::keyFor(const IString& reference) const { return keyFor(referenceOf(reference)); }

Id DataObject::keyFor(const Reference& reference) const {
  const IString& name = reference.nameIn(*this);
  if (const DataObject* chosen = chosenFor(name)) return chosen->identity_;
  // With "A" stored under key 7, a reference that reads "A" gives 7 and one overwritten with "B"
  // gives 0. The row record must be filled, as both places are read from it.
  return name == textOf(stored_[reference.name]) ? numberOf(stored_[reference.key]) : 0;
}

bool DataObject::regainsTarget() const {
  const std::optional<Row> row = isStored() && !isDeleted() ? readRow() : std::nullopt;
  // A row that has changed elsewhere is not judged, since the references here belong to the older
  // revision.
  if (!row || row->revision != revision_) return false;
  return std::ranges::any_of(layout().references(), [&](const Reference& reference) {
    return isNull(row->values[reference.key]) &&
           !isNull(resolve(*repository_, layout(), reference, row->values).key);
  });
}

// The row -----------------------------------------------------------------------------------------

void DataObject::standFor(std::shared_ptr<Repository> repository, Id identity) {
  // The old registration must be removed while table and identity still hold its key.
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

void DataObject::requireThere() const {
  if (gone_) throw LXException("RYN3021E", {title()});
}

bool DataObject::isListedUnderHolder() const {
  if (!holder_ || !holder_->isStored()) return true;
  bool isNamed = false;
  // One matching column is enough where a table can name the holder in several. Where no listing
  // links the two tables, the row cannot contradict the holder, and the answer is true.
  for (const Listing& listing : kListings) {
    if (listing.table != table_ || listing.holder != holder_->table_) continue;
    if (numberOf(storedValue(listing.column)) == holder_->identity_) return true;
    isNamed = true;
  }
  return !isNamed;
}

std::optional<Row> DataObject::readRow() const {
  std::vector<Row> rows = layout().select(*repository_, {{"id", identity_}});
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

bool DataObject::isOutdated() const {
  const std::optional<Row> row = readRow();
  return !row || row->revision != revision_;
}

void DataObject::reload() {
  const Change change(*this);
  if (const std::optional<Row> row = readRow()) {
    load(repository_, *row);
    kept_ = false;
    // Someone else has moved it: it is gone for the list that holds it here.
    if (!isListedUnderHolder()) {
      markGone();
      holder_->announce();
    }
    return;
  }
  markGone();
  if (holder_) holder_->announce();
  // The open change delivers during this unwinding, so a listener that throws a standard exception
  // is traced and does not replace this one.
  throw LXException("RYN3021E", {title()});
}

bool DataObject::catchUp(const Row& row) { return row.revision == revision_ && merge(row.values); }

bool DataObject::catchUpOn(const Row& row, const std::set<std::string>& columns) {
  if (row.revision == revision_) return catchUp(row);
  // Starts from the old record and replaces the named columns, leaving `revision_` as it was. That
  // older revision is what marks the object as behind.
  Values values = stored_;
  const auto& operands = layout().operands();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (columns.contains(IString(operands[i].column))) values[i] = row.values[i];
  }
  return merge(values);
}

bool DataObject::merge(const Values& fresh) {
  if (fresh == stored_) return false;

  // A choice that another notebook has stored is done with.
  for (const Reference& reference : layout().references()) {
    const Value& key = fresh[reference.key];
    if (!isNull(key) && key != stored_[reference.key] && numberOf(key) == keyFor(reference)) {
      // This puts the old stored name back, so that the loop below sees an unedited operand and
      // takes the fresh name.
      restore(reference.name);
    }
  }

  const auto& operands = layout().operands();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const Operand& operand = operands[i];
    if (fresh[i] == stored_[i] || !operand.write) continue;
    const bool isChosen = operand.reference && choiceFor(operand.reference->nameIn(*this));
    // With 10 stored and 12 fresh, an operand of 10 becomes 12, while one edited to 11 stays 11
    // and remains an edit against the new record.
    if (!isChosen && operand.read(*this) == stored_[i]) operand.write(*this, fresh[i]);
    if (operand.mirror) operand.mirror(*this, fresh[i]);
  }
  // Replaced last, since everything above compares with the old record.
  stored_ = fresh;
  return true;
}

void DataObject::restore(std::size_t index) {
  const Operand& operand = layout().operands()[index];
  if (authorship_) authorship_->made.erase(index);
  // Choice and find are dropped with the text; otherwise a choice of the same name would still
  // supply its key.
  if (operand.reference) {
    choices_.erase(&operand.reference->nameIn(*this));
    finds_.erase(&operand.reference->nameIn(*this));
  }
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
  // During construction there is no record yet, and `keyFor()` would index into an empty one.
  if (!stored_.empty()) {
    for (const Reference& each : layout().references()) values[each.key] = keyOf(keyFor(each));
  }
  for (std::size_t i = 0; i < operands.size(); ++i) {
    // Operands without a reader keep the stored value or the key set above, and so do not appear
    // as edits by themselves.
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

bool DataObject::hasEdits() const {
  Edits edits;
  collectEdits(edits);
  return !edits.empty();
}

// The deletion of a row that its holder's choice displaces is that one's edit, and what is entered
// in it stays its own, stored or new.
void DataObject::collectEdits(Edits& edits) const {
  // A deleted object counts as one edit while its row still exists, and as none if it was never
  // stored or has gone.
  if (isDeleted() && !isDisplaced()) {
    if (awaitsDeletion(*this)) noteEdit(edits, "deleted");
    return;
  }
  if (!isStored()) noteEdit(edits, "new");

  // A choice of the object that the row names is none, whatever name this host knows it by. A new
  // object has no identity yet, and a row that names none does not name it.
  const auto isStoredChoice = [&](std::size_t column) {
    return std::ranges::any_of(layout().references(), [&](const Reference& reference) {
      const DataObject* chosen = chosenFor(reference.nameIn(*this));
      return reference.name == column && chosen && chosen->isStored() &&
             keyFor(reference) == numberOf(stored_[reference.key]);
    });
  };
  const Values now = values();
  for (std::size_t i = 0; i < now.size(); ++i) {
    // A new object is compared with its remembered defaults, so it yields "new" and then what was
    // entered since.
    if (now[i] != stored_[i] && !isStoredChoice(i)) {
      noteValue(edits, layout().operands()[i].column, now[i]);
    }
  }
}

void DataObject::noteValue(Edits& edits, std::string_view column, const Value& value) const {
  noteEdit(edits, IString(column) + '=' + textOf(value) + std::to_string(numberOf(value)));
}

// A new object has no identity yet, but every object keeps its address.
void DataObject::noteEdit(Edits& edits, std::string_view what) const {
  // The address keeps equal edits of two objects apart when a holder collects them into one set.
  edits.insert(std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ' ' + IString(what));
}

}  // namespace ryn
