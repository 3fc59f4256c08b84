#include "platform/model/segment_data.h"

#include "platform/model/dbd_data.h"
#include "platform/model/store.h"
#include "platform/model/validators.h"

using namespace ryn;

namespace {

using ItemsByName = std::map<IString, std::shared_ptr<QVRdataItem>>;

/// The item's name as a field can have it, with a number at its end when that name is taken.
IString fieldNameFor(const QVRdataItem& item, const ItemsByName& taken) {
  IString stem = upperCased(item.name);
  std::erase_if(stem, [](unsigned char c) { return !QVRIdentifierValidator().allows(c); });
  if (stem.empty()) stem = "FIELD";

  IString name = stem.substr(0, nameLength);
  for (int number = 2; taken.contains(name); ++number) {
    const IString suffix = std::to_string(number);
    name = stem.substr(0, nameLength - suffix.size()) + suffix;
  }
  return name;
}

}  // namespace

const Layout& RynuiSEGMdata::table() {
  using Segment = RynuiSEGMdata;
  using Record = RynuGeneralPageData;
  static const Layout layout(
      "segment",
      {
          foreignKey("dbd_id"),
          generalOperand<Segment>("name", &Record::name, &Segment::name, &Segment::listedName),
          generalOperand<Segment>("component", &Record::component),
          generalOperand<Segment>("inherited_value1", &Record::inheritedValue1),
          generalOperand<Segment>("inherited_value2", &Record::inheritedValue2),
          foreignKey("parent_id"),
          operand("parent_name", &Segment::parentName, &Segment::savedParentName),
          operand("parent_pointer", &Segment::parentPointer, &Segment::savedParentPointer),
          operand("pointer_options", &Segment::pointerOptions),
          foreignKey("dataset_id"),
          operand("dataset_name", &Segment::datasetGroup),
          operand("insert_rule", &Segment::insertRule),
          operand("delete_rule", &Segment::deleteRule),
          operand("replace_rule", &Segment::replaceRule),
          operand("insert_position", &Segment::insertPosition),
          operand("max_bytes", &Segment::maxBytes, &Segment::savedMaxBytes),
          operand("min_bytes", &Segment::minBytes),
          operand("frequency", &Segment::frequency),
          operand("direct_dependent", &Segment::directDependent, &Segment::savedDirectDependent),
          operand("subset_pointers", &Segment::subsetPointers, &Segment::savedSubsetPointers),
          operand("exit_option", &Segment::exitOption, &Segment::savedExitOption),
          operand("routine_name", &Segment::routineName),
          operand("routine_option1", &Segment::routineOption1),
          operand("routine_option2", &Segment::routineOption2),
          foreignKey("structure_id"),
          operand("structure_name", &Segment::dataStructureName, &Segment::savedDataStructureName),
          foreignKey("source1_dbd_id"),
          operand("source1_dbd_name", &Segment::source1DbdName),
          foreignKey("source1_segment_id"),
          operand("source1_segment_name", &Segment::source1SegmentName),
          operand("source1_data", &Segment::source1Data, &Segment::savedSource1Data),
          operand("concatenated", &Segment::concatenated, &Segment::savedConcatenated),
          foreignKey("source2_dbd_id"),
          operand("source2_dbd_name", &Segment::source2DbdName, &Segment::savedSource2DbdName),
          foreignKey("source2_segment_id"),
          operand("source2_segment_name", &Segment::source2SegmentName,
                  &Segment::savedSource2SegmentName),
          operand("source2_data", &Segment::source2Data, &Segment::savedSource2Data),
      });
  return layout;
}

RynuiSEGMdata::RynuiSEGMdata(const DSSDDAlias* alias) {
  version = alias->version();
  getGeneralPageDataObject().component = alias->component();
  rememberDefaults();
}

void RynuiSEGMdata::initData() {
  if (accessType == AccessType::logical) source1Data = source2Data = 1;
  rememberDefaults();
  restoreOperands();
}

// Filling -----------------------------------------------------------------------------------------

void RynuiSEGMdata::fillSEGM() {
  if (!filled && isStored() && !isGone()) read();
}

