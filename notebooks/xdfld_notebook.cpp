/*
 * Opens the notebook of an XDFLD, which can be reached from its target segment or from the INDEX
 * DBD. invoke brings the XDFLD up to date and takes over what that INDEX DBD holds before a window
 * is made. Owner, version and title then depend on which end is at hand.
 */
#include "notebooks/xdfld_notebook.h"

#include "containers/open_notebook.h"
#include "notebooks/dbd_notebook.h"
#include "notebooks/failure_box.h"
#include "notebooks/segment_notebook.h"
#include "pages/segment/key_fields_page.h"
#include "pages/segment/xdfld_page.h"

using namespace ryn;

namespace {

constexpr ControlId windowId = 8102;
constexpr TextId infoTextId = 8035;
constexpr TextId viewTextId = 47100;

RynOuterWindow* ownerOf(const RynuiXDFLDdata& xdfld, const RynuiDBDdata* dbd) {
  // The segment's notebook comes first; without it the asking DBD's is used, which may be null.
  if (xdfld.segment && xdfld.segment->notebook) return xdfld.segment->notebook;
  return dbd ? dbd->notebook : nullptr;
}

IString versionOf(const RynuiXDFLDdata& xdfld) {
  if (xdfld.segment) return xdfld.segment->version;
  return xdfld.savedIndexDbd ? xdfld.savedIndexDbd->version : IString();
}

}  // namespace

void ryn::openNotebook(IWindow* parent, RynuiXDFLDdata* xdfld, RynuiDBDdata* dbd) {
  RynuiwxWin::invoke(parent, xdfld, dbd);
}

RynuiwxWin::RynuiwxWin(RynOuterWindow* owner) : ChildNotebook(windowId, owner) { RYN_TRACE(); }

RynuiwxWin::~RynuiwxWin() { RYN_TRACE(); }

RynuiwxWin* RynuiwxWin::invoke(IWindow* parent, RynuiXDFLDdata* xdfld, RynuiDBDdata* dbd) {
  RYN_TRACE();
  const auto takeFromIndex = [&] {
    if (dbd && dbd->indexXdfld.get() == xdfld) xdfld->takeFromIndex(*dbd);
  };
  // An open notebook does not go through the steps below, so the INDEX DBD's values must reach the
  // XDFLD here.
  if (xdfld && xdfld->notebook) takeFromIndex();

  return openOnce(xdfld, [&] {
    return showingFailure(trace, [&] {
      xdfld->filled ? xdfld->reset() : xdfld->fillXDFLD();
      // Follows the fill or reset, so that the INDEX DBD's values have the last word, and precedes
      // the use of the segment, which they can determine.
      takeFromIndex();
      if (xdfld->segment) xdfld->segment->fillSEGM();
      return openNew(parent, ownerOf(*xdfld, dbd), *xdfld, infoTextId);
    });
  });
}

void RynuiwxWin::initialize(RynuiXDFLDdata* xdfld, TextId infoTextId) {
  RYN_TRACE();
  setButtons();
  createPages();
  setCaller(xdfld);
  open(versionOf(*xdfld), infoTextId);
}

void RynuiwxWin::createPages() {
  RYN_TRACE();
  addPage<RynuipxPnl>(8069);
  addPage<RynuipxfPnl>(8070);
}

bool RynuiwxWin::nameChanged() {
  RYN_TRACE();
  if (!data()) return true;
  const RynuiXDFLDdata& xdfld = *data();
  // With the segment's notebook open, the title shows the index end, such as LCHILD=(IXSEG,IXDBD);
  // otherwise it is built from segmentName and dbdName.
  const IString pair = xdfld.segment && xdfld.segment->notebook
                           ? xdfld.indexSegmentName + ',' + xdfld.savedIndexDbdName
                           : xdfld.segmentName + ',' + xdfld.dbdName;
  setTitle("LCHILD=(" + pair + ')', viewTextId);
  return true;
}
