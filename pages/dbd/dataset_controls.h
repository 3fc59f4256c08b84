#pragma once

#include "pages/form_page.h"

// The controls of the DATASET and AREA operands that several pages have.

namespace ryn {

using DatasetOperands = Operands<RynuiDATASETdata>;

/// The ids of a control and its label.
struct LabelledId {
  ControlId id;
  Label label;
};

inline constexpr TextId kDdNameText = 35027;
inline constexpr TextId kSizeText = 35104;
inline constexpr TextId kRecordText = 35087;
inline constexpr TextId kBlockText = 35008;

inline constexpr Label kPrimaryGroup{8117, 35081};
inline constexpr Label kFirstDataset{8102, 35050};
inline constexpr Label kSecondDataset{8110, 35067};

inline constexpr LabelledId kRandomizer{8063, {8118, 35085}};
inline constexpr LabelledId kDd1{8051, {8091, kDdNameText}};
inline constexpr LabelledId kDd2{8052, {8092, kDdNameText}};
inline constexpr LabelledId kSize1{8071, {8132, kSizeText}};
inline constexpr LabelledId kSize2{8072, {8133, kSizeText}};
inline constexpr LabelledId kRecord1{8064, {8120, kRecordText}};
inline constexpr LabelledId kRecord2{8065, {8121, kRecordText}};
inline constexpr LabelledId kBlock1{8046, {8085, kBlockText}};
inline constexpr LabelledId kBlock2{8047, {8086, kBlockText}};

/// The same control under another text.
constexpr LabelledId relabelled(LabelledId control, TextId text) {
  return {control.id, {control.label.id, text}};
}

/// An entry for a DD name or another identifier.
class NameEntry : public DSEntryField {
 public:
  NameEntry(IWindow& page, LabelledId ids) : DSEntryField(page, ids.id, ids.label) {
    accept<QVRIdentifierValidator>(nameLength);
  }
};

/// An entry for a number of at most so many digits.
class NumberEntry : public DSEntryField {
 public:
  NumberEntry(IWindow& page, LabelledId ids, int digits = 5)
      : DSEntryField(page, ids.id, ids.label) {
    accept<QVRIntegerValidator>(digits);
  }
};

/// The DEVICE operand: the direct-access devices, and the further rows that a page offers.
class DeviceCombo : public DSComboBox {
 public:
  DeviceCombo(IWindow& page, const std::vector<IString>& furtherRows)
      : DSComboBox(page, 8145, {8094, 35033}) {
    setRows(distinctRows({directAccessDeviceTypes(), furtherRows}));
    setLimit(7);
  }

  /// For the entry fields of a list: a row, chosen or typed, is taken. A text that is no row, typed
  /// or written by a tool, leaves the child's device as it is.
  template <class Child>
  void bindTo(Operands<Child>& entryFields) {
    entryFields.display(*this, &Child::device);
    entryFields.query(*this, [this](Child& child) {
      if (selectedRow() == text()) child.device = text();
    });
    entryFields.watch(*this, [](Child& child) { return child.device; });
  }
};

/// A DD name, without the blanks around it, is well formed and not reserved.
inline void checkDdName(Checks& checks, TextControl& entry) {
  checks.check(entry, whenGiven(ddNameFirstCharRule), whenGiven(reservedDdNameRule));
}

/// The rule of a SIZE that has to suit VSAM only when the DBD uses it.
inline Rule sizeRuleFor(const DbdPage& page) {
  return [&page](std::string_view size) {
    const bool isVsam = page.callerData && page.data().vsam;
    return isVsam ? controlIntervalSizeRule(size) : sizeRangeRule(size);
  };
}

}  // namespace ryn
