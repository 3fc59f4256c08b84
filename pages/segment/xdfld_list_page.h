/*
 * Declares a page that only lists XDFLDs and hands the creating and opening of one to its two
 * private methods.
 */
#pragma once

#include "pages/notebook_list.h"

/// The secondary-index fields whose target the segment is.
class RynuipsxPnl final : public ryn::SegmentPage {
 public:
  explicit RynuipsxPnl(RynNotebook& notebook);

  bool setDefaults(IEvent& event) override;
  bool setControls(IEvent& event) override;
  // The page has a list and its buttons but no entry to read back, so there is nothing to store.
  bool queryControls(IEvent& /*event*/) override { return false; }
  bool command(ICommandEvent& event) override;

 private:
  void setupControls();
  void newXdfld();
  void openXdfld(RynuiXDFLDdata& xdfld);

  ryn::NotebookList<RynuicxCnr> xdflds_{*this, [this] { newXdfld(); },
                                        [this](RynuiXDFLDdata& xdfld) { openXdfld(xdfld); }};
};
