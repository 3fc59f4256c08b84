/*
 * Describes the seven lists to the shared list code and fills them from the model. Each row class
 * has a kind() with its ids, its object text and one function per column, and each populate()
 * hands populateFrom a parent and the member that holds the children. The helpers at the top turn
 * flags, numbers and absent data into cell texts. Beyond that, the segment list can reorder its
 * rows, the field list reads its segment first, and the logical child list traces deleted entries.
 */
#include "containers/lists.h"

#include <algorithm>
#include <set>

using namespace ryn;

namespace {

/// A column that shows a text member as it is, or a number in decimal.
template <auto member, class Child>
IString shown(const Child& child) {
  // The branch has to be `if constexpr`: the one not taken is discarded, so std::to_string is
  // never instantiated for an IString. A numeric member of 4096 shows as "4096".
  if constexpr (std::is_same_v<std::decay_t<decltype(child.*member)>, IString>) {
    return child.*member;
  } else {
    return std::to_string(child.*member);
  }
}

/// The texts of an exit's option when it is set and when it is not.
struct Option {
  TextId set;
  TextId clear;
  // A non-zero flag of whatever value counts as set.
  IString operator()(int flag) const { return resourceText(flag != 0 ? set : clear); }
};

constexpr Option kData{35125, 35126};
constexpr Option kKey{35127, 35128};
constexpr Option kPath{35129, 35130};
constexpr Option kLog{8043, 8044};
constexpr Option kCascade{35131, 35132};

// Without cascade the cell holds one text, and the three cascade flags are ignored. With it, four
// texts are joined by commas without spaces: key 1, data 0 and path 1 give texts 35131, 35127,
// 35126 and 35129.
IString cascadeOf(const RynuiEXITdata& exit) {
  if (!exit.cascade) return kCascade(0);
  return kCascade(1) + ',' + kKey(exit.cascadeKey) + ',' + kData(exit.cascadeData) + ',' +
         kPath(exit.cascadePath);
}

const QVRdataItem& itemOf(const RynuiFIELDdata& field) {
  // Stands in for a field that has no listed data item, which then shows length 1, start 1 and
  // type C. It is static because the function returns a reference, which must outlive the call.
  static const QVRdataItem none{.length = 1, .offset = 0, .type = "C"};
  return field.listedDataItem ? *field.listedDataItem : none;
}

// The multiple flag counts only for a sequence field. Without listedSequenceField the result is
// "N", even if listedMultipleSequence is set.
IString sequenceOf(const RynuiFIELDdata& field) {
  if (!field.listedSequenceField) return "N";
  return field.listedMultipleSequence ? "M" : "U";
}

}  // namespace

// Segments ----------------------------------------------------------------------------------------

const ListKind<RynuiSEGMdata>& RynuicsObject::kind() {
  // Built on the first call and shared by later ones, as in the other kind() functions. Callers
  // get a reference to this one object, so it must hold nothing that belongs to a single row or
  // list.
  static const ListKind<Child> segments{
      .containerWindowId = 8004,
      .icon = 5016,
      .objectText = &Child::listedName,
      .columns = {{35064, shown<&Child::listedName>},
                  {35072, shown<&Child::savedParentName>},
                  {35054, shown<&Child::savedMaxBytes>}},
  };
  return segments;
}

void RynuicsCnr::populate(RynuiDBDdata* dbd) {
  RYN_TRACE();
  populateFrom(dbd, &RynuiDBDdata::segments);
}

RynuicsCnr& RynuicsCnr::moveObjectUp(RynuicsObject* selected) {
  RYN_TRACE();
  move(selected, -1);
  return *this;
}

RynuicsCnr& RynuicsCnr::moveObjectDown(RynuicsObject* selected) {
  RYN_TRACE();
  move(selected, +1);
  return *this;
}

