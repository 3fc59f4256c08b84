/*
 * Keeps a DBD and its segments, data sets, areas, exits and index XDFLD in step with the
 * repository. list() refreshes the children and linkSegments() then connects them, so code that
 * changes the list of segments has to link again afterwards. Other DBDs are loaded as copies that
 * lead back through loader_, which lets references that run in a circle end at the same object.
 * storedOrder_ holds the segment order as last read, and reordering is judged against it. write()
 * stores the DBD first, then its parts, deletions and order, while check() tests the row and
 * carries an index DBD's changes over to its XDFLD.
 */
#include "platform/model/dbd_data.h"

#include <algorithm>
#include <array>

#include "platform/model/store.h"
#include "platform/repository/settings.h"

using namespace ryn;

namespace {

bool holds(const std::vector<Id>& identities, Id identity) {
  return std::ranges::find(identities, identity) != identities.end();
}

}  // namespace

const Layout& RynuiDBDdata::table() {
  using Dbd = RynuiDBDdata;
  using Record = RynuGeneralPageData;
  static const Layout layout(
      "dbd",
      {
          generalOperand<Dbd>("name", &Record::name),
          generalOperand<Dbd>("qualifier", &Record::qualifier),
          generalOperand<Dbd>("component", &Record::component),
          generalOperand<Dbd>("inherited_value1", &Record::inheritedValue1),
          generalOperand<Dbd>("inherited_value2", &Record::inheritedValue2),
          operand<ZebPresentor>("version", &Dbd::version),
          operand("access_method", &Dbd::accessMethod),
          operand("access_type", &Dbd::accessType),
          operand("vsam", &Dbd::vsam),
          operand("vsam_option", &Dbd::vsamOption),
          operand("version_string", &Dbd::versionString),
          operand("randomizer_name", &Dbd::randomizerName),
          operand("root_anchor_points", &Dbd::rootAnchorPoints),
          operand("max_relative_block", &Dbd::maxRelativeBlock),
          operand("root_area_bytes", &Dbd::rootAreaBytes),
          operand("dedb_numeric_option", &Dbd::dedbNumericOption),
          operand("dedb_flag_option", &Dbd::dedbFlagOption),
          operand("rel_keyword", &Dbd::relKeyword),
          operand("rel_field_name", &Dbd::relFieldName),
          reference("related_dbd", to::dbd, "", &Dbd::relatedDbdName),
          reference("related_segment", to::segment, "related_dbd_id", &Dbd::relatedSegmentName),
          operand("primary_index", &Dbd::primaryIndex),
          operand("index_option_a", &Dbd::indexOptionA),
          operand("index_option_b", &Dbd::indexOptionB),
          operand("index_field_name", &Dbd::indexFieldName),
      });
  return layout;
}

// The settings' version and qualifier are set before rememberDefaults(), so they are part of the
// remembered state. Identity 0 marks a DBD without a row.
RynuiDBDdata::RynuiDBDdata() {
  const DSGUI& settings = *DSGUI::current();
  version = settings.defaultVersion();
  getGeneralPageDataObject().qualifier = settings.defaultQualifier();
  rememberDefaults();
  standFor(settings.repository(), 0);
}

// Takes just the names from the object; rows are read later, through init() or fillDBDdata().
RynuiDBDdata::RynuiDBDdata(const DSCorvelObject& object)
    : repositoryObject(object), name(object.getFullName()) {
  version = object.getUOName().version;
  getGeneralPageDataObject().name = object.getUOName().name;
  getGeneralPageDataObject().qualifier = object.getUOName().qualifier;
  rememberDefaults();
  standFor(object.repository(), object.identity());
}

RynuiSEGMdata* RynuiDBDdata::namedSegment(const IString& segmentName) const {
  if (segmentName.empty()) return nullptr;  // a new segment has no name at first
  const auto isNamed = [&](const RynuiSEGMdata& s) {
    return !s.isDeleted() && s.referredAs() == segmentName;
  };
  // Listed segments come before new ones of the same name. Segments marked as deleted match in
  // neither place, so their name can be found on another segment.
  if (const auto listed = segments.find(isNamed)) return listed.get();
  for (const auto& each : newSegments_) {
    auto* segment = static_cast<RynuiSEGMdata*>(each.lock().get());
    if (segment && !segment->isStored() && isNamed(*segment)) return segment;
  }
  return nullptr;
}

