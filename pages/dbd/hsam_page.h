#pragma once

#include "pages/dbd/single_dataset_page.h"

/// The two data sets of an HSAM or SHSAM DBD, which may lie on tape.
class Rynuipd4Pnl final : public ryn::SingleDatasetPage {
 public:
  explicit Rynuipd4Pnl(RynNotebook& notebook);

  /// Unlike its siblings, the page keeps the DATASET that it took first.
  bool setDefaults(IEvent& event) override;
  bool queryControls(IEvent& event) override;

 private:
  void setupControls();

  DSGroupBox first_{*this, ryn::kFirstDataset.id, ryn::kFirstDataset.text};
  ryn::NameEntry dd1Name_{*this, ryn::kDd1};
  ryn::DeviceCombo device_{*this, ryn::tapeDeviceTypes()};
  ryn::NumberEntry record1_{*this, ryn::kRecord1};

  DSGroupBox second_{*this, ryn::kSecondDataset.id, ryn::kSecondDataset.text};
  ryn::NameEntry dd2Name_{*this, ryn::kDd2};
  ryn::NumberEntry record2_{*this, ryn::kRecord2};
};
