/*
 * Declares a page that joins the shared DBD operands to a segment list, whose New and Open buttons
 * call back into the page.
 */
#pragma once

#include "pages/dbd/dbd_operands.h"
#include "pages/notebook_list.h"

/// The operands that every DBD has, and its segments in their order.
class RynuipdPnl final : public ryn::DbdPage {
 public:
  explicit RynuipdPnl(RynNotebook& notebook);

  bool setDefaults(IEvent& event) override;
  bool queryControls(IEvent& event) override;
  bool edit(IControlEvent& event) override;
  bool command(ICommandEvent& event) override;

 private:
  void setupControls();
  void offerChoicesOf(AccessType type);
  void addSegment();
  void openSegment(RynuiSEGMdata& segment);
  void takeOrderFromList();

  ryn::DbdOperands common_{*this, "OSAM", 4, 3};
  ryn::NotebookList<RynuicsCnr> segments_{*this, [this] { addSegment(); },
                                          [this](RynuiSEGMdata& s) { openSegment(s); }};
  // Both buttons are built inside the list's button row, so they must be declared after segments_.
  DSPushButton up_{segments_.buttonRow, 44019, 44217};
  DSPushButton down_{segments_.buttonRow, 44020, 33040};
};
