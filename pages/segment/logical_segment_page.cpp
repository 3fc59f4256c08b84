/*
 * Edits the first source of a logical segment and the second source that may be concatenated with
 * it. A DBD from the box or from a search goes through chooseDbd(), which clears the source
 * segment and the second source when the DBD is another one. A new source segment goes through
 * editSegment(), which derives the second source from that segment's logical relationship, and the
 * check box turns its use on or off. Between these steps dropped_ remembers the second source and
 * its data choice, so that going back restores them, until it is used up or forgetInput() clears
 * it.
 */
#include "pages/segment/logical_segment_page.h"

using namespace ryn;

using Segment = RynuiSEGMdata;

Rynuips7Pnl::Rynuips7Pnl(RynNotebook& notebook) : FormPage(8023, notebook) {
  RYN_TRACE();
  setupControls();
}

void Rynuips7Pnl::setupControls() {
  RYN_TRACE();
  // These three entries only show names that follow from the other choices, so typing into them is
  // blocked.
  for (DSEntryField* entry : {&firstDbd_, &secondSegment_, &secondDbd_}) {
    DSNoCharactersAllowed::handleEventsFor(*entry);
  }
  firstDbd_.setLimit(60);
  secondDbd_.setLimit(60);
  concatenated_.disable();
  placeControls();

  // The box is where a source DBD is chosen, and shows the one that the segment has.
  show(sourceDbd_, [this](Segment& segment) {
    sourceDbd_.renewRows();
    sourceDbd_.choose(segment.sourceDbd, segment.source1DbdName);
  });
  watch(sourceDbd_, [](Segment& segment) { return toValue(segment.source1DbdName); });
  firstSegment_.bindTo(*this, &Segment::source1SegmentName);
  bind(firstData_, &Segment::source1Data);
  mirror(firstDbd_, &Segment::source1DbdName);
  show(concatenated_, [this](Segment& segment) { showConcatenated(segment); });
  store(concatenated_, &Segment::concatenated);
  bind(secondData_, &Segment::source2Data);
  mirror(secondSegment_, &Segment::source2SegmentName);
  mirror(secondDbd_, &Segment::source2DbdName);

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
  sourceDbd_.renewRows();
  return false;
}

// Showing -----------------------------------------------------------------------------------------

// Another segment's page may have found a DBD.
void Rynuips7Pnl::followData() {
  FormPage::followData();
  sourceDbd_.renewRows();
}

ChoiceCombo::Offer Rynuips7Pnl::sourceDbds() const {
  ChoiceCombo::Offer offer{.objects = offered(data().loadedDbds())};
  // The blank row is there only along with real DBDs; without them the box has no rows.
  if (!offer.objects.empty()) offer.first = {""};
  return offer;
}

// A name that the source DBD no longer has is the last row.
ChoiceCombo::Offer Rynuips7Pnl::sourceSegments() const {
  RynuiDBDdata* dbd = data().sourceDbd;
  ChoiceCombo::Offer offer{
      .dbd = dbd, .objects = segmentsOf(dbd), .last = {data().source1SegmentName}};
  if (dbd) offer.first = {""};
  return offer;
}

void Rynuips7Pnl::showConcatenated(const Segment& segment) {
  concatenated_.select(segment.concatenated != 0);
  // A segment that is already concatenated keeps the box enabled even if its source no longer
  // leads to a second one, so that the user can still untick it.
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
  // The source has to be filled before its relationships are read. If it has both kinds, the
  // logical parent wins, because it is tested first.
  source->fillSEGM();
  if (const auto& up = source->savedLogicalParentRelation) {
    return SecondSource{up->parentDbdName, up->parentSegmentName, up->parentDbd, up->parentSegment};
  }
  if (const RynuiLCHILDdata* down = source->logicalChildRelation) {
    // Without the child segment at hand, the DBD is still given, but the segment name is empty and
    // the pointer null.
    const Segment* child = down->childSegment;
    return SecondSource{down->childDbdName, child ? child->savedParentName : "", down->childDbd,
                        child ? child->parentSegment : nullptr};
  }
  return std::nullopt;
}

void Rynuips7Pnl::forgetInput() {
  FormPage::forgetInput();
  dropped_.reset();
}

// What the user does ------------------------------------------------------------------------------

void Rynuips7Pnl::chooseSecondSource(const SecondSource& second) {
  Segment& segment = data();
  segment.choose(segment.source2DbdName, second.dbd, second.dbdName);
  segment.choose(segment.source2SegmentName, second.segment, second.segmentName);
  refresh(secondDbd_);
  refresh(secondSegment_);
}