void RynuiDBDdata::adopt(RynuiSEGMdata& segment) {
  segment.dbd = this;
  // Clears out entries that have expired or have been stored since, as stored segments are found
  // through the list. What remains are links that do not keep a new segment alive.
  std::erase_if(newSegments_, [](const auto& each) {
    const auto segment = each.lock();
    return !segment || segment->isStored();
  });
  if (!segment.isStored()) newSegments_.push_back(segment.whileAlive());
}

int RynuiDBDdata::segmentLimit() const {
  constexpr std::array<std::string_view, 5> kHierarchies{"HDAM", "HIDAM", "HISAM", "HSAM",
                                                         "LOGICAL"};
  // The limit follows the access method: 127 for DEDB, 255 for the five hierarchies above, and 1
  // for everything else, an empty access method included.
  if (accessMethod == "DEDB") return 127;
  return std::ranges::find(kHierarchies, accessMethod) != kHierarchies.end() ? 255 : 1;
}

// Filling -----------------------------------------------------------------------------------------

void RynuiDBDdata::init() {
  reload();
  link();
}

void RynuiDBDdata::fillDBDdata() {
  // Does nothing once the DBD is filled, so callers may ask before every access without losing
  // edits.
  if (!filled && isStored()) read();
}

void RynuiDBDdata::read() {
  const Change change(*this);
  filled = 0;
  reload();
  dependents.readOfDbd(*repository());
  // Edits in the lists are given up here, unlike in relist(), which keeps them.
  list(Refresh::dropEdits);
  finishFill();
}

void RynuiDBDdata::relist() {
  if (filled) list(Refresh::keepEdits);
}

// The order matters: the new list is linked before the announcement, so that listeners find
// parents and predecessors that belong to the current segments.
void RynuiDBDdata::followRepository() {
  relist();
  linkSegments();
  announce();
}

void RynuiDBDdata::list(Refresh refresh) {
  const Cells own{{"dbd_id", identity()}};
  // An order that the user has given the list and not stored yet outlasts the reading.
  std::map<const RynuiSEGMdata*, std::size_t> places;
  // Must be asked before the rows are listed, because storedOrder_ is replaced further down and
  // the comparison would then be with the new order.
  if (isReordered()) {
    for (const auto& segment : segments) places.emplace(segment.get(), places.size());
  }
  // A new segment goes after its neighbour, or after the one before that when it leaves the list.
  std::vector<std::pair<Link<RynuiSEGMdata>, std::vector<Link<RynuiSEGMdata>>>> neighbours;
  for (const auto& each : newSegments_) {
    auto* segment = static_cast<RynuiSEGMdata*>(each.lock().get());
    if (!segment || segment->isStored()) continue;
    auto& before = neighbours.emplace_back(segment, std::vector<Link<RynuiSEGMdata>>()).second;
    // Collects the predecessors, nearest first, while they still exist. The search in what was
    // already collected ends the walk if the chain runs in a circle. For a new segment after B in
    // the list A, B this gives B, A.
    for (RynuiSEGMdata* above = segment->previousSegment;
         above && std::ranges::find(before, above, &Link<RynuiSEGMdata>::get) == before.end();
         above = above->previousSegment)
      before.emplace_back(above);
  }
  listRows(segments, own, refresh);
  for (const auto& segment : segments) segment->dbd = this;
  for (auto& [segment, before] : neighbours) {
    // Takes the nearest predecessor that is still listed. If B has left the list, the new segment
    // of the example now follows A; if none is left, it has no predecessor.
    const auto listed = std::ranges::find_if(before, [&](RynuiSEGMdata* above) {
      return above && !above->isGone() && segments.find([&](auto& s) { return &s == above; });
    });
    if (segment) segment->previousSegment = listed == before.end() ? nullptr : *listed;
  }
  storedOrder_ = readOrder();
  if (places.empty()) {
    restoreOrder();
  } else {
    // Puts the user's order back over the freshly read one. With C, A, B at places 0, 1 and 2, a
    // segment that has just arrived from the repository gets 3 and goes to the end.
    segments.sortBy([&](const RynuiSEGMdata& segment) {
      const auto place = places.find(&segment);
      return place == places.end() ? places.size() : place->second;
    });
  }

  listRows(datasets, own, refresh);
  listRows(areas, own, refresh);
  listRows(exits, own, refresh);
  // One without an access type may yet become an INDEX DBD.
  if (accessType == AccessType::index || accessType == AccessType::none) listIndexXdfld(refresh);
}

