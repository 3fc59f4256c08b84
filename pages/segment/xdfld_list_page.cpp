/*
 * Shows the XDFLDs of a segment in a list and opens a notebook for a new or a listed one. The
 * defaults event and the controls event both refill the list from the segment.
 */
#include "pages/segment/xdfld_list_page.h"

using namespace ryn;

RynuipsxPnl::RynuipsxPnl(RynNotebook& notebook) : FormPage(8030, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipsxPnl::setupControls() {
  RYN_TRACE();
  addToCell(xdflds_.list, 2, 2);
  addToCell(xdflds_.buttonRow, 2, 3);
  expandRow(2, 5);
  expandColumns({2});
}

bool RynuipsxPnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  xdflds_.refill(dataOrNull());
  return false;
}

bool RynuipsxPnl::setControls(IEvent& /*event*/) {
  RYN_TRACE();
  xdflds_.refill(dataOrNull());
  return false;
}

// A new segment is known to its XDFLDs by the name that stands on its general page.
bool RynuipsxPnl::command(ICommandEvent& event) {
  // The assignments run from right to left: the typed name is upper-cased in the general page's
  // data and then copied to the segment, so abc is ABC in both before the base class handles the
  // command.
  if (callerData) {
    IString& typed = data().getGeneralPageDataObject().name;
    data().name = typed = upperCased(typed);
  }
  return FormPage::command(event);
}

void RynuipsxPnl::newXdfld() {
  // The rows now in the list are what counts against the limit, and nothing is created once there
  // is no room.
  if (!hasRoom(xdflds_.list.childCount(), RynuiSEGMdata::xdfldLimit, "RYN2125E")) return;
  const auto xdfld = std::make_shared<RynuiXDFLDdata>();
  xdfld->action = ActionLetter::created;
  xdfld->placeAt(data());
  openXdfld(*xdfld);
}

void RynuipsxPnl::openXdfld(RynuiXDFLDdata& xdfld) { openNotebook(this, &xdfld, data().dbd); }