void RynuiSEGMdata::read() {
  filled = 0;
  const Values listed = storedValues();
  reload();
  if (storedValues() != listed) dbd->followRepository();
  list(Refresh::dropEdits);
  savedDataStructure = nullptr;  // a tool may have changed its items
  finishFill();
}

void RynuiSEGMdata::relist() {
  if (filled) list(Refresh::keepEdits);
}

void RynuiSEGMdata::list(Refresh refresh) {
  const Cells own{{"segment_id", identity()}};
  listRows(fields, own, refresh);
  listRows(exits, own, refresh);
  listRows(xdflds, own, refresh);
  listRows(logicalChildren, {{"parent_segment_id", identity()}}, refresh);
  listParentRelation(refresh);

  // One that has moved to another parent is no longer this one's to delete.
  logicalChildren.removeIf([&](const RynuiLCHILDdata& child) {
    return awaitsDeletion(child) && &child != savedLogicalParentRelation.get() &&
           child.storedKey("parent_segment_id") != identity();
  });
}

void RynuiSEGMdata::listParentRelation(Refresh refresh) {
  DSILinkList<RynuiLCHILDdata> relations;
  if (savedLogicalParentRelation) relations.addLast(savedLogicalParentRelation);
  listRows(relations, {{"child_segment_id", identity()}}, refresh);

  const bool isReplaced = logicalParentRelation != savedLogicalParentRelation;
  savedLogicalParentRelation = relations.find([](auto& relation) { return !relation.isGone(); });
  if (!isReplaced) logicalParentRelation = savedLogicalParentRelation;
}

void RynuiSEGMdata::link() {
  if (!filled) return;
  linkStructure();
  linkSource();

  for (const auto& field : fields) {
    field->segment = this;
    field->link();
  }
  for (const auto& xdfld : xdflds) xdfld->listUnder(*this);

  logicalChildRelation =
      logicalChildren.find([](auto& child) { return child.isStored() && !child.isDeleted(); })
          .get();
  for (const auto& relation : logicalChildren) relation->link();
  if (savedLogicalParentRelation) savedLogicalParentRelation->link();
}

void RynuiSEGMdata::linkStructure() {
  const Id committed = storedKey("structure_id");
  if (QVRdataStructure::identityOf(savedDataStructure) != committed) {
    savedDataStructure = nullptr;
    if (const auto object = DSCorvelObject::find(repository(), dataStructureTypeName, committed)) {
      savedDataStructure = std::make_shared<QVRdataStructure>();
      savedDataStructure->loadStructure(*object);
    }
  }

  if (!structureIsChosen_) dataStructure = savedDataStructure;
}

void RynuiSEGMdata::linkSource() {
  if (isEdited("source1_dbd_name") || isEdited("source1_segment_name")) return;
  sourceDbd = dbd->dbdWithIdentity(storedKey("source1_dbd_id"));
  sourceSegment =
      sourceDbd ? sourceDbd->segmentWithIdentity(storedKey("source1_segment_id")) : nullptr;
}

// Editing -----------------------------------------------------------------------------------------

IString RynuiSEGMdata::fieldQualifier() const {
  const RynuGeneralPageData& record = getGeneralPageDataObject();
  return upperCased(record.qualifier + '.' + record.name);
}

bool RynuiSEGMdata::descendsFrom(const RynuiSEGMdata& ancestor) const {
  for (const RynuiSEGMdata* above = parentSegment; above; above = above->parentSegment) {
    if (above == &ancestor) return true;
  }
  return false;
}

std::vector<RynuiSEGMdata*> RynuiSEGMdata::getDescendents() {
  std::vector<RynuiSEGMdata*> family{this};
  if (!dbd) return family;
  for (RynuiSEGMdata* segment : dbd->segments.live()) {
    if (segment->descendsFrom(*this)) family.push_back(segment);
  }
  return family;
}