void Rynuips7Pnl::dropSecondSource() {
  // The key and the data choice are saved before the calls below clear them. The first drop is
  // kept until it is used, so a second one in a row does not overwrite it. The last value marks a
  // drop caused by another choice of source, which editSegment() may undo, unlike an untick by the
  // user.
  if (!dropped_ && concatenated_.isSelected()) {
    dropped_ = {data().keyFor(data().source2SegmentName), secondData_.isSelected(), true};
  }
  if (concatenated_.isSelected()) secondData_.deselect();
  data().savedConcatenated = 0;
  concatenated_.offer(false);
  enableSecondSource(false);
  chooseSecondSource({});
}

void Rynuips7Pnl::chooseDbd(RynuiDBDdata& dbd) {
  Segment& segment = data();
  dbd.fillDBDdata();
  // Choosing the same DBD again keeps the source segment and the second source. For another DBD
  // both are cleared, since they belong to the old one.
  if (!segment.sourceDbd || !segment.sourceDbd->isSameAs(dbd)) {
    segment.choose(segment.source1SegmentName, nullptr);
    dropSecondSource();
  }
  segment.choose(segment.source1DbdName, &dbd);
  refresh(firstDbd_);
  refresh(firstSegment_);
}

void Rynuips7Pnl::editDbd() {
  auto* cached = static_cast<RynuiDBDdata*>(sourceDbd_.chosen());
  if (!cached) return;
  // A DBD known so far only by its repository object is retrieved before it is used.
  if (!cached->filled && cached->repositoryObject) {
    LXRetrieveProgressIndicator::retrieveModel(*cached->repositoryObject, dbdTypeName);
  }
  chooseDbd(*cached);
}

void Rynuips7Pnl::editSegment() {
  Segment& segment = data();
  if (!segment.sourceSegment) return;
  const std::optional<SecondSource> second = secondSourceOf(segment.sourceSegment);
  if (!second) return dropSecondSource();

  segment.savedSource2DbdName = second->dbdName;
  segment.savedSource2SegmentName = second->segmentName;
  chooseSecondSource(*second);
  // A source that leads to the second source that an earlier choice has dropped takes it back.
  const auto dropped = std::exchange(dropped_, std::nullopt);
  if (dropped && dropped->byChoice &&
      dropped->second == segment.keyFor(segment.source2SegmentName)) {
    // Say the box was ticked with the data box off, and a source without a relationship was
    // chosen. Going back to the first source ticks the box again. toggleConcatenated() finds
    // dropped_ already emptied and so selects the data box, which is why the remembered choice,
    // off, is put back after that call.
    concatenated_.select();
    toggleConcatenated();
    secondData_.select(dropped->isData);
  }
  concatenated_.enable();
  secondDbd_.disable();
  secondSegment_.disable();
}

void Rynuips7Pnl::toggleConcatenated() {
  Segment& segment = data();
  takeFrom(concatenated_, segment.savedConcatenated);
  if (!concatenated_.isSelected() || !segment.sourceSegment) {
    if (!dropped_)
      dropped_ = {segment.keyFor(segment.source2SegmentName), secondData_.isSelected()};
    // Unticking disables the second source's controls but leaves its names in the segment. Only
    // the first untick or drop is remembered.
    return enableSecondSource(false);
  }
  const std::optional<SecondSource> second = secondSourceOf(segment.sourceSegment);
  if (!second) return;

  enableSecondSource(true);
  chooseSecondSource(*second);
  // Ticked again for the same second source, the data box is as it was.
  const auto dropped = std::exchange(dropped_, std::nullopt);
  const bool isSame = dropped && dropped->second == segment.keyFor(segment.source2SegmentName);
  // With nothing remembered, or with another second source, the data box starts selected. If it
  // was off when the user unticked the same second source, it is off again.
  secondData_.select(!isSame || dropped->isData);

  // The logical DBD's other segments can then choose that DBD too.
  if (second->dbd && segment.dbd) segment.dbd->dbdWithIdentity(second->dbd->identity());
  sourceDbd_.renewRows();
}

bool Rynuips7Pnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData || chosen.empty()) return true;
  // The segment's own DBD is the one that its notebook edits, deletions and new segments included.
  RynuiDBDdata& dbd = foundDbd(chosen.front(), data().loadedDbds(), data().dbd);

  chooseDbd(dbd);
  // The access type is read after chooseDbd(), which fills the DBD. One without indexes and
  // relationships offers no second source, so this applies even when the same DBD was found again.
  if (!hasIndexesAndRelationships(dbd.accessType)) dropSecondSource();
  sourceDbd_.renewRows();
  // The rows are renewed first, so that a DBD the search has just brought in can be chosen among
  // them.
  sourceDbd_.choose(&dbd, {});
  return true;
}
