#pragma once

#include "pages/child_list_page.h"
#include "pages/dbd/dataset_controls.h"

/// The randomizer and the options of a DEDB, and its areas.
class RynuipdbPnl final : public ryn::ChildListPage<RynuiDBDdata, RynuicaCnr> {
 public:
  explicit RynuipdbPnl(RynNotebook& notebook);

  bool setDefaults(IEvent& event) override;
  bool setControls(IEvent& event) override;
  void fillEntryFields(RynuiAREAdata* area) override;

 private:
  void setupControls();
  void setupAreaEditor();
  void checkUnits(ryn::NumberEntry& number, ryn::NumberEntry& overflow, const char* messageId);

  const ryn::TextControl& keyField() const override { return dd1Name_; }
  DSILinkList<RynuiAREAdata>& children() const override { return data().areas; }
  void populate() override { list.populate(dataOrNull()); }

  ryn::NameEntry randomizer_{*this, ryn::kRandomizer};
  DSNumericSpinButton numericOption_{*this, 8045, {8083, 35029}};
  DSCheckBox flagOption_{*this, 8032, 8082};

  ryn::NameEntry dd1Name_{*this, ryn::kDd1};
  ryn::DeviceCombo device_{*this, {""}};
  ryn::NumberEntry size_{*this, ryn::kSize1};
  ryn::NumberEntry uowNumber_{*this, {8080, {8141, 35113}}};
  ryn::NumberEntry uowOverflow_{*this, {8081, {8142, 35001}}};
  ryn::NumberEntry rootNumber_{*this, {8066, {8123, 35089}}};
  ryn::NumberEntry rootOverflow_{*this, {8068, {8124, 35001}}};
};