void RynuiSEGMdata::clearDataItems(const std::shared_ptr<QVRdataStructure>& structure) {
  dataStructure = structure;
  structureIsChosen_ = hasUnstoredStructure();
  const bool isAnother = structure && structureIsChosen_;

  ItemsByName items;
  for (const auto& item : isAnother ? structure->items : DSILinkList<QVRdataItem>()) {
    const IString fieldName = items.emplace(fieldNameFor(*item, items), item).first->first;
    if (fields.find(
            [&](auto& f) { return f.isAtStructuresDisposal() && f.listedName == fieldName; })) {
      continue;
    }
    RynuiFIELDdata& made =
        fields.addLast(RynuiFIELDdata::named(fieldName, getGeneralPageDataObject()));
    made.segment = this;
    made.setHolder(this);
    made.link();
  }

  for (const auto& field : fields) {
    if (!field->isAtStructuresDisposal()) continue;
    const bool isOfStoredStructure = field->savedDataItem && field->savedDataItem->fixed;
    if (items.contains(field->listedName)) {
      field->takeFromStructure(items.at(field->listedName));
    } else if (field->isStored() && !(isAnother && isOfStoredStructure)) {
      field->takeFromStructure(nullptr);
    } else if (!structure && !savedDataStructure && !field->isDeleted()) {
      // With no stored structure's fields to go back to, those that were made are the user's own.
      field->takeFromStructure(std::make_shared<QVRdataItem>(field->listedDataItem->untied()));
    } else {
      field->displace();
    }
  }
  announce();
}

bool RynuiSEGMdata::hasUnstoredStructure() const {
  return QVRdataStructure::identityOf(dataStructure) !=
         QVRdataStructure::identityOf(savedDataStructure);
}

void RynuiSEGMdata::collectEdits(Edits& edits) const {
  DataObject::collectEdits(edits);
  if (isDeleted()) return;
  if (hasUnstoredStructure()) noteEdit(edits, "structure");
  collectEditsOf(exits, edits);
  collectEditsOf(logicalChildren, edits);
  if (logicalParentRelation) logicalParentRelation->collectEdits(edits);
  for (const auto& field : fields) field->collectListedEdits(edits);
  for (const auto& xdfld : xdflds) {
    if (awaitsDeletion(*xdfld)) xdfld->collectEdits(edits);
  }
}

void RynuiSEGMdata::discardEdits() {
  restoreOperands();
  restoreChildren(exits);
  restoreMembership(xdflds);
  restoreMembership(fields);
  structureIsChosen_ = false;
  dataStructure = savedDataStructure;
  for (const auto& field : fields) field->takeFromStructure(nullptr);

  // A relationship that the logical parent page has replaced waits among the logical children.
  logicalParentRelation = savedLogicalParentRelation;
  logicalChildren.removeIf([&](auto& child) { return &child == logicalParentRelation.get(); });
  restoreChildren(logicalChildren);
  if (logicalParentRelation) {
    logicalParentRelation->undelete();
    logicalParentRelation->restoreOperands();
  }

  link();
  announce();
}

// Storing -----------------------------------------------------------------------------------------

std::int64_t RynuiSEGMdata::storedCount(std::string_view childTable) const {
  return isStored() ? repository()->count(childTable, {{"segment_id", identity()}}) : 0;
}

ZebPresentor* RynuiSEGMdata::parent() const { return dbd; }

ZebPresentor::Presentors RynuiSEGMdata::storeFirst() const {
  if (!dbd) return {};
  if (!dbd->isStoredWithAccessType()) return {dbd};

  const bool overLimit = !isStored() && dbd->isFull();
  const bool waitsForDeletion = dbd->segments.find([&](const RynuiSEGMdata& other) {
    return awaitsDeletion(other) &&
           (overLimit || other.listedName == getGeneralPageDataObject().name);
  }) != nullptr;
  const bool waitsForGroup = dbd->datasets.find([&](const RynuiDATASETdata& group) {
    return !group.isDeleted() && group.knownAs() == datasetGroup && !group.isStoredAsKnown();
  }) != nullptr;
  if (waitsForDeletion || (waitsForGroup && !datasetGroup.empty())) return {dbd};
  return {};
}

std::shared_ptr<Repository> RynuiSEGMdata::destination() const {
  if (!dbd || !dbd->isStored()) throw LXException("RYN3028E", {title()});
  return dbd->destination();
}

