#include "pages/dbd/single_dataset_page.h"

namespace ryn {

using Dataset = RynuiDATASETdata;

SingleDatasetPage::SingleDatasetPage(ControlId pageWindowId, RynNotebook& notebook)
    : FormPage(pageWindowId, notebook) {
  // A store passes over what has gone from the repository or the list, and would drop the entries
  // unsaid. What is typed for such a group is the page's own input, which Cancel asks about.
  queryAlways([this](RynuiDBDdata& dbd) {
    if (datasetData && !isListed(dbd)) throw LXException("RYN3020E", {dbd.name});
  });
  include(dataset,
          [this](RynuiDBDdata& dbd) { return isListed(dbd) ? datasetData.get() : nullptr; });
}

bool SingleDatasetPage::isListed(const RynuiDBDdata& dbd) const {
  const auto isShown = [this](const Dataset& listed) { return &listed == datasetData.get(); };
  return datasetData && !datasetData->isGone() && dbd.datasets.find(isShown);
}

std::shared_ptr<Dataset> SingleDatasetPage::firstDataset() const {
  return data().datasets.find([](const Dataset& listed) { return !listed.isGone(); });
}

void SingleDatasetPage::ensureFirstDataset() {
  if (!callerData) return;
  if (!firstDataset()) {
    Dataset& made = data().datasets.addLast(std::make_shared<Dataset>());
    made.setHolder(&data());
    made.action = ActionLetter::created;
  }
  datasetData = firstDataset();
}

bool SingleDatasetPage::setDefaults(IEvent& /*event*/) {
  RYN_TRACE(this);
  ensureFirstDataset();
  return false;
}

// A page that Set has added gets no setDefaults. It must show a DATASET that is there already, or
// its empty controls would be stored over it.
bool SingleDatasetPage::setControls(IEvent& event) {
  if (callerData && !datasetData) datasetData = firstDataset();
  return FormPage::setControls(event);
}

bool SingleDatasetPage::queryControls(IEvent& event) {
  if (!datasetData) ensureFirstDataset();
  return FormPage::queryControls(event);
}

void SingleDatasetPage::bindDevice(DeviceCombo& device) {
  dataset.bind(device, &Dataset::device);
  onEdit(device, [this, &device] {
    device.setText(device.selectedRow());
    if (datasetData) datasetData->device = device.text();
  });
}

TwoDatasetsPage::TwoDatasetsPage(ControlId pageWindowId, RynNotebook& notebook)
    : SingleDatasetPage(pageWindowId, notebook) {
  dataset.bind(dd1Name, &Dataset::dd1Name);
  dataset.bind(dd2Name, &Dataset::dd2Name);
  bindDevice(device);
  dataset.bind(size1, &Dataset::size1);
  dataset.bind(size2, &Dataset::size2);
  dataset.bind(record1, &Dataset::record1);
  dataset.bind(record2, &Dataset::record2);
  dataset.bind(block1, &Dataset::block1);
  dataset.bind(block2, &Dataset::block2);

  checkDdName(*this, dd1Name);
  checkDdName(*this, dd2Name);
  check(dd2Name, against(distinctDdNameRule, dd1Name));
  check(size1, controlIntervalSizeRule);
  check(size2, controlIntervalSizeRule);
  check(block1, blockRangeRule);
  check(block2, blockRangeRule);
  for (NumberEntry* block : {&block1, &block2}) {
    checkAlways(*block, against(blockOrSizeRule, size1));
    checkAlways(*block, against(blockOrSizeRule, size2));
  }
  check(record1, recordLengthRule);
  check(record2, recordLengthRule);
  checkAlways(record2, against(recordOrderRule, record1));
  checkAlways(record1, against(blockingFactorRule, block1));
  checkAlways(record2, against(blockingFactorRule, block2));

  upperCaseOnEdit(dd1Name);
  upperCaseOnEdit(dd2Name);
}

}  // namespace ryn
