#pragma once

#include "containers/lists.h"
#include "pages/segment/relationship_block.h"

/// The relationships in which the segment is the logical parent. A search for the child's DBD
/// starts a new one, and Add makes it the segment's.
class RynuipslPnl final : public ryn::SegmentPage,
                          public ryn::ChildEditor<RynuiLCHILDdata>,
                          public DSSearchResultsHandler {
 public:
  explicit RynuipslPnl(RynNotebook& notebook);

  bool setDefaults(IEvent& event) override;
  bool setControls(IEvent& event) override;
  bool edit(IControlEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool getRepSearchResults(const DSModelCollection& chosen) override;
  void followData() override;
  void forgetInput() override {
    ryn::SegmentPage::forgetInput();
    operands_.forgetTrial();
  }
  bool hasUntakenInput() const override;

  void fillEntryFields(RynuiLCHILDdata* relation) override;
  /// Returns the relationship that holds the entry fields afterwards: this one, or its replacement.
  RynuiLCHILDdata& queryEntryFields(RynuiLCHILDdata& relation);

 private:
  void setupControls();
  void refill();
  ryn::ChoiceCombo::Offer childSegments() const;
  ryn::ChoiceCombo::Offer pairs() const;
  void add();
  void change();
  void remove();

  RynuiclCnr list_{*this};
  ryn::RelationshipBlock operands_{*this,
                                   {.dbdName = &RynuiLCHILDdata::childDbdName,
                                    .segmentName = &RynuiLCHILDdata::childSegmentName,
                                    .dbdId = 8228,
                                    .dbdLabel = {8188, 35012},
                                    .searchId = 8192,
                                    .segmentId = 8190,
                                    .segmentLabel = {8189, 35014},
                                    .firstRow = 4,
                                    .searchRow = 3,
                                    .segments = [this] { return childSegments(); },
                                    .pairs = [this] { return pairs(); },
                                    .shown = [this] { return operands_.segment.text(); }}};
  DSSetCanvas buttonRow_{*this, 1};
  DSPushButton add_{buttonRow_, 8030, ryn::kAddText};
  DSPushButton change_{buttonRow_, 8322, ryn::kChangeText};
  DSPushButton remove_{buttonRow_, 8316, ryn::kDeleteText};

  /// What Add appends.
  std::shared_ptr<RynuiLCHILDdata> pendingRelation;
  /// What the entry fields stand for: the pending relationship, a listed one, or none.
  std::weak_ptr<RynuiLCHILDdata> shown_;
};