// An XDFLD that Details has made stays until the repository has one.
void RynuiDBDdata::listIndexXdfld(Refresh refresh) {
  // A draft has no row to refresh, so it is kept out of the listing below and replaced only if a
  // stored XDFLD turns up.
  const bool isDraft = indexXdfld && !indexXdfld->isStored();
  // When someone else has moved or deleted it, the store of what the pages hold is to be refused.
  if (refresh == Refresh::keepEdits && notebook && indexXdfld && !isDraft &&
      !indexXdfld->isGone() && indexXdfld->isOutdated())
    return;

  // The single XDFLD goes through a temporary list so that listRows() can refresh, add or remove
  // it as it does other rows.
  DSILinkList<RynuiXDFLDdata> xdflds;
  if (indexXdfld && !isDraft) xdflds.addLast(indexXdfld);
  listRows(xdflds, {{"index_dbd_id", identity()}}, refresh);

  auto stored = xdflds.find([](auto& xdfld) { return !xdfld.isDeleted(); });
  // With nothing stored, a draft stays, whereas an XDFLD that was stored before is let go and the
  // pointer becomes null.
  if (stored || !isDraft) indexXdfld = std::move(stored);
  if (indexXdfld) indexXdfld->listUnder(*this);
}

void RynuiDBDdata::link() {
  if (isStored()) {
    // Name and qualifier come from the stored values, not from the page, so an unsaved rename does
    // not change what the repository object is called.
    repositoryObject.emplace(
        repository(), dbdTypeName, identity(),
        DSUserObjectName{textOf(storedValue("name")), textOf(storedValue("qualifier")), version});
    name = repositoryObject->getFullName();
    // Before filling, the name is all that can be set; the segments to link are not read yet.
    if (!filled) return;
  }

  linkSegments();
  // With this DBD as the home, a reference to itself or to a DBD that loaded it leads to that
  // object and not to a second copy.
  relatedDbd = dbdMeantBy(*this, relatedDbdName, this);
  if (loader_) return;  // no page shows what a copy refers to in its turn
  if (relatedDbd) relatedDbd->fillDBDdata();
  if (accessType == AccessType::logical) linkSourceDbds();
}

// Works in two passes, because a parent can be looked up only after the identities of the whole
// list are known. The first pass also clears the old links, so calling it again does not double
// the children.
void RynuiDBDdata::linkSegments() {
  std::map<Id, RynuiSEGMdata*> byIdentity;
  RynuiSEGMdata* previous = nullptr;
  for (const auto& segment : segments) {
    segment->accessType = accessType;
    segment->version = version;
    segment->getGeneralPageDataObject().qualifier = getGeneralPageDataObject().name;
    segment->previousSegment = previous;
    segment->parentSegment = nullptr;
    segment->childSegments.clear();
    // A deleted segment gets a predecessor but is none itself. In A, B, C with B deleted, both B
    // and C follow A.
    if (!segment->isDeleted()) previous = segment.get();
    if (!segment->isGone()) byIdentity[segment->identity()] = segment.get();
  }

  for (const auto& segment : segments) {
    const auto found = byIdentity.find(segment->storedKey("parent_id"));
    if (found == byIdentity.end() || segment->isGone()) continue;
    RynuiSEGMdata* parent = found->second;
    // Keeps the parents free of circles, which walks up or down the tree would not leave. If A and
    // B name each other as parent and A is listed first, A goes under B, and B then stays without
    // a parent.
    if (parent == segment.get() || parent->descendsFrom(*segment)) continue;
    segment->parentSegment = parent;
    parent->childSegments.emplace_back(segment.get());
  }
}

