#include "pages/dbd/index_page.h"

#include "containers/open_notebook.h"

using namespace ryn;

namespace {

bool hasStoredXdfld(const RynuiDBDdata& dbd) {
  return dbd.indexXdfld && dbd.indexXdfld->isStored() && !dbd.indexXdfld->isDeleted();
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
  show(targetSegment_, [this](RynuiDBDdata& dbd) { showTargetSegment(dbd); });
  show(primaryIndex_, [this](RynuiDBDdata& dbd) { showPrimaryIndex(dbd); });
  store(targetDbd_, &RynuiDBDdata::relatedDbdName);
  store(targetSegment_, &RynuiDBDdata::relatedSegmentName);
  store(fieldName_, &RynuiDBDdata::indexFieldName);
  store(primaryIndex_, &RynuiDBDdata::primaryIndex);
  bind(optionA_, &RynuiDBDdata::indexOptionA);
  bind(optionB_, &RynuiDBDdata::indexOptionB);

  upperCaseOnEdit(fieldName_);
  onEdit(targetSegment_, [this] {
    data().relatedSegmentName = targetSegment_.text();
    if (!targetSegment_.text().empty() && !primaryIndex_.isSelected()) details_.enable();
  });
  onSelected(primaryIndex_, [this] {
    if (primaryIndex_.isSelected() && data().relatedDbd) {
      targetSegment_.setText(data().relatedDbd->firstSegmentName());
    }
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
  targetSegment_.setRows(offerTargetSegments());
  return false;
}

void RynuipdiPnl::showTargetDbd(RynuiDBDdata& dbd) {
  showsXdfld_ = hasStoredXdfld(dbd);
  primaryIndex_.enable(!dbd.indexXdfld);
  if (dbd.indexXdfld) {
    if (dbd.relatedDbdName.empty()) dbd.relatedDbdName = dbd.indexXdfld->dbdName;
    lockAsPrimary(false);
  }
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

void RynuipdiPnl::showTargetSegment(RynuiDBDdata& dbd) {
  IString& name = dbd.relatedSegmentName;
  if (name.empty() && dbd.indexXdfld) name = dbd.indexXdfld->segmentName;
  listTargetSegments(name);
  targetSegment_.setText(name);
}

std::vector<IString> RynuipdiPnl::offerTargetSegments() {
  RynuiDBDdata* target = data().relatedDbd;
  offeredDbd_ = target ? target->identity() : 0;
  return target ? targetSegment_.offer(target, target->segments.live())
                : targetSegment_.offer(nullptr, {});
}

// The rows: `first` unless it is empty, the target's other segments, and an empty one.
void RynuipdiPnl::listTargetSegments(const IString& first) {
  using Rows = std::vector<IString>;
  targetSegment_.setRows(
      distinctRows({first.empty() ? Rows{} : Rows{first}, offerTargetSegments(), {""}}));
}

void RynuipdiPnl::showPrimaryIndex(const RynuiDBDdata& dbd) {
  const bool targetsHidam = dbd.relatedDbd && dbd.relatedDbd->accessMethod == "HIDAM";
  primaryIndex_.select(dbd.primaryIndex != 0);
  primaryIndex_.enable(dbd.primaryIndex || (targetsHidam && !dbd.indexXdfld));

  if (dbd.primaryIndex) {
    lockAsPrimary(true);
  } else if (targetsHidam) {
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

// The XDFLD may be made or deleted at the target segment while this page is open.
void RynuipdiPnl::followData() {
  RynuiDBDdata& dbd = data();
  const bool isRetargeted = dbd.relatedDbd && dbd.relatedDbd->identity() != offeredDbd_;
  const bool locksAnew =
      targetDbd_.text() != dbd.relatedDbdName || showsXdfld_ != hasStoredXdfld(dbd);
  TwoDatasetsPage::followData();

  if (isRetargeted && dbd.indexXdfld) {
    // What was chosen for the old target means nothing in the new one.
    dbd.relatedSegmentName = dbd.indexXdfld->segmentName;
    refresh(targetSegment_);
    primaryIndex_.deselect();
  }
  targetSegment_.followRename();
  listTargetSegments(targetSegment_.text());

  if (locksAnew) {
    sendEvent(queryControlsEvent, primaryIndex_.id());
    refresh(targetDbd_);
    refresh(primaryIndex_);
  }

  // A store reaches a stored XDFLD by its row. A new one would take the old target back.
  RynuiXDFLDdata* xdfld = dbd.indexXdfld.get();
  if (xdfld && xdfld->notebook && !xdfld->isStored() && !dbd.hasEditedTarget()) {
    place(*xdfld);
    if (xdfld->name == givenName_) xdfld->name = givenName_ = dbd.indexFieldName;
    xdfld->announce();
  }
}

bool RynuipdiPnl::command(ICommandEvent& event) {
  sendEvent(queryControlsEvent);
  return TwoDatasetsPage::command(event);
}

void RynuipdiPnl::openDetails() {
  RynuiDBDdata& dbd = data();
  const bool isNew = !dbd.indexXdfld || dbd.indexXdfld->isGone();
  if (isNew) dbd.indexXdfld = std::make_shared<RynuiXDFLDdata>();
  RynuiXDFLDdata& xdfld = *dbd.indexXdfld;
  xdfld.action = isNew ? ActionLetter::fromDetails : ActionLetter::opened;
  xdfld.version = dbd.version;
  place(xdfld);

  // Bringing the open notebook to the front takes back no name that was typed there.
  if (!xdfld.notebook || givenName_ != dbd.indexFieldName) xdfld.name = dbd.indexFieldName;
  givenName_ = dbd.indexFieldName;
  openNotebook(this, &xdfld, &dbd);
}

void RynuipdiPnl::place(RynuiXDFLDdata& xdfld) {
  RynuiDBDdata& dbd = data();
  xdfld.dbd = dbd.relatedDbd;
  xdfld.dbdName = dbd.relatedDbdName;
  xdfld.segmentName = dbd.relatedSegmentName;
  if (dbd.relatedDbd) {
    dbd.relatedDbd->fillDBDdata();
    xdfld.segment = dbd.relatedDbd->namedSegment(xdfld.segmentName);
    if (xdfld.segment) xdfld.segment->fillSEGM();
  }

  xdfld.savedIndexDbd = &dbd;
  if (dbd.repositoryObject) xdfld.savedIndexDbdName = dbd.repositoryObject->getFullName();
  if (dbd.segments.firstLive() && !xdfld.indexDbd) xdfld.indexSegmentName = dbd.firstSegmentName();
}

bool RynuipdiPnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData) return true;
  RynuiDBDdata& dbd = data();
  for (const DSCorvelObject& found : chosen) {
    RynuiDBDdata& target = loadDbd(found, dbd.loadedDbds);
    dbd.relatedDbd = &target;
    dbd.relatedDbdName = target.name;
    dbd.relatedSegmentName = target.firstSegmentName();
    dbd.indexFieldName = target.indexFieldName;
    dbd.primaryIndex = target.accessMethod == "HIDAM" ? 1 : 0;
    refresh(targetSegment_);
    targetSegment_.setRows(target.segmentNames());
  }
  refresh(targetDbd_);
  refresh(fieldName_);
  refresh(primaryIndex_);
  return true;
}