void RynuiSEGMdata::write(Store& store) {
  const bool isNew = !isStored();
  if (!isNew) store.requireExisting(*this);
  store.write(*this);
  if (isNew) dbd->writePlaceOf(store, *this);

  Edits ofExits;
  collectEditsOf(exits, ofExits);
  if (!ofExits.empty()) store.touch(*this);
  store.writeAll(exits, *this);

  store.deleteMarked(xdflds);
  store.deleteMarked(fields);
  for (RynuiFIELDdata* field : fields.live()) field->writeListedEdits(store);
  if (hasUnstoredStructure()) untieStrayFields(store);

  store.writeAll(logicalChildren, *this);
  if (logicalParentRelation) {
    logicalParentRelation->setHolder(this);
    store.write(*logicalParentRelation);
  }
}

// Those that were tied to the earlier structure after the new one was chosen.
void RynuiSEGMdata::untieStrayFields(Store& store) {
  for (const Values& row :
       repository()->select("field", "id, item_id", {{"segment_id", identity()}})) {
    if (dataStructure && dataStructure->itemWithIdentity(numberOf(row[1]))) continue;
    store.amend({"field", numberOf(row[0])}, {{"item_id"}});
  }
}

void RynuiSEGMdata::prepare(Draft& row) {
  row.store().requireExisting(*dbd);
  const Cells inDbd{{"dbd_id", dbd->identity()}};
  row["dbd_id"] = dbd->identity();
  row.requireFreeName(inDbd, "RYN3024E");
  if (!isStored() && dbd->isFull()) throw LXException("RYN2126E");

  resolveParent(row);
  row.refer("dataset", {"dataset", "known_as"}, 0, inDbd);
  row.refer("structure", {"data_structure", "full_name"},
            QVRdataStructure::identityOf(dataStructure));
  row.referToChosenSegment("source1_segment", row.referToDbd("source1_dbd", sourceDbd),
                           sourceSegment);
  row.referToSegment("source2_segment", row.referToDbd("source2_dbd", nullptr));
}

Cells RynuiSEGMdata::chosenKeys() const {
  const RynuiSEGMdata* parent = dbd->namedSegment(parentName);
  const bool closesCircle = parent && (parent == this || parent->descendsFrom(*this));
  const auto group = dbd->datasets.find([&](const RynuiDATASETdata& dataset) {
    return !dataset.isDeleted() && !datasetGroup.empty() && dataset.knownAs() == datasetGroup;
  });
  return {{"parent_id", keyTo(closesCircle ? nullptr : parent)},
          {"dataset_id", keyTo(group.get())},
          {"structure_id", keyOf(QVRdataStructure::identityOf(dataStructure))},
          {"source1_dbd_id", keyTo(sourceDbd)},
          {"source1_segment_id", keyTo(sourceSegment)}};
}

// A parent that would close a circle stays a name.
void RynuiSEGMdata::resolveParent(Draft& row) {
  std::set<Id> seen{identity()};
  Id above = row.referToSegment("parent", dbd->identity(), dbd->namedSegment(parentName));
  while (above != 0 && seen.insert(above).second) {
    above = numberOf(row.repository().lookUp("segment", "parent_id", {{"id", above}}));
  }
  if (isStored() && above == identity()) row["parent_id"] = Value();
}

void RynuiSEGMdata::wasStored() {
  filled = 1;
  structureIsChosen_ = false;
  for (const auto& field : fields) field->forgetStructuresItem();

  // Without one of its own, the segment may have a relationship that its parent has stored.
  auto& saved = savedLogicalParentRelation;
  if (logicalParentRelation || (saved && saved->isGone())) saved = logicalParentRelation;
  logicalParentRelation = saved;
  if (holder()) return;
  setHolder(dbd);
  const bool follows = previousSegment && !previousSegment->isDeleted();
  dbd->segments.addAfter(follows ? previousSegment : nullptr, shared(this));
}

std::vector<IString> ryn::namesOf(const std::vector<RynuiSEGMdata*>& segments) {
  std::vector<IString> names;
  for (const RynuiSEGMdata* segment : segments) {
    if (!segment->isDeleted()) names.push_back(segment->name);
  }
  return names;
}
