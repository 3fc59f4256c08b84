#pragma once

#include <map>

#include "platform/framework/page.h"
#include "platform/model/dbd_data.h"

namespace ryn {

/// A combo box that offers segments of a DBD, which other notebooks may add, rename and delete
/// while it is shown. Its page then gets `followData`, although its own data object is unchanged.
class SegmentCombo : public DSComboBox {
 public:
  SegmentCombo(RynPage& page, ControlId id, Label label)
      : DSComboBox(page, id, label), page_(page) {}

  /// Notes which segments the names stand for, and returns the names.
  std::vector<IString> offer(RynuiDBDdata* dbd, const std::vector<RynuiSEGMdata*>& segments);

  /// When the chosen segment has a new name, shows that and has the page take it.
  void followRename();

 private:
  RynPage& page_;
  std::map<IString, std::weak_ptr<const DataObject>> offered_;
  Subscription subscription_;
};

}  // namespace ryn
