#include "platform/model/xdfld_data.h"

#include <algorithm>
#include <utility>

#include "platform/model/dbd_data.h"
#include "platform/model/store.h"

using namespace ryn;

namespace {

constexpr std::array<const char*, 3> kKeyListNames{"SRCH", "SUBSEQ", "DDATA"};

/// Whether two key lists name the same fields in the same order: a key taken away and given back
/// is no edit.
bool isSameKeyList(const DSILinkList<RynuiFIELDdata>& one,
                   const DSILinkList<RynuiFIELDdata>& other) {
  return std::ranges::equal(one, other, [](const auto& key, const auto& otherKey) {
    if (key->isStored() || otherKey->isStored()) return key->isSameAs(*otherKey);
    return key->referredAs() == otherKey->referredAs();
  });
}

/// Where the keys of a stored XDFLD are looked for: its source, or its target when it names none.
/// A source that has gone leaves them nothing.
Cells scopeOfKeys(Repository& repository, Id xdfld) {
  return {
      {"segment_id",
       repository.lookUp("xdfld", "iif(source_segment_name = '', segment_id, source_segment_id)",
                         {{"id", xdfld}})}};
}

/// The bytes of a stored XDFLD's key as the file has them, or with other bytes for one field.
std::int64_t storedKeyLength(Repository& repository, Id xdfld, Id field = 0,
                             const Value& bytes = {}) {
  std::int64_t total = 0;
  for (const Values& key : repository.select(
           "xdfld_key", "field_id, (SELECT bytes FROM field WHERE id = xdfld_key.field_id)",
           {{"xdfld_id", xdfld}})) {
    const Value& length = field != 0 && key[0] == keyOf(field) ? bytes : key[1];
    total += isNull(length) ? 1 : numberOf(length);
  }
  return total;
}

/// A key that a tool has made too long may stay so, but grows no further.
void refuseLongerKey(std::int64_t before, std::int64_t after) {
  if (after > RynuiXDFLDdata::longestKey && after > before) throw LXException("RYN2138E");
}

}  // namespace

const Layout& RynuiXDFLDdata::table() {
  using Xdfld = RynuiXDFLDdata;
  static const Layout layout(
      "xdfld",
      {
          operand("name", &Xdfld::name, &Xdfld::savedName, &Xdfld::listedName),
          reference("dbd", to::dbd, "", &Xdfld::dbdName),
          reference("segment", to::segment, "dbd_id", &Xdfld::segmentName),
          reference("index_dbd", to::dbd, "", &Xdfld::indexDbdName, &Xdfld::savedIndexDbdName,
                    &Xdfld::listedIndexDbdName),
          reference("index_segment", to::segment, "index_dbd_id", &Xdfld::indexSegmentName),
          reference("source_segment", to::segment, "dbd_id", &Xdfld::sourceSegmentName,
                    &Xdfld::savedSourceSegmentName),
          operand("symbolic_pointer", &Xdfld::symbolicPointer),
          operand("exit_routine", &Xdfld::exitRoutine),
          operand("first_value", &Xdfld::firstValue),
          operand("second_value", &Xdfld::secondValue),
      });
  return layout;
}

// Filling -----------------------------------------------------------------------------------------

void RynuiXDFLDdata::listUnder(RynuiSEGMdata& target) {
  home_ = target.dbd;
  if (filled) return;
  segment = &target;
  dbd = target.dbd;
  version = target.version;
}

void RynuiXDFLDdata::listUnder(RynuiDBDdata& index) {
  home_ = &index;
  version = index.version;
  if (!filled) savedIndexDbd = &index;
}

void RynuiXDFLDdata::fillXDFLD() {
  if (!filled && isStored()) read();
}

// The store amends the row of the index DBD too, so a copy that was loaded for this XDFLD is read
// afresh with it.
void RynuiXDFLDdata::read() {
  const Change change(*this);
  reload();
  readStoredKeyLists();
  restoreKeyLists();
  finishFill();
  if (savedIndexDbd && !savedIndexDbd->notebook) savedIndexDbd->init();
}

