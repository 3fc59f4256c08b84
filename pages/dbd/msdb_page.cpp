/*
 * Declares how the two controls of an MSDB's operand show, store and react, for the base page to
 * run later. The field name is read-only while the keyword is NO, set both on showing and on
 * editing.
 */
#include "pages/dbd/msdb_page.h"

using namespace ryn;

RynuipdmPnl::RynuipdmPnl(RynNotebook& notebook) : FormPage(8016, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipdmPnl::setupControls() {
  RYN_TRACE();
  fieldName_.accept<QVRIdentifierValidator>(nameLength);
  keyword_.setRows({"NO", "TERM", "FIXED", "DYNAMIC"});

  addWithLabel(fieldName_, 4, 2);
  addWithLabel(keyword_, 4, 4);
  expandColumns({5});

  show(keyword_, [this](RynuiDBDdata& dbd) {
    if (dbd.relKeyword.empty()) return;
    keyword_.setText(dbd.relKeyword);
    if (keyword_.selection() != noRow) fieldName_.setReadOnly(dbd.relKeyword == "NO");
  });
  store(keyword_, &RynuiDBDdata::relKeyword);
  bind(fieldName_, &RynuiDBDdata::relFieldName);

  upperCaseOnEdit(fieldName_);
  onEdit(keyword_, [this] {
    data().relKeyword = keyword_.selectedRow();
    keyword_.setText(data().relKeyword);
    // Records the early assignment as the page's own, or follow would take it for a change by
    // another store.
    haveTaken(keyword_, data());
    fieldName_.setReadOnly(data().relKeyword == "NO");
  });
}
