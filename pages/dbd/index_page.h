#pragma once

#include <tuple>

#include "pages/dbd/single_dataset_page.h"
#include "pages/reference_controls.h"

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
  ryn::ChoiceCombo::Offer targetSegments() const;
  void showFieldName(RynuiDBDdata& dbd);
  void showPrimaryIndex(const RynuiDBDdata& dbd);

  /// A primary index has no choice of segment, no field and no details.
  void lockAsPrimary(bool isPrimary);
  void openDetails();
  void takeTargetOfXdfld();
  void chooseFirstSegment();

  DSEntryField targetDbd_{*this, 8079, {8101, 35048}};
  DSPushButton search_{*this, 8160, ryn::kSearchText};
  ryn::ChoiceCombo targetSegment_{*this, 8168, {8130, 35100}, [this] { return targetSegments(); }};
  DSEntryField fieldName_{*this, 8057, {8169, 35040}};
  DSPushButton details_{*this, 8343, 35031};
  DSCheckBox optionA_{*this, 8034, 35084};
  DSCheckBox primaryIndex_{*this, 8033, 35082};
  DSCheckBox optionB_{*this, 8170, 35035};

  /// The XDFLD that the page knows of.
  std::weak_ptr<RynuiXDFLDdata> shownXdfld_;
  /// What the controls are locked and enabled for: the target, the flag, and a stored XDFLD.
  std::tuple<IString, int, bool> lockedFor_;
};
