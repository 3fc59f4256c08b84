/*
 * Sets up six segment pages, one for each group of database types, on top of StructurePage. Each
 * constructor gives the base its window, the text of the length and the structure that sets the
 * check box; setupControls then places the controls, binds those that do not bind themselves, and
 * adds the checks. The pages differ mainly in which operands they show. The DEDB page is the only
 * one where one control, the direct dependent box, decides whether another can be edited.
 */
#include "pages/segment/structure_pages.h"

using namespace ryn;

// HDAM and HIDAM ----------------------------------------------------------------------------------

Rynuips1Pnl::Rynuips1Pnl(RynNotebook& notebook)
    : StructurePage(8020, notebook, kMaximumText, kChosenStructure) {
  RYN_TRACE();
  setupControls();
}

void Rynuips1Pnl::setupControls() {
  RYN_TRACE();
  addWithLabel(parent_, 4, 2);
  addWithLabel(pointers_, 8, 2);
  addWithLabel(parentPointer_, 4, 4);
  addWithLabel(datasetGroup_, 4, 6);
  addWithLabel(length, 4, 8);
  addWithLabel(minimum_, 4, 10);
  // The minimum length takes row 10, where the check box is by default, so the shared controls all
  // move down.
  placeStructureAndFields(
      {.checkBoxRow = 12, .nameRow = 14, .buttonRow = 15, .listRow = 17, .listSpan = 6});
  expandColumns({4, 8});

  // Keyword combos do not bind themselves. Without a default row, a value that is no keyword shows
  // as the empty row.
  parentPointer_.bindTo(*this, &RynuiSEGMdata::parentPointer);
  pointers_.bindTo(*this, &RynuiSEGMdata::pointerOptions);

  check(length, segmentBytesRule());
  check(minimum_, segmentBytesRule());
  // The rule depends on two fields, so a change of the maximum alone can break it: a minimum of 50
  // is fine under 100, but not once the maximum drops to 40.
  checkAlways(minimum_, against(minimumBelowMaximumRule, length));
}

// HISAM -------------------------------------------------------------------------------------------

Rynuips3Pnl::Rynuips3Pnl(RynNotebook& notebook)
    : StructurePage(8021, notebook, kMaximumText, kCommittedStructure) {
  RYN_TRACE();
  setupControls();
}

void Rynuips3Pnl::setupControls() {
  RYN_TRACE();
  addWithLabel(parent_, 4, 2);
  addWithLabel(length, 4, 4);
  addWithLabel(minimum_, 4, 6);
  addWithLabel(frequency_, 4, 8);
  // checkBoxRow keeps its default of 10, which leaves it just below the frequency in row 8.
  placeStructureAndFields({.nameRow = 12, .buttonRow = 14, .listRow = 16, .listSpan = 6});
  expandColumns({4, 8});

  // Comes on top of the binding that ParentCombo makes for itself, and sets the text straight from
  // the segment.
  showAlways([this](RynuiSEGMdata& segment) { parent_.setText(segment.parentName); });

  check(length, segmentBytesRule());
  check(minimum_, segmentBytesRule());
  checkAlways(minimum_, against(minimumBelowMaximumRule, length));
  check(frequency_, frequencyRule);
}

// HSAM --------------------------------------------------------------------------------------------

Rynuips4Pnl::Rynuips4Pnl(RynNotebook& notebook)
    : StructurePage(8022, notebook, kLengthText, kCommittedStructure) {
  RYN_TRACE();
  setupControls();
}

void Rynuips4Pnl::setupControls() {
  RYN_TRACE();
  addWithLabel(parent_, 4, 2);
  addWithLabel(length, 4, 4);
  addWithLabel(frequency_, 4, 6);
  // Takes the default places: the box in row 10, the name in 11, the buttons in 12 and the list in
  // 14.
  placeStructureAndFields({});
  expandColumns({4, 6});

  check(frequency_, frequencyRule);
  check(length, segmentBytesRule());
}

// DEDB --------------------------------------------------------------------------------------------

RynuipsbPnl::RynuipsbPnl(RynNotebook& notebook)
    : StructurePage(8024, notebook, kMaximumText, kCommittedStructure) {
  RYN_TRACE();
  setupControls();
}

void RynuipsbPnl::setupControls() {
  RYN_TRACE();
  subsetPointers_.accept<QVRIntegerValidator>(1);

  addWithLabel(parent_, 4, 2);
  addWithLabel(position_, 8, 2);
  addWithLabel(parentPointer_, 4, 4);
  addToCell(directDependent_, 6, 4);
  addWithLabel(length, 4, 6);
  addWithLabel(subsetPointers_, 8, 6);
  addWithLabel(minimum_, 4, 8);
  placeStructureAndFields({.listSpan = 7});
  expandColumns({4, 8});

  // These three show the saved copy, and are stored in the page copy.
  display(parentPointer_, &RynuiSEGMdata::savedParentPointer);
  store(parentPointer_, &RynuiSEGMdata::parentPointer);
  display(directDependent_, &RynuiSEGMdata::savedDirectDependent);
  store(directDependent_, &RynuiSEGMdata::directDependent);
  show(subsetPointers_, [this](RynuiSEGMdata& segment) {
    // Only a direct dependent can have subset pointers. For other segments the field is read-only
    // and blank, even if a number is saved.
    subsetPointers_.setReadOnly(!segment.savedDirectDependent);
    subsetPointers_.setText(segment.savedDirectDependent ? segment.savedSubsetPointers : "");
  });
  store(subsetPointers_, &RynuiSEGMdata::subsetPointers);

  check(length, segmentBytesRule());
  // The minimum has a rule of its own here, in place of the one for segment bytes that the HDAM
  // and HISAM pages use.
  check(minimum_, dedbMinimumRule);
  checkAlways(minimum_, against(minimumBelowMaximumRule, length));
  check(subsetPointers_, rangeRule(0, 8, "RYN2107E"));

  onSelected(directDependent_, [this] {
    // The flag must be taken over first, because refresh shows the subset pointers by it. Ticking
    // the box makes the field editable and brings back the saved number; unticking it blanks and
    // locks the field.
    takeFrom(directDependent_, data().savedDirectDependent);
    refresh(subsetPointers_);
  });
}

// INDEX, SHSAM and SHISAM -------------------------------------------------------------------------

RynuipsiPnl::RynuipsiPnl(RynNotebook& notebook)
    : StructurePage(8027, notebook, kLengthText, kCommittedStructure) {
  RYN_TRACE();
  setupControls();
}

void RynuipsiPnl::setupControls() {
  RYN_TRACE();
  // No parent is placed on this page, and the controls start at row 6.
  addWithLabel(length, 4, 6);
  addWithLabel(frequency_, 4, 8);
  placeStructureAndFields({});
  expandColumns({4, 6});

  check(length, segmentBytesRule());
  check(frequency_, frequencyRule);
}

// MSDB --------------------------------------------------------------------------------------------

RynuipsmPnl::RynuipsmPnl(RynNotebook& notebook)
    : StructurePage(8029, notebook, kLengthText, kChosenStructure) {
  RYN_TRACE();
  setupControls();
}

void RynuipsmPnl::setupControls() {
  RYN_TRACE();
  addWithLabel(length, 4, 6);
  placeStructureAndFields({});
  expandColumns({4, 6});

  // This page passes its own limit and adds a second rule: a length of 102 is within 32000 but is
  // refused, as it is no multiple of four, while 104 passes both.
  check(length, segmentBytesRule(32000), multipleOfFourRule);
}