// Swaps the row with its neighbour, then works out the segment's predecessor from the new order.
// With rows A, B, C, moving C up has from 2 and to 1; the rows become A, C, B, and C's
// previousSegment becomes A.
void RynuicsCnr::move(const RynuicsObject* selected, int distance) {
  std::vector<ICnrObj::Handle> rows = objects();
  const auto from = std::ranges::find(rows, selected, &ICnrObj::Handle::get) - rows.begin();
  const auto to = from + distance;
  // A pointer that is not among the rows gives from == objectCount(). That case, and a move beyond
  // the first or last row, must leave before `selected` is dereferenced and `rows` is indexed.
  if (from == objectCount() || to < 0 || to == objectCount()) return;

  // This handle shares ownership of the segment, so the reference below stays valid while the old
  // row is being replaced.
  const std::shared_ptr<RynuiSEGMdata> child = selected->dataObject();
  if (!child) return;
  RynuiSEGMdata& segment = *child;
  const auto moved = RynuicsObject::of(child);
  // std::exchange puts the new row at `to` and returns the neighbour that stood there, which goes
  // to `from`. The old row is then no longer in the vector, so `selected` must not be used after
  // this step.
  rows[from] = std::exchange(rows[to], moved);
  setObjects(std::move(rows), moved.get());

  // A second row of a segment, which a drop may have added, has no place in the order.
  segment.previousSegment = nullptr;
  std::set<const RynuiSEGMdata*> above;
  // Walks down to the first row of the segment and keeps the last segment seen for the first time.
  // With rows A, B, A, S the second A is not inserted again, so the predecessor of S is B.
  for (RynuiSEGMdata* other : children()) {
    if (other == &segment) break;
    if (above.insert(other).second) segment.previousSegment = other;
  }
}

// Fields ------------------------------------------------------------------------------------------

const ListKind<RynuiFIELDdata>& RynuicfObject::kind() {
  // The offset column adds 1, so an offset of 0 shows as 1. The constant is a long long, so that
  // the largest int offset does not overflow. Length, offset and type come through itemOf, which
  // also covers a field without a data item.
  static const ListKind<Child> fields{
      .containerWindowId = 8002,
      .icon = 5020,
      .objectText = &Child::listedName,
      .columns = {{35064, shown<&Child::listedName>},
                  {35009, [](const Child& f) { return std::to_string(itemOf(f).length); }},
                  {35106, [](const Child& f) { return std::to_string(itemOf(f).offset + 1LL); }},
                  {35112, [](const Child& f) { return itemOf(f).type; }},
                  {35103, sequenceOf}},
      .rowsAreIndependent = true,
  };
  return fields;
}

void RynuicfCnr::populate(RynuiSEGMdata* segment) {
  RYN_TRACE();
  try {
    // Reads the segment before its fields are listed. A null segment skips the read, which is also
    // why the recursive call in the handler cannot fail here again and ends after one level.
    if (segment) segment->fillSEGM();
  } catch (const LXException&) {
    populate(nullptr);  // the rows of another segment must not stay
    throw;
  }
  populateFrom(segment, &RynuiSEGMdata::fields);
}

// XDFLDs ------------------------------------------------------------------------------------------

const ListKind<RynuiXDFLDdata>& RynuicxObject::kind() {
  // The object text comes from savedIndexDbdName but the column shows listedIndexDbdName, so the
  // two can differ.
  static const ListKind<Child> xdflds{
      .containerWindowId = 8006,
      .icon = 5011,
      .objectText = &Child::savedIndexDbdName,
      .columns = {{35100, shown<&Child::indexSegmentName>},
                  {35025, shown<&Child::listedIndexDbdName>},
                  {35120, shown<&Child::listedName>},
                  {35080,
                   [](const Child& x) -> IString { return x.symbolicPointer ? "SYMB" : "INDX"; }}},
  };
  return xdflds;
}

void RynuicxCnr::populate(RynuiSEGMdata* segment) {
  RYN_TRACE();
  populateFrom(segment, &RynuiSEGMdata::xdflds);
}

// Data set groups ---------------------------------------------------------------------------------

