/*
 * Opens the settings notebook of a DBD and decides by access type which pages it has. invoke()
 * builds the window and reads the DBD if needed, and createPages() adds the first pages. When a
 * type is set later, addPages() adds the pages for it. Both go through addPagesOf(), so they give
 * the same pages for the same type.
 */
#include "notebooks/dbd_notebook.h"

#include "notebooks/failure_box.h"
#include "notebooks/general_pages.h"
#include "pages/dbd/dedb_page.h"
#include "pages/dbd/exits_page.h"
#include "pages/dbd/gsam_page.h"
#include "pages/dbd/hdam_page.h"
#include "pages/dbd/hidam_page.h"
#include "pages/dbd/hisam_page.h"
#include "pages/dbd/hsam_page.h"
#include "pages/dbd/index_page.h"
#include "pages/dbd/msdb_page.h"
#include "pages/dbd/segments_page.h"
#include "pages/dbd/shisam_page.h"

using namespace ryn;

namespace {

constexpr ControlId windowId = 8100;
constexpr TextId infoTextId = 8033;

}  // namespace

RynuiwdWin::RynuiwdWin() : RynOuterWindow(windowId, nullptr) { RYN_TRACE(); }

RynuiwdWin::~RynuiwdWin() { RYN_TRACE(); }

// Returns null without a DBD. The parent is not used, because this notebook has no owner.
RynuiwdWin* RynuiwdWin::invoke(IWindow* /*parent*/, RynuiDBDdata* dbd) {
  RYN_TRACE();
  if (!dbd) return nullptr;
  dbd->setViewTypeName(dbdTypeName);
  return showingFailure(trace, [dbd] {
    return build(std::make_unique<RynuiwdWin>(), dbd->notebook, [dbd](RynuiwdWin& window) {
      // A DBD that has been filled is not read again, so values already in memory are kept.
      if (!dbd->filled) dbd->fillDBDdata();
      window.initialize(dbd, infoTextId);
    });
  });
}

void RynuiwdWin::createPages() {
  RYN_TRACE();
  if (!dbd()) return;
  // Without an access type the notebook starts with the general page alone.
  if (dbd()->accessType == AccessType::none) {
    trace.write("no access");
  } else {
    addPagesOf(dbd()->accessType, Occasion::opening, trace);
  }
  addGeneralPage<RynuigpdPnl>();
}

// The query event goes out before the new pages exist and the set event once they do, so this
// order matters. The tabs are sized last, when their number is final. The general page is not
// added again, and pages already present are not checked for.
void RynuiwdWin::addPages() {
  RYN_TRACE();
  sendEvent(queryControlsEvent);
  if (dbd()) addPagesOf(dbd()->accessType, Occasion::accessTypeSet, trace);
  sendEvent(setControlsEvent);
  notebook().sizeTabs();
}

// The occasion changes the trace texts but not the pages. For hdam the order is RynuipdPnl,
// Rynuipd1Pnl, RynuipdePnl; gsam gets RynuipdgPnl alone.
void RynuiwdWin::addPagesOf(AccessType type, Occasion occasion, const DSTrace& trace) {
  using enum AccessType;
  const bool isOpening = occasion == Occasion::opening;
  if (type != gsam) {
    trace.write(isOpening ? "DBD with segments" : "General DBD page");
    addPage<RynuipdPnl>(8046);
  }

  switch (type) {
    case msdb:
      trace.write("MSDB");
      addPage<RynuipdmPnl>(8055);
      break;
    case dedb:
      trace.write("DEDB");
      addPage<RynuipdbPnl>(8052);
      break;
    case hdam:
      trace.write("HDAM");
      addPage<Rynuipd1Pnl>(8047);
      break;
    case hidam:
      trace.write("HIDAM");
      addPage<Rynuipd2Pnl>(8048);
      break;
    case hisam:
      trace.write("HISAM");
      addPage<Rynuipd3Pnl>(8049);
      break;
    case index:
      trace.write("INDEX");
      addPage<RynuipdiPnl>(8054);
      break;
    case gsam:
      trace.write("GSAM");
      addPage<RynuipdgPnl>(8053);
      break;
    case hsam:
    case shsam:
      trace.write(isOpening ? "HSAM/SHSAM" : "HSAM, SHSAM");
      addPage<Rynuipd4Pnl>(8050);
      break;
    case shisam:
      trace.write("SHISAM");
      addPage<Rynuipd5Pnl>(8051);
      break;
    // A type without a case of its own still has the page added above the switch.
    default:
      trace.write("default");
  }

  // A new access type must be added here as well if it is to have this page.
  if (type == dedb || type == hdam || type == hidam || type == hisam || type == shisam) {
    addPage<RynuipdePnl>(8056);
  }
}

bool RynuiwdWin::updateModel() {
  RYN_TRACE();
  // Having no DBD counts as success, since there is nothing to store.
  if (!dbd()) {
    trace.write("no caller Data");
    return true;
  }
  return showingFailure(trace, [this] {
    dbd()->updateData();
    return true;
  });
}

void RynuiwdWin::leaveData() {
  RYN_TRACE();
  // Clears the pointer only if it names this window, so that another notebook's entry is left in
  // place.
  if (dbd()->notebook == this) dbd()->notebook = nullptr;
}
