#pragma once

#include "pages/dbd/single_dataset_page.h"

/// The one data set of a SHISAM DBD. Its DD name stays as it is typed.
class Rynuipd5Pnl final : public ryn::SingleDatasetPage {
 public:
  explicit Rynuipd5Pnl(RynNotebook& notebook);

 private:
  void setupControls();

  DSGroupBox group_{*this, ryn::kPrimaryGroup.id, ryn::kPrimaryGroup.text};
  ryn::NameEntry ddName_{*this, ryn::kDd1};
  ryn::DeviceCombo device_{*this, {}};
  ryn::NumberEntry size_{*this, ryn::kSize1};
  ryn::NumberEntry record_{*this, ryn::kRecord1};
  ryn::NumberEntry block_{*this, ryn::kBlock1};
};