// The segments' pages offer the DBDs that any of them has as a source.
void RynuiDBDdata::linkSourceDbds() {
  // Called for their effect and not for their result: a DBD that is found is kept in loadedDbds. A
  // key of 0 loads nothing.
  for (const RynuiSEGMdata* segment : segments.live()) {
    dbdWithIdentity(segment->storedKey("source1_dbd_id"));
    dbdWithIdentity(segment->storedKey("source2_dbd_id"));
  }
}

RynuiDBDdata* RynuiDBDdata::dbdWithIdentity(Id wanted) {
  if (wanted == 0) return nullptr;
  // Searches this DBD and those that loaded it before anything is loaded. If A has loaded B and B
  // refers to A, the answer is A itself, with its unsaved edits, and the loading does not go round
  // in circles.
  for (RynuiDBDdata* dbd = this; dbd; dbd = dbd->loader_) {
    if (dbd->identity() == wanted) return dbd;
  }
  if (const auto known = loadedDbds.find([&](auto& dbd) { return dbd.identity() == wanted; })) {
    return known.get();
  }

  const auto object = DSCorvelObject::find(repository(), dbdTypeName, wanted);
  if (!object) return nullptr;
  auto copy = std::make_shared<RynuiDBDdata>(*object);
  // Set before init(), so that lookups by the copy can already reach its loaders.
  copy->loader_ = this;
  copy->init();
  // loadedDbds owns the copy; callers get a plain pointer and must not delete it.
  return &loadedDbds.addLast(std::move(copy));
}

RynuiSEGMdata* RynuiDBDdata::segmentWithIdentity(Id wanted) {
  fillDBDdata();
  // Reads again only when the identity is missing from the order last read but present in the
  // repository now, as with a segment that another host has added. An identity that neither of
  // them has costs a query and leaves the list alone.
  if (wanted != 0 && !holds(storedOrder_, wanted) && holds(readOrder(), wanted)) followRepository();
  return segments.find([&](auto& s) { return s.identity() == wanted && !s.isGone(); }).get();
}

RynuiDBDdata* ryn::dbdMeantBy(const DataObject& object, const IString& reference,
                              RynuiDBDdata* home) {
  // A DBD chosen on the page goes before the key. Without a choice the key is resolved through the
  // home DBD, and without a home the result is null.
  if (DataObject* chosen = object.chosenFor(reference)) return static_cast<RynuiDBDdata*>(chosen);
  return home ? home->dbdWithIdentity(object.keyFor(reference)) : nullptr;
}

RynuiSEGMdata* ryn::segmentMeantBy(const DataObject& object, const IString& reference,
                                   RynuiDBDdata* dbd) {
  auto* chosen = static_cast<RynuiSEGMdata*>(object.chosenFor(reference));
  // A choice made under another DBD no longer counts once the DBD changes; the key is then looked
  // up in the DBD given.
  if (chosen && chosen->dbd == dbd) return chosen;  // it may be new
  return dbd ? dbd->segmentWithIdentity(object.keyFor(reference)) : nullptr;
}

RynuiSEGMdata* ryn::segmentNamedBy(const DataObject& object, const IString& reference,
                                   RynuiDBDdata* dbd) {
  RynuiSEGMdata* meant = segmentMeantBy(object, reference, dbd);
  // The text serves as a name only when neither a choice nor a key leads to a segment, so a
  // segment renamed since is still found by its key.
  return meant || !dbd ? meant : dbd->namedSegment(reference);
}

// The order of the segments -----------------------------------------------------------------------

std::vector<Id> RynuiDBDdata::readOrder() const {
  std::vector<Id> order;
  // The identity breaks ties between equal positions, so repeated reads give the same order.
  for (const Values& row :
       repository()->select("segment", "id", {{"dbd_id", identity()}}, "position, id")) {
    order.push_back(numberOf(row.front()));
  }
  return order;
}

