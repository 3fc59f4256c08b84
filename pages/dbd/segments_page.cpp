/*
 * Edits a DBD's common operands together with its list of segments. The access type decides which
 * of the common choices are open, and the list's buttons create, open or move a segment. The list
 * is filled from the DBD, and its row order is written back after a move and when all controls are
 * stored.
 */
#include "pages/dbd/segments_page.h"

#include <map>

using namespace ryn;

RynuipdPnl::RynuipdPnl(RynNotebook& notebook) : FormPage(8017, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipdPnl::setupControls() {
  RYN_TRACE();
  segments_.add(up_);
  segments_.add(down_);

  addToCell(segments_.list, 2, 10, 7);
  addToCell(segments_.buttonRow, 2, 12, 7);
  expandRow(10, 10);
  expandColumns({7});

  show(common_.accessMethod, [this](RynuiDBDdata& dbd) { offerChoicesOf(dbd.accessType); });
  common_.bindChoices();

  // A page that Set has added gets no setDefaults.
  showAlways([this](RynuiDBDdata& dbd) {
    if (!segments_.list.isPopulated()) segments_.refill(&dbd);
  });

  // The DBD takes the new order at once, so that no refill loses it.
  onCommand(up_, [this] {
    segments_.list.moveObjectUp(segments_.list.selectedRow());
    takeOrderFromList();
  });
  onCommand(down_, [this] {
    segments_.list.moveObjectDown(segments_.list.selectedRow());
    takeOrderFromList();
  });
}

// HDAM and HIDAM return before otherMethod is withdrawn. HISAM, INDEX and SHISAM have VSAM
// selected and locked, but SHISAM leaves the state of vsamOption as it was.
void RynuipdPnl::offerChoicesOf(AccessType type) {
  using enum AccessType;
  if (type == hdam || type == hidam) {
    common_.vsam.enable();
    common_.vsamOption.enable();
    return;
  }

  common_.otherMethod.offer(false);
  if (type == msdb || type == logical || type == dedb || type == hsam || type == shsam) {
    common_.vsam.offer(false);
    common_.vsamOption.offer(false);
  } else if (type == hisam || type == index || type == shisam) {
    common_.vsam.select();
    common_.vsam.disable();
    if (type != shisam) common_.vsamOption.enable();
  }
}

bool RynuipdPnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  segments_.refill(dataOrNull());
  return false;
}

bool RynuipdPnl::queryControls(IEvent& event) {
  FormPage::queryControls(event);
  // A query for a single control leaves the segment order alone.
  if (callerData && event.controlId() == allControls) takeOrderFromList();
  return true;
}

bool RynuipdPnl::edit(IControlEvent& /*event*/) {
  RYN_TRACE();
  pageChanged = 1;
  if (!callerData) trace.write("DBD panel: no callerData");
  return !callerData;
}

bool RynuipdPnl::command(ICommandEvent& event) {
  // Stores the controls before the button's action runs, so that addSegment, for instance, copies
  // the current access type.
  sendEvent(queryControlsEvent);
  return FormPage::command(event);
}

// The deleted segments first, then the listed ones. One that the list does not show yet comes last.
void RynuipdPnl::takeOrderFromList() {
  std::map<const RynuiSEGMdata*, std::size_t> places;
  for (const RynuiSEGMdata* segment : segments_.list.children()) {
    places.emplace(segment, places.size() + 1);
  }
  // With B, A listed and A, B, C, D stored, where C is not listed and D is deleted, the keys are
  // 2, 1, 3 and 0, which gives D, B, A, C.
  data().segments.sortBy([&](const RynuiSEGMdata& segment) -> std::size_t {
    if (segment.isDeleted()) return 0;
    return places.contains(&segment) ? places.at(&segment) : places.size() + 1;
  });
}

void RynuipdPnl::addSegment() {
  if (!hasRoom(segments_.list.childCount(), data().segmentLimit(), "RYN2126E")) return;
  const auto segment = makeChildOf<RynuiSEGMdata, DSDataStructureAlias>(
      data(), data().getGeneralPageDataObject().name);
  segment->previousSegment = segments_.list.selectedChild();
  segment->accessType = data().accessType;
  segment->initData();
  openSegment(*segment);
}

void RynuipdPnl::openSegment(RynuiSEGMdata& segment) {
  data().adopt(segment);
  // Copied at every opening, so that a segment made before the DBD's access type or version
  // changed does not keep the old one.
  segment.accessType = data().accessType;
  segment.version = data().version;
  openNotebook(this, &segment);
}