// The XDFLD may be open at its other end too. Each list that is edited here stays as it is, and
// so does what was read of it: the rows read now have not been seen, and its store is refused.
void RynuiXDFLDdata::relist() {
  if (!filled) return;
  const KeyLists shown = keyLists();
  const KeyLists before = storedKeyLists_;
  const KeyRows rowsBefore = storedKeyRows_;
  readStoredKeyLists();
  restoreKeyLists();
  const std::array<KeyList*, 3> lists{&srchFields, &subseqFields, &ddataFields};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (isSameKeyList(shown.at(i), before.at(i))) continue;
    *lists.at(i) = shown.at(i);
    storedKeyLists_.at(i) = before.at(i);
    storedKeyRows_.at(i) = rowsBefore.at(i);
  }
  recountKeyLength();
}

void RynuiXDFLDdata::link() {
  if (isStored() && !filled) return;
  dbd = dbdMeantBy(*this, dbdName, home_);
  segment = segmentMeantBy(*this, segmentName, dbd);

  // A source that was chosen in another DBD is no more than a name in this one.
  const DataObject* source = chosenFor(sourceSegmentName);
  sourceSegment = segmentNamedBy(*this, sourceSegmentName, dbd);
  if (source && !(sourceSegment && sourceSegment->isSameAs(*source))) {
    return choose(sourceSegmentName, sourceSegment, sourceSegmentName);
  }

  if (isStored() && home_) {
    // Another store has moved it: what the page of its former INDEX DBD handed in gives way.
    if (givenName_ && savedIndexDbd && storedKey("index_dbd_id") != savedIndexDbd->identity()) {
      if (givenName_ == name) restoreOperands({"name"});
      restoreOperands({"dbd_name", "segment_name", "index_segment_name"});
      givenName_.reset();
      indexStores_ = nullptr;
    }
    savedIndexDbd = home_->dbdWithIdentity(storedKey("index_dbd_id"));
  }
  if (savedIndexDbd) savedIndexDbd->fillDBDdata();
  indexDbd = static_cast<RynuiDBDdata*>(chosenFor(indexDbdName));
}

// Its two ends ------------------------------------------------------------------------------------

void RynuiXDFLDdata::placeAt(RynuiSEGMdata& target) {
  listUnder(target);
  choose(dbdName, target.dbd);
  choose(segmentName, &target);
}

void RynuiXDFLDdata::takeFromIndex(RynuiDBDdata& index) {
  if (isStored() && storedKey("index_dbd_id") != index.identity()) return;  // someone has moved it
  listUnder(index);
  savedIndexDbdName = index.name;
  if (!isStored() && !indexDbd) choose(indexDbdName, &index);
  if (RynuiSEGMdata* first = index.segments.firstLive(); first && chosenIndexDbd() == &index) {
    choose(indexSegmentName, first);
  }
  // A copy that someone else has changed since it was read hands in only what its page has
  // changed: the rest would take back what they have stored.
  const bool isCurrent = !index.isStored() || !index.isOutdated();
  const auto hasChosen = [&](const IString& reference, std::string_view column) {
    return index.chosenFor(reference) || index.isEdited(column);
  };
  if (isCurrent || hasChosen(index.relatedDbdName, "related_dbd_name") ||
      hasChosen(index.relatedSegmentName, "related_segment_name")) {
    takeTargetOf(index);
  }

  // Bringing the open notebook to the front takes back no name that was typed there.
  if ((isCurrent || index.isEdited("index_field_name")) &&
      std::exchange(givenName_, index.indexFieldName) != index.indexFieldName) {
    name = index.indexFieldName;
  }

  indexStores_ = index.onChange([this, &index](const DataObject* stored) {
    if (stored == &index && isHeldByIndexDbd()) followIndex(index);
  });
}