std::vector<Id> RynuiDBDdata::listedOrder() const {
  std::vector<Id> order;
  for (const RynuiSEGMdata* segment : segments.live()) {
    // New segments are left out, since they have no place in the stored order that could have
    // changed.
    if (holds(storedOrder_, segment->identity())) order.push_back(segment->identity());
  }
  return order;
}

bool RynuiDBDdata::isReordered() const {
  const std::vector<Id> listed = listedOrder();
  std::vector<Id> stored = storedOrder_;
  // Segments that are deleted or no longer listed are taken out of the stored order first. With 1,
  // 2, 3 stored, deleting 2 compares 1, 3 with 1, 3 and is no reordering; a list of 3, 1 is one.
  std::erase_if(stored, [&](Id segment) { return !holds(listed, segment); });
  return listed != stored;
}

void RynuiDBDdata::restoreOrder() {
  std::map<Id, std::size_t> places;
  for (const Id segment : storedOrder_) places.emplace(segment, places.size() + 1);
  // One that is kept only for its notebook goes last, as in every list.
  segments.sortBy([&](const RynuiSEGMdata& segment) {
    const auto place = places.find(segment.identity());
    return place == places.end() ? places.size() + 1 : place->second;
  });
}

void RynuiDBDdata::writeOrder(Store& store, const std::vector<Id>& order) {
  std::map<Id, std::int64_t> positions;
  for (const Values& row :
       repository()->select("segment", "id, position", {{"dbd_id", identity()}})) {
    positions[numberOf(row[0])] = numberOf(row[1]);
  }
  std::int64_t position = 0;
  for (const Id segment : order) {
    // Numbers the segments from 1 and updates just the rows that differ. If A, B, C have 1, 2, 3
    // and the order is A, C, B, then C gets 2, B gets 3 and A is not written.
    if (positions[segment] != ++position) {
      store.transaction().update("segment", segment, {{"position", position}});
    }
  }
}

void RynuiDBDdata::writePlaceOf(Store& store, const RynuiSEGMdata& segment) {
  std::vector<Id> order = readOrder();
  // The segment is taken out first, so that it appears once in the new order. It must have its
  // identity by now, as this is what goes into the list.
  std::erase(order, segment.identity());
  const RynuiSEGMdata* previous = segment.previousSegment;
  // Without a live predecessor the search is for 0, which no row has, and the segment goes last.
  // In the order 1, 2, 3, segment 3 with predecessor 1 gives 1, 3, 2.
  const auto at =
      std::ranges::find(order, previous && !previous->isDeleted() ? previous->identity() : 0);
  order.insert(at == order.end() ? at : at + 1, segment.identity());
  writeOrder(store, order);
}

// Editing and storing -----------------------------------------------------------------------------

void RynuiDBDdata::collectPartEdits(Edits& edits) const {
  // Kept apart from collectEdits() because write() needs to know whether the parts have changed,
  // whatever the state of the DBD's own operands.
  collectEditsOf(datasets, edits);
  collectEditsOf(areas, edits);
  collectEditsOf(exits, edits);
  if (isReordered()) noteEdit(edits, "reordered");
}

void RynuiDBDdata::collectEdits(Edits& edits) const {
  DataObject::collectEdits(edits);
  collectPartEdits(edits);
  // Of the segments, just the pending deletions count as edits of the DBD, matching write(), which
  // deletes marked segments but does not store edits made in the others.
  for (const auto& segment : segments) {
    if (awaitsDeletion(*segment)) segment->collectEdits(edits);
  }
}

void RynuiDBDdata::discardEdits() {
  restoreOperands();
  restoreChildren(datasets);
  restoreChildren(areas);
  restoreChildren(exits);
  // Membership comes back before the order, so that segments whose deletion is undone are sorted
  // too. Linking follows both, because the predecessors depend on the final list.
  restoreMembership(segments);
  restoreOrder();
  link();
  announce();
}

