#pragma once

#include "pages/form_page.h"

/// The operands of a field. Its length, start and type come from an item of the segment's
/// structure, from a shared data element, or from the user.
class RynuipfPnl final : public ryn::FormPage<RynuiFIELDdata>, public DSSearchResultsHandler {
 public:
  explicit RynuipfPnl(RynNotebook& notebook);

  bool getRepSearchResults(const DSModelCollection& chosen) override;
  void followData() override;
  void forgetInput() override;
  bool hasInput() const override;

 private:
  void setupControls();
  void placeControls();
  void bindSequence();
  void bindItem();
  void bindElement();
  void showItemName(const RynuiFIELDdata& field);
  bool hasTypedItem() const;
  /// Whether the length and the type shown are those that the field was stored with.
  bool holdsSavedValues() const;

  void applyEnableRules(const RynuiFIELDdata& field);
  /// Shows whether a shared element gives the length and the type.
  void offerElement(bool usesElement);
  void lock(std::initializer_list<ryn::TextControl*> entries, bool locked);

  void chooseItem();
  void toggleElement();
  void takeElement(const DSCorvelObject& element);
  void openElement();

  /// The name as it stands on the general page.
  IString fieldName() const;

  DSCheckBox sequence_{*this, 8173, 35103};
  DSCheckBox multiple_{*this, 8174, 35063};
  DSComboBox itemName_{*this, 8180, {8179, 35019}};
  DSEntryField bytes_{*this, 8058, {8105, 35009}};
  DSEntryField start_{*this, 8176, {8175, 35107}};
  DSComboBox type_{*this, 8178, {8177, 35021}};
  DSCheckBox usesElement_{*this, 8197, 33073};
  DSEntryField elementName_{*this, 8078, {8140, 44222}};
  DSPushButton search_{*this, 8161, ryn::kSearchText};
  DSPushButton open_{*this, 8319, ryn::kOpenText};

  /// The identities of the structure and of its item for which the controls are enabled.
  ryn::Id shownStructure_ = 0;
  ryn::Id shownTie_ = 0;
  /// What was typed over the field's own item while a structure's item takes its place.
  std::vector<std::pair<ryn::TextControl*, IString>> typedOverOwn_;
  /// The length and the type that held before a shared element was tried.
  std::optional<std::pair<IString, IString>> beforeElement_;
};
