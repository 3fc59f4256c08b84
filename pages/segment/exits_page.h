#pragma once

#include "pages/dbd/exits_page.h"

/// The exit routines of a segment, and its exit option.
class RynuipsePnl final : public RynuipdePnl {
 public:
  explicit RynuipsePnl(RynNotebook& notebook);

  /// The list is filled here, and not whenever a control is shown.
  bool setDefaults(IEvent& event) override;
  bool setControls(IEvent& event) override;
  bool queryControls(IEvent& event) override;

 private:
  void setupControls();
  RynuiSEGMdata* segment() const { return static_cast<RynuiSEGMdata*>(callerData); }

  DSILinkList<RynuiEXITdata>& children() const override { return segment()->exits; }
  void populate() override { list.populate(segment()); }
  void markCreated(RynuiEXITdata& exit) override { exit.action = ActionLetter::created; }
  void markDeleted(RynuiEXITdata& /*exit*/) override {}

  DSCheckBox exitOption_{*this, 8186, 35115};
  ryn::Operands<RynuiSEGMdata> ofSegment_;
};
