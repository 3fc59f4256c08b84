#pragma once

#include <functional>
#include <map>

#include "platform/model/dbd_data.h"
#include "platform/ui/controls.h"

namespace ryn {

/// A combo box that offers segments of a DBD, which other notebooks may add, rename and delete
/// while it is shown.
class SegmentCombo : public DSComboBox {
 public:
  using DSComboBox::DSComboBox;

  /// Runs when the DBD or one of its segments has changed.
  std::function<void()> onDbdChange;

  /// Notes which segments the names stand for, and returns the names.
  std::vector<IString> offer(RynuiDBDdata* dbd, const std::vector<RynuiSEGMdata*>& segments);

  /// Shows the new name of the segment that was chosen. Returns whether it has one.
  bool followRename();

 private:
  std::map<IString, std::weak_ptr<const DataObject>> offered_;
  Subscription subscription_;
};

}  // namespace ryn
