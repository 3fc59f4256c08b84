#include "pages/dbd/hsam_page.h"

using namespace ryn;

namespace {

constexpr std::string_view kTakesDataset = "callerData != NULL && datasetData == NULL";

}  // namespace

Rynuipd4Pnl::Rynuipd4Pnl(RynNotebook& notebook) : SingleDatasetPage(8010, notebook) {
  RYN_TRACE();
  setupControls();
}

void Rynuipd4Pnl::setupControls() {
  RYN_TRACE();
  addToCell(first_, 1, 2, 5, 12);
  addWithLabel(dd1Name_, 4, 4);
  addWithLabel(device_, 4, 6);
  addWithLabel(record1_, 4, 10);

  addToCell(second_, 1, 14, 5, 12);
  addWithLabel(dd2Name_, 4, 16);
  addWithLabel(record2_, 4, 18);
  expandColumns({4, 5});

  dataset.bind(dd1Name_, &RynuiDATASETdata::dd1Name);
  dataset.bind(dd2Name_, &RynuiDATASETdata::dd2Name);
  bindDevice(device_);
  dataset.bind(record1_, &RynuiDATASETdata::record1);
  dataset.bind(record2_, &RynuiDATASETdata::record2);

  checkDdName(*this, dd1Name_);
  checkDdName(*this, dd2Name_);
  check(dd2Name_, against(distinctDdNameRule, dd1Name_));
  check(record1_, recordLengthRule);
  check(record2_, recordLengthRule);
  checkAlways(record2_, against(recordOrderRule, record1_));

  upperCaseOnEdit(dd1Name_);
  upperCaseOnEdit(dd2Name_);
}

bool Rynuipd4Pnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  if (callerData && !datasetData) {
    trace.write(kTakesDataset);
    ensureFirstDataset();
  }
  return false;
}

bool Rynuipd4Pnl::queryControls(IEvent& event) {
  RYN_TRACE();
  if (callerData && !datasetData) {
    trace.write(kTakesDataset);
    trace.write(data().datasets.empty() ? "list == NULL" : "list != NULL");
    ensureFirstDataset();
  } else {
    trace.write("callerData == NULL || datasetData != NULL");
  }
  if (!callerData) return true;

  const std::initializer_list<std::pair<const IWindow&, const char*>> operands{
      {dd1Name_, "dd1"},     {dd2Name_, "dd2"},     {device_, "device"},
      {record1_, "reclen1"}, {record2_, "reclen2"},
  };
  for (const auto& [control, name] : operands) {
    if (event.names(control.id())) trace.write(name);
  }
  queryInto(data(), event.controlId());
  return true;
}