bool RynuiDBDdata::isFull() const {
  // Counts the rows in the repository and not the list, so segments added by other hosts count and
  // unsaved ones do not.
  return repository()->count("segment", {{"dbd_id", identity()}}) >= segmentLimit();
}

void RynuiDBDdata::write(Store& store) {
  store.write(*this);

  Edits ofParts;
  collectPartEdits(ofParts);
  // A change in the parts alone leaves the DBD's own columns as they are, so its row is touched
  // separately. This has to be found out before the parts are written.
  if (!ofParts.empty()) store.touch(*this);
  store.writeAll(datasets, *this);
  store.writeAll(areas, *this);
  store.writeAll(exits, *this);
  store.deleteMarked(segments);

  // The listed segments trade places; one that another host has added keeps its own.
  if (isReordered()) {
    // Read again here, as the order may have changed since the list was filled.
    std::vector<Id> order = readOrder();
    std::vector<Id> listed = listedOrder();
    // Leaves exactly as many listed segments as there are places for them below, so next does not
    // run past the end.
    std::erase_if(listed, [&](Id segment) { return !holds(order, segment); });
    auto next = listed.begin();
    for (Id& place : order) {
      // With 1, 2, 9, 3 in the repository and 3, 1, 2 in the list, the result is 3, 1, 9, 2:
      // segment 9 is not listed and stays third.
      if (holds(listed, place)) place = *next++;
    }
    writeOrder(store, order);
  }
}

void RynuiDBDdata::check(Draft& row) {
  row.requireFreeName({{"version", version}}, "RYN3023E");
  if (row.changes("related_dbd_id")) requireIndexServesOne(row);
  if (accessType == AccessType::index && isStored()) {
    // A primary index is no secondary one, also when an XDFLD has taken it meanwhile.
    const bool becomesPrimary = numberOf(row["primary_index"]) == 1 &&
                                !isNull(row["related_dbd_id"]) &&
                                (row.changes("primary_index") || row.changes("related_dbd_id"));
    // Tested when this store makes the index primary or changes its target, so an unrelated edit
    // is not refused for a state that existed before.
    if (becomesPrimary && row.repository().count("xdfld", {{"index_dbd_id", identity()}}) != 0) {
      const DSUserObjectName own{textOf(row["name"]), textOf(row["qualifier"]),
                                 textOf(row["version"])};
      throw LXException("RYN3033E", {own.getFullName(), textOf(row["related_dbd_name"])});
    }
    moveXdfld(row);
  }
}

// An index DBD serves one DBD: its target, a HIDAM DBD that has it as its primary index, or an
// XDFLD's DBD. Taking it from the one that it serves would leave that with an index that is no
// longer its own.
void RynuiDBDdata::requireIndexServesOne(Draft& row) {
  Repository& repository = row.repository();
  const auto refuse = [&](const Value& index, const Value& served) {
    const IString name = textOf(repository.lookUp("dbd", "full_name", {{"id", index}}));
    throw LXException("RYN3034E", {name, textOf(served)});
  };
  // Gives the full name of a HIDAM DBD that relates to the index, passing over this DBD and the
  // one in except, or nothing if there is none.
  const auto hidamOf = [&](const Value& index, Id except) -> std::optional<Value> {
    const Cells where{{"related_dbd_id", index}, {"access_type", toValue(AccessType::hidam)}};
    for (const Values& hidam : repository.select("dbd", "id, full_name", where)) {
      if (numberOf(hidam[0]) != identity() && numberOf(hidam[0]) != except) return hidam[1];
    }
    return std::nullopt;
  };

  const Value related = row["related_dbd_id"];
  if (accessType == AccessType::hidam && !isNull(related)) {
    // The index may already serve the DBD that it names as its target or the DBD of an XDFLD that
    // uses it. Either one is accepted if it is this DBD.
    for (const Value& served :
         {repository.lookUp("dbd", "related_dbd_id", {{"id", related}}),
          repository.lookUp("xdfld", "dbd_id", {{"index_dbd_id", related}})}) {
      if (!isNull(served) && numberOf(served) != identity()) {
        refuse(related, repository.lookUp("dbd", "full_name", {{"id", served}}));
      }
    }
    if (const auto hidam = hidamOf(related, 0)) refuse(related, *hidam);
    // A primary index is no secondary one, also of this DBD.
    if (repository.count("xdfld", {{"index_dbd_id", related}}) != 0) {
      const IString indexName = textOf(repository.lookUp("dbd", "full_name", {{"id", related}}));
      const DSUserObjectName own{textOf(row["name"]), textOf(row["qualifier"]),
                                 textOf(row["version"])};
      throw LXException("RYN3033E", {indexName, own.getFullName()});
    }
  }
  if (accessType == AccessType::index && isStored()) {
    // The same rule seen from the index. If HIDAM DBD H uses this index, changing the target to D
    // finds H and is refused; changing it to H passes, because H is then the exception.
    if (const auto hidam = hidamOf(identity(), numberOf(related))) refuse(identity(), *hidam);
  }
}

