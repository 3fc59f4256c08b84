#pragma once

#include "pages/dbd/dbd_operands.h"
#include "pages/dbd/single_dataset_page.h"

/// All the operands of a GSAM DBD, which has a DATASET statement and no segments.
class RynuipdgPnl final : public ryn::SingleDatasetPage {
 public:
  explicit RynuipdgPnl(RynNotebook& notebook);

 private:
  static constexpr auto kHeading = DSStaticText::Look::heading;

  void setupControls();
  void setupChecks();

  ryn::DbdOperands common_{*this, "BSAM", 2, 1};

  DSStaticText firstHeading_{*this, ryn::kFirstDataset.id, ryn::kFirstDataset.text, kHeading};
  ryn::NameEntry dd1Name_{*this, ryn::kDd1};
  DSStaticText secondHeading_{*this, ryn::kSecondDataset.id, ryn::kSecondDataset.text, kHeading};
  ryn::NameEntry dd2Name_{*this, ryn::kDd2};

  DSStaticText recordHeading_{*this, 8167, ryn::kRecordText, kHeading};
  ryn::NumberEntry record1_{*this, ryn::relabelled(ryn::kRecord1, 35061)};
  ryn::NumberEntry record2_{*this, ryn::relabelled(ryn::kRecord2, 35062)};
  ryn::NumberEntry size_{*this, ryn::kSize1};
  ryn::NumberEntry block_{*this, ryn::kBlock1};
  DSComboBox format_{*this, 8152, {8119, 35086}};
};
