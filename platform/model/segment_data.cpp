/*
 * Keeps one segment of a DBD in step with its row and with the lists that hang on it: fields,
 * exits, XDFLDs and logical relationships. Reading goes through `read`, which reloads the row,
 * lists the children and ends by linking; `link` holds back while a stored segment is unfilled.
 * Edits stay in the members until a store runs `storeFirst`, `prepare`, `check` and `write`, and
 * `wasStored` then settles what is committed. Several members come in pairs, one for what the user
 * has chosen and one for what is stored, and discarding copies the stored one back.
 */
#include "platform/model/segment_data.h"

#include "platform/model/dbd_data.h"
#include "platform/model/store.h"
#include "platform/model/validators.h"

using namespace ryn;

namespace {

using ItemsByName = std::map<IString, std::shared_ptr<QVRdataItem>>;

/// The item's name as a field can have it, with a number at its end when that name is taken.
IString fieldNameFor(const QVRdataItem& item, const ItemsByName& taken) {
  // The upper-cased name loses each character that the identifier validator does not allow, so two
  // different items can end up with the same stem.
  IString stem = upperCased(item.name);
  std::erase_if(stem, [](unsigned char c) { return !QVRIdentifierValidator().allows(c); });
  if (stem.empty()) stem = "FIELD";

  IString name = stem.substr(0, nameLength);
  // The stem is cut far enough for the number to fit within `nameLength`. With NAME taken the next
  // is NAME2, and with that taken too, NAME3.
  for (int number = 2; taken.contains(name); ++number) {
    const IString suffix = std::to_string(number);
    name = stem.substr(0, nameLength - suffix.size()) + suffix;
  }
  return name;
}

}  // namespace