// An INDEX DBD and its XDFLD agree on the target and on the field's name. What the DBD leaves
// empty, the XDFLD says.
void RynuiDBDdata::moveXdfld(Draft& row) {
  const Cells own{{"index_dbd_id", identity()}};
  // Comes from the repository and not from indexXdfld, which may stand for an XDFLD that has since
  // been deleted or given another index.
  const Id xdfld = numberOf(repository()->lookUp("xdfld", "id", own));
  const DataObject* copy = indexXdfld && indexXdfld->isStored() ? indexXdfld.get() : nullptr;
  // What the pages give the XDFLD that they show is refused when someone else has deleted it or
  // given it another index, as its own store would be. The link that a store finds for a name that
  // was left as text gives it nothing.
  const bool givesXdfld = std::ranges::any_of(
      RynuiXDFLDdata::columnsOfIndex,
      [&](const auto& each) { return !each.second.ends_with("_id") && row.changes(each.second); });
  if (copy && copy->identity() != xdfld && givesXdfld) row.store().requireUnchanged(*copy);
  if (xdfld == 0) return;

  const bool hasName = !textOf(row["index_field_name"]).empty();
  const bool hasTarget = !textOf(row["related_dbd_name"]).empty();
  // A segment that this store deletes takes along the XDFLD that it has already. To one that moves
  // there it is a name, as a target that has gone is to the XDFLD's own store.
  const Value target = row["related_segment_id"];
  const bool deletesTarget = segments.find([&](const RynuiSEGMdata& segment) {
    return awaitsDeletion(segment) && keyOf(segment.identity()) == target;
  }) != nullptr;
  if (deletesTarget && target != repository()->lookUp("xdfld", "segment_id", own)) {
    row["related_segment_id"] = Value();
  }
  for (const auto& [column, ofDbd] : RynuiXDFLDdata::columnsOfIndex) {
    // Name and target are filled in separately. If the DBD has a field name but no target, the
    // name stays as entered and the remaining columns are taken from the XDFLD.
    if (!(column == "name" ? hasName : hasTarget))
      row[ofDbd] = repository()->lookUp("xdfld", column, own);
  }
  // Built after the loop, so that the XDFLD gets the completed values and not the gaps in the
  // DBD's row.
  const Cells cells = RynuiXDFLDdata::cellsOfEnd(row, true);
  // Room is needed just when the XDFLD moves to another segment; where it already is, it has its
  // place.
  if (row["related_segment_id"] != repository()->lookUp("xdfld", "segment_id", own)) {
    RynuiXDFLDdata::requireRoom(row, "related_segment_id");
  }
  // The object in memory stands for a different XDFLD, so it must not be passed along with the row
  // that is amended here.
  if (copy && copy->identity() != xdfld) copy = nullptr;
  // Read before amend() changes the row, because linkSegmentsAndKeys() is given the place that the
  // XDFLD had until now.
  const Values place = RynuiXDFLDdata::placeOf(*repository(), xdfld);
  row.store().amend({"xdfld", xdfld}, cells, copy);
  RynuiXDFLDdata::linkSegmentsAndKeys(row.store(), xdfld, copy, place);
}
