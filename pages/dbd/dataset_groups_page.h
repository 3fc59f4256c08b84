#pragma once

#include <array>

#include "pages/child_list_page.h"
#include "pages/dbd/dataset_controls.h"

/// The data set groups of an HDAM or HIDAM DBD. The derived page has the grid's rows above 10.
class RynuiptPnl : public ryn::ChildListPage<RynuiDBDdata, RynuictCnr> {
 public:
  bool setControls(IEvent& event) override;
  void fillEntryFields(RynuiDATASETdata* dataset) override;

 protected:
  explicit RynuiptPnl(RynNotebook& notebook);

 private:
  void setupControls();
  void bindSearchAlgorithm();

  const ryn::TextControl& keyField() const override { return dd1Name_; }
  DSILinkList<RynuiDATASETdata>& children() const override { return data().datasets; }
  void populate() override { list.populate(dataOrNull()); }

  ryn::NameEntry groupName_{*this, ryn::relabelled(ryn::kDd2, 35101)};
  ryn::NameEntry dd1Name_{*this, ryn::kDd1};
  ryn::DeviceCombo device_{*this, {""}};
  ryn::NumberEntry size_{*this, ryn::kSize1};
  ryn::NumberEntry scan_{*this, {8049, {8089, 35017}}, 3};
  ryn::NumberEntry freeBlockFrequency_{*this, {8053, {8096, 35042}}, 3};
  ryn::NumberEntry freeSpacePercent_{*this, {8055, {8100, 35044}}, 2};
  DSStaticText algorithmLabel_{*this, 8127, 35097};
  DSSetCanvas algorithmRow_{*this, 1};
  /// SEARCHA 0, 1 and 2, and not given.
  std::array<DSRadioButton, 4> algorithms_{{{algorithmRow_, 8323, 35122},
                                            {algorithmRow_, 8324, 35123},
                                            {algorithmRow_, 8325, 35124},
                                            {algorithmRow_, 8326, 35065}}};
};