// Built once and shared by all segments. The typed name lives in the general-page record, while
// `name` and `listedName` are copies set by a separate function of the operand, which is why
// typing a name does not change them.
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
          reference("parent", to::segment, "dbd_id", &Segment::parentName,
                    &Segment::savedParentName),
          operand("parent_pointer", &Segment::parentPointer, &Segment::savedParentPointer),
          operand("pointer_options", &Segment::pointerOptions),
          reference("dataset", to::group, "dbd_id", &Segment::datasetGroup),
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
          reference("structure", to::structure, "", &Segment::dataStructureName,
                    &Segment::savedDataStructureName),
          reference("source1_dbd", to::dbd, "", &Segment::source1DbdName),
          reference("source1_segment", to::segment, "source1_dbd_id", &Segment::source1SegmentName),
          operand("source1_data", &Segment::source1Data, &Segment::savedSource1Data),
          operand("concatenated", &Segment::concatenated, &Segment::savedConcatenated),
          reference("source2_dbd", to::dbd, "", &Segment::source2DbdName,
                    &Segment::savedSource2DbdName),
          reference("source2_segment", to::segment, "source2_dbd_id", &Segment::source2SegmentName,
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

// The access type must be set before this runs, since a logical segment starts with both source
// data flags at 1. They are set before the defaults are remembered, so that they belong to those
// defaults.
void RynuiSEGMdata::initData() {
  if (accessType == AccessType::logical) source1Data = source2Data = 1;
  rememberDefaults();
  restoreOperands();
}

// Filling -----------------------------------------------------------------------------------------

void RynuiSEGMdata::fillSEGM() {
  if (!filled && isStored() && !isGone()) read();
}

// Someone else may have moved the segment to another DBD, whose list the reading then leaves.
void RynuiSEGMdata::readForNotebook() {
  const Change change(*this);
  // Counted first, so that nothing stored during the reading counts as shown.
  const bool shows = dbd && isStored() && !isGone();
  const std::int64_t changeCount = shows ? repository()->changeCount() : 0;
  // A filled segment may hold edits, which `resetData` discards before it reads; one that is not
  // filled has only to be read.
  filled ? resetData() : fillSEGM();
  if (!shows) return;
  requireThere();
  dbd->dependents.readOfSegment(identity(), changeCount);
}

// `filled` stays 0 until the lists are complete, so `link` and `relist` do nothing for a stored
// segment in between. When the row turns out to be gone, the method leaves early with `filled` at
// 0 and the old lists untouched.
void RynuiSEGMdata::read() {
  const Change change(*this);
  filled = 0;
  seenAtDeletion_.reset();
  // Taken before the reload, for comparison after it: a difference means that the DBD's own
  // listing of the segment is out of date too, and the DBD is told to follow.
  const Values listed = storedValues();
  reload();
  // Someone else has moved it to another DBD: for its own it has gone, as a deleted one has.
  if (isGone()) return;
  if (dbd && storedValues() != listed) dbd->followRepository();
  list(Refresh::dropEdits);
  savedDataStructure = nullptr;  // a tool may have changed its items
  finishFill();
}

void RynuiSEGMdata::relist() {
  if (filled) list(Refresh::keepEdits);
}

// Relationships are reached from both ends: rows with this segment as parent fill
// `logicalChildren`, and the one with it as child is handled apart, because the page may have
// replaced it.
void RynuiSEGMdata::list(Refresh refresh) {
  const Cells own{{"segment_id", identity()}};
  listRows(fields, own, refresh);
  listRows(exits, own, refresh);
  listRows(xdflds, own, refresh);
  listRows(logicalChildren, {{"parent_segment_id", identity()}}, refresh);
  listParentRelation(refresh);
}

// Works out anew which relationship is stored, then decides whether the page's own one survives. A
// temporary list that starts with the saved object lets the same listing code serve a single
// relationship.
void RynuiSEGMdata::listParentRelation(Refresh refresh) {
  auto& own = logicalParentRelation;
  auto& saved = savedLogicalParentRelation;
  // When someone else has moved or deleted it, the store of what its page holds is to be refused.
  if (refresh == Refresh::keepEdits && notebook && saved && !saved->isGone() && saved->isOutdated())
    return;

  DSILinkList<RynuiLCHILDdata> relations;
  if (saved) relations.addLast(saved);
  listRows(relations, {{"child_segment_id", identity()}}, refresh);

  // Must be worked out before `saved` is overwritten below. An unreplaced relationship follows the
  // stored one, even to null. A replacement that names a parent segment stays. One that names
  // none, or a removal, gives way to a stored relationship that is not marked deleted.
  const bool isReplaced = own != saved;
  saved = relations.find([](auto& relation) { return !relation.isGone(); });
  const bool givesWay = saved && !saved->isDeleted() && (!own || own->parentSegmentName.empty());
  if (!isReplaced || givesWay) own = saved;
}

// A new segment is linked at once, but a stored one only when its lists have been read. It can be
// called again at any time after that, as `discardEdits` does.
void RynuiSEGMdata::link() {
  if (isStored() && !filled) return;
  linkStructure();
  // The source DBD has to be found first, since the source segment is looked for in it.
  sourceDbd = dbdMeantBy(*this, source1DbdName, dbd);
  sourceSegment = segmentMeantBy(*this, source1SegmentName, sourceDbd);

  // Each field gets its way back to the segment before its own links are set.
  for (const auto& field : fields) {
    field->segment = this;
    field->link();
  }
  for (const auto& xdfld : xdflds) xdfld->listUnder(*this);

  logicalChildRelation =
      logicalChildren.find([](auto& child) { return child.isStored() && !child.isDeleted(); })
          .get();
  for (const auto& relation : logicalChildren) relation->link();
  for (const auto& relation : {logicalParentRelation, savedLogicalParentRelation}) {
    if (relation) relation->link();
  }
}

// Loads the committed structure only when its key differs from that of the one at hand. `read`
// therefore sets `savedDataStructure` to null to force a fresh load. If the object is not found,
// the saved structure stays null.
void RynuiSEGMdata::linkStructure() {
  const Id committed = storedKey("structure_id");
  if (QVRdataStructure::identityOf(savedDataStructure) != committed) {
    savedDataStructure = nullptr;
    if (const auto object = DSCorvelObject::find(repository(), dataStructureTypeName, committed)) {
      savedDataStructure = std::make_shared<QVRdataStructure>();
      savedDataStructure->loadStructure(*object);
    }
  }

  // A choice that the user has not stored yet survives the linking; without one, the chosen
  // structure follows the row.
  if (!structureIsChosen_) dataStructure = savedDataStructure;
}

// Editing -----------------------------------------------------------------------------------------

DSILinkList<RynuiDBDdata>& RynuiSEGMdata::loadedDbds() {
  RynuiDBDdata* const owner = dbd;
  return owner ? owner->loadedDbds : ownDbds_;
}

IString RynuiSEGMdata::fieldQualifier() const {
  const RynuGeneralPageData& record = getGeneralPageDataObject();
  // A qualifier of "dbd1" and a name of "seg" give "DBD1.SEG". The name is the typed one, stored
  // or not.
  return upperCased(record.qualifier + '.' + record.name);
}

// Goes up the parent links, starting above the segment, so a segment does not count as its own
// descendant. The links must lead to a top or to `ancestor` for the walk to end.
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
  const Change change(*this);
  dataStructure = structure;
  // Choosing the committed structure again is no choice: the flag goes back to false and the
  // segment follows its row. The test compares with `savedDataStructure`, so `dataStructure` must
  // be set first.
  structureIsChosen_ = hasUnstoredStructure();
  const bool isAnother = structure && structureIsChosen_;

  ItemsByName items;
  for (const auto& item : isAnother ? structure->items : DSILinkList<QVRdataItem>()) {
    // The map makes each field name unique within the structure. A field that already has the name
    // and may be used for the structure is taken over below; otherwise a new one is made.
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

  // A field with a matching item takes that item. A stored field without one keeps its place with
  // no item from the structure, unless it came from the stored structure and another is now
  // chosen. The rest are displaced. With a null structure the map is empty, so stored fields stay
  // and unstored ones go.
  for (const auto& field : fields) {
    if (!field->isAtStructuresDisposal()) continue;
    const bool isOfStoredStructure = field->savedDataItem && field->savedDataItem->fixed;
    if (items.contains(field->listedName)) {
      field->takeFromStructure(items.at(field->listedName));
    } else if (field->isStored() && !(isAnother && isOfStoredStructure)) {
      field->takeFromStructure(nullptr);
    } else {
      field->displace();
    }
  }
  announce();
}

// What is stored under the segment from now on is news to the user, who has asked for its deletion.
void RynuiSEGMdata::markDeleted() {
  // Noted before the mark is set, so that rows added by others afterwards can be told from those
  // the user knew of.
  if (dbd && isStored()) seenAtDeletion_ = dbd->dependents.seenOf(*repository(), identity());
  DataObject::markDeleted();
}

bool RynuiSEGMdata::hasUnstoredStructure() const {
  // Identities are compared, not pointers, because the same structure may be held in two
  // separately loaded objects.
  return QVRdataStructure::identityOf(dataStructure) !=
         QVRdataStructure::identityOf(savedDataStructure);
}

void RynuiSEGMdata::collectEdits(Edits& edits) const {
  DataObject::collectEdits(edits);
  // For a deleted segment the edits of its parts no longer matter, as the deletion is what will be
  // stored.
  if (isDeleted()) return;
  if (hasUnstoredStructure()) noteEdit(edits, "structure");
  collectEditsOf(exits, edits);
  collectEditsOf(logicalChildren, edits);
  for (const auto& relation : {logicalParentRelation, savedLogicalParentRelation}) {
    if (relation) relation->collectEdits(edits);
  }
  for (const auto& field : fields) field->collectListedEdits(edits);
  for (const auto& xdfld : xdflds) {
    // An XDFLD has a notebook and store of its own, so only its pending deletion counts as an edit
    // of the segment.
    if (awaitsDeletion(*xdfld)) xdfld->collectEdits(edits);
  }
}

bool RynuiSEGMdata::regainsTarget() const {
  return DataObject::regainsTarget() ||
         (logicalParentRelation && logicalParentRelation->regainsTarget()) ||
         std::ranges::any_of(logicalChildren, &DataObject::regainsTarget);
}

std::vector<DataObject*> RynuiSEGMdata::unstoredChoices() const {
  std::vector<DataObject*> objects = DataObject::unstoredChoices();
  // A parent that was chosen as an object is left out here; what is added is a new segment that is
  // meant by its name alone.
  if (RynuiSEGMdata* parent = unstoredParent(); parent && !chosenFor(parentName))
    objects.push_back(parent);
  const auto add = [&](const DataObject& relation) {
    std::ranges::copy(relation.unstoredChoices(), std::back_inserter(objects));
  };
  if (logicalParentRelation) add(*logicalParentRelation);
  for (const auto& relation : logicalChildren) add(*relation);
  // A relationship can point back at this segment, which must not be listed as something that it
  // waits for.
  std::erase(objects, this);
  return objects;
}

void RynuiSEGMdata::discardEdits() {
  restoreOperands();
  restoreChildren(exits);
  restoreMembership(xdflds);
  restoreMembership(fields);
  // Cleared before `link` runs at the end; otherwise `linkStructure` would keep the discarded
  // choice.
  structureIsChosen_ = false;
  dataStructure = savedDataStructure;
  for (const auto& field : fields) field->takeFromStructure(nullptr);

  restoreChildren(logicalChildren);
  logicalParentRelation = savedLogicalParentRelation;
  if (logicalParentRelation) {
    // The stored relationship was marked deleted if the page had replaced or removed it, so taking
    // it back means lifting that mark as well as restoring its operands.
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

// Names the DBD as the one to store first when it is not stored itself, when a segment awaiting
// deletion still holds something this one needs, or when the data set group is not stored under
// the name used here.
ZebPresentor::Presentors RynuiSEGMdata::storeFirst() const {
  if (!dbd) return {};
  if (!dbd->isStoredWithAccessType()) return {dbd};

  const bool overLimit = !isStored() && dbd->isFull();
  // Such a deletion matters in two cases: the DBD is full and this segment is new, or the deleted
  // one still has the wanted name in the file. If stored segment A is marked deleted and another
  // is now called A, the DBD has to store the deletion first.
  const bool waitsForDeletion = dbd->segments.find([&](const RynuiSEGMdata& other) {
    return awaitsDeletion(other) &&
           (overLimit || other.listedName == getGeneralPageDataObject().name);
  }) != nullptr;
  if (waitsForDeletion || needsUnstoredGroup()) return {dbd};
  return {};
}

// A group that is new, or was chosen under a new name.
bool RynuiSEGMdata::needsUnstoredGroup() const {
  const DataObject* chosen = chosenFor(datasetGroup);
  const bool isTyped = !chosen && !datasetGroup.empty() && isEdited("dataset_name");
  // A typed group is matched by name and a chosen one by object. With neither, `chosen` is null,
  // no group matches and the answer is false.
  const auto group = dbd->datasets.find([&](const RynuiDATASETdata& each) {
    return !each.isDeleted() && (isTyped ? each.knownAs() == datasetGroup : &each == chosen);
  });
  return group && !group->isStoredAs(datasetGroup);
}

std::shared_ptr<Repository> RynuiSEGMdata::destination() const {
  if (!dbd || !dbd->isStored()) throw LXException("RYN3028E", {title()});
  return dbd->destination();
}

// The segment's row is written before its children, which refer to it by key. A new segment also
// gets its place in the DBD. Stray fields are untied after the listed fields are written, because
// that step goes by the rows as they then stand.
void RynuiSEGMdata::write(Store& store) {
  const bool isNew = !isStored();
  if (!isNew) store.requireExisting(*this);
  // A new structure decides what becomes of the fields, so it may only replace one in a row that
  // nobody else has changed since it was read.
  if (!isNew && hasUnstoredStructure()) store.requireUnchanged(*this);
  store.write(*this);
  if (isNew) dbd->writePlaceOf(store, *this);

  Edits ofExits;
  collectEditsOf(exits, ofExits);
  // Exits are rows of their own, so an edit to them alone would leave the segment's row as it was.
  if (!ofExits.empty()) store.touch(*this);
  store.writeAll(exits, *this);

  // Deletions go ahead of the writing of live fields, so that a name given up by one field can be
  // used by another.
  store.deleteMarked(xdflds);
  for (const auto& field : fields) {
    if (field->isDeleted() && !field->isLetGo()) store.write(*field);
  }
  for (RynuiFIELDdata* field : fields.live()) field->writeListedEdits(store);
  if (hasUnstoredStructure()) untieStrayFields(store);
  writeRelations(store);
}

void RynuiSEGMdata::writeRelations(Store& store) {
  RynuiLCHILDdata* own = logicalParentRelation.get();
  const auto writeOwn = [&] {
    // One that names no parent segment gives way to one that was added at the other end.
    const Id other =
        numberOf(repository()->lookUp("relationship", "id", {{"child_segment_id", identity()}}));
    // With own identity 7, a look-up that finds 12 means that another relationship is already
    // stored, and the nameless one is not written. Finding 7 or nothing lets it through.
    if (own->parentSegmentName.empty() && other != 0 && other != own->identity()) return;
    own->setHolder(this);
    store.write(*own);
  };

  // A segment that was its own logical parent lists that relationship until it has another one.
  DSILinkList<RynuiLCHILDdata> listed = logicalChildren;
  const bool keepsStored = own && own->isStored();
  // The removal works on a copy of the list, so `logicalChildren` keeps the entry while the
  // relationship is written once, as the segment's own.
  if (keepsStored && !own->hasParentStoredIn(*own)) {
    listed.removeIf([&](const RynuiLCHILDdata& child) { return child.isSameAs(*own); });
  }

  const auto& saved = savedLogicalParentRelation;
  // The replaced relationship goes before its successor is written, as both have this segment as
  // the logical child.
  if (saved && saved->isDeleted()) store.write(*saved);
  store.deleteMarked(listed);
  if (keepsStored) writeOwn();
  store.writeAll(listed, *this);
  // A new relationship comes after the list, so the look-up in `writeOwn` also meets a row that
  // the list has just stored with this segment as its child.
  if (own && !keepsStored) writeOwn();
}

// Those that were tied to the earlier structure after the new one was chosen.
void RynuiSEGMdata::untieStrayFields(Store& store) {
  // Goes through the rows in the repository rather than `fields`, since others may have added or
  // tied fields that this segment has not listed. A row whose item belongs to the chosen structure
  // is left alone.
  for (const Values& row :
       repository()->select("field", "id, item_id", {{"segment_id", identity()}})) {
    if (dataStructure && dataStructure->itemWithIdentity(numberOf(row[1]))) continue;
    const Id field = numberOf(row[0]);
    const auto copy =
        fields.find([&](const RynuiFIELDdata& each) { return each.identity() == field; });
    store.amend({"field", field}, {{"item_id"}}, copy.get());
  }
}

void RynuiSEGMdata::prepare(Draft& row) {
  if (!dbd) throw LXException("RYN3028E", {title()});
  row.store().requireExisting(*dbd);
  row["dbd_id"] = dbd->identity();
  // The column is set only for a real change of structure, so an ordinary store leaves the
  // committed key as it is.
  if (hasUnstoredStructure())
    row["structure_id"] = keyOf(QVRdataStructure::identityOf(dataStructure));
}

void RynuiSEGMdata::check(Draft& row) {
  row.requireFreeName({{"dbd_id", dbd->identity()}}, "RYN3024E");
  // The limit concerns new segments only; a stored one already counts and can still be changed in
  // a full DBD.
  if (!isStored() && dbd->isFull()) throw LXException("RYN2126E");

  // A parent that the notebook left as the file has it closes a circle only in the file: what other
  // notebooks have chosen is theirs to store, or to be refused.
  const bool isAsInFile = isStored() && !row.changes("parent_id") && !chosenFor(parentName);
  if (!closesCircle(numberOf(row["parent_id"]), !isAsInFile)) return;
  // A circle that comes from a parent chosen here is refused with a message. Otherwise the store
  // goes on and the segment loses its parent.
  if (chosenFor(parentName)) throw LXException("RYN3032E", {textOf(row["parent_name"]), title()});
  row["parent_id"] = Value();
}

// A name typed before a new segment had it means that segment as a choice of it would.
RynuiSEGMdata* RynuiSEGMdata::unstoredParent() const {
  if (auto* chosen = static_cast<RynuiSEGMdata*>(chosenFor(parentName))) return chosen;
  // A key other than 0 means that the name already stands for a stored segment, so there is no
  // unstored parent to report.
  if (!dbd || keyFor(parentName) != 0) return nullptr;
  RynuiSEGMdata* named = dbd->namedSegment(parentName);
  return named && !named->isStored() ? named : nullptr;
}

// The way up goes by what each segment on it has chosen, stored or new, and otherwise by the file.
bool RynuiSEGMdata::closesCircle(Id parent, bool withChoices) const {
  const auto chosenParent = [withChoices](const RynuiSEGMdata& segment) {
    return withChoices ? segment.unstoredParent() : nullptr;
  };
  const auto listed = [this](Id id) -> const RynuiSEGMdata* {
    return dbd && id != 0 ? dbd->segments.find([&](auto& s) { return s.identity() == id; }).get()
                          : nullptr;
  };
  const RynuiSEGMdata* above = chosenParent(*this);
  if (!above) above = listed(parent);
  // Two sets guard the walk, identities for steps through the file and objects for segments that
  // may have no key yet. Both start with this segment. For 5 under 8, 8 under 3 and 3 under 5, the
  // walk returns to 5 and the answer is true. If 8 and 3 merely point at each other, it ends with
  // false, since that circle does not include 5.
  std::set<Id> seen{identity()};
  std::set<const RynuiSEGMdata*> walked{this};
  while (above || parent != 0) {
    if (above) {
      if (!walked.insert(above).second) return above == this;
      if (const RynuiSEGMdata* chosen = chosenParent(*above)) {
        above = chosen;
        continue;
      }
      // A new segment without an unstored parent has no row to look up, so the way up ends here.
      if (!above->isStored()) return false;
      parent = above->identity();
    }
    if (!seen.insert(parent).second) return parent == identity();
    parent = numberOf(home()->lookUp("segment", "parent_id", {{"id", parent}}));
    above = listed(parent);
  }
  return false;
}

std::optional<IString> RynuiSEGMdata::unseenDependent(Store& store) const {
  if (!dbd) return std::nullopt;
  // Normally noted by `markDeleted`; a segment deleted along with its DBD, or read again since,
  // gets its record here.
  if (!seenAtDeletion_) seenAtDeletion_ = dbd->dependents.seenOf(*repository(), identity());
  const auto unseen = Dependents::firstUnseen(store, identity(), *seenAtDeletion_);
  if (!unseen) return std::nullopt;
  // Once it has been said, it counts as seen.
  store.whenSaid([alive = weak_from_this(), this, unseen = *unseen] {
    // The callback can run after the segment has been destroyed or read again, so both are
    // checked. Once it has run, the next attempt is not refused for the same row at the same
    // revision.
    if (!alive.expired() && seenAtDeletion_)
      seenAtDeletion_->revisions[unseen.row] = unseen.revision;
  });
  return unseen->name;
}

// Runs after a successful store and makes the chosen state the committed one. Fields that were let
// go leave the list, and a new segment joins its DBD's.
void RynuiSEGMdata::wasStored() {
  filled = 1;
  structureIsChosen_ = false;
  for (const auto& field : fields) field->forgetStructuresItem();
  fields.removeIf([](RynuiFIELDdata& field) {
    if (!field.isLetGo()) return false;
    field.letGo();
    return true;
  });

  // Without one of its own, the segment may have a relationship that its parent has stored.
  auto& saved = savedLogicalParentRelation;
  if (saved && saved->isGone()) saved = nullptr;
  // A relationship that was written becomes the saved one. One that gave way in `writeRelations`
  // is still unstored, so the next line replaces it with the saved one or null.
  if (logicalParentRelation && logicalParentRelation->isStored()) saved = logicalParentRelation;
  logicalParentRelation = saved;
  // A holder means that the segment is already in its DBD's list, and adding it again would list
  // it twice.
  if (holder()) return;
  setHolder(dbd);
  // The neighbour may have been deleted since the segment was placed after it, and then it cannot
  // mark the position.
  const bool follows = previousSegment && !previousSegment->isDeleted();
  dbd->segments.addAfter(follows ? previousSegment : nullptr, shared(this));
}