void RynuiXDFLDdata::followIndex(RynuiDBDdata& index) {
  takeTargetOf(index);
  if (std::exchange(givenName_, index.indexFieldName) == name) name = index.indexFieldName;
  announce();
}

void RynuiXDFLDdata::takeTargetOf(RynuiDBDdata& index) {
  choose(dbdName, index.relatedDbd, index.relatedDbdName);
  choose(segmentName, segmentNamedBy(index, index.relatedSegmentName, index.relatedDbd),
         index.relatedSegmentName);
}

// The key lists -----------------------------------------------------------------------------------

RynuiXDFLDdata::KeyRows RynuiXDFLDdata::readKeyRows() const {
  KeyRows rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Cells ofList{{"xdfld_id", identity()}, {"list", kKeyListNames.at(i)}};
    rows.at(i) = repository()->select("xdfld_key", "field_id, field_name", ofList, "position");
  }
  return rows;
}

// Each entry is a copy of its field that stands alone, so no segment has to be filled for it. Of a
// field that is gone there is only the name.
RynuiXDFLDdata::KeyLists RynuiXDFLDdata::keyListsOf(const KeyRows& rows) const {
  KeyLists lists;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    for (const Values& key : rows.at(i)) {
      RynuiFIELDdata& field = lists.at(i).addLast(RynuiFIELDdata::named(textOf(key[1])));
      for (const Row& row : RynuiFIELDdata::table().select(*repository(), {{"id", key[0]}})) {
        field.load(repository(), row);
        field.link();
      }
    }
  }
  return lists;
}

void RynuiXDFLDdata::readStoredKeyLists() {
  storedKeyRows_ = readKeyRows();
  storedKeyLists_ = keyListsOf(storedKeyRows_);
}

void RynuiXDFLDdata::restoreKeyLists() {
  srchFields = savedSrchFields = storedKeyLists_[0];
  subseqFields = savedSubseqFields = storedKeyLists_[1];
  ddataFields = savedDdataFields = storedKeyLists_[2];
  recountKeyLength();
}

int RynuiXDFLDdata::keyLengthOf(const RynuiFIELDdata& field) {
  return field.listedDataItem ? field.listedDataItem->length : 1;
}

// The field itself while it lies in the keys' segment, or else its namesake there if there is one.
// One that the segment's list keeps only for its notebook lies there no longer.
const RynuiFIELDdata& RynuiXDFLDdata::fieldMeantBy(const RynuiFIELDdata& key) const {
  const RynuiFIELDdata* namesake = &key;
  if (!keySegment()) return key;
  for (const RynuiFIELDdata* field : keySegment()->fields.live()) {
    if (field->isKept()) continue;
    if (field->isSameAs(key)) return *field;
    if (field->savedName == key.savedName) namesake = field;
  }
  return *namesake;
}

void RynuiXDFLDdata::recountKeyLength() {
  std::int64_t total = 0;
  for (const KeyList& list : keyLists()) {
    for (const auto& field : list) total += keyLengthOf(fieldMeantBy(*field));
  }
  keyLength = numberOf<int>(total);
}

bool RynuiXDFLDdata::hasEditedKeyLists() const {
  return !std::ranges::equal(keyLists(), storedKeyLists_, isSameKeyList);
}

// Only the lists that the notebook has edited, and only over the rows that it has read: someone
// else's change to another list, or to a column, stands.
void RynuiXDFLDdata::writeKeyLists(Store& store) {
  const auto isSameKey = [](const Values& one, const Values& other) {
    return isNull(one[0]) || isNull(other[0]) ? one[1] == other[1] : one[0] == other[0];
  };
  const Cells scope = scopeOfKeys(store.repository(), identity());
  const KeyLists lists = keyLists();
  const KeyRows inFile = readKeyRows();
  store.touchPart(*this);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (isSameKeyList(lists.at(i), storedKeyLists_.at(i))) continue;
    if (!std::ranges::equal(inFile.at(i), storedKeyRows_.at(i), isSameKey)) {
      throw LXException("RYN3020E", {title()});
    }
    const Cells ofList{{"xdfld_id", identity()}, {"list", kKeyListNames.at(i)}};
    store.transaction().remove("xdfld_key", ofList);
    std::int64_t position = 0;
    for (const auto& field : lists.at(i)) {
      const Meaning key = resolve(store.repository(), to::field,
                                  {keyOf(field->identity()), field->savedName}, scope);
      store.transaction().insert("xdfld_key", {{"xdfld_id", identity()},
                                               {"list", kKeyListNames.at(i)},
                                               {"position", ++position},
                                               {"field_id", key.key},
                                               {"field_name", key.name}});
    }
  }
}

