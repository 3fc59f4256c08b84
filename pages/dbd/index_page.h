#pragma once

#include "pages/dbd/single_dataset_page.h"
#include "pages/segment_combo.h"

/// What an INDEX DBD is an index of, the way to its secondary-index field, and its data sets.
class RynuipdiPnl final : public ryn::TwoDatasetsPage, public DSSearchResultsHandler {
 public:
  explicit RynuipdiPnl(RynNotebook& notebook);

  bool setDefaults(IEvent& event) override;
  bool command(ICommandEvent& event) override;
  bool getRepSearchResults(const DSModelCollection& chosen) override;
  void followData() override;

 private:
  void setupControls();
  void placeControls();

  void showTargetDbd(RynuiDBDdata& dbd);
  void showTargetSegment(RynuiDBDdata& dbd);
  std::vector<IString> offerTargetSegments();
  void listTargetSegments(const IString& first);
  void showFieldName(RynuiDBDdata& dbd);
  void showPrimaryIndex(const RynuiDBDdata& dbd);

  /// A primary index has no choice of segment, no field and no details.
  void lockAsPrimary(bool isPrimary);
  void openDetails();
  /// Tells the XDFLD its target and its index.
  void place(RynuiXDFLDdata& xdfld);

  DSEntryField targetDbd_{*this, 8079, {8101, 35048}};
  DSPushButton search_{*this, 8160, ryn::kSearchText};
  ryn::SegmentCombo targetSegment_{*this, 8168, {8130, 35100}};
  DSEntryField fieldName_{*this, 8057, {8169, 35040}};
  DSPushButton details_{*this, 8343, 35031};
  DSCheckBox optionA_{*this, 8034, 35084};
  DSCheckBox primaryIndex_{*this, 8033, 35082};
  DSCheckBox optionB_{*this, 8170, 35035};

  /// Whether the controls are enabled as for an index that has a stored XDFLD.
  bool showsXdfld_ = false;
  /// The DBD whose segments are offered.
  ryn::Id offeredDbd_ = 0;
  /// The field name that the last Details gave to the XDFLD.
  IString givenName_;
};
