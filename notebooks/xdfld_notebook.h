#pragma once

#include "notebooks/child_notebook.h"
#include "platform/model/dbd_data.h"

/// The settings notebook of one secondary-index field. It has no general page.
class RynuiwxWin final : public ryn::ChildNotebook<RynuiwxWin, RynuiXDFLDdata> {
 public:
  /// Fills or resets the XDFLD and opens its notebook, or brings the open one to the front. `dbd`
  /// is that of the page that asks, or null; its INDEX DBD hands in the target and the name.
  /// Returns null for a missing or deleted XDFLD, and after showing a failure.
  static RynuiwxWin* invoke(IWindow* parent, RynuiXDFLDdata* xdfld, RynuiDBDdata* dbd);

  explicit RynuiwxWin(RynOuterWindow* owner);
  ~RynuiwxWin() override;

  /// The pages are made before they get their data object.
  void initialize(RynuiXDFLDdata* xdfld, ryn::TextId infoTextId);

  /// The title names the end of the index that the user did not come from.
  bool nameChanged() override;

 private:
  void createPages() override;
};
