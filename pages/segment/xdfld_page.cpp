/*
 * Connects the controls of one XDFLD to its data object and fills in the index that a search
 * finds. The constructor wires everything once: filters, layout, bindings, checks and handlers.
 * After that, followData renews the source segment rows when the data changes, and
 * getRepSearchResults passes a found DBD to the data and then refreshes the controls that show it.
 */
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
  // These three cannot be typed into. Their texts come from the data through the mirrors below,
  // and the index DBD is chosen by the search.
  for (DSEntryField* entry : {&targetSegment_, &targetDbd_, &indexDbd_}) {
    DSNoCharactersAllowed::handleEventsFor(*entry);
  }
  upperCaseOnEdit(name_.accept<QVRIdentifierValidator>(nameLength));
  upperCaseOnEdit(exitRoutine_.accept<QVRIdentifierValidator>(nameLength));
  firstValue_.setLimit(kValueLength);
  secondValue_.setLimit(kValueLength);
  placeControls();

  mirror(targetSegment_, &Xdfld::segmentName);
  mirror(targetDbd_, &Xdfld::dbdName);
  mirror(indexDbd_, &Xdfld::indexDbdName);
  indexSegment_.bindTo(*this, &Xdfld::indexSegmentName, &Xdfld::chosenIndexDbd);
  bind(name_, &Xdfld::name);
  bind(symbolicPointer_, &Xdfld::symbolicPointer);
  bind(exitRoutine_, &Xdfld::exitRoutine);
  bind(firstValue_, &Xdfld::firstValue);
  bind(secondValue_, &Xdfld::secondValue);
  sourceSegment_.bindTo(*this, &Xdfld::sourceSegmentName);
  // The key fields page lists the fields of the source segment in its setDefaults.
  query(sourceSegment_, [this](Xdfld& xdfld) {
    // The event goes to the notebook and not just to this page, because another page depends on
    // the source segment. An XDFLD without a DBD sends nothing.
    if (xdfld.dbd) notebook().sendEvent(setDefaultsEvent);
  });

  check(exitRoutine_, unlessEmpty(identifierFirstCharRule));

  onEdit(sourceSegment_, [this] { data().savedSourceSegmentName = sourceSegment_.text(); });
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

// The segment that is shown comes first.
ChoiceCombo::Offer RynuipxPnl::sourceSegments() const {
  const Xdfld& xdfld = data();
  ChoiceCombo::Offer offer{.dbd = xdfld.dbd};
  // Without a segment there are no descendants to offer, but a source segment name that is already
  // stored is still offered below.
  if (xdfld.segment) offer.objects = offered(xdfld.segment->getDescendents());
  if (!xdfld.sourceSegmentName.empty()) offer.first = {xdfld.sourceSegmentName};
  return offer;
}

// The INDEX page may move the XDFLD to another target.
void RynuipxPnl::followData() {
  FormPage::followData();
  // The rows are worked out from the data object, so without this call the combo would go on
  // offering the descendants of the former target.
  sourceSegment_.renewRows();
}

bool RynuipxPnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  // Without a data object the results are dropped, and the answer is the same as after a choice.
  if (!callerData) return true;
  Xdfld& xdfld = data();
  for (const DSCorvelObject& found : chosen) {
    chooseIndex(xdfld, xdfld.indexDbdName, xdfld.indexSegmentName,
                foundDbd(found, xdfld.loadedDbds));
  }
  // chooseIndex is given the fields of the data and not the controls, so both controls have to be
  // refreshed to show the outcome.
  refresh(indexDbd_);
  refresh(indexSegment_);
  return true;
}
