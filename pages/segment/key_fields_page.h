#pragma once

#include <array>

#include "containers/lists.h"
#include "pages/form_page.h"

/// The three key lists of a secondary-index field, which are filled from the fields of its source
/// segment. The buttons change the XDFLD at once, and keep its limits.
class RynuipxfPnl final : public ryn::FormPage<RynuiXDFLDdata> {
 public:
  explicit RynuipxfPnl(RynNotebook& notebook);

  bool setDefaults(IEvent& event) override;
  void followData() override;

 private:
  /// One key list: its member, its controls, and the message for one field too many.
  struct KeyList {
    RynuiXDFLDdata::KeyList RynuiXDFLDdata::*fields;
    DSPushButton add;
    DSListBox box;
    DSPushButton remove;
    const char* fullMessage;
  };

  static constexpr ryn::TextId kAddKeyText = 17011;
  static constexpr ryn::TextId kRemoveKeyText = 17012;

  void setupControls();
  void listFields();
  void showKeys(KeyList& list);
  void add(KeyList& list);
  void remove(KeyList& list);

  RynuicfCnr fields_{*this};
  std::array<KeyList, 3> lists_{{
      {&RynuiXDFLDdata::srchFields,
       {*this, 8229, kAddKeyText},
       {*this, 8134, {8131, 35098}},
       {*this, 8232, kRemoveKeyText},
       "RYN2127E"},
      {&RynuiXDFLDdata::subseqFields,
       {*this, 8230, kAddKeyText},
       {*this, 8163, {8159, 35109}},
       {*this, 8233, kRemoveKeyText},
       "RYN2128E"},
      {&RynuiXDFLDdata::ddataFields,
       {*this, 8231, kAddKeyText},
       {*this, 8208, {8165, 35036}},
       {*this, 8234, kRemoveKeyText},
       "RYN2129E"},
  }};
};
