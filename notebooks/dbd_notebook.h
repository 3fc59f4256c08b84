#pragma once

#include "platform/core/trace.h"
#include "platform/framework/outer_window.h"
#include "platform/model/dbd_data.h"

/// The settings notebook of one DBD, and the library's entry point.
class RynuiwdWin final : public RynOuterWindow {
 public:
  /// Opens a new notebook on the DBD, and fills the DBD first when it is not filled. Returns null
  /// when that fails, after showing why. The notebook destroys itself when it has closed; the DBD
  /// stays the caller's.
  static RynuiwdWin* invoke(IWindow* parent, RynuiDBDdata* dbd);

  RynuiwdWin();
  ~RynuiwdWin() override;

  /// Adds the pages of the access type that the general page has just set.
  void addPages();

 private:
  RynuiDBDdata* dbd() const { return static_cast<RynuiDBDdata*>(getCallerData()); }

  /// The trace tells the two occasions for adding pages apart.
  enum class Occasion { opening, accessTypeSet };
  void addPagesOf(AccessType type, Occasion occasion, const DSTrace& trace);

  void createPages() override;
  bool updateModel() override;
  void leaveData() override;
};
