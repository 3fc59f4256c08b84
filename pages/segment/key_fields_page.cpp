/*
 * Lets the user build three key lists from a table of the key segment's fields. setDefaults() and
 * followData() load the table, and its refill hook redraws the lists, since these show fields by
 * name. The add and remove buttons work on the selected table row or key row, write straight to
 * the XDFLD, recount its key length and redraw the list concerned.
 */
#include "pages/segment/key_fields_page.h"

using namespace ryn;

namespace {

constexpr int kFieldsPerList = 5;

}  // namespace

RynuipxfPnl::RynuipxfPnl(RynNotebook& notebook) : FormPage(8031, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipxfPnl::setupControls() {
  RYN_TRACE();
  fields_.setColumns();
  fields_.afterRefill = [this] {  // a field of the key may have a new name
    if (!callerData) return;
    for (KeyList& list : lists_) showKeys(list);
  };
  addToCell(fields_, 2, 2, 5);
  expandRow(2, 12);
  expandRow(6, 12);
  expandColumns({2, 4, 6});

  int column = 2;
  for (KeyList& list : lists_) {
    addToCell(list.box.label(), column, 3);
    addToCell(list.add, column, 4);
    addToCell(list.box, column, 6);
    addToCell(list.remove, column, 8);
    column += 2;

    // The handlers hold references into lists_, which is a member array, so they stay valid for
    // the life of the page.
    show(list.box, [this, &list](RynuiXDFLDdata& /*xdfld*/) { showKeys(list); });
    onCommand(list.add, [this, &list] { add(list); });
    onCommand(list.remove, [this, &list] { remove(list); });
  }
}

bool RynuipxfPnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  if (callerData) listFields();
  return false;
}

void RynuipxfPnl::followData() { listFields(); }

void RynuipxfPnl::listFields() {
  fields_.populate(data().keySegment());
  fields_.showView(ICnrCtl::Attribute::detailsView);
}

// One row per field in the order of the list: add() counts the rows to enforce the limit, and
// remove() uses the selected row as the index. A change to a list must therefore end here.
void RynuipxfPnl::showKeys(KeyList& list) {
  std::vector<IString> names;
  for (const auto& field : data().*list.fields) names.push_back(field->savedName);
  list.box.setRows(names);
}

void RynuipxfPnl::add(KeyList& list) {
  if (!hasRoom(list.box.count(), kFieldsPerList, list.fullMessage)) return;
  RynuiFIELDdata* field = fields_.selectedChild();
  if (!field) return;

  RynuiXDFLDdata& xdfld = data();
  const bool isDuplicateData = list.fields == &RynuiXDFLDdata::ddataFields;
  if (isDuplicateData && field->savedName.starts_with("/SX")) {
    return refuse(LXException("RYN2139E", {field->savedName}));
  }
  xdfld.recountKeyLength();  // a store or a structure on trial may have changed a length
  // Adding in 64 bits keeps two large lengths from overflowing before the comparison. A sum equal
  // to longestKey is still accepted.
  if (std::int64_t{xdfld.keyLength} + RynuiXDFLDdata::keyLengthOf(*field) >
      RynuiXDFLDdata::longestKey) {
    return refuse(LXException("RYN2138E"));
  }

  // The aliasing constructor shares ownership with the field's existing owners, so no second owner
  // count arises, while the pointer keeps the type RynuiFIELDdata.
  const std::shared_ptr<RynuiFIELDdata> key(field->shared_from_this(), field);
  if (isDuplicateData) xdfld.savedDdataFields.addLast(key);
  (xdfld.*list.fields).addLast(key);
  xdfld.recountKeyLength();
  showKeys(list);
}

void RynuipxfPnl::remove(KeyList& list) {
  if (list.box.selection() == noRow) return;
  (data().*list.fields).removeAt(list.box.selection());
  data().recountKeyLength();
  showKeys(list);
}
