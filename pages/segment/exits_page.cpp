/*
 * Adds a segment's exit option to a page that lists exits; setDefaults refills the list, while
 * setControls shows the control that the event names.
 */
#include "pages/segment/exits_page.h"

RynuipsePnl::RynuipsePnl(RynNotebook& notebook) : RynuipdePnl(notebook) {
  RYN_TRACE();
  cycle.deselectsOnDelete = true;
  setupControls();
}

void RynuipsePnl::setupControls() {
  RYN_TRACE();
  addToCell(exitOption_, 2, 2);

  ofSegment_.display(exitOption_, &RynuiSEGMdata::savedExitOption);
  ofSegment_.store(exitOption_, &RynuiSEGMdata::exitOption);
  // The argument goes unused: segment() casts callerData at each call instead.
  include(ofSegment_, [this](ZebPresentor& /*data*/) { return segment(); });
}

bool RynuipsePnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  refill();
  return false;
}

bool RynuipsePnl::setControls(IEvent& event) {
  RYN_TRACE();
  if (callerData) showFrom(data(), event.controlId());
  return false;
}

bool RynuipsePnl::queryControls(IEvent& event) {
  RynuipdePnl::queryControls(event);
  return false;
}
