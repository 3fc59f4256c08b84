#pragma once

#include "pages/segment/segment_controls.h"

namespace ryn {

/// The operand controls of a logical relationship. The pages at both of its ends have them, and on
/// each they name the other end: the far one.
class RelationshipBlock : public Operands<RynuiLCHILDdata> {
 public:
  /// What sets the block of one page apart.
  struct FarEnd {
    IString RynuiLCHILDdata::*dbdName;
    IString RynuiLCHILDdata::*segmentName;
    ControlId dbdId;
    Label dbdLabel;
    ControlId searchId;
    ControlId segmentId;
    Label segmentLabel;
    int firstRow;
    int searchRow;
    /// What `segment` and `pair` offer.
    std::function<ChoiceCombo::Offer()> segments;
    std::function<ChoiceCombo::Offer()> pairs;
    /// Names the relationship that is shown, among those that the page edits.
    std::function<IString()> shown = [] { return IString(); };
  };

  /// Storing `paired` is left to the page.
  RelationshipBlock(SegmentPage& page, const FarEnd& end);

  /// The segment rule: the other operands can be edited only while a far segment is named.
  void enableOperands(bool enabled);
  /// The pair rule: a paired relationship has no twin pointers, and only it has the paired flag.
  void applyPairRule();
  /// Shows no relationship. The paired flag keeps its state.
  void clear();
  /// When no pair is left, the twin pointers that a pair has cleared come back, and the paired
  /// flag goes.
  void takeTwinsBack();
  /// What the block keeps of a trial ends, as with a store.
  void forgetTrial() { twinsBeforePair_.clear(); }

  /// The DBD of a search result: the segment's own, or a copy that its own then holds.
  RynuiDBDdata& dbdOf(const DSCorvelObject& found) const;

  DSEntryField dbd;
  DSPushButton search;
  ChoiceCombo segment;
  ChoiceCombo pair;
  DSRadioButton keyNotStored;
  DSRadioButton keyStored;
  DSCheckBox forwardTwin;
  DSCheckBox twoWayTwin;
  DSCheckBox parentPointer;
  DSCheckBox counter;
  DSCheckBox paired;
  DSComboBox pointerKind;
  DSComboBox insertPosition;

 private:
  void place(const FarEnd& end);
  void bindChoices();
  void choosePair();

  SegmentPage& page_;
  std::function<IString()> shown_;
  bool operandsEnabled_ = true;
  /// Of each relationship, the forward and the two-way twin boxes before a pair was chosen.
  std::map<IString, std::pair<bool, bool>> twinsBeforePair_;
};

}  // namespace ryn
