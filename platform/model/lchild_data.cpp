#include "platform/model/lchild_data.h"

#include "platform/model/dbd_data.h"
#include "platform/model/store.h"

using namespace ryn;

const Layout& RynuiLCHILDdata::table() {
  using Relation = RynuiLCHILDdata;
  static const Layout layout("relationship",
                             {
                                 foreignKey("child_dbd_id"),
                                 operand("child_dbd_name", &Relation::childDbdName),
                                 foreignKey("child_segment_id"),
                                 operand("child_segment_name", &Relation::childSegmentName),
                                 foreignKey("parent_dbd_id"),
                                 operand("parent_dbd_name", &Relation::parentDbdName),
                                 foreignKey("parent_segment_id"),
                                 operand("parent_segment_name", &Relation::parentSegmentName),
                                 foreignKey("pair_segment_id"),
                                 operand("pair_segment_name", &Relation::pairSegmentName),
                                 operand("paired", &Relation::paired),
                                 operand("key_storage", &Relation::keyStorage),
                                 operand("twin_pointers", &Relation::twinPointers),
                                 operand("logical_parent_pointer", &Relation::logicalParentPointer),
                                 operand("counter", &Relation::counter),
                                 operand("pointer_kind", &Relation::pointerKind),
                                 operand("insert_position", &Relation::insertPosition),
                             });
  return layout;
}

RynuiSEGMdata& RynuiLCHILDdata::ownEnd() const { return static_cast<RynuiSEGMdata&>(*holder()); }

IString RynuiLCHILDdata::title() const { return childSegmentName + " - " + parentSegmentName; }

void RynuiLCHILDdata::link() {
  if (!isStored() || isGone()) return;
  RynuiDBDdata& home = *ownEnd().dbd;
  version = home.version;
  if (!isEdited("child_dbd_name") && !isEdited("child_segment_name")) {
    childDbd = home.dbdWithIdentity(storedKey("child_dbd_id"));
    childSegment =
        childDbd ? childDbd->segmentWithIdentity(storedKey("child_segment_id")) : nullptr;
  }
  if (!isEdited("parent_dbd_name") && !isEdited("parent_segment_name")) {
    parentDbd = home.dbdWithIdentity(storedKey("parent_dbd_id"));
    parentSegment =
        parentDbd ? parentDbd->segmentWithIdentity(storedKey("parent_segment_id")) : nullptr;
  }
}

Cells RynuiLCHILDdata::chosenKeys() const {
  return {
      {"child_segment_id", keyTo(childSegment)},
      {"parent_segment_id", keyTo(parentSegment)},
      {"pair_segment_id", keyTo(parentDbd ? parentDbd->namedSegment(pairSegmentName) : nullptr)}};
}

// A page names only the far end. The near end is the segment that holds the relationship.
void RynuiLCHILDdata::prepare(Draft& row) {
  if (ownEnd().logicalParentRelation.get() == this) {
    row.referToOwnSegment("child_dbd", "child_segment", ownEnd());
    row.referToChosenSegment("parent_segment", row.referToDbd("parent_dbd", parentDbd),
                             parentSegment);
  } else {
    row.referToOwnSegment("parent_dbd", "parent_segment", ownEnd());
    row.referToChosenSegment("child_segment", row.referToDbd("child_dbd", childDbd), childSegment);
  }
  row.referToSegment("pair_segment", numberOf(row["parent_dbd_id"]));

  if (row.otherRowWith({{"child_segment_id", row["child_segment_id"]}}) != 0) {
    throw LXException("RYN3026E", {textOf(row["child_segment_name"])});
  }
  const Cells ofParent{{"parent_segment_id", row["parent_segment_id"]}};
  if (row.changes("parent_segment_id") &&
      row.repository().count("relationship", ofParent) >= RynuiSEGMdata::logicalChildLimit) {
    throw LXException("RYN2150E");
  }
}
