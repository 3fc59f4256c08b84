#pragma once

#include "notebooks/child_notebook.h"
#include "platform/model/dbd_data.h"

/// The settings notebook of one segment. Its pages depend on the access type.
class RynuiwsWin final : public ryn::ChildNotebook<RynuiwsWin, RynuiSEGMdata> {
 public:
  /// Fills or resets the segment and opens its notebook, or brings the open one to the front.
  /// Returns null for a missing or deleted segment, and after showing a failure.
  static RynuiwsWin* invoke(IWindow* parent, RynuiSEGMdata* segment);

  explicit RynuiwsWin(RynOuterWindow* owner);
  ~RynuiwsWin() override;

 private:
  void createPages() override;
  void addFirstPage(AccessType type);
};
