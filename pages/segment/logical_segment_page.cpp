#include "pages/segment/logical_segment_page.h"

using namespace ryn;

using Segment = RynuiSEGMdata;

Rynuips7Pnl::Rynuips7Pnl(RynNotebook& notebook) : FormPage(8023, notebook) {
  RYN_TRACE();
  setupControls();
}

void Rynuips7Pnl::setupControls() {
  RYN_TRACE();
  for (DSEntryField* entry : {&firstDbd_, &secondSegment_, &secondDbd_}) {
    DSNoCharactersAllowed::handleEventsFor(*entry);
  }
  firstDbd_.setLimit(60);
  secondDbd_.setLimit(60);
  concatenated_.disable();
  placeControls();

  show(sourceDbd_, [this](Segment& s) { sourceDbd_.setText(s.dbd->currentSourceDbdName); });
  query(sourceDbd_, [this](Segment& s) { s.dbd->currentSourceDbdName = sourceDbd_.text(); });
  watch(sourceDbd_, [](Segment& s) { return s.dbd->currentSourceDbdName; });
  show(firstSegment_, [this](Segment& segment) { listSegments(segment); });
  bind(firstSegment_, &Segment::source1SegmentName);
  bind(firstData_, &Segment::source1Data);
  bind(firstDbd_, &Segment::source1DbdName);
  show(concatenated_, [this](Segment& segment) { showConcatenated(segment); });
  store(concatenated_, &Segment::concatenated);
  bind(secondData_, &Segment::source2Data);
  bind(secondSegment_, &Segment::source2SegmentName);
  bind(secondDbd_, &Segment::source2DbdName);

  onEdit(sourceDbd_, [this] { editDbd(); });
  onEdit(firstSegment_, [this] { editSegment(); });
  onSelected(concatenated_, [this] { toggleConcatenated(); });
  onSearch(search_, {.typeName = dbdTypeName, .control = sourceDbd_});
}

void Rynuips7Pnl::placeControls() {
  addWithLabel(parent_, 4, 2);
  addWithLabel(sourceDbd_, 4, 4);
  addToCell(search_, 6, 4);
  addWithLabel(firstSegment_, 4, 6);
  addToCell(firstData_, 6, 6);
  addWithLabel(firstDbd_, 4, 8);
  addToCell(concatenated_, 4, 10);
  addWithLabel(secondSegment_, 4, 12);
  addToCell(secondData_, 6, 12);
  addWithLabel(secondDbd_, 4, 14);
  expandColumns({4, 7});
}

bool Rynuips7Pnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  if (!callerData) return false;
  if (!data().sourceSegment) data().savedSource1Data = data().savedSource2Data = 1;
  listDbds();
  return false;
}

// Showing -----------------------------------------------------------------------------------------

// A source DBD may be renamed while the page is open.
void Rynuips7Pnl::followData() {
  listDbds();
  FormPage::followData();
}

void Rynuips7Pnl::listDbds() {
  std::vector<IString> names;
  for (const auto& dbd : data().dbd->loadedDbds) names.push_back(dbd->name);
  if (!names.empty()) sourceDbd_.setRows(distinctRows({{""}, names}));
}

// A stored name that the source DBD no longer has is the last row.
void Rynuips7Pnl::listSegments(const Segment& segment) {
  const std::vector<IString> stored{segment.source1SegmentName};
  firstSegment_.setRows(
      segment.sourceDbd ? distinctRows({{""}, segment.sourceDbd->segmentNames(), stored}) : stored);
}

void Rynuips7Pnl::showConcatenated(const Segment& segment) {
  concatenated_.select(segment.concatenated != 0);
  concatenated_.enable(segment.concatenated || secondSourceOf(segment.sourceSegment));
  enableSecondSource(segment.concatenated != 0);
}

void Rynuips7Pnl::enableSecondSource(bool enabled) {
  secondSegment_.enable(enabled);
  secondData_.enable(enabled);
  secondDbd_.enable(enabled);
}

