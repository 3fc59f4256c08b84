#pragma once

#include "pages/segment/segment_controls.h"

/// A segment of a LOGICAL DBD: its parent, and the physical segment that it stands for. A
/// concatenated one has a second source, which follows from the first one's logical relationship.
class Rynuips7Pnl final : public ryn::SegmentPage, public DSSearchResultsHandler {
 public:
  explicit Rynuips7Pnl(RynNotebook& notebook);

  bool setDefaults(IEvent& event) override;
  bool getRepSearchResults(const DSModelCollection& chosen) override;
  void followData() override;
  void forgetInput() override;

 private:
  /// The segment and the DBD that a relationship gives as the second source.
  struct SecondSource {
    IString dbdName;
    IString segmentName;
    RynuiDBDdata* dbd;
    RynuiSEGMdata* segment;
  };

  static constexpr ryn::TextId kSegmentText = 35100;
  static constexpr ryn::TextId kDbdText = 35025;
  static constexpr ryn::TextId kDataText = 35053;

  static std::optional<SecondSource> secondSourceOf(RynuiSEGMdata* source);

  void setupControls();
  void placeControls();
  ryn::ChoiceCombo::Offer sourceDbds() const;
  ryn::ChoiceCombo::Offer sourceSegments() const;
  void showConcatenated(const RynuiSEGMdata& segment);
  void enableSecondSource(bool enabled);
  void chooseSecondSource(const SecondSource& second);
  void dropSecondSource();

  void chooseDbd(RynuiDBDdata& dbd);
  void editDbd();
  void editSegment();
  void toggleConcatenated();

  ryn::ParentCombo parent_{*this};
  ryn::ChoiceCombo sourceDbd_{*this, 8069, {8125, 35091}, [this] { return sourceDbds(); }};
  DSPushButton search_{*this, 8160, ryn::kSearchText};
  ryn::ChoiceCombo firstSegment_{
      *this, 8155, {8137, kSegmentText}, [this] { return sourceSegments(); }};
  DSCheckBox firstData_{*this, 8171, kDataText};
  DSEntryField firstDbd_{*this, 8074, {8135, kDbdText}};
  DSCheckBox concatenated_{*this, 8035, 35099};
  DSEntryField secondSegment_{*this, 8076, {8138, kSegmentText}};
  DSCheckBox secondData_{*this, 8038, kDataText};
  DSEntryField secondDbd_{*this, 8075, {8136, kDbdText}};
  /// The second source that a choice or the user has dropped, and whether its data box was ticked.
  struct Dropped {
    ryn::Id second;
    bool isData;
    /// A choice of another source, not the concatenated box.
    bool byChoice = false;
  };
  std::optional<Dropped> dropped_;
};
