/*
 * Declares the page on which one XDFLD is edited. Its controls are members that take the page as
 * their parent, and bindings set up in the constructor link them to the data object. As a search
 * results handler the page also receives the DBDs found through its search button.
 */
#pragma once

#include "pages/reference_controls.h"

/// The operands of a secondary-index field: its name, its index, and its source segment.
class RynuipxPnl final : public ryn::FormPage<RynuiXDFLDdata>, public DSSearchResultsHandler {
 public:
  explicit RynuipxPnl(RynNotebook& notebook);

  bool setDefaults(IEvent& event) override;
  bool getRepSearchResults(const DSModelCollection& chosen) override;
  void followData() override;

 private:
  void setupControls();
  void placeControls();
  ryn::ChoiceCombo::Offer sourceSegments() const;

  DSEntryField targetSegment_{*this, 8070, {8130, 35102}};
  DSEntryField targetDbd_{*this, 8050, {8042, 35026}};
  DSEntryField indexDbd_{*this, 8211, {8104, 35046}};
  DSPushButton search_{*this, 8106, ryn::kSearchText};
  ryn::IndexSegmentEntry indexSegment_{*this, 8108, {8129, 35047}};
  DSEntryField name_{*this, 8202, {8201, 35121}};
  DSCheckBox symbolicPointer_{*this, 8036, 35111};
  DSEntryField exitRoutine_{*this, 8204, {8203, 35038}};
  DSEntryField firstValue_{*this, 8209, {8206, 35015}};
  DSEntryField secondValue_{*this, 8210, {8207, 35066}};
  // The combo gets its rows by calling back into the page, so the offer is worked out from the
  // data of that moment.
  ryn::ChoiceCombo sourceSegment_{*this, 8155, {8205, 35105}, [this] { return sourceSegments(); }};
};
