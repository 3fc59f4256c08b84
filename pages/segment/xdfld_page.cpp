#include "pages/segment/xdfld_page.h"

#include "platform/framework/notebook.h"

using namespace ryn;

namespace {

using Xdfld = RynuiXDFLDdata;

constexpr int kValueLength = 11;

}  // namespace

RynuipxPnl::RynuipxPnl(RynNotebook& notebook) : FormPage(8032, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipxPnl::setupControls() {
  RYN_TRACE();
  for (DSEntryField* entry : {&targetSegment_, &targetDbd_, &indexDbd_, &indexSegment_}) {
    DSNoCharactersAllowed::handleEventsFor(*entry);
  }
  upperCaseOnEdit(name_.accept<QVRIdentifierValidator>(nameLength));
  upperCaseOnEdit(exitRoutine_.accept<QVRIdentifierValidator>(nameLength));
  firstValue_.setLimit(kValueLength);
  secondValue_.setLimit(kValueLength);
  placeControls();

  bind(targetSegment_, &Xdfld::segmentName);
  bind(targetDbd_, &Xdfld::dbdName);
  show(indexDbd_, [this](Xdfld& xdfld) {
    indexDbd_.setText(xdfld.indexDbd ? xdfld.indexDbdName : xdfld.savedIndexDbdName);
  });
  store(indexDbd_, &Xdfld::indexDbdName);
  show(indexSegment_, [this](Xdfld& xdfld) { showIndexSegment(xdfld); });
  store(indexSegment_, &Xdfld::indexSegmentName);
  bind(name_, &Xdfld::name);
  bind(symbolicPointer_, &Xdfld::symbolicPointer);
  bind(exitRoutine_, &Xdfld::exitRoutine);
  bind(firstValue_, &Xdfld::firstValue);
  bind(secondValue_, &Xdfld::secondValue);
  show(sourceSegment_, [this](Xdfld& xdfld) {
    listSourceSegments(xdfld.sourceSegmentName);
    sourceSegment_.setText(xdfld.sourceSegmentName);
  });
  store(sourceSegment_, &Xdfld::sourceSegmentName);
  query(sourceSegment_, [this](Xdfld& /*xdfld*/) { takeSourceSegment(); });

  check(exitRoutine_, unlessEmpty(identifierFirstCharRule));

  onEdit(sourceSegment_, [this] {
    data().savedSourceSegmentName = sourceSegment_.text();
    takeSourceSegment();
  });
  onSearch(search_, {.typeName = dbdTypeName, .control = indexDbd_});
}

void RynuipxPnl::placeControls() {
  addWithLabel(targetSegment_, 4, 2, 2);
  addWithLabel(targetDbd_, 4, 4, 2);
  addWithLabel(indexDbd_, 4, 6, 2);
  addToCell(search_, 8, 6, 1, 2);
  addWithLabel(indexSegment_, 4, 8, 2);
  addWithLabel(name_, 4, 10, 2);
  addToCell(symbolicPointer_, 4, 12);
  addWithLabel(exitRoutine_, 4, 14, 2);
  addWithLabel(firstValue_, 4, 16, 2);
  addWithLabel(secondValue_, 4, 18, 2);
  addWithLabel(sourceSegment_, 4, 20, 2);
  expandColumns({5, 9});
}

// An XDFLD that an INDEX DBD has just made is that DBD's.
bool RynuipxPnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  if (callerData && data().action == ActionLetter::fromDetails) search_.disable();
  return false;
}

void RynuipxPnl::showIndexSegment(const Xdfld& xdfld) {
  RynuiDBDdata* index = xdfld.chosenIndexDbd();
  // The index DBD may get its first segment while this page is open.
  const auto showAgain = [this](const DataObject* /*stored*/) {
    if (callerData) refresh(indexSegment_);
  };
  indexChanges_ = index ? index->onChange(showAgain) : nullptr;
  const bool takesFirst = xdfld.indexSegmentName.empty() && index;
  indexSegment_.setText(takesFirst ? index->firstSegmentName() : xdfld.indexSegmentName);
}

void RynuipxPnl::listSourceSegments(const IString& first) {
  RynuiSEGMdata* target = data().segment;
  if (target) target->fillSEGM();
  const std::vector<IString> names =
      target ? sourceSegment_.offer(target->dbd, target->getDescendents())
             : sourceSegment_.offer(nullptr, {});
  sourceSegment_.setRows(first.empty() ? names : distinctRows({{first}, names}));
}

// The INDEX page may move the XDFLD to another target, and any segment may be renamed.
void RynuipxPnl::followData() {
  Xdfld& xdfld = data();
  if (!xdfld.isStored() && xdfld.segment) {  // it has no row yet that would carry the new names
    xdfld.segmentName = xdfld.segment->name;
    if (xdfld.dbd) xdfld.dbdName = xdfld.dbd->name;
  }
  FormPage::followData();
  refresh(indexDbd_);
  refresh(indexSegment_);

  sourceSegment_.followRename();
  listSourceSegments(sourceSegment_.text());
  takeSourceSegment();
}

// The key fields page lists the fields of the source segment in its setDefaults.
void RynuipxPnl::takeSourceSegment() {
  if (!data().dbd) return;
  data().sourceSegment = data().dbd->namedSegment(sourceSegment_.text());
  notebook().sendEvent(setDefaultsEvent);
}

bool RynuipxPnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData) return true;
  Xdfld& xdfld = data();
  for (const DSCorvelObject& found : chosen) {
    LXRetrieveProgressIndicator::retrieveModel(found, dbdTypeName);
    if (isFound(xdfld.chosenIndexDbd(), found)) continue;
    xdfld.indexDbd = &loadDbd(found, xdfld.loadedDbds);
    xdfld.indexDbdName = xdfld.indexDbd->name;
    xdfld.indexSegmentName.clear();
  }
  refresh(indexDbd_);
  refresh(indexSegment_);
  return true;
}
