/*
 * Lays out the controls of one data set, binds them and declares their checks. The bindings go
 * through dataset, which the base page applies only while the DBD still lists the data set shown.
 */
#include "pages/dbd/shisam_page.h"

using namespace ryn;

Rynuipd5Pnl::Rynuipd5Pnl(RynNotebook& notebook) : SingleDatasetPage(8011, notebook) {
  RYN_TRACE();
  setupControls();
}

void Rynuipd5Pnl::setupControls() {
  RYN_TRACE();
  addToCell(group_, 1, 2, 5, 12);
  addWithLabel(ddName_, 4, 4);
  addWithLabel(device_, 4, 6);
  addWithLabel(size_, 4, 8);
  addWithLabel(record_, 4, 10);
  addWithLabel(block_, 4, 12);
  expandColumns({4, 9});

  dataset.bind(ddName_, &RynuiDATASETdata::dd1Name);
  // Besides binding the control, this stores a chosen device at once on edit.
  bindDevice(device_);
  dataset.bind(size_, &RynuiDATASETdata::size1);
  dataset.bind(record_, &RynuiDATASETdata::record1);
  dataset.bind(block_, &RynuiDATASETdata::block1);

  checkDdName(*this, ddName_);
  check(size_, controlIntervalSizeRule);
  check(block_, blockRangeRule);
  checkAlways(block_, against(blockOrSizeRule, size_));
  check(record_, recordLengthRule);
  checkAlways(record_, against(blockingFactorRule, block_));
}
