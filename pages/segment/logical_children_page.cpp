/*
 * Edits a segment's relationships through a list and one set of entry fields. A search result
 * becomes a pending relationship that stays outside the segment until add() moves it in, while
 * change() and remove() work on the selected row. fillEntryFields() decides what the fields stand
 * for: it sets shown_, lets go of a pending relationship that is left, and enables either Add or
 * the other two buttons. followData() brings the fields in line when the data changes elsewhere.
 */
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
  operands_.pointerKind.addRow("");
  operands_.pointerKind.setLimit(4);
  operands_.insertPosition.addRow("");
  operands_.insertPosition.setLimit(5);
  for (DSPushButton* button : {&add_, &change_, &remove_}) button->disable();

  addToCell(list_, 2, 2, 6);
  addToCell(buttonRow_, 2, 20, 5);
  expandRow(2, 10);
  expandColumns({4});

  // An empty pair leaves the stored paired value as it is.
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

// Only a relationship that names no child yet offers the segments of the child's DBD.
ChoiceCombo::Offer RynuipslPnl::childSegments() const {
  // The weak pointer may have expired or never been set, and then nothing is offered.
  const std::shared_ptr<Relation> relation = shown_.lock();
  if (!relation) return {};
  RynuiDBDdata* dbd = relation->childDbd;
  if (relation->childSegmentName.empty()) return {.dbd = dbd, .objects = segmentsOf(dbd)};
  return {.dbd = dbd, .first = {relation->childSegmentName}};
}

ChoiceCombo::Offer RynuipslPnl::pairs() const {
  return {.dbd = data().dbd, .objects = offered(data().childSegments), .last = {""}};
}

bool RynuipslPnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  operands_.pair.renewRows();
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
// back what it was. What no Change has taken yet stays until the user lets it go.
void RynuipslPnl::followData() {
  const std::shared_ptr<Relation> shown = shown_.lock();
  // The pending relationship is not among the segment's logical children, so it has to be tested
  // separately. A listed one that is no longer live fails both tests.
  if (shown && (shown == pendingRelation ||
                std::ranges::count(data().logicalChildren.live(), shown.get()) > 0)) {
    operands_.follow(*shown);
    operands_.applyPairRule();
  } else if (!operands_.hasChangedControls() && (!operands_.dbd.text().empty() || shown)) {
    fillEntryFields(nullptr);
  }
}

void RynuipslPnl::fillEntryFields(Relation* relation) {
  RYN_TRACE();
  shown_ = relation ? std::static_pointer_cast<Relation>(relation->shared_from_this()) : nullptr;
  // Filling from anything but the pending relationship, null included, gives the pending one up.
  // This has to come before the buttons are set, because they depend on whether one is left.
  if (relation != pendingRelation.get()) pendingRelation = nullptr;
  add_.enable(pendingRelation != nullptr);
  for (DSPushButton* button : {&change_, &remove_}) button->enable(relation && !pendingRelation);

  if (relation) {
    operands_.showFrom(*relation);
    operands_.enableOperands(!relation->childSegmentName.empty());
  } else {
    operands_.clear();
  }
  // Filling the controls is no input of the user. Cleared last, the change marks do not make
  // hasUntakenInput() report it or stop followData() from emptying the fields.
  operands_.forgetChanges();
}

bool RynuipslPnl::hasUntakenInput() const {
  return pendingRelation || operands_.hasChangedControls();
}

// A stored relationship is that of its child, so another child makes another relationship.
Relation& RynuipslPnl::queryEntryFields(Relation& relation) {
  RYN_TRACE();
  Relation* target = &relation;
  // For example, a stored relationship with child A, while the entry field says B, is marked
  // deleted, and an appended one takes its place. With A still in the field, or for one that is
  // not stored or names no child yet, the same object is overwritten.
  if (relation.isStored() && !relation.childSegmentName.empty() &&
      relation.childSegmentName != operands_.segment.text()) {
    relation.action = ActionLetter::deleted;
    target = &data().logicalChildren.addLast(Relation::heldBy(data()));
    target->action = ActionLetter::appended;
    target->takeEndsOf(relation);
  }
  // This comes after takeEndsOf(), so that what the user typed wins over the ends copied from the
  // old relationship.
  operands_.queryInto(*target);
  return *target;
}

void RynuipslPnl::add() {
  if (!hasRoom(list_.childCount(), RynuiSEGMdata::logicalChildLimit, "RYN2150E")) return;
  if (!pendingRelation) return;

  queryEntryFields(*pendingRelation);
  // The exchange empties pendingRelation as the list takes the object over, so it no longer counts
  // as untaken input. The entry fields go on standing for it through shown_.
  data().logicalChildren.addLast(std::exchange(pendingRelation, nullptr)).action =
      ActionLetter::appended;
  refill();
  add_.disable();
}

void RynuipslPnl::change() {
  if (!list_.selectedChild()) return;
  Relation& changed = queryEntryFields(*list_.selectedChild());
  refill();
  // The selection is set from the returned reference, because the relationship selected before may
  // have been replaced by a new one.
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
    // It must be set before fillEntryFields(), which would otherwise treat the relationship as a
    // listed one. Of several results the last one stays pending.
    pendingRelation = Relation::heldBy(data());
    pendingRelation->choose(pendingRelation->childDbdName, &dbd);
    list_.deselect();
    fillEntryFields(pendingRelation.get());
  }
  return true;
}
