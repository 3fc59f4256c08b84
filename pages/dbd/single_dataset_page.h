#pragma once

#include "pages/dbd/dataset_controls.h"

namespace ryn {

/// A page that edits the one DATASET statement of its DBD: the first of the DBD's list, which the
/// page makes when there is none.
class SingleDatasetPage : public DbdPage {
 public:
  bool setDefaults(IEvent& event) override;
  bool setControls(IEvent& event) override;
  bool queryControls(IEvent& event) override;

 protected:
  SingleDatasetPage(ControlId pageWindowId, RynNotebook& notebook);

  void ensureFirstDataset();

  /// A chosen device is stored at once, and a typed text that is no row is cleared.
  void bindDevice(DeviceCombo& device);

  /// Null until the page has found it, or `setDefaults` or `queryControls` has made it. Held,
  /// since someone else may take it from the list while the page shows it.
  std::shared_ptr<RynuiDATASETdata> datasetData;
  DatasetOperands dataset;

 private:
  std::shared_ptr<RynuiDATASETdata> firstDataset() const;
  /// Whether the group that the page shows is still its DBD's, as the file has it.
  bool isListed(const RynuiDBDdata& dbd) const;
};

/// A page with a primary and an overflow data set, each in a group box.
class TwoDatasetsPage : public SingleDatasetPage {
 protected:
  TwoDatasetsPage(ControlId pageWindowId, RynNotebook& notebook);

  DSGroupBox primary{*this, kPrimaryGroup.id, kPrimaryGroup.text};
  NameEntry dd1Name{*this, kDd1};
  DeviceCombo device{*this, {}};
  NumberEntry size1{*this, kSize1};
  NumberEntry record1{*this, kRecord1};
  NumberEntry block1{*this, kBlock1};

  DSGroupBox overflow{*this, 8111, 35069};
  NameEntry dd2Name{*this, kDd2};
  NumberEntry size2{*this, kSize2};
  NumberEntry record2{*this, kRecord2};
  NumberEntry block2{*this, kBlock2};
};

}  // namespace ryn
