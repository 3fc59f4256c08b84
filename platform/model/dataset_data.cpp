/*
 * Maps DATASET and AREA statements to their repository tables and ties each row to the DBD that
 * holds the object. The layouts pair columns with member pointers, and prepare() adds the foreign
 * key. For data sets, collectEdits() also leaves out a group name that merely repeats the name the
 * repository already knows.
 */
#include "platform/model/dataset_data.h"

#include "platform/model/store.h"

using namespace ryn;

const Layout& RynuiDATASETdata::table() {
  using Dataset = RynuiDATASETdata;
  static const Layout layout("dataset",
                             {
                                 foreignKey("dbd_id"),
                                 operand("dd1_name", &Dataset::dd1Name),
                                 operand("dd2_name", &Dataset::dd2Name),
                                 operand("group_name", &Dataset::groupName),
                                 operand("device", &Dataset::device),
                                 operand("size1", &Dataset::size1),
                                 operand("size2", &Dataset::size2),
                                 operand("record1", &Dataset::record1),
                                 operand("record2", &Dataset::record2),
                                 operand("block1", &Dataset::block1),
                                 operand("block2", &Dataset::block2),
                                 operand("record_format", &Dataset::recordFormat),
                                 operand("scan", &Dataset::scan),
                                 operand("free_block_frequency", &Dataset::freeBlockFrequency),
                                 operand("free_space_percent", &Dataset::freeSpacePercent),
                                 operand("search_algorithm", &Dataset::searchAlgorithm),
                             });
  return layout;
}

// Looks at the stored values, not at the members being edited. With no stored group name and the
// DD1 name A, the answer is true for A; once a group name G is stored, it is true for G and false
// for A.
bool RynuiDATASETdata::isStoredAs(const IString& name) const {
  const IString group = textOf(storedValue("group_name"));
  return isStored() && name == (group.empty() ? textOf(storedValue("dd1_name")) : group);
}

// A segment's page gives a nameless group its DD1 name. That is a default, and no edit.
void RynuiDATASETdata::collectEdits(Edits& edits) const {
  Edits own;
  DataObject::collectEdits(own);
  const bool onlyNamed = own.size() == 1 && !isDeleted() && isEdited("group_name");
  // Drops the edit when the group name is the sole change and equals the stored name. If the
  // device has changed too, both edits are passed on; clearing a stored group name also remains an
  // edit.
  if (!onlyNamed || groupName.empty() || !isStoredAs(groupName)) edits.merge(own);
}

// Needs a holder that has its identity already, which is why a DBD writes its own row before its
// data sets.
void RynuiDATASETdata::prepare(Draft& row) { row["dbd_id"] = holder()->identity(); }

const Layout& RynuiAREAdata::table() {
  using Area = RynuiAREAdata;
  static const Layout layout("area", {
                                         foreignKey("dbd_id"),
                                         operand("dd1_name", &Area::dd1Name),
                                         operand("device", &Area::device),
                                         operand("size", &Area::size),
                                         operand("uow_number", &Area::uowNumber),
                                         operand("uow_overflow", &Area::uowOverflow),
                                         operand("root_number", &Area::rootNumber),
                                         operand("root_overflow", &Area::rootOverflow),
                                     });
  return layout;
}

void RynuiAREAdata::prepare(Draft& row) { row["dbd_id"] = holder()->identity(); }
