/*
 * Builds the operand controls that several segment pages share. The parent, group, length,
 * frequency and insert position controls bind themselves on construction, while a plain
 * KeywordCombo waits for its owner to call bindTo. The parent and group lists come from callbacks
 * that read the page's current segment whenever they are asked.
 */
#include "pages/segment/segment_controls.h"

#include <algorithm>

namespace ryn {
namespace {

// Starts at the segment just above and then climbs parent links, so closed branches are left out.
// If B and C are both children of A and the new segment follows C, the offer is 0, C and A, but
// not B. The first segment has nothing above it and gets only 0.
ChoiceCombo::Offer parentsOf(RynuiSEGMdata& segment) {
  std::vector<RynuiSEGMdata*> candidates;
  for (RynuiSEGMdata* above = segment.previousSegment; above; above = above->parentSegment) {
    candidates.push_back(above);
  }
  return {.dbd = segment.dbd, .objects = offered(candidates), .first = {"0"}};
}

// A group without a name gets its DD1 name, so that the segment can name it.
ChoiceCombo::Offer groupsOf(RynuiDBDdata* dbd) {
  if (!dbd) return {};
  for (RynuiDATASETdata* group : dbd->datasets.live()) group->groupName = group->knownAs();
  return {.dbd = dbd, .objects = offered(dbd->datasets), .namesSegments = false};
}

}  // namespace

std::vector<IString> pointerKinds() { return {"SNGL", "DBLE", "NONE"}; }
std::vector<IString> insertPositions() { return {"FIRST", "LAST", "HERE"}; }

ParentCombo::ParentCombo(SegmentPage& page)
    : ChoiceCombo(page, kParentId, kParentLabel, [&page] { return parentsOf(page.data()); }) {
  setLimit(nameLength);
  bindTo(page, &RynuiSEGMdata::parentName);
}

GroupCombo::GroupCombo(SegmentPage& page)
    : ChoiceCombo(page, 8028, {8090, 35024}, [&page] { return groupsOf(page.data().dbd); }) {
  setLimit(nameLength);
  bindTo(page, &RynuiSEGMdata::datasetGroup);
}

KeywordCombo::KeywordCombo(IWindow& page, ControlId id, Label label,
                           const std::vector<IString>& keywords)
    : DSComboBox(page, id, label) {
  setRows(distinctRows({keywords, {""}}));
  // The limit is the length of the longest keyword, 5 for FIRST, LAST and HERE. The list must not
  // be empty, since max needs at least one element.
  setLimit(static_cast<int>(std::ranges::max(keywords, {}, &IString::size).size()));
}

void KeywordCombo::bindTo(SegmentPage& page, IString RynuiSEGMdata::*member,
                          std::optional<int> defaultRow) {
  page.bind(*this, member);
  if (!defaultRow) return;
  page.show(*this, [this, member, row = *defaultRow](RynuiSEGMdata& segment) {
    setText(segment.*member, row);
  });
}

InsertPositionCombo::InsertPositionCombo(SegmentPage& page, TextId text,
                                         std::optional<int> defaultRow)
    : KeywordCombo(page, kInsertPositionId, {8114, text}, insertPositions()) {
  bindTo(page, &RynuiSEGMdata::insertPosition, defaultRow);
  page.onEdit(*this, [this, &page] {
    // Only this control is stored, and only when a row with text is selected. Other text waits for
    // the page's usual store.
    if (!selectedRow().empty()) page.queryInto(page.data(), id());
  });
}

RulesColumn::RulesColumn(SegmentPage& page, int firstRow, DefaultRows defaults)
    : heading_(page, kRulesLabel.id, kRulesLabel.text, DSStaticText::Look::heading),
      insertRule_(page, 8146, {8103, 35051}, {"L", "P", "V"}),
      deleteRule_(page, 8144, {8093, 35030}, {"L", "P", "V", "B"}),
      replaceRule_(page, 8153, {8122, 35088}, {"L", "P", "V"}),
      position_(page, 35078, defaults.position) {
  page.addToCell(heading_, 8, firstRow);
  page.addWithLabel(insertRule_, 8, firstRow + 2);
  page.addWithLabel(deleteRule_, 8, firstRow + 4);
  page.addWithLabel(replaceRule_, 8, firstRow + 6);
  page.addWithLabel(position_, 8, firstRow + 8);

  // One default row serves all three rules. The first three rows hold the same letters in each
  // list, but the fourth is B for the delete rule and the empty row for the others.
  insertRule_.bindTo(page, &RynuiSEGMdata::insertRule, defaults.rule);
  deleteRule_.bindTo(page, &RynuiSEGMdata::deleteRule, defaults.rule);
  replaceRule_.bindTo(page, &RynuiSEGMdata::replaceRule, defaults.rule);
}

MinimumLengthEntry::MinimumLengthEntry(SegmentPage& page)
    : DSEntryField(page, 8059, {8107, 35062}) {
  accept<QVRIntegerValidator>(8);
  page.bind(*this, &RynuiSEGMdata::minBytes);
}

FrequencyEntry::FrequencyEntry(SegmentPage& page) : DSEntryField(page, 8054, {8099, 35045}) {
  accept<QVRFrequencyValidator>(15);
  page.bind(*this, &RynuiSEGMdata::frequency);
}

}  // namespace ryn
