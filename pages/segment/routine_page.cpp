/*
 * Lays out a routine's name with its two options and binds them to the segment.
 */
#include "pages/segment/routine_page.h"

using namespace ryn;

RynuipscPnl::RynuipscPnl(RynNotebook& notebook) : FormPage(8025, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipscPnl::setupControls() {
  RYN_TRACE();
  upperCaseOnEdit(name_.accept<QVRIdentifierValidator>(nameLength));

  addWithLabel(name_, 4, 2);
  addToCell(firstOption_, 4, 4);
  addToCell(secondOption_, 4, 6);
  expandColumns({4, 5});

  bind(name_, &RynuiSEGMdata::routineName);
  bind(firstOption_, &RynuiSEGMdata::routineOption1);
  bind(secondOption_, &RynuiSEGMdata::routineOption2);

  // Both rules are wrapped in whenGiven, so they apply to a name that is entered and leave an
  // empty one alone.
  check(name_, whenGiven(identifierFirstCharRule), whenGiven(reservedRoutineNameRule));
}
