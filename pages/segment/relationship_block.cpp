/*
 * Ties the operand controls of a logical relationship to a page. The constructor places the
 * controls and binds them to the relationship's members, so that the page can show and store them.
 * Two rules decide what can be edited: enableOperands sets the general state, and applyPairRule
 * narrows it by whether a pair is named. Both read the pair from its control, not from the
 * relationship. Naming a pair clears the twin boxes, so choosePair first keeps their state under
 * the name that shown_ gives, and takeTwinsBack restores it.
 */
#include "pages/segment/relationship_block.h"

namespace ryn {

using Relation = RynuiLCHILDdata;

namespace {

/// Which of two buttons that exclude each other is set: 0 or 1, and 2 for neither.
std::uint8_t codeOf(const SettingButton& first, const SettingButton& second) {
  // The second button is tested first, so 1 wins if both are set. For the twin boxes, forward
  // alone gives 0, two-way alone gives 1, and two empty boxes give 2.
  if (second.isSelected()) return 1;
  return first.isSelected() ? 0 : 2;
}

}  // namespace

RelationshipBlock::RelationshipBlock(SegmentPage& page, const FarEnd& end)
    : dbd(page, end.dbdId, end.dbdLabel),
      search(page, end.searchId, kSearchText),
      segment(page, end.segmentId, end.segmentLabel, end.segments),
      pair(page, 8194, {8193, 35071}, end.pairs),
      keyNotStored(page, 8235, 35117),
      keyStored(page, 8336, 35077),
      forwardTwin(page, 8337, 35059),
      twoWayTwin(page, 8338, 35060),
      parentPointer(page, 8196, 35058),
      counter(page, 8031, 35016),
      paired(page, 8195, 35118),
      pointerKind(page, kPointerId, kPointerLabel),
      insertPosition(page, kInsertPositionId, kRulesLabel),
      page_(page),
      shown_(end.shown) {
  DSNoCharactersAllowed::handleEventsFor(dbd);
  pointerKind.setRows(pointerKinds());
  insertPosition.setRows(insertPositions());
  // Both stay disabled until enableOperands or the pair rule enables them.
  pair.disable();
  paired.disable();
  place(end);

  mirror(dbd, end.dbdName);
  segment.bindTo(*this, end.segmentName);
  bindChoices();
  bind(parentPointer, &Relation::logicalParentPointer);
  bind(counter, &Relation::counter);
  mirror(paired, &Relation::paired);
  pair.bindTo(*this, &Relation::pairSegmentName);
  show(pair, [this](Relation& /*relation*/) { applyPairRule(); });
  bind(pointerKind, &Relation::pointerKind);
  bind(insertPosition, &Relation::insertPosition);

  page.onEdit(pair, [this] { choosePair(); });
  // These are check boxes and not radio buttons, so each has to clear the other, while both can
  // still be empty.
  page.onSelected(forwardTwin, [this] { twoWayTwin.deselect(); });
  page.onSelected(twoWayTwin, [this] { forwardTwin.deselect(); });
  page.onSearch(search, {.typeName = dbdTypeName,
                         .control = dbd,
                         .searchesAll = true,
                         .before = SearchEvents::none,
                         .after = SearchEvents::query,
                         .tracesVersion = false});
}

// Rows count from the page's first row, except that of the search button. With firstRow 2, the
// segment is in row 4, the pair in row 6 and the insert position in row 16.
void RelationshipBlock::place(const FarEnd& end) {
  const int row = end.firstRow;
  page_.addWithLabel(dbd, 4, row);
  page_.addToCell(search, 6, end.searchRow, 1, 2);
  page_.addWithLabel(segment, 4, row + 2);
  page_.addWithLabel(pair, 4, row + 4);
  page_.addToCell(keyNotStored, 2, row + 6);
  page_.addToCell(forwardTwin, 4, row + 6);
  page_.addToCell(parentPointer, 6, row + 6);
  page_.addToCell(keyStored, 2, row + 8);
  page_.addToCell(twoWayTwin, 4, row + 8);
  page_.addToCell(counter, 6, row + 8);
  page_.addToCell(paired, 2, row + 10, 3);
  page_.addWithLabel(pointerKind, 4, row + 12);
  page_.addWithLabel(insertPosition, 4, row + 14);
}

// Two buttons stand for one code, and the id of either asks for both.
void RelationshipBlock::bindChoices() {
  const auto bindPair = [this](SettingButton& first, SettingButton& second,
                               std::uint8_t Relation::*member, auto put, const Step& showPair) {
    show(first, showPair);
    show(second, showPair);
    const auto code = [&first, &second] { return toValue(codeOf(first, second)); };
    store(
        first, [member](Relation& relation) { return toValue(relation.*member); }, put, code);
    // The second button gets only a query. The store hangs on the first one, and either way the
    // code is worked out from both buttons.
    query(second, [put, code](Relation& relation) { put(relation, code()); });
  };

  // Neither button leaves the key storage as it is.
  bindPair(
      keyNotStored, keyStored, &Relation::keyStorage,
      [](Relation& relation, const Value& code) {
        if (numberOf(code) == 2) return false;
        relation.keyStorage = numberOf<std::uint8_t>(code);
        return true;
      },
      [this](Relation& relation) {
        keyNotStored.select(relation.keyStorage == 0);
        keyStored.select(relation.keyStorage == 1);
      });
  bindPair(
      forwardTwin, twoWayTwin, &Relation::twinPointers,
      [](Relation& relation, const Value& code) {
        // Unlike the key storage, a 2 is stored here, because having neither twin pointer is a
        // valid choice. When shown again, 2 matches neither box and both stay empty.
        relation.twinPointers = numberOf<std::uint8_t>(code);
        return true;
      },
      [this](Relation& relation) {
        const bool hasTwins = relation.pairSegmentName.empty();
        forwardTwin.select(hasTwins && relation.twinPointers == 0);
        twoWayTwin.select(hasTwins && relation.twinPointers == 1);
      });
}

void RelationshipBlock::enableOperands(bool enabled) {
  // Kept for later, because a change of the pair runs applyPairRule alone and must not enable
  // anything while the operands are off. The twin and paired boxes are missing from the list below
  // since they depend on the pair too.
  operandsEnabled_ = enabled;
  for (IWindow* control :
       std::initializer_list<IWindow*>{&pair, &keyNotStored, &keyStored, &parentPointer, &counter,
                                       &pointerKind, &insertPosition}) {
    control->enable(enabled);
  }
  applyPairRule();
}

void RelationshipBlock::applyPairRule() {
  const bool hasPair = !pair.text().empty();
  paired.enable(operandsEnabled_ && hasPair);
  for (DSCheckBox* box : {&forwardTwin, &twoWayTwin}) {
    if (hasPair) box->deselect();
    box->enable(operandsEnabled_ && !hasPair);
  }
}

// The paired flag goes with the pair.
void RelationshipBlock::choosePair() {
  const bool hasPair = !pair.text().empty();
  if (hasPair) {
    // This must come before applyPairRule, which clears the boxes. try_emplace keeps the first
    // state: when the user goes from one pair to another, the boxes are already empty, and saving
    // them again would lose what was ticked.
    twinsBeforePair_.try_emplace(shown_(), forwardTwin.isSelected(), twoWayTwin.isSelected());
  }
  applyPairRule();
  // Needed here as well, because takeTwinsBack returns early when no state was kept.
  if (!hasPair) paired.deselect();
  takeTwinsBack();
}

void RelationshipBlock::takeTwinsBack() {
  const auto before = twinsBeforePair_.find(shown_());
  if (!pair.text().empty() || before == twinsBeforePair_.end()) return;
  paired.deselect();
  forwardTwin.select(before->second.first);
  twoWayTwin.select(before->second.second);
  // The entry is used once, so that the next pair saves the boxes afresh. With two-way ticked,
  // naming a pair keeps (false, true), and emptying it ticks two-way again.
  twinsBeforePair_.erase(before);
}

// Changes only what is shown: which controls are enabled and the kept twin boxes stay as they are.
void RelationshipBlock::clear() {
  segment.showName("");
  pair.showName("");
  for (TextControl* control :
       std::initializer_list<TextControl*>{&dbd, &pointerKind, &insertPosition}) {
    control->setText("");
  }
  for (SettingButton* button : std::initializer_list<SettingButton*>{
           &keyNotStored, &keyStored, &forwardTwin, &twoWayTwin, &parentPointer, &counter}) {
    button->deselect();
  }
}

RynuiDBDdata& RelationshipBlock::dbdOf(const DSCorvelObject& found) const {
  RynuiSEGMdata& own = page_.data();
  return foundDbd(found, own.loadedDbds(), own.dbd);
}

}  // namespace ryn
