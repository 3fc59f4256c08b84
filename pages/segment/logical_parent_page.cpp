#include "pages/segment/logical_parent_page.h"

using namespace ryn;

using Relation = RynuiLCHILDdata;

RynuiplPnl::RynuiplPnl(RynNotebook& notebook) : FormPage(8019, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuiplPnl::setupControls() {
  RYN_TRACE();
  expandColumns({7});

  operands_.show(operands_.segment, [this](Relation& relation) { applySegmentRule(relation); });
  operands_.query(operands_.paired,
                  [this](Relation& relation) { takeFrom(operands_.paired, relation.paired); });

  // The segment comes first: another one replaces the relationship that the rest is stored in.
  showAlways([this](RynuiSEGMdata& segment) { shown_ = segment.logicalParentRelation; });
  query(operands_.segment, [this](RynuiSEGMdata& /*segment*/) { settleRelation(); });
  include(operands_, [this](RynuiSEGMdata& /*segment*/) { return currentRelation(); });

  onEdit(operands_.segment, [this] {
    operands_.queryInto(*currentRelation(), operands_.segment.id());
    takeStoredBack();
    Relation& relation = *currentRelation();
    isEmptied_ = stripped(relation.parentSegmentName).empty();
    applySegmentRule(relation);
    if (relation.parentDbd && !isEmptied_) refresh(operands_.pair);
    operands_.takeTwinsBack();
  });
  storeWhenChosen(operands_.pointerKind, &Relation::pointerKind);
  storeWhenChosen(operands_.insertPosition, &Relation::insertPosition);
}

void RynuiplPnl::storeWhenChosen(DSComboBox& combo, IString Relation::*member) {
  onEdit(combo, [this, &combo, member] {
    if (combo.selection() != noRow) currentRelation()->*member = combo.selectedRow();
  });
}

Relation* RynuiplPnl::currentRelation() const {
  return callerData ? data().logicalParentRelation.get() : nullptr;
}

bool RynuiplPnl::edit(IControlEvent& event) {
  RYN_TRACE();
  pageChanged = 1;
  return !currentRelation() || runEditActions(event);
}

bool RynuiplPnl::selected(IControlEvent& event) {
  RYN_TRACE();
  return runSelectionActions(event);
}

// The relationship may be made or removed at its other end while this page is open.
void RynuiplPnl::followData() {
  const auto& relation = data().logicalParentRelation;
  const bool isShown = !shown_.owner_before(relation) && !relation.owner_before(shown_);
  if (isShown) {
    FormPage::followData();
    return operands_.applyPairRule();
  }

  // The old parent's notebook has removed the relationship, but the user has chosen a new parent
  // here. That choice goes on in a new relationship.
  const std::shared_ptr<Relation> before = shown_.lock();
  if (before && before->isGone() && before->action != ActionLetter::deleted &&
      !before->parentSegmentName.empty() && !before->hasParentStoredIn(*before)) {
    data().logicalParentRelation = before;
    startRelation();
    sendEvent(queryControlsEvent);
    return;
  }

  isEmptied_ = false;
  operands_.clear();
  operands_.paired.deselect();
  operands_.enableOperands(false);
  sendEvent(setControlsEvent);
}

ChoiceCombo::Offer RynuiplPnl::parentSegments() const {
  if (!currentRelation()) return {};
  RynuiDBDdata* dbd = currentRelation()->parentDbd;
  return {.dbd = dbd, .objects = segmentsOf(dbd), .first = {""}};
}

// The pair is one of the logical parent's physical children.
ChoiceCombo::Offer RynuiplPnl::pairs() const {
  const Relation* relation = currentRelation();
  if (!relation) return {};
  ChoiceCombo::Offer offer{.dbd = relation->parentDbd, .first = {""}};
  if (relation->parentSegment) offer.objects = offered(relation->parentSegment->childSegments);
  return offer;
}

void RynuiplPnl::applySegmentRule(const Relation& relation) {
  operands_.pair.renewRows();
  operands_.enableOperands(relation.parentDbd && !relation.parentSegmentName.empty());
}

// Another parent makes another relationship, and going back to the stored one brings that back.
void RynuiplPnl::settleRelation() {
  Relation* relation = currentRelation();
  if (!relation) return;
  if (std::exchange(isEmptied_, false)) {
    // Only a search starts another one, so no parent is on offer until then.
    switchTo(nullptr);
    operands_.dbd.setText("");
    return operands_.segment.renewRows();
  }
  if (const IString name = stripped(relation->parentSegmentName);
      name != relation->parentSegmentName) {
    operands_.segment.choose(
        relation->parentDbd ? relation->parentDbd->namedSegment(name) : nullptr, name);
    operands_.queryInto(*relation, operands_.segment.id());
  }

  // Taking the stored one back lets go of the current one.
  takeStoredBack();
  const std::shared_ptr<Relation> stored = data().savedLogicalParentRelation;
  if (!stored || stored->isGone() || currentRelation() != stored.get()) return;
  if (!stored->hasParentStoredIn(*stored)) {
    // After a search within its DBD, and while it names none, it takes a parent segment itself.
    const Id dbd = stored->storedKey("parent_dbd_id");
    const bool isOpen = stored->chosenFor(stored->parentDbdName) ||
                        textOf(stored->storedValue("parent_segment_name")).empty();
    if (!isOpen || (dbd != 0 && dbd != stored->keyFor(stored->parentDbdName))) startRelation();
  }
}

// A parent chosen back is the stored relationship again at once, as the store would have it, so
// that what the pages show is what the store would write.
void RynuiplPnl::takeStoredBack() {
  const std::shared_ptr<Relation> stored = data().savedLogicalParentRelation;
  Relation* relation = currentRelation();
  if (stored && !stored->isGone() && relation && relation != stored.get() &&
      relation->hasParentStoredIn(*stored)) {
    switchTo(stored);
  }
}

// The other relationship takes the ends of the current one, which is deleted.
void RynuiplPnl::switchTo(std::shared_ptr<Relation> relation) {
  shown_ = relation;
  const auto before = std::exchange(data().logicalParentRelation, std::move(relation));
  if (!before) return;
  before->action = ActionLetter::deleted;
  if (!currentRelation()) return;
  currentRelation()->undelete();
  currentRelation()->takeEndsOf(*before);
}

void RynuiplPnl::startRelation() {
  switchTo(Relation::heldBy(data()));
  Relation& relation = *currentRelation();
  relation.choose(relation.childDbdName, data().dbd);
  relation.choose(relation.childSegmentName, &data());
}

bool RynuiplPnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData) return true;
  for (const DSCorvelObject& found : chosen) {
    RynuiDBDdata& dbd = operands_.dbdOf(found);
    if (!currentRelation()) startRelation();
    Relation& relation = *currentRelation();

    // The operands that are shown stay, but not a pair from another DBD.
    if (!isFound(relation.parentDbd, found)) {
      relation.choose(relation.pairSegmentName, nullptr);
      operands_.paired.deselect();
    }
    relation.choose(relation.parentDbdName, &dbd);
    relation.choose(relation.parentSegmentName, nullptr);
  }
  refresh(operands_.dbd);
  refresh(operands_.segment);
  refresh(operands_.pair);
  sendEvent(queryControlsEvent);
  return true;
}
