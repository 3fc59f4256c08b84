#include "pages/dbd/hisam_page.h"

Rynuipd3Pnl::Rynuipd3Pnl(RynNotebook& notebook) : TwoDatasetsPage(8009, notebook) {
  RYN_TRACE();
  setupControls();
}

void Rynuipd3Pnl::setupControls() {
  RYN_TRACE();
  addToCell(primary, 1, 2, 5, 12);
  addWithLabel(dd1Name, 4, 4);
  addWithLabel(device, 4, 6);
  addWithLabel(size1, 4, 8);
  addWithLabel(record1, 4, 10);
  addWithLabel(block1, 4, 12);

  addToCell(overflow, 1, 14, 5, 12);
  addWithLabel(dd2Name, 4, 16);
  addWithLabel(size2, 4, 18);
  addWithLabel(record2, 4, 20);
  addWithLabel(block2, 4, 22);
  expandColumns({4, 5});
}
