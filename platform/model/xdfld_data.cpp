#include "platform/model/xdfld_data.h"

#include <tuple>
#include <utility>

#include "platform/model/dbd_data.h"
#include "platform/model/store.h"

using namespace ryn;

namespace {

constexpr std::array<const char*, 3> kKeyListNames{"SRCH", "SUBSEQ", "DDATA"};

}  // namespace

const Layout& RynuiXDFLDdata::table() {
  using Xdfld = RynuiXDFLDdata;
  static const Layout layout(
      "xdfld",
      {
          operand("name", &Xdfld::name, &Xdfld::savedName, &Xdfld::listedName),
          foreignKey("dbd_id"),
          operand("dbd_name", &Xdfld::dbdName),
          foreignKey("segment_id"),
          operand("segment_name", &Xdfld::segmentName),
          foreignKey("index_dbd_id"),
          operand("index_dbd_name", &Xdfld::indexDbdName, &Xdfld::savedIndexDbdName,
                  &Xdfld::listedIndexDbdName),
          foreignKey("index_segment_id"),
          operand("index_segment_name", &Xdfld::indexSegmentName),
          foreignKey("source_segment_id"),
          operand("source_segment_name", &Xdfld::sourceSegmentName, &Xdfld::savedSourceSegmentName),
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

void RynuiXDFLDdata::read() {
  reload();
  storedKeyLists_ = readKeyLists();
  restoreKeyLists();
  finishFill();
}

void RynuiXDFLDdata::keepingPlacement(const RynuiDBDdata* from,
                                      const std::function<void()>& refill) {
  const auto target = std::tuple(dbd, dbdName, segment, segmentName);
  const auto names = std::tuple(savedIndexDbd, savedIndexDbdName, indexSegmentName, name);
  const bool isFromIndex = from && from->indexXdfld.get() == this;
  const Id listedUnder = storedKey("segment_id");
  refill();

  // A segment's page does not take back an XDFLD that another host has moved away.
  if (isFromIndex || (from && storedKey("segment_id") == listedUnder)) {
    std::tie(dbd, dbdName, segment, segmentName) = target;
    sourceSegment = dbd ? dbd->namedSegment(sourceSegmentName) : nullptr;
  }
  if (isFromIndex) std::tie(savedIndexDbd, savedIndexDbdName, indexSegmentName, name) = names;
}

// The XDFLD may be open at its other end too. Each list that is edited here stays as it is.
void RynuiXDFLDdata::relist() {
  if (!filled) return;
  const KeyLists shown = keyLists();
  const KeyLists before = std::exchange(storedKeyLists_, readKeyLists());
  restoreKeyLists();
  if (!std::ranges::equal(shown[0], before[0])) srchFields = shown[0];
  if (!std::ranges::equal(shown[1], before[1])) subseqFields = shown[1];
  if (!std::ranges::equal(shown[2], before[2])) ddataFields = shown[2];
  recountKeyLength();
}

void RynuiXDFLDdata::link() {
  if (!filled) return;
  if (!isEdited("dbd_name") && !isEdited("segment_name")) {
    dbd = home_->dbdWithIdentity(storedKey("dbd_id"));
    segment = dbd ? dbd->segmentWithIdentity(storedKey("segment_id")) : nullptr;
  }
  if (!isEdited("source_segment_name") && sourceSegmentName == savedSourceSegmentName) {
    sourceSegment = dbd ? dbd->segmentWithIdentity(storedKey("source_segment_id")) : nullptr;
  }
  if (!isEdited("index_dbd_name")) indexDbd = nullptr;
  savedIndexDbd = home_->dbdWithIdentity(storedKey("index_dbd_id"));
  if (savedIndexDbd) savedIndexDbd->fillDBDdata();
}

// The key lists -----------------------------------------------------------------------------------

// Each entry is a copy of its field that stands alone, so no segment has to be filled for it. Of a
// field that is gone there is only the name.
RynuiXDFLDdata::KeyLists RynuiXDFLDdata::readKeyLists() const {
  KeyLists lists;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const Cells ofList{{"xdfld_id", identity()}, {"list", kKeyListNames.at(i)}};
    for (const Values& key :
         repository()->select("xdfld_key", "field_id, field_name", ofList, "position")) {
      RynuiFIELDdata& field = lists.at(i).addLast(RynuiFIELDdata::named(textOf(key[1])));
      for (const Row& row : RynuiFIELDdata::table().select(*repository(), {{"id", key[0]}})) {
        field.load(repository(), row);
        field.link();
      }
    }
  }
  return lists;
}

void RynuiXDFLDdata::restoreKeyLists() {
  srchFields = savedSrchFields = storedKeyLists_[0];
  subseqFields = savedSubseqFields = storedKeyLists_[1];
  ddataFields = savedDdataFields = storedKeyLists_[2];
  recountKeyLength();
}

int RynuiXDFLDdata::keyLengthOf(const RynuiFIELDdata& field) {
  const auto& item = field.isStored() ? field.savedDataItem : field.listedDataItem;
  return item ? item->length : 1;
}

void RynuiXDFLDdata::recountKeyLength() {
  std::int64_t total = 0;
  for (const KeyList& list : keyLists()) {
    for (const auto& field : list) total += keyLengthOf(*field);
  }
  keyLength = numberOf<int>(total);
}

bool RynuiXDFLDdata::hasEditedKeyLists() const {
  return !std::ranges::equal(keyLists(), storedKeyLists_, std::ranges::equal);
}

void RynuiXDFLDdata::writeKeyLists(Store& store) {
  store.touch(*this);
  store.transaction().remove("xdfld_key", {{"xdfld_id", identity()}});
  const KeyLists lists = keyLists();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    std::int64_t position = 0;
    for (const auto& field : lists.at(i)) {
      const Value current = repository()->lookUp("field", "name", {{"id", field->identity()}});
      store.transaction().insert("xdfld_key",
                                 {{"xdfld_id", identity()},
                                  {"list", kKeyListNames.at(i)},
                                  {"position", ++position},
                                  {"field_id", keyOf(isNull(current) ? 0 : field->identity())},
                                  {"field_name", isNull(current) ? field->savedName : current}});
    }
  }
}

// Editing and storing -----------------------------------------------------------------------------

void RynuiXDFLDdata::collectEdits(Edits& edits) const {
  DataObject::collectEdits(edits);
  if (!isDeleted() && hasEditedKeyLists()) noteEdit(edits, "key lists");
}

void RynuiXDFLDdata::discardEdits() {
  restoreOperands();
  restoreKeyLists();
  indexDbd = nullptr;
  sourceSegment = nullptr;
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
    for (const auto& field : list) {
      if (field->segment && !field->isStored() && !field->isDeleted())
        first.push_back(field->segment);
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

std::shared_ptr<Repository> RynuiXDFLDdata::destination() const {
  if (isHeldByIndexDbd() && savedIndexDbd->isStored()) return savedIndexDbd->destination();
  if (isHeldByIndexDbd() || !segment || !segment->isStored()) {
    throw LXException("RYN3028E", {title()});
  }
  return segment->destination();
}

void RynuiXDFLDdata::write(Store& store) {
  store.write(*this);
  if (hasEditedKeyLists()) writeKeyLists(store);
}

void RynuiXDFLDdata::requireRoom(Draft& row, std::string_view segmentColumn) {
  const Cells ofSegment{{"segment_id", row[segmentColumn]}};
  if (row.repository().count("xdfld", ofSegment) >= RynuiSEGMdata::xdfldLimit) {
    throw LXException("RYN2125E");
  }
}

void RynuiXDFLDdata::prepare(Draft& row) {
  row.requireName();
  // A target that was deleted after Details had handed it in stays a name.
  if (segment && !segment->isGone()) {
    row.referToOwnSegment("dbd", "segment", *segment);
  } else {
    row.referToSegment("segment", row.referToDbd("dbd", dbd));
  }
  if (row.changes("segment_id")) requireRoom(row, "segment_id");

  // An INDEX DBD's page hands in the name and the target. Those of an outdated one would undo what
  // someone else has stored.
  if (isHeldByIndexDbd() && (row.changes("name") || row.changes("segment_id"))) {
    row.store().requireUnchanged(*savedIndexDbd);
  }
  row.referToSegment("source_segment", numberOf(row["dbd_id"]), sourceSegment);

  const Id index = row.referToDbd("index_dbd", chosenIndexDbd());
  row.referToSegment("index_segment", index);
  if (row.otherRowWith({{"index_dbd_id", keyOf(index)}}) != 0) {
    throw LXException("RYN3027E", {textOf(row["index_dbd_name"])});
  }

  // An INDEX DBD and its XDFLD agree on the target and on the field's name.
  const Cells isIndex{{"id", index}, {"access_type", toValue(AccessType::index)}};
  if (row.repository().count("dbd", isIndex) == 0) {
    // With neither end, no notebook would list it.
    if (isNull(row["segment_id"])) throw LXException("RYN3029E", {title()});
    return;
  }
  row.store().amend({"dbd", index}, {{"index_field_name", row["name"]},
                                     {"primary_index", 0},
                                     {"related_dbd_id", row["dbd_id"]},
                                     {"related_dbd_name", row["dbd_name"]},
                                     {"related_segment_id", row["segment_id"]},
                                     {"related_segment_name", row["segment_name"]}});
}

Cells RynuiXDFLDdata::chosenKeys() const {
  const RynuiDBDdata* index = chosenIndexDbd();
  return {{"segment_id", keyTo(segment)},
          {"source_segment_id", keyTo(sourceSegmentName.empty() ? nullptr : sourceSegment)},
          {"index_dbd_id", keyTo(indexDbd)},
          {"index_segment_id", keyTo(index ? index->namedSegment(indexSegmentName) : nullptr)}};
}

void RynuiXDFLDdata::wasStored() {
  filled = 1;
  storedKeyLists_ = keyLists();
  restoreKeyLists();
  if (isHeldByIndexDbd()) {
    setHolder(savedIndexDbd);
    listUnder(*savedIndexDbd);
    if (storedKey("index_dbd_id") == savedIndexDbd->identity()) savedIndexDbd->agreeWithXdfld();
  } else if (!holder()) {
    setHolder(segment);
    listUnder(*segment);
    segment->xdflds.addLast(shared(this));
  }
}

void RynuiXDFLDdata::agreeWithIndexDbd() {
  if (isStored()) restoreOperands({"name", "dbd_name", "segment_name"});
}