// A logical child leads to its logical parent, and a logical parent to its child's physical parent.
std::optional<Rynuips7Pnl::SecondSource> Rynuips7Pnl::secondSourceOf(Segment* source) {
  if (!source) return std::nullopt;
  source->fillSEGM();
  if (const auto& up = source->savedLogicalParentRelation) {
    return SecondSource{up->parentDbdName, up->parentSegmentName, up->parentDbd};
  }
  if (const RynuiLCHILDdata* down = source->logicalChildRelation) {
    const Segment* child = down->childSegment;
    return SecondSource{down->childDbdName, child ? child->savedParentName : "", down->childDbd};
  }
  return std::nullopt;
}

// What the user does ------------------------------------------------------------------------------

void Rynuips7Pnl::dropSecondSource() {
  Segment& segment = data();
  if (concatenated_.isSelected()) secondData_.deselect();
  segment.savedConcatenated = 0;
  segment.source2DbdName.clear();
  segment.source2SegmentName.clear();
  concatenated_.offer(false);
  enableSecondSource(false);
  refresh(secondDbd_);
  refresh(secondSegment_);
}

void Rynuips7Pnl::chooseDbd(RynuiDBDdata& dbd) {
  Segment& segment = data();
  dbd.fillDBDdata();
  if (!segment.sourceDbd || !segment.sourceDbd->isSameAs(dbd)) {
    segment.sourceSegment = nullptr;
    segment.source1SegmentName.clear();
    dropSecondSource();
  }
  segment.sourceDbd = &dbd;
  segment.source1DbdName = dbd.name;
  refresh(firstDbd_);
  refresh(firstSegment_);
}

void Rynuips7Pnl::editDbd() {
  const IString name = sourceDbd_.text();
  const auto cached = data().dbd->loadedDbds.find([&](auto& dbd) { return dbd.name == name; });
  if (!cached) return;
  if (!cached->filled && cached->repositoryObject) {
    LXRetrieveProgressIndicator::retrieveModel(*cached->repositoryObject, dbdTypeName);
  }
  chooseDbd(*cached);
}

void Rynuips7Pnl::editSegment() {
  Segment& segment = data();
  segment.source1SegmentName = firstSegment_.text();
  if (!segment.sourceDbd || segment.source1SegmentName.empty()) return;
  segment.sourceSegment = segment.sourceDbd->namedSegment(segment.source1SegmentName);
  if (!segment.sourceSegment) return;

  firstDbd_.setText(segment.sourceDbd->name);
  const std::optional<SecondSource> second = secondSourceOf(segment.sourceSegment);
  if (!second) return dropSecondSource();

  concatenated_.enable();
  secondDbd_.setText(segment.savedSource2DbdName = second->dbdName);
  secondSegment_.setText(segment.savedSource2SegmentName = second->segmentName);
  secondDbd_.disable();
  secondSegment_.disable();
}

void Rynuips7Pnl::toggleConcatenated() {
  Segment& segment = data();
  takeFrom(concatenated_, segment.savedConcatenated);
  if (!concatenated_.isSelected() || !segment.sourceSegment) return enableSecondSource(false);
  const std::optional<SecondSource> second = secondSourceOf(segment.sourceSegment);
  if (!second) return;

  enableSecondSource(true);
  secondData_.select();
  secondDbd_.setText(segment.source2DbdName = second->dbdName);
  secondSegment_.setText(segment.source2SegmentName = second->segmentName);

  // The logical DBD's other segments can then choose that DBD too.
  if (second->dbd) segment.dbd->dbdWithIdentity(second->dbd->identity());
  listDbds();
}

bool Rynuips7Pnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData || chosen.empty()) return true;
  RynuiDBDdata& own = *data().dbd;
  const DSCorvelObject& found = chosen.front();
  const auto cached = own.loadedDbds.find([&](auto& dbd) { return isFound(&dbd, found); });
  RynuiDBDdata& dbd = cached ? *cached : loadDbd(found, own.loadedDbds);

  chooseDbd(dbd);
  using enum AccessType;
  if (dbd.accessType != hdam && dbd.accessType != hidam && dbd.accessType != hisam) {
    dropSecondSource();
  }
  if (own.currentSourceDbdName.empty()) own.currentSourceDbdName = dbd.name;
  listDbds();
  sourceDbd_.setText(dbd.name);
  return true;
}