const ListKind<RynuiDATASETdata>& RynuictObject::kind() {
  static const ListKind<Child> datasets{
      .containerWindowId = 8005,
      .icon = 5038,
      .objectText = &Child::dd1Name,
      .columns = {{35101, shown<&Child::groupName>},
                  {35028, shown<&Child::dd1Name>},
                  {35104, shown<&Child::size1>},
                  {35032, shown<&Child::device>},
                  {35095, shown<&Child::scan>},
                  {35041, shown<&Child::freeBlockFrequency>},
                  {35043, shown<&Child::freeSpacePercent>},
                  {35096, [](const Child& d) { return textOf(toValue(d.searchAlgorithm)); }}},
  };
  return datasets;
}

void RynuictCnr::populate(RynuiDBDdata* dbd) {
  RYN_TRACE();
  populateFrom(dbd, &RynuiDBDdata::datasets);
}

// Areas -------------------------------------------------------------------------------------------

const ListKind<RynuiAREAdata>& RynuicaObject::kind() {
  // Column id 35068 occurs twice, for uowOverflow and for rootOverflow, so a column cannot be
  // found by its id alone.
  static const ListKind<Child> areas{
      .containerWindowId = 8000,
      .icon = 5038,
      .objectText = &Child::dd1Name,
      .columns = {{35028, shown<&Child::dd1Name>},
                  {35104, shown<&Child::size>},
                  {35114, shown<&Child::uowNumber>},
                  {35068, shown<&Child::uowOverflow>},
                  {35089, shown<&Child::rootNumber>},
                  {35068, shown<&Child::rootOverflow>},
                  {35032, shown<&Child::device>}},
  };
  return areas;
}

void RynuicaCnr::populate(RynuiDBDdata* dbd) {
  RYN_TRACE();
  populateFrom(dbd, &RynuiDBDdata::areas);
}

// Exits -------------------------------------------------------------------------------------------

const ListKind<RynuiEXITdata>& RynuiceObject::kind() {
  // Four columns turn a flag into the text of their own Option, while the last one puts the whole
  // cascade setting into a single cell.
  static const ListKind<Child> exits{
      .containerWindowId = 8001,
      .icon = 5040,
      .objectText = &Child::savedName,
      .columns = {{35092, shown<&Child::name>},
                  {35052, [](const Child& exit) { return kData(exit.data); }},
                  {35018, [](const Child& exit) { return kKey(exit.key); }},
                  {35076, [](const Child& exit) { return kPath(exit.path); }},
                  {35057, [](const Child& exit) { return kLog(exit.log); }},
                  {35011, cascadeOf}},
  };
  return exits;
}

void RynuiceCnr::populate(RynuiDBDdata* dbd) {
  RYN_TRACE();
  populateFrom(dbd, &RynuiDBDdata::exits);
}

// With two overloads on pointer types, a bare nullptr would be ambiguous. A caller that has no
// parent must pass a typed null pointer.
void RynuiceCnr::populate(RynuiSEGMdata* segment) {
  RYN_TRACE();
  populateFrom(segment, &RynuiSEGMdata::exits);
}

// Logical children --------------------------------------------------------------------------------

const ListKind<RynuiLCHILDdata>& RynuiclObject::kind() {
  static const ListKind<Child> relationships{
      .containerWindowId = 8003,
      .icon = 5016,
      .objectText = &Child::childSegmentName,
      .columns = {{35100, shown<&Child::childSegmentName>},
                  {35025, shown<&Child::childDbdName>},
                  {35080, shown<&Child::pointerKind>},
                  {35094, shown<&Child::insertPosition>},
                  {35070, shown<&Child::pairSegmentName>}},
  };
  return relationships;
}

void RynuiclCnr::populate(RynuiSEGMdata* segment) {
  RYN_TRACE();
  populateFrom(segment, &RynuiSEGMdata::logicalChildren);
  // The list has already been given the null segment above; the loop below would dereference it.
  if (!segment) return;
  // This pass only writes to the trace. It runs after populateFrom and changes no rows.
  for (const auto& relation : segment->logicalChildren) {
    if (relation->isDeleted()) trace.write("Skip deleted lchild");
  }
}
