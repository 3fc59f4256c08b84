#pragma once

#include "pages/segment/relationship_block.h"

/// The one relationship in which the segment is the logical child. A search for the parent's DBD
/// starts it, and emptying the parent segment removes it.
class RynuiplPnl final : public ryn::SegmentPage, public DSSearchResultsHandler {
 public:
  explicit RynuiplPnl(RynNotebook& notebook);

  bool edit(IControlEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool getRepSearchResults(const DSModelCollection& chosen) override;
  void followData() override;
  void forgetInput() override {
    ryn::SegmentPage::forgetInput();
    operands_.forgetTrial();
  }

 private:
  void setupControls();
  void storeWhenChosen(DSComboBox& combo, IString RynuiLCHILDdata::*member);
  ryn::ChoiceCombo::Offer parentSegments() const;
  ryn::ChoiceCombo::Offer pairs() const;
  void applySegmentRule(const RynuiLCHILDdata& relation);
  void settleRelation();
  void takeStoredBack();
  void switchTo(std::shared_ptr<RynuiLCHILDdata> relation);
  void startRelation();

  RynuiLCHILDdata* currentRelation() const;

  ryn::RelationshipBlock operands_{*this,
                                   {.dbdName = &RynuiLCHILDdata::parentDbdName,
                                    .segmentName = &RynuiLCHILDdata::parentSegmentName,
                                    .dbdId = 8227,
                                    .dbdLabel = {8191, 35073},
                                    .searchId = 8187,
                                    .segmentId = ryn::kParentId,
                                    .segmentLabel = ryn::kParentLabel,
                                    .firstRow = 2,
                                    .searchRow = 2,
                                    .segments = [this] { return parentSegments(); },
                                    .pairs = [this] { return pairs(); }}};

  /// The relationship that the controls stand for.
  std::weak_ptr<RynuiLCHILDdata> shown_;
  /// Whether the user has emptied the parent segment. A search leaves it empty too.
  bool isEmptied_ = false;
};