Values RynuiXDFLDdata::placeOf(Repository& repository, Id xdfld) {
  const auto rows =
      repository.select("xdfld", "dbd_id, segment_id, source_segment_id", {{"id", xdfld}});
  return rows.empty() ? Values() : rows.front();
}

void RynuiXDFLDdata::linkSegmentsAndKeys(Store& store, Id xdfld, const DataObject* copy,
                                         const Values& place) {
  Repository& repository = store.repository();
  const bool hasMoved = placeOf(repository, xdfld) != place;
  const std::int64_t before = storedKeyLength(repository, xdfld);
  const Values row = repository
                         .select("xdfld",
                                 "source_segment_id, source_segment_name, dbd_id,"
                                 " index_segment_id, index_segment_name, index_dbd_id",
                                 {{"id", xdfld}})
                         .at(0);
  const auto linked = [&](std::size_t key, std::size_t scope) {
    if (!hasMoved && !isNull(row[key])) return row[key];
    return resolve(repository, to::segment, {row[key], row[key + 1]}, {{"dbd_id", row[scope]}}).key;
  };
  store.amend({"xdfld", xdfld},
              {{"source_segment_id", linked(0, 2)}, {"index_segment_id", linked(3, 5)}}, copy);

  const Cells scope = scopeOfKeys(repository, xdfld);
  for (const Values& key :
       repository.select("xdfld_key", "field_id, field_name, id", {{"xdfld_id", xdfld}})) {
    if (!hasMoved && !isNull(key[0])) continue;
    const Value field = resolve(repository, to::field, {key[0], key[1]}, scope).key;
    if (field != key[0])
      store.transaction().update("xdfld_key", numberOf(key[2]), {{"field_id", field}});
  }
  refuseLongerKey(before, storedKeyLength(repository, xdfld));
}

void RynuiXDFLDdata::requireKeyFits(Repository& repository, Id xdfld, Id field,
                                    const Value& bytes) {
  refuseLongerKey(storedKeyLength(repository, xdfld),
                  storedKeyLength(repository, xdfld, field, bytes));
}

// Editing and storing -----------------------------------------------------------------------------

void RynuiXDFLDdata::collectEdits(Edits& edits) const {
  DataObject::collectEdits(edits);
  if (!isDeleted() && hasEditedKeyLists()) noteEdit(edits, "key lists");
}

bool RynuiXDFLDdata::regainsTarget() const {
  if (!isStored() || isDeleted()) return false;
  const Cells scope = scopeOfKeys(*repository(), identity());
  const auto keys =
      repository()->select("xdfld_key", "field_id, field_name", {{"xdfld_id", identity()}});
  return DataObject::regainsTarget() || std::ranges::any_of(keys, [&](const Values& key) {
           return isNull(key[0]) &&
                  !isNull(resolve(*repository(), to::field, {key[0], key[1]}, scope).key);
         });
}

void RynuiXDFLDdata::discardEdits() {
  restoreOperands();
  restoreKeyLists();
  givenName_.reset();
  indexStores_ = nullptr;
  link();
  if (holder()) holder()->announce();  // its list shows operands that have no listed copy
}

bool RynuiXDFLDdata::isHeldByIndexDbd() const {
  return savedIndexDbd && savedIndexDbd->indexXdfld.get() == this;
}

