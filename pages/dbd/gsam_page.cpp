#include "pages/dbd/gsam_page.h"

using namespace ryn;

RynuipdgPnl::RynuipdgPnl(RynNotebook& notebook) : SingleDatasetPage(8014, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipdgPnl::setupControls() {
  RYN_TRACE();
  format_.setRows({"F", "FB", "V", "VB", "U"});
  format_.setLimit(2);

  addToCell(firstHeading_, 2, 8);
  addToCell(secondHeading_, 6, 8);
  addWithLabel(dd1Name_, 4, 10);
  addWithLabel(dd2Name_, 8, 10);
  addToCell(recordHeading_, 2, 12);
  addWithLabel(record1_, 4, 14);
  addWithLabel(size_, 8, 14);
  addWithLabel(record2_, 4, 16);
  addWithLabel(block_, 8, 16);
  addWithLabel(format_, 4, 18);
  expandColumns({4, 8});

  common_.bindChoices();
  dataset.bind(dd1Name_, &RynuiDATASETdata::dd1Name);
  dataset.bind(dd2Name_, &RynuiDATASETdata::dd2Name);
  dataset.bind(record1_, &RynuiDATASETdata::record1);
  dataset.bind(record2_, &RynuiDATASETdata::record2);
  dataset.bind(size_, &RynuiDATASETdata::size1);
  dataset.bind(block_, &RynuiDATASETdata::block1);
  dataset.bind(format_, &RynuiDATASETdata::recordFormat);
  setupChecks();

  upperCaseOnEdit(dd1Name_);
  upperCaseOnEdit(dd2Name_);

  // A chosen format is stored at once, and takes the place of a typed text that is no row. An
  // emptied box has none.
  onEdit(format_, [this] {
    if (!datasetData) ensureFirstDataset();
    if (format_.text().empty()) datasetData->recordFormat.clear();
    if (format_.selection() != noRow) datasetData->recordFormat = format_.selectedRow();
    format_.setText(datasetData->recordFormat);
  });
}

void RynuipdgPnl::setupChecks() {
  const auto blockFits = [this](std::string_view record) {
    return gsamBlockingRule(record, block_.text(), format_.text(), callerData && data().vsam);
  };
  checkDdName(*this, dd1Name_);
  checkDdName(*this, dd2Name_);
  check(size_, sizeRuleFor(*this));
  check(block_, blockRangeRule);
  check(record1_, blockFits);
  check(record2_, blockFits);
  checkAlways(record2_, against(gsamRecordsRule, record1_, format_));
}
