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

  operands_.show(operands_.segment, [this](Relation& relation) {
    const RynuiDBDdata* dbd = relation.parentDbd;
    operands_.segment.setRows(
        distinctRows({{""}, dbd ? dbd->segmentNames() : std::vector<IString>()}));
    applySegmentRule(relation);
    chosen_ = nullptr;
  });
  operands_.query(operands_.paired,
                  [this](Relation& relation) { takeFrom(operands_.paired, relation.paired); });

  // The segment comes first: another one replaces the relationship that the rest is stored in.
  showAlways([this](RynuiSEGMdata& segment) { shown_ = segment.logicalParentRelation; });
  query(operands_.segment, [this](RynuiSEGMdata& /*segment*/) { takeParentSegment(); });
  include(operands_, [this](RynuiSEGMdata& /*segment*/) { return currentRelation(); });

  onEdit(operands_.segment, [this] {
    applySegmentRule(*currentRelation());
    const RynuiDBDdata* dbd = currentRelation()->parentDbd;
    chosen_ = dbd ? dbd->namedSegment(operands_.segment.text()) : nullptr;
    if (dbd && !operands_.segment.text().empty()) refresh(operands_.pair);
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
  if (isShown) return FormPage::followData();

  // The old parent's notebook has removed the relationship, but the user has chosen a new parent
  // here. That choice goes on in a new relationship.
  const std::shared_ptr<Relation> before = shown_.lock();
  const IString name = operands_.segment.text();
  if (!relation && before && before->action != ActionLetter::deleted && !name.empty() &&
      name != textOf(before->storedValue("parent_segment_name"))) {
    startRelation().parentDbd = before->parentDbd;
    sendEvent(queryControlsEvent);
    return;
  }

  operands_.clear();
  operands_.paired.deselect();
  operands_.enableOperands(false);
  sendEvent(setControlsEvent);
}

// The pair is one of the logical parent's physical children.
void RynuiplPnl::applySegmentRule(const Relation& relation) {
  const IString name = operands_.segment.text();
  const bool namesParent = relation.parentDbd && !name.empty();
  if (namesParent) {
    const RynuiSEGMdata* parent = relation.parentDbd->namedSegment(name);
    operands_.pair.setRows(
        distinctRows({{""}, parent ? namesOf(parent->childSegments) : std::vector<IString>()}));
  }
  operands_.enableOperands(namesParent);
}

void RynuiplPnl::takeParentSegment() {
  Relation* relation = currentRelation();
  if (!relation) return;
  RynuiSEGMdata* chosen = std::exchange(chosen_, nullptr);
  if (chosen) operands_.segment.setText(chosen->name);
  IString name = operands_.segment.text();
  if (name == relation->parentSegmentName) {
    if (chosen) relation->parentSegment = chosen;  // it may have been a mere name so far
    return;
  }

  RynuiDBDdata* dbd = relation->parentDbd;
  if (!relation->parentSegmentName.empty()) {
    retireRelation();
    if (name.empty()) {
      // Only a search starts another one, so no parent is on offer until then.
      operands_.dbd.setText("");
      operands_.segment.setRows({});
      return;
    }
    relation = &startRelation();
    relation->parentDbd = dbd;
    name = stripped(name);
    operands_.segment.setText(name);
  }
  relation->parentSegmentName = name;
  if (dbd) relation->parentSegment = dbd->namedSegment(name);
}

Relation& RynuiplPnl::startRelation() {
  RynuiSEGMdata& segment = data();
  shown_ = segment.logicalParentRelation = std::make_shared<Relation>();
  Relation& relation = *segment.logicalParentRelation;
  relation.action = ActionLetter::created;
  relation.version = segment.version;
  relation.childSegment = &segment;
  relation.childSegmentName = segment.name;
  relation.childDbd = segment.dbd;
  relation.childDbdName = segment.dbd->name;
  return relation;
}

// The store finds a replaced relationship among the logical children, and deletes it.
void RynuiplPnl::retireRelation() {
  data().logicalChildren.addLast(std::exchange(data().logicalParentRelation, nullptr)).action =
      ActionLetter::deleted;
}

bool RynuiplPnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData) return true;
  for (const DSCorvelObject& found : chosen) {
    RynuiDBDdata& dbd = operands_.dbdOf(found);
    const RynuiDBDdata* before = currentRelation() ? currentRelation()->parentDbd : nullptr;
    if (before && before->repositoryObject && !isFound(before, found)) retireRelation();

    Relation& relation = currentRelation() ? *currentRelation() : startRelation();
    relation.parentDbd = &dbd;
    relation.parentDbdName = dbd.name;
    relation.parentSegmentName.clear();
  }
  refresh(operands_.dbd);
  refresh(operands_.segment);

  // A new relationship takes the operands that are shown, but not a pair from another DBD.
  refresh(operands_.pair);
  sendEvent(queryControlsEvent);
  return true;
}