ZebPresentor* RynuiXDFLDdata::parent() const {
  if (isHeldByIndexDbd()) return savedIndexDbd;
  return segment;
}

ZebPresentor::Presentors RynuiXDFLDdata::storeFirst() const {
  Presentors first;
  if (isHeldByIndexDbd() && !savedIndexDbd->isStoredWithAccessType())
    first.push_back(savedIndexDbd);
  for (const KeyList& list : keyLists()) {
    for (const auto& key : list) {
      const RynuiFIELDdata& field = fieldMeantBy(*key);
      if (!field.isStored() && !field.isDeleted() && field.segment &&
          field.segment == keySegment()) {
        first.push_back(field.segment);
      }
    }
  }
  if (!segment) return first;

  const bool overLimit = !isStored() && segment->storedCount("xdfld") >= RynuiSEGMdata::xdfldLimit;
  const Id index = chosenIndexDbd() ? chosenIndexDbd()->identity() : 0;
  const bool waitsForDeletion = segment->xdflds.find([&](const RynuiXDFLDdata& other) {
    return awaitsDeletion(other) &&
           (overLimit || (index != 0 && other.storedKey("index_dbd_id") == index));
  }) != nullptr;
  if (!segment->isStored() || waitsForDeletion) first.push_back(segment);
  return first;
}

// Its own checks then see the name and the target that it will have by its store.
void RynuiXDFLDdata::anticipateStoresOf(const Presentors& first) {
  if (isHeldByIndexDbd() && std::ranges::count(first, savedIndexDbd) != 0) {
    followIndex(*savedIndexDbd);
  }
}

std::shared_ptr<Repository> RynuiXDFLDdata::destination() const {
  if (isHeldByIndexDbd() && savedIndexDbd->isStored()) return savedIndexDbd->destination();
  if (isHeldByIndexDbd() || !segment || !segment->isStored()) {
    throw LXException("RYN3028E", {title()});
  }
  return segment->destination();
}

void RynuiXDFLDdata::write(Store& store) {
  const std::int64_t before = isStored() ? storedKeyLength(store.repository(), identity()) : 0;
  const Values place = isStored() ? placeOf(store.repository(), identity()) : Values();
  store.write(*this);
  if (hasEditedKeyLists()) writeKeyLists(store);
  linkSegmentsAndKeys(store, identity(), this, place);
  // The lengths that the pages show count too: a structure on trial may lengthen a key field.
  recountKeyLength();
  refuseLongerKey(
      before, std::max<std::int64_t>(keyLength, storedKeyLength(store.repository(), identity())));
}

// The target and the name each go to the other end only when this end's notebook changes them:
// what the other end has otherwise is the file's, also when a tool has made the two disagree.
Cells RynuiXDFLDdata::cellsOfEnd(Draft& row, bool isIndexDbd, bool all) {
  const auto own = [&](const auto& pair) { return isIndexDbd ? pair.second : pair.first; };
  const auto other = [&](const auto& pair) { return isIndexDbd ? pair.first : pair.second; };
  const bool changesTarget = all || std::ranges::any_of(columnsOfIndex, [&](const auto& pair) {
                               return pair.first != "name" && row.changes(own(pair));
                             });
  Cells cells;
  for (const auto& pair : columnsOfIndex) {
    const bool changes = pair.first == "name" ? all || row.changes(own(pair)) : changesTarget;
    if (changes) cells.push_back({other(pair), row[own(pair)]});
  }
  return cells;
}

void RynuiXDFLDdata::requireRoom(Draft& row, std::string_view segmentColumn) {
  const Cells ofSegment{{"segment_id", row[segmentColumn]}};
  if (row.repository().count("xdfld", ofSegment) >= RynuiSEGMdata::xdfldLimit) {
    throw LXException("RYN2125E");
  }
}

