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

 private:
  void setupControls();
  void storeWhenChosen(DSComboBox& combo, IString RynuiLCHILDdata::*member);
  void applySegmentRule(const RynuiLCHILDdata& relation);
  void takeParentSegment();
  RynuiLCHILDdata& startRelation();
  void retireRelation();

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
                                    .searchRow = 2}};

  /// The relationship that the controls stand for.
  std::weak_ptr<RynuiLCHILDdata> shown_;
  /// The parent that the user has just chosen. It may be renamed before the page is stored.
  RynuiSEGMdata* chosen_ = nullptr;
};
