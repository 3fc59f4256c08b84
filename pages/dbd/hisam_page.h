#pragma once

#include "pages/dbd/single_dataset_page.h"

/// The primary and the overflow data set of a HISAM DBD.
class Rynuipd3Pnl final : public ryn::TwoDatasetsPage {
 public:
  explicit Rynuipd3Pnl(RynNotebook& notebook);

 private:
  void setupControls();
};