void RynuiXDFLDdata::prepare(Draft& row) {
  // A target that was deleted after Details had handed it in stays a name.
  if (isStored() || !segment || segment->isGone()) return;
  row.store().requireExisting(*segment);
  row["dbd_id"] = segment->dbd->identity();
  row["segment_id"] = segment->identity();
}

void RynuiXDFLDdata::check(Draft& row) {
  row.requireName();
  if (row.changes("segment_id")) requireRoom(row, "segment_id");

  // An INDEX DBD's page hands in the name and the target. Those of an outdated one would undo what
  // someone else has stored.
  if (isHeldByIndexDbd() && (row.changes("name") || row.changes("segment_id"))) {
    row.store().requireUnchanged(*savedIndexDbd);
  }

  Repository& repository = row.repository();
  const Value index = row["index_dbd_id"];
  const IString indexName = textOf(row["index_dbd_name"]);
  if (row.otherRowWith({{"index_dbd_id", index}}) != 0) throw LXException("RYN3027E", {indexName});
  // A primary index, as its HIDAM DBD or its own page says.
  Value indexed = repository.lookUp(
      "dbd", "full_name", {{"related_dbd_id", index}, {"access_type", toValue(AccessType::hidam)}});
  if (const Value target =
          repository.lookUp("dbd", "related_dbd_id", {{"id", index}, {"primary_index", 1}});
      isNull(indexed) && !isNull(target)) {
    indexed = repository.lookUp("dbd", "full_name", {{"id", target}});
  }
  if (row.changes("index_dbd_id") && !isNull(indexed)) {
    throw LXException("RYN3033E", {indexName, textOf(indexed)});
  }

  if (repository.count("dbd", {{"id", index}, {"access_type", toValue(AccessType::index)}}) != 0) {
    const RynuiDBDdata* copy = chosenIndexDbd();
    if (copy && copy->identity() != numberOf(index)) copy = nullptr;

    // An index DBD serves one DBD. Unless its own page hands in the target, it may serve another.
    const bool isTargetOfItsPage = copy && copy == savedIndexDbd && isHeldByIndexDbd();
    const Value served = repository.lookUp("dbd", "related_dbd_id", {{"id", index}});
    if (row.changes("index_dbd_id") && !isTargetOfItsPage && !isNull(served) &&
        served != row["dbd_id"]) {
      const Value servedName = repository.lookUp("dbd", "full_name", {{"id", served}});
      throw LXException("RYN3034E", {indexName, textOf(servedName)});
    }

    Cells cells = cellsOfEnd(row, false, row.changes("index_dbd_id"));
    cells.push_back({"primary_index", 0});
    return row.store().amend({"dbd", numberOf(index)}, cells, copy);
  }

  // Without an INDEX DBD, only the notebook of its target could list it.
  const auto target =
      fromValue<AccessType>(repository.lookUp("dbd", "access_type", {{"id", row["dbd_id"]}}));
  if (isNull(row["segment_id"]) || !hasIndexesAndRelationships(target)) {
    throw LXException("RYN3029E", {title()});
  }
}

void RynuiXDFLDdata::wasStored() {
  filled = 1;
  // The lists that were written keep the fields that the pages chose; the others are the file's.
  KeyLists lists = keyLists();
  const KeyLists read = storedKeyLists_;
  readStoredKeyLists();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (isSameKeyList(lists.at(i), read.at(i))) lists.at(i) = storedKeyLists_.at(i);
  }
  storedKeyLists_ = lists;
  restoreKeyLists();
  if (isHeldByIndexDbd()) {
    RynuiDBDdata& index = *savedIndexDbd;
    setHolder(&index);
    listUnder(index);
    // The name that Details has handed in gives way to the one that is stored now.
    const bool stays = storedKey("index_dbd_id") == index.identity();
    if (stays && std::exchange(givenName_, name) == index.indexFieldName) {
      index.restoreOperands({"index_field_name"});
    }
  } else if (!holder()) {
    setHolder(segment);
    listUnder(*segment);
    segment->xdflds.addLast(shared(this));
  }
}
