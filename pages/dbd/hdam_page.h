#pragma once

#include "pages/dbd/dataset_groups_page.h"

/// The randomizer operands of an HDAM DBD, above its data set groups.
class Rynuipd1Pnl final : public RynuiptPnl {
 public:
  explicit Rynuipd1Pnl(RynNotebook& notebook);

 private:
  void setupControls();

  /// Binds a number whose 0 becomes 1 when it is shown.
  template <class Number>
  void bindAtLeastOne(ryn::NumberEntry& entry, Number RynuiDBDdata::*member);

  ryn::NameEntry randomizer_{*this, ryn::kRandomizer};
  ryn::NumberEntry anchorPoints_{*this, {8045, {8083, 35003}}, 3};
  ryn::NumberEntry highestBlock_{*this, {8048, {8087, 35007}}, 8};
  ryn::NumberEntry rootAreaBytes_{*this, {8067, {8088, 35090}}, 8};
};
