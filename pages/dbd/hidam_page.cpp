#include "pages/dbd/hidam_page.h"

using namespace ryn;

Rynuipd2Pnl::Rynuipd2Pnl(RynNotebook& notebook) : RynuiptPnl(notebook) {
  RYN_TRACE();
  setupControls();
}

void Rynuipd2Pnl::setupControls() {
  RYN_TRACE();
  DSNoCharactersAllowed::handleEventsFor(indexDbd_);
  indexSegment_.setLimit(nameLength);

  addWithLabel(indexDbd_, 4, 2);
  addToCell(search_, 6, 2, 1, 2);
  addWithLabel(indexSegment_, 4, 6);

  mirror(indexDbd_, &RynuiDBDdata::relatedDbdName);
  indexSegment_.bindTo(*this, &RynuiDBDdata::relatedSegmentName, &RynuiDBDdata::relatedDbd);

  onSearch(search_, {.typeName = dbdTypeName, .control = indexDbd_});
}

bool Rynuipd2Pnl::queryControls(IEvent& event) {
  RynuiptPnl::queryControls(event);
  return false;
}

bool Rynuipd2Pnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData) return true;
  RynuiDBDdata& dbd = data();
  for (const DSCorvelObject& found : chosen) {
    chooseIndex(dbd, dbd.relatedDbdName, dbd.relatedSegmentName, foundDbd(found, dbd.loadedDbds));
  }
  refresh(indexDbd_);
  refresh(indexSegment_);
  return true;
}
