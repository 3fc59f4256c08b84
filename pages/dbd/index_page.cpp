#include "pages/dbd/index_page.h"

#include "containers/open_notebook.h"

using namespace ryn;

namespace {

bool hasStoredXdfld(const RynuiDBDdata& dbd) {
  return dbd.indexXdfld && dbd.indexXdfld->isStored() && !dbd.indexXdfld->isDeleted();
}

bool targetsHidam(const RynuiDBDdata& dbd) {
  return dbd.relatedDbd && dbd.relatedDbd->accessMethod == "HIDAM";
}

std::tuple<IString, int, bool> locksOf(const RynuiDBDdata& dbd) {
  return {dbd.relatedDbdName, dbd.primaryIndex, hasStoredXdfld(dbd)};
}

}  // namespace

RynuipdiPnl::RynuipdiPnl(RynNotebook& notebook) : TwoDatasetsPage(8015, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipdiPnl::setupControls() {
  RYN_TRACE();
  DSNoCharactersAllowed::handleEventsFor(targetDbd_);
  targetSegment_.setLimit(nameLength);
  fieldName_.accept<QVRIdentifierValidator>(nameLength);
  primaryIndex_.disable();
  details_.disable();
  placeControls();

  show(targetDbd_, [this](RynuiDBDdata& dbd) { showTargetDbd(dbd); });
  show(fieldName_, [this](RynuiDBDdata& dbd) { showFieldName(dbd); });
  targetSegment_.bindTo(*this, &RynuiDBDdata::relatedSegmentName);
  show(primaryIndex_, [this](RynuiDBDdata& dbd) { showPrimaryIndex(dbd); });
  store(fieldName_, &RynuiDBDdata::indexFieldName);
  store(primaryIndex_, &RynuiDBDdata::primaryIndex);
  bind(optionA_, &RynuiDBDdata::indexOptionA);
  bind(optionB_, &RynuiDBDdata::indexOptionB);

  upperCaseOnEdit(fieldName_);
  onEdit(targetSegment_, [this] {
    if (!targetSegment_.text().empty() && !primaryIndex_.isSelected()) details_.enable();
  });
  onSelected(primaryIndex_, [this] {
    if (primaryIndex_.isSelected() && data().relatedDbd) chooseFirstSegment();
    lockAsPrimary(primaryIndex_.isSelected());
  });
  onCommand(details_, [this] { openDetails(); });
  onSearch(search_, {.typeName = dbdTypeName,
                     .control = targetDbd_,
                     .before = SearchEvents::none,  // every command begins with the query
                     .after = SearchEvents::none});
}

void RynuipdiPnl::placeControls() {
  const auto addEntry = [this](LabelledControl& entry, int column, int row) {
    addToCell(entry.label(), column - 1, row);
    addToCell(entry, column, row, 2);
  };
  addEntry(targetDbd_, 4, 2);
  addToCell(search_, 10, 2, 1, 2);
  addEntry(targetSegment_, 4, 4);
  addToCell(primaryIndex_, 9, 4);
  addToCell(details_, 10, 4, 1, 2);
  addEntry(fieldName_, 4, 6);
  addToCell(optionA_, 3, 8);
  addToCell(optionB_, 4, 8);

  addToCell(primary, 2, 10, 5, 12);
  addEntry(dd1Name, 4, 12);
  addEntry(device, 4, 14);
  addEntry(size1, 4, 16);
  addEntry(record1, 4, 18);
  addEntry(block1, 4, 20);

  addToCell(overflow, 8, 10, 5, 12);
  addEntry(dd2Name, 10, 12);
  addEntry(size2, 10, 16);
  addEntry(record2, 10, 18);
  addEntry(block2, 10, 20);
  expandColumns({5, 11});
}

bool RynuipdiPnl::setDefaults(IEvent& event) {
  TwoDatasetsPage::setDefaults(event);
  if (!callerData) return false;
  if (data().indexXdfld) primaryIndex_.offer(false);
  details_.enable(data().indexXdfld != nullptr);
  return false;
}

void RynuipdiPnl::showTargetDbd(RynuiDBDdata& dbd) {
  shownXdfld_ = dbd.indexXdfld;
  const bool lacksSegment = dbd.relatedSegmentName.empty() && !dbd.chosenFor(dbd.relatedDbdName);
  if (hasStoredXdfld(dbd) && (dbd.relatedDbdName.empty() || lacksSegment)) takeTargetOfXdfld();

  primaryIndex_.enable(!dbd.indexXdfld);
  if (dbd.indexXdfld) lockAsPrimary(false);
  details_.enable(dbd.indexXdfld && !dbd.relatedDbdName.empty());
  targetDbd_.setText(dbd.relatedDbdName);
}

void RynuipdiPnl::showFieldName(RynuiDBDdata& dbd) {
  if (dbd.indexFieldName.empty()) {
    if (!dbd.indexXdfld) return;
    dbd.indexFieldName = dbd.indexXdfld->savedName;
  }
  fieldName_.setText(dbd.indexFieldName);
}

// The segment that is shown comes first and an empty row last, but not after a search.
ChoiceCombo::Offer RynuipdiPnl::targetSegments() const {
  const RynuiDBDdata& dbd = data();
  ChoiceCombo::Offer offer{.dbd = dbd.relatedDbd, .objects = segmentsOf(dbd.relatedDbd)};
  if (dbd.chosenFor(dbd.relatedDbdName)) return offer;
  if (!dbd.relatedSegmentName.empty()) offer.first = {dbd.relatedSegmentName};
  offer.last = {""};
  return offer;
}

void RynuipdiPnl::chooseFirstSegment() {
  data().choose(data().relatedSegmentName, data().relatedDbd->segments.firstLive());
  refresh(targetSegment_);
}

void RynuipdiPnl::takeTargetOfXdfld() {
  RynuiDBDdata& dbd = data();
  const RynuiXDFLDdata& xdfld = *dbd.indexXdfld;
  dbd.restoreOperands({"related_dbd_name", "related_segment_name"});
  if (dbd.relatedDbdName != xdfld.dbdName) {
    dbd.choose(dbd.relatedDbdName, dbdMeantBy(xdfld, xdfld.dbdName, &dbd), xdfld.dbdName);
  }
  dbd.link();
  if (dbd.relatedSegmentName != xdfld.segmentName) {
    dbd.choose(dbd.relatedSegmentName, segmentMeantBy(xdfld, xdfld.segmentName, dbd.relatedDbd),
               xdfld.segmentName);
  }
}

void RynuipdiPnl::showPrimaryIndex(const RynuiDBDdata& dbd) {
  lockedFor_ = locksOf(dbd);
  primaryIndex_.select(dbd.primaryIndex != 0);
  primaryIndex_.enable(dbd.primaryIndex || (targetsHidam(dbd) && !dbd.indexXdfld));

  if (dbd.primaryIndex) {
    lockAsPrimary(true);
  } else if (targetsHidam(dbd)) {
    if (dbd.indexXdfld) details_.enable();
  } else if (dbd.relatedDbd) {
    lockAsPrimary(false);
  }
}

void RynuipdiPnl::lockAsPrimary(bool isPrimary) {
  targetSegment_.setReadOnly(isPrimary);
  fieldName_.setReadOnly(isPrimary);
  details_.enable(!isPrimary);
}

// The XDFLD may be made, stored or deleted at the target segment while this page is open.
void RynuipdiPnl::followData() {
  RynuiDBDdata& dbd = data();
  const bool locksAnew = lockedFor_ != locksOf(dbd);

  // One that has been made there is a later choice than any on this page.
  if (std::exchange(shownXdfld_, dbd.indexXdfld).lock() != dbd.indexXdfld && hasStoredXdfld(dbd)) {
    takeTargetOfXdfld();
    dbd.primaryIndex = 0;
    refresh(primaryIndex_);
    if (fieldName_.text().empty()) refresh(fieldName_);
  }
  TwoDatasetsPage::followData();
  targetSegment_.renewRows();
  targetDbd_.setText(dbd.relatedDbdName);
  if (!locksAnew) return;

  const bool isPrimary = primaryIndex_.isSelected();
  primaryIndex_.enable(isPrimary || (targetsHidam(dbd) && !hasStoredXdfld(dbd)));
  lockAsPrimary(isPrimary);
  if (dbd.relatedDbdName.empty()) details_.disable();
  lockedFor_ = locksOf(dbd);
}

bool RynuipdiPnl::command(ICommandEvent& event) {
  sendEvent(queryControlsEvent);
  return TwoDatasetsPage::command(event);
}

void RynuipdiPnl::openDetails() {
  RynuiDBDdata& dbd = data();
  const bool isNew = !dbd.indexXdfld || dbd.indexXdfld->isGone();
  if (isNew) dbd.indexXdfld = std::make_shared<RynuiXDFLDdata>();
  shownXdfld_ = dbd.indexXdfld;
  dbd.indexXdfld->action = isNew ? ActionLetter::fromDetails : ActionLetter::opened;
  openNotebook(this, dbd.indexXdfld.get(), &dbd);
}

bool RynuipdiPnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData) return true;
  RynuiDBDdata& dbd = data();
  for (const DSCorvelObject& found : chosen) {
    RynuiDBDdata& target = foundDbd(found, dbd.loadedDbds);
    dbd.choose(dbd.relatedDbdName, &target);
    dbd.indexFieldName = target.indexFieldName;
    dbd.primaryIndex = targetsHidam(dbd) ? 1 : 0;
    chooseFirstSegment();
  }
  refresh(targetDbd_);
  refresh(fieldName_);
  refresh(primaryIndex_);
  return true;
}
