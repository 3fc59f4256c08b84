/*
 * Opens one notebook per field: openNotebook hands over to invoke, which reuses an open window or
 * builds a new one with a field page and the general page.
 */
#include "notebooks/field_notebook.h"

#include "containers/open_notebook.h"
#include "notebooks/general_pages.h"
#include "notebooks/segment_notebook.h"
#include "pages/segment/field_page.h"

using namespace ryn;

namespace {

constexpr ControlId windowId = 8133;
constexpr TextId infoTextId = 8018;
constexpr ControlId deleteCommand = 8117;

}  // namespace

void ryn::openNotebook(IWindow* parent, RynuiFIELDdata* field) {
  RynuiwfWin::invoke(parent, field);
}

RynuiwfWin::RynuiwfWin(RynOuterWindow* owner) : ChildNotebook(windowId, owner, deleteCommand) {
  RYN_TRACE();
}

RynuiwfWin::~RynuiwfWin() { RYN_TRACE(); }

RynuiwfWin* RynuiwfWin::invoke(IWindow* parent, RynuiFIELDdata* field) {
  RYN_TRACE();
  return openOnce(field, [&] {
    // An exception from resetData leaves invoke here, since no failure box surrounds this step.
    if (field->isStored()) field->resetData();
    return openNew(parent, field->segment ? field->segment->notebook : nullptr, *field, infoTextId);
  });
}

void RynuiwfWin::createPages() {
  RYN_TRACE();
  if (!data()) return;
  addPage<RynuipfPnl>(35039);
  addGeneralPage<RynuigpfPnl>();
}
