#pragma once

#include "notebooks/child_notebook.h"
#include "platform/model/dbd_data.h"

/// The settings notebook of one field.
class RynuiwfWin final : public ryn::ChildNotebook<RynuiwfWin, RynuiFIELDdata> {
 public:
  /// Reads the field afresh and opens its notebook, or brings the open one to the front. Returns
  /// null for a missing or deleted field. A failure is the caller's to show.
  static RynuiwfWin* invoke(IWindow* parent, RynuiFIELDdata* field);

  explicit RynuiwfWin(RynOuterWindow* owner);
  ~RynuiwfWin() override;

 private:
  void createPages() override;
};
