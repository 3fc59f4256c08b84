#include "pages/dbd/hdam_page.h"

using namespace ryn;

Rynuipd1Pnl::Rynuipd1Pnl(RynNotebook& notebook) : RynuiptPnl(notebook) {
  RYN_TRACE();
  setupControls();
}

template <class Number>
void Rynuipd1Pnl::bindAtLeastOne(NumberEntry& entry, Number RynuiDBDdata::*member) {
  show(entry, [member](RynuiDBDdata& dbd) {
    if (dbd.*member == 0) dbd.*member = 1;
  });
  bind(entry, member);
  onEdit(entry);
}

void Rynuipd1Pnl::setupControls() {
  RYN_TRACE();
  addWithLabel(randomizer_, 4, 2);
  addWithLabel(highestBlock_, 8, 2);
  addWithLabel(anchorPoints_, 4, 4);
  addWithLabel(rootAreaBytes_, 8, 4);

  bind(randomizer_, &RynuiDBDdata::randomizerName);
  bindAtLeastOne(anchorPoints_, &RynuiDBDdata::rootAnchorPoints);
  bindAtLeastOne(highestBlock_, &RynuiDBDdata::maxRelativeBlock);
  bindAtLeastOne(rootAreaBytes_, &RynuiDBDdata::rootAreaBytes);

  check(randomizer_, whenGiven(identifierFirstCharRule));
  check(anchorPoints_, rangeRule(0, 255, "RYN2090E"));
  check(highestBlock_, rangeRule(0, 16777215, "RYN2091E"));
  check(rootAreaBytes_, rangeRule(0, 16777215, "RYN2092E"));

  upperCaseOnEdit(randomizer_);
}
