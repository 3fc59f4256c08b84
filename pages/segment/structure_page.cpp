/*
 * Runs the length, the shared data structure and the field list of a segment. The segment holds a
 * chosen structure beside the stored one, and picking one that is not stored starts a trial,
 * during which the length field shows that structure's length. Search results and the check box
 * both change the structure through clearDataItems, and both end the trial when it no longer
 * applies. The controls are bound here, but a derived page has to call placeStructureAndFields to
 * put them on its grid.
 */
#include "pages/segment/structure_page.h"

#include "platform/framework/viewers.h"
#include "platform/ui/message_box.h"

namespace ryn {
namespace {

// Returns a reference to the segment's own pointer, which may be null and must not outlive the
// segment.
const std::shared_ptr<QVRdataStructure>& chosenOrCommitted(const RynuiSEGMdata& segment) {
  return segment.dataStructure ? segment.dataStructure : segment.savedDataStructure;
}

}  // namespace

StructurePage::StructurePage(ControlId pageWindowId, RynNotebook& notebook, TextId lengthText,
                             Structure shown)
    : FormPage(pageWindowId, notebook), length(*this, 8058, {8105, lengthText}) {
  setupControls(shown);
}

void StructurePage::setupControls(Structure shown) {
  length.accept<QVRIntegerValidator>(8);
  DSNoCharactersAllowed::handleEventsFor(structureName_);
  structureName_.setLimit(60);
  enableStructureButtons(false);

  bind(length, &RynuiSEGMdata::maxBytes);
  display(structureName_, &RynuiSEGMdata::dataStructureName);
  // The derived page picks the member that is read here. With the committed one, the box follows
  // the stored structure even while another is chosen.
  show(usesStructure_, [this, shown](RynuiSEGMdata& s) { showStructure((s.*shown).get()); });
  // The box follows the stored structure. It is no input of its own: what unticking it takes away
  // is an edit of the segment, and a box ticked with no structure chosen stores nothing.
  watch(
      usesStructure_,
      [](RynuiSEGMdata& s) { return QVRdataStructure::identityOf(s.savedDataStructure); },
      [] { return Value(); });

  onSelected(usesStructure_, [this] { toggleStructure(); });
  onSearch(search_, {.typeName = dataStructureTypeName, .control = structureName_});
  onCommand(open_, [this] { openStructure(); });
}

void StructurePage::placeStructureAndFields(const Places& places) {
  addToCell(usesStructure_, 2, places.checkBoxRow, 5);
  addWithLabel(structureName_, 4, places.nameRow, 3);
  addToCell(search_, 4, places.buttonRow, 1, 2);
  addToCell(open_, 6, places.buttonRow, 1, 2);
  addToCell(fields_.list, 2, places.listRow, places.listSpan);
  // The list's buttons take the row below it, so a page must keep listRow + 1 free: with the
  // default 14, that is row 15.
  addToCell(fields_.buttonRow, 2, places.listRow + 1, 7);
  expandRow(places.listRow, 10);
}

bool StructurePage::setDefaults(IEvent& /*event*/) {
  RYN_TRACE(this);
  fields_.refill(dataOrNull());
  return false;
}

// The structure -----------------------------------------------------------------------------------

void StructurePage::showStructure(const QVRdataStructure* structure) {
  // A structure without its repository object counts as none. The box and buttons then go off, but
  // the name field is left as it was.
  const bool isPresent = structure && structure->repositoryObject;
  usesStructure_.select(isPresent);
  enableStructureButtons(isPresent);
  if (isPresent) structureName_.setText(structure->repositoryObject->getFullName());
}

void StructurePage::enableStructureButtons(bool enabled) {
  search_.enable(enabled);
  open_.enable(enabled);
}

void StructurePage::toggleStructure() {
  RynuiSEGMdata& segment = data();
  enableStructureButtons(usesStructure_.isSelected());
  if (usesStructure_.isSelected()) {
    // Ticking the box again takes back the stored structure that unticking it had left.
    if (segment.savedDataStructure && !segment.dataStructure) {
      segment.dataStructureName = segment.savedDataStructureName;
      segment.clearDataItems(segment.savedDataStructure);
      refresh(structureName_);
    }
    return;
  }
  // Has to be read before clearDataItems, since it depends on the structure that the segment still
  // holds. Dropping a structure that was already stored ends no trial and leaves the length alone.
  const bool endsTrial = segment.dataStructure && segment.hasUnstoredStructure();
  segment.dataStructureName.clear();
  structureName_.setText("");
  segment.clearDataItems(nullptr);
  if (endsTrial) endTrial();
}

void StructurePage::tryLength(int bytes) {
  // Only the first structure records the earlier text. With 100 in the field and structures of 200
  // and 300 bytes tried in turn, lengthBefore stays 100 and length becomes 300.
  if (!trial_) trial_ = Trial{length.text(), bytes};
  trial_->length = bytes;
  data().maxBytes = bytes;
  refresh(length);
}

// The length that held before the trial, typed or not, comes back with it. One typed over the
// trial's is the user's last choice, and stays.
void StructurePage::endTrial() {
  std::optional<IString> shown;
  // Worked out before refresh overwrites the field. If it still shows the trial's 300, the earlier
  // 100 returns; if the user has typed 250, that stays. With no trial, the saved length is simply
  // shown.
  if (trial_) shown = length.number() == trial_->length ? trial_->lengthBefore : length.text();
  data().maxBytes = data().savedMaxBytes;
  refresh(length);
  trial_.reset();
  if (shown) length.setText(*shown);
}

void StructurePage::forgetInput() {
  SegmentPage::forgetInput();
  trial_.reset();
}

void StructurePage::openStructure() {
  const auto& structure = chosenOrCommitted(data());
  if (structure && structure->repositoryObject) {
    RynuhSDSPresentor(*structure->repositoryObject).openView(*this);
  }
}

bool StructurePage::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE(this);
  if (!callerData) return true;
  RynuiSEGMdata& segment = data();
  for (const DSCorvelObject& found : chosen) {
    LXRetrieveProgressIndicator::retrieveModel(found, dataStructureTypeName);
    const auto structure = std::make_shared<QVRdataStructure>();
    structure->loadStructure(found);

    // Picking the chosen structure again only reloads it: no question is asked, and the fields and
    // the length stay.
    const bool isAnother = QVRdataStructure::identityOf(segment.dataStructure) != found.identity();
    if (isAnother && !userAcceptsStructure()) {
      // After a refusal a structure chosen earlier stays, and with none chosen the box is cleared.
      // The loop then goes on, so of several results the last accepted one holds.
      if (!segment.dataStructure) showStructure(nullptr);
      continue;
    }
    segment.dataStructure = structure;
    segment.dataStructureName = structure->name;
    segment.noteFound(segment.dataStructureName, found.identity());
    if (!isAnother) continue;
    segment.clearDataItems(structure);  // which refills the list
    if (segment.hasUnstoredStructure()) {
      tryLength(structure->length);
    } else {
      // The pick was the stored structure, so the length from before the trial comes back.
      endTrial();
    }
  }
  refresh(structureName_);
  return true;
}

bool StructurePage::userAcceptsStructure() {
  using enum DSMessageBox::ButtonType;
  DSMessageBox question(LXException("RYN2496W"), this);
  question.setButtons({{yes, true}, {no}, {cancel}});
  question.show();
  // No and cancel both count as a refusal.
  return question.response() == yes;
}

// The fields --------------------------------------------------------------------------------------

void StructurePage::newField() {
  // Tested before a field is made, so that a full segment gets no extra child.
  if (!hasRoom(fields_.list.childCount(), RynuiSEGMdata::fieldLimit, "RYN2124E")) return;
  const auto field =
      makeChildOf<RynuiFIELDdata, DSDataElementAlias>(data(), data().fieldQualifier());
  field->init(data());
  openNotebook(this, field.get());
}

void StructurePage::openField(RynuiFIELDdata& field) {
  // The field must know this page's segment and its chosen structure before its notebook opens.
  field.segment = &data();
  field.offerStructure(data().dataStructure);
  openNotebook(this, &field);
}

}  // namespace ryn
