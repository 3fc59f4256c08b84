#pragma once

#include "pages/reference_controls.h"

// The controls of the SEGM operands that several pages have. Each binds itself to its operand.

namespace ryn {

inline constexpr TextId kLengthText = 35054;
inline constexpr TextId kMaximumText = 35061;
inline constexpr Label kParentLabel{8112, 35074};
inline constexpr Label kPointerLabel{8115, 35080};
inline constexpr Label kRulesLabel{8126, 35094};
inline constexpr ControlId kParentId = 8148;
inline constexpr ControlId kInsertPositionId = 8150;
inline constexpr ControlId kPointerId = 8151;

std::vector<IString> pointerKinds();
std::vector<IString> insertPositions();

/// PARENT: "0" for a root, the segment above this one in the DBD's list, and that one's ancestors.
class ParentCombo : public ChoiceCombo {
 public:
  explicit ParentCombo(SegmentPage& page);
};

/// The data set groups of the segment's DBD.
class GroupCombo : public ChoiceCombo {
 public:
  explicit GroupCombo(SegmentPage& page);
};

/// A choice among keywords, with an empty last row. What is typed is stored as it is.
class KeywordCombo : public DSComboBox {
 public:
  KeywordCombo(IWindow& page, ControlId id, Label label, const std::vector<IString>& keywords);

  /// Binds the operand. A value that is no keyword selects `defaultRow`, or else the empty row.
  void bindTo(SegmentPage& page, IString RynuiSEGMdata::*member,
              std::optional<int> defaultRow = {});
};

class ParentPointerCombo : public KeywordCombo {
 public:
  explicit ParentPointerCombo(IWindow& page)
      : KeywordCombo(page, 8149, {8113, 35013}, pointerKinds()) {}
};

/// The insert position, which is stored as soon as it is chosen.
class InsertPositionCombo : public KeywordCombo {
 public:
  InsertPositionCombo(SegmentPage& page, TextId text, std::optional<int> defaultRow = {});
};

/// The three RULES letters under their heading, and the insert position below them.
class RulesColumn {
 public:
  /// The rows that values which are no keywords select; the empty rows when not given.
  struct DefaultRows {
    std::optional<int> rule;
    std::optional<int> position;
  };

  /// The column takes five of the grid's even rows, from `firstRow` on.
  RulesColumn(SegmentPage& page, int firstRow, DefaultRows defaults = {});

 private:
  DSStaticText heading_;
  KeywordCombo insertRule_;
  KeywordCombo deleteRule_;
  KeywordCombo replaceRule_;
  InsertPositionCombo position_;
};

class MinimumLengthEntry : public DSEntryField {
 public:
  explicit MinimumLengthEntry(SegmentPage& page);
};

class FrequencyEntry : public DSEntryField {
 public:
  explicit FrequencyEntry(SegmentPage& page);
};

}  // namespace ryn
