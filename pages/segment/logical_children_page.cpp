#include "pages/segment/logical_children_page.h"

using namespace ryn;

using Relation = RynuiLCHILDdata;

RynuipslPnl::RynuipslPnl(RynNotebook& notebook) : FormPage(8028, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipslPnl::setupControls() {
  RYN_TRACE();
  list_.setColumns();
  operands_.segment.setLimit(nameLength);
  operands_.pair.setLimit(nameLength);
  operands_.pair.addRow("");
  operands_.pointerKind.addRow("");
  operands_.pointerKind.setLimit(4);
  operands_.insertPosition.addRow("");
  operands_.insertPosition.setLimit(5);
  for (DSPushButton* button : {&add_, &change_, &remove_}) button->disable();

  addToCell(list_, 2, 2, 6);
  addToCell(buttonRow_, 2, 20, 5);
  expandRow(2, 10);
  expandColumns({4});

  // Only a relationship that names no child yet offers the segments of the child's DBD.
  operands_.show(operands_.segment, [this](Relation& relation) {
    if (!relation.childSegmentName.empty()) {
      operands_.segment.setRows({relation.childSegmentName});
    } else if (relation.childDbd) {
      operands_.segment.setRows(relation.childDbd->segmentNames());
    }
    listPairs();
  });
  operands_.query(operands_.segment, [this](Relation& relation) {
    const IString& name = relation.childSegmentName = operands_.segment.text();
    relation.childSegment = relation.childDbd ? relation.childDbd->namedSegment(name) : nullptr;
  });
  operands_.query(operands_.paired, [this](Relation& relation) {
    if (!operands_.pair.text().empty()) takeFrom(operands_.paired, relation.paired);
  });

  onEdit(operands_.segment,
         [this] { operands_.enableOperands(!operands_.segment.text().empty()); });
  onCommand(add_, [this] { add(); });
  onCommand(change_, [this] { change(); });
  onCommand(remove_, [this] { remove(); });
}

void RynuipslPnl::refill() {
  list_.populate(dataOrNull());
  list_.showView(ICnrCtl::Attribute::detailsView);
}

void RynuipslPnl::listPairs() {
  if (callerData) operands_.pair.setRows(distinctRows({namesOf(data().childSegments), {""}}));
}

bool RynuipslPnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  listPairs();
  refill();
  return false;
}

bool RynuipslPnl::setControls(IEvent& /*event*/) {
  RYN_TRACE();
  refill();
  return false;
}

// The entry fields are no part of the segment until Add or Change, so they set no `pageChanged`.
bool RynuipslPnl::edit(IControlEvent& event) {
  RYN_TRACE();
  return runEditActions(event);
}

bool RynuipslPnl::selected(IControlEvent& event) {
  RYN_TRACE();
  return runSelectionActions(event);
}

// The child's notebook may change or remove the relationship that is shown, and Change must not put
// back what it was.
void RynuipslPnl::followData() {
  listPairs();
  if (!shown_ || shown_ == pendingRelation.get()) return;
  if (data().logicalChildren.find([this](auto& r) { return &r == shown_ && !r.isDeleted(); })) {
    operands_.follow(*shown_);
  } else {
    fillEntryFields(nullptr);
  }
}

void RynuipslPnl::fillEntryFields(Relation* relation) {
  RYN_TRACE();
  shown_ = relation;
  if (relation != pendingRelation.get()) pendingRelation = nullptr;
  add_.enable(pendingRelation != nullptr);
  for (DSPushButton* button : {&change_, &remove_}) button->enable(relation && !pendingRelation);

  if (relation) {
    operands_.showFrom(*relation);
    operands_.enableOperands(!relation->childSegmentName.empty());
  } else {
    operands_.clear();
  }
  operands_.forgetChanges();
}

bool RynuipslPnl::hasUntakenInput() const {
  return pendingRelation || operands_.hasChangedControls();
}

// A stored relationship is that of its child, so another child makes another relationship.
Relation& RynuipslPnl::queryEntryFields(Relation& relation) {
  RYN_TRACE();
  Relation* target = &relation;
  if (relation.parentSegment && !relation.childSegmentName.empty() &&
      relation.childSegmentName != operands_.segment.text()) {
    relation.action = ActionLetter::deleted;
    target = &data().logicalChildren.addLast(std::make_shared<Relation>());
    target->action = ActionLetter::appended;
    target->parentSegment = &data();
    target->parentDbd = data().dbd;
    target->childDbd = relation.childDbd;
  }
  operands_.queryInto(*target);
  return *target;
}

void RynuipslPnl::add() {
  if (!hasRoom(list_.objectCount(), RynuiSEGMdata::logicalChildLimit, "RYN2150E")) return;
  if (!pendingRelation) return;

  queryEntryFields(*pendingRelation);
  data().logicalChildren.addLast(std::exchange(pendingRelation, nullptr)).action =
      ActionLetter::appended;
  refill();
  add_.disable();
}

void RynuipslPnl::change() {
  if (!list_.selectedChild()) return;
  Relation& changed = queryEntryFields(*list_.selectedChild());
  refill();
  list_.select(changed);
  fillEntryFields(&changed);
}

void RynuipslPnl::remove() {
  if (!list_.selectedChild()) return;
  list_.deleteSelected();
  fillEntryFields(nullptr);
}

bool RynuipslPnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData) return true;
  for (const DSCorvelObject& found : chosen) {
    RynuiDBDdata& dbd = operands_.dbdOf(found);
    pendingRelation = std::make_shared<Relation>();
    pendingRelation->action = ActionLetter::created;
    pendingRelation->childDbd = &dbd;
    pendingRelation->childDbdName = dbd.name;
    list_.deselect();
    fillEntryFields(pendingRelation.get());
  }
  return true;
}
