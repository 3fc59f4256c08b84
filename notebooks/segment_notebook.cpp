/*
 * Opens the notebook of a segment and chooses its pages by the access type. invoke reads the
 * segment first, because createPages takes the type from it, and passes the DBD's notebook, if
 * there is one, as the owner. The page for the type comes first, then those for routine, exits and
 * relationships where they apply, and the general page last.
 */
#include "notebooks/segment_notebook.h"

#include "containers/open_notebook.h"
#include "notebooks/dbd_notebook.h"
#include "notebooks/failure_box.h"
#include "notebooks/general_pages.h"
#include "pages/segment/exits_page.h"
#include "pages/segment/logical_children_page.h"
#include "pages/segment/logical_parent_page.h"
#include "pages/segment/logical_segment_page.h"
#include "pages/segment/routine_page.h"
#include "pages/segment/structure_pages.h"
#include "pages/segment/xdfld_list_page.h"

using namespace ryn;

namespace {

constexpr ControlId windowId = 8101;
constexpr TextId infoTextId = 8034;
constexpr ControlId deleteCommand = 8115;

}  // namespace

void ryn::openNotebook(IWindow* parent, RynuiSEGMdata* segment) {
  RynuiwsWin::invoke(parent, segment);
}

RynuiwsWin::RynuiwsWin(RynOuterWindow* owner) : ChildNotebook(windowId, owner, deleteCommand) {
  RYN_TRACE();
}

RynuiwsWin::~RynuiwsWin() { RYN_TRACE(); }

RynuiwsWin* RynuiwsWin::invoke(IWindow* parent, RynuiSEGMdata* segment) {
  RYN_TRACE();
  return openOnce(segment, [&] {
    // An LXException from reading or opening is shown here and becomes null, so it does not reach
    // the caller.
    return showingFailure(trace, [&] {
      segment->readForNotebook();
      return openNew(parent, segment->dbd ? segment->dbd->notebook : nullptr, *segment, infoTextId);
    });
  });
}

void RynuiwsWin::createPages() {
  RYN_TRACE();
  if (!data()) return;
  using enum AccessType;
  const AccessType type = data()->accessType;
  const bool hasRelationships = hasIndexesAndRelationships(type);
  // DEDB has its own test, so it gets RynuipsbPnl, RynuipscPnl, RynuipsePnl and the general page
  // whatever hasRelationships says.
  const bool hasRoutine = hasRelationships || type == dedb;

  addFirstPage(type);
  if (hasRoutine) addPage<RynuipscPnl>(8062);
  if (hasRoutine || type == shisam) addPage<RynuipsePnl>(8063);
  if (hasRelationships) {
    addPage<RynuipslPnl>(8065);
    addPage<RynuiplPnl>(8066);
    addPage<RynuipsxPnl>(8068);
  }
  addGeneralPage<RynuigpsPnl>();
}

void RynuiwsWin::addFirstPage(AccessType type) {
  using enum AccessType;
  // The tests exclude one another, so at most one page is added; gsam matches none of them.
  if (type == none || type == msdb) addPage<RynuipsmPnl>(8067);
  if (type == logical) addPage<Rynuips7Pnl>(8060);
  if (type == dedb) addPage<RynuipsbPnl>(8061);
  if (type == hdam || type == hidam) addPage<Rynuips1Pnl>(8057);
  if (type == hisam) addPage<Rynuips3Pnl>(8058);
  if (type == hsam) addPage<Rynuips4Pnl>(8059);
  if (type == index || type == shsam || type == shisam) addPage<RynuipsiPnl>(8064);
}
