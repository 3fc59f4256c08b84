/*
 * Maps a relationship row to the copy that a segment holds, and keeps the two ends from storing
 * rival rows. A store first has prepare() write the holding segment's keys into the draft, and
 * check() then compares those keys and names with the other rows. Both rely on the holder being a
 * segment, which heldBy() sets; link() finds the objects that the names mean.
 */
#include "platform/model/lchild_data.h"

#include "platform/model/dbd_data.h"
#include "platform/model/store.h"

using namespace ryn;

const Layout& RynuiLCHILDdata::table() {
  using Relation = RynuiLCHILDdata;
  // The five references take two places each, 0 to 9, so "paired" lies at 10. The pair segment
  // shares the parent's DBD as its scope.
  static const Layout layout(
      "relationship",
      {
          reference("child_dbd", to::dbd, "", &Relation::childDbdName),
          reference("child_segment", to::segment, "child_dbd_id", &Relation::childSegmentName),
          reference("parent_dbd", to::dbd, "", &Relation::parentDbdName),
          reference("parent_segment", to::segment, "parent_dbd_id", &Relation::parentSegmentName),
          reference("pair_segment", to::segment, "parent_dbd_id", &Relation::pairSegmentName),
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

std::shared_ptr<RynuiLCHILDdata> RynuiLCHILDdata::heldBy(RynuiSEGMdata& segment) {
  auto relation = std::make_shared<RynuiLCHILDdata>();
  relation->action = ActionLetter::created;
  relation->setHolder(&segment);
  return relation;
}

void RynuiLCHILDdata::takeEndsOf(const RynuiLCHILDdata& other) {
  choose(childDbdName, other.childDbd, other.childDbdName);
  choose(childSegmentName, other.childSegment, other.childSegmentName);
  choose(parentDbdName, other.parentDbd, other.parentDbdName);
  choose(parentSegmentName, other.parentSegment, other.parentSegmentName);
  // There is no link for the pair segment, so it is looked up by name in the other's parent DBD.
  choose(pairSegmentName, segmentMeantBy(other, other.pairSegmentName, other.parentDbd),
         other.pairSegmentName);
}

bool RynuiLCHILDdata::hasParentStoredIn(const RynuiLCHILDdata& other) const {
  const Id stored = other.storedKey("parent_segment_id");
  // A stored key decides alone, even if the names agree. Key 0 means that the parent was stored by
  // name only, and then both DBD and segment name must match.
  if (stored != 0) return keyFor(parentSegmentName) == stored;
  return parentDbdName == textOf(other.storedValue("parent_dbd_name")) &&
         parentSegmentName == textOf(other.storedValue("parent_segment_name"));
}

void RynuiLCHILDdata::link() {
  if (isGone()) return;
  version = ownEnd().version;
  // Each DBD comes before its segment, which is looked for in it.
  childDbd = dbdMeantBy(*this, childDbdName, ownEnd().dbd);
  childSegment = segmentMeantBy(*this, childSegmentName, childDbd);
  parentDbd = dbdMeantBy(*this, parentDbdName, ownEnd().dbd);
  parentSegment = segmentMeantBy(*this, parentSegmentName, parentDbd);
}

// A page names only the far end. The near end is the segment that holds the relationship.
void RynuiLCHILDdata::prepare(Draft& row) {
  // The segment is the child only if this very object is its logical parent relation; a segment
  // with id 7 then goes into "child_segment_id", otherwise into "parent_segment_id".
  const IString end = ownEnd().logicalParentRelation.get() == this ? "child" : "parent";
  row[end + "_dbd_id"] = ownEnd().dbd->identity();
  row[end + "_segment_id"] = ownEnd().identity();
}

void RynuiLCHILDdata::check(Draft& row) {
  Repository& repository = row.repository();

  // The child's own relationship gives way when it names no parent segment, or only by name this
  // one. The parent's may name the child only by name, which the child's store does not link: that
  // is this relationship made at the other end.
  Id other = row.otherRowWith({{"child_segment_id", row["child_segment_id"]}});
  // No row has this child by key, so one that has it by name alone, under the same parent, is
  // looked for. The ifnull lets a null key match 0.
  if (other == 0 && !isNull(row["child_segment_id"])) {
    other = row.otherRowWith({{"ifnull(child_segment_id, 0)", 0},
                              {"child_dbd_id", row["child_dbd_id"]},
                              {"child_segment_name", row["child_segment_name"]},
                              {"parent_segment_id", row["parent_segment_id"]}});
  }
  const auto otherHas = [&](const Cells& cells) {
    return repository.count("relationship", cells) != 0;
  };
  // Names count only while the other row's parent key is null. A row keyed to a parent, with a
  // parent name, does not give way, and the store ends with RYN3026E.
  const bool givesWay =
      otherHas({{"id", other}, {"parent_segment_name", ""}}) ||
      (isNull(repository.lookUp("relationship", "parent_segment_id", {{"id", other}})) &&
       otherHas({{"id", other},
                 {"parent_dbd_name", row["parent_dbd_name"]},
                 {"parent_segment_name", row["parent_segment_name"]}}));
  if (other != 0 && !givesWay) throw LXException("RYN3026E", {textOf(row["child_segment_name"])});

  const Cells ofParent{{"parent_segment_id", row["parent_segment_id"]}};
  // Only a changed parent is counted, so a relationship already under a full parent can still be
  // stored. Reaching the limit is enough to refuse one more.
  if (row.changes("parent_segment_id") &&
      repository.count("relationship", ofParent) >= RynuiSEGMdata::logicalChildLimit) {
    throw LXException("RYN2150E");
  }
  if (other != 0) {
    // The title shows the parent that the other row is stored with, not the one being chosen now.
    const Value parent = repository.lookUp("relationship", "parent_segment_name", {{"id", other}});
    const IString title = textOf(row["child_segment_name"]) + " - " + textOf(parent);
    // Only what a notebook has shown gives way: a copy that a search, a choice or the details of
    // an index have read shows nothing.
    const auto isShown = [&](RowCopy* copy) {
      // The copy's own end decides: its segment or its DBD needs an open notebook, and that DBD
      // must have seen the row.
      const RynuiSEGMdata& end = static_cast<RynuiLCHILDdata&>(*copy).ownEnd();
      if (!end.dbd || !(end.notebook || end.dbd->notebook)) return false;
      return Dependents::isSeen(row.store(), {"relationship", other},
                                end.dbd->dependents.seenOf(repository, end.identity()));
    };
    // One shown copy is enough. With no copy in memory none_of is true, so the store is refused
    // rather than removing a row unseen.
    if (std::ranges::none_of(repository.copiesOf({"relationship", other}), isShown)) {
      throw LXException("RYN3020E", {title});
    }
    row.store().removeGivingWay({"relationship", other}, title);
  }
}
