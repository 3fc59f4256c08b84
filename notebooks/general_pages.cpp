/*
 * Implements the general pages, which share a name entry that is checked against the rule given to
 * the constructor. The DBD page adds a combo box for the access type and a Set button. The combo
 * box stays open until Set writes the type into the DBD, has the page show it again and makes the
 * DBD notebook add its further pages.
 */
#include "notebooks/general_pages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "notebooks/dbd_notebook.h"
#include "platform/core/trace.h"
#include "platform/model/validators.h"
#include "platform/ui/message_box.h"

using namespace ryn;

NamePage::NamePage(ControlId pageWindowId, RynNotebook& notebook, Rule rule)
    : RynGeneralPage(pageWindowId, notebook), rule_(std::move(rule)) {}

bool NamePage::validateControls(IEvent& event) {
  RYN_TRACE(this);
  // An event for another control skips the rule and goes on to the base check.
  const Verdict failure = event.names(nameControlId) ? rule_(nameField.text()) : std::nullopt;
  if (!failure) return RynGeneralPage::validateControls(event);

  // The page is turned to before the box appears, so that the user sees the refused name. The base
  // check does not run.
  event.setResult(nameControlId);
  notebook().turnTo(*this);
  showMessage(*failure, ownerOfRefusal(nameField.text()), pageErrorTitleId);
  return true;
}

bool NamePage::edit(IControlEvent& event) {
  RYN_TRACE(this);
  if (event.controlId() == nameControlId) nameField.upperCase();
  return RynGeneralPage::edit(event);
}

// DBD ---------------------------------------------------------------------------------------------

namespace {

struct AccessMethod {
  std::string_view name;
  AccessType type;
  int vsam;
};

/// The rows of the combo box, in their order.
constexpr std::array<AccessMethod, 11> accessTypeNames{{
    {"DEDB", AccessType::dedb, 0},
    {"GSAM", AccessType::gsam, 1},
    {"HDAM", AccessType::hdam, 1},
    {"HIDAM", AccessType::hidam, 1},
    {"HISAM", AccessType::hisam, 1},
    {"HSAM", AccessType::hsam, 0},
    {"INDEX", AccessType::index, 1},
    {"LOGICAL", AccessType::logical, 0},
    {"MSDB", AccessType::msdb, 0},
    {"SHISAM", AccessType::shisam, 1},
    {"SHSAM", AccessType::shsam, 0},
}};

}  // namespace

RynuigpdPnl::RynuigpdPnl(RynNotebook& notebook)
    : NamePage(8103, notebook, identifierFirstCharRule) {
  RYN_TRACE();
  setupControls();
}

void RynuigpdPnl::setupControls() {
  RYN_TRACE();
  nameField.accept<QVRIdentifierValidator>(nameLength);
  // Row numbers equal table positions, and setAccessType relies on that when it turns the
  // selection into a type.
  for (const AccessMethod& method : accessTypeNames) accessMethod_.addRow(IString(method.name));
  group_.describe(accessMethod_);

  layoutCanvas.addToCell(group_, 1, 1, 5, 3);
  layoutCanvas.addToCell(accessMethod_, 2, 2);
  layoutCanvas.addToCell(set_, 4, 2);
  layoutCanvas.expandColumns({6});
}

bool RynuigpdPnl::setControls(IEvent& event) {
  if (callerData && event.names(accessMethod_.id())) {
    // AccessType::none is not in the table, so a DBD without a type gets an empty, open combo box;
    // hdam is found and shows HDAM read-only.
    const auto* method = std::ranges::find(
        accessTypeNames, static_cast<RynuiDBDdata*>(callerData)->accessType, &AccessMethod::type);
    showsAccessType_ = method != accessTypeNames.end();
    accessMethod_.setText(showsAccessType_ ? IString(method->name) : "");
    accessMethod_.setReadOnly(showsAccessType_);
  }
  return NamePage::setControls(event);
}

// A row that is only chosen is not stored: that is what Set does.
bool RynuigpdPnl::queryControls(IEvent& event) {
  if (callerData && showsAccessType_ && event.names(accessMethod_.id())) {
    static_cast<RynuiDBDdata*>(callerData)->accessMethod = accessMethod_.text();
  }
  return NamePage::queryControls(event);
}

bool RynuigpdPnl::hasUntakenInput() const {
  // showsAccessType_ changes only in setControls, so the DBD itself is also asked whether its type
  // is still open.
  return hasInput() && callerData &&
         static_cast<const RynuiDBDdata*>(callerData)->accessType == AccessType::none;
}

bool RynuigpdPnl::command(ICommandEvent& event) {
  RYN_TRACE();
  if (event.commandId() != set_.id()) return NamePage::command(event);
  if (callerData) setAccessType();
  return true;
}

void RynuigpdPnl::setAccessType() {
  auto& dbd = static_cast<RynuiDBDdata&>(*callerData);
  // A type that is set is not replaced, and without a selected row there is no table entry to
  // read.
  if (dbd.accessType != AccessType::none || accessMethod_.selection() == noRow) return;

  const AccessMethod& method = accessTypeNames.at(accessMethod_.selection());
  // All three members are set before the event goes out, because setControls locks the combo box
  // by accessType and addPages needs the new type. Row 2 gives HDAM, AccessType::hdam and vsam 1.
  dbd.accessMethod = method.name;
  dbd.accessType = method.type;
  dbd.vsam = method.vsam;
  sendEvent(setControlsEvent, accessMethod_.id());
  // The reference cast throws std::bad_cast for another kind of frame, so this page belongs only
  // in a DBD notebook.
  dynamic_cast<RynuiwdWin&>(notebook().frame()).addPages();
}

// Segment and field -------------------------------------------------------------------------------

RynuigpsPnl::RynuigpsPnl(RynNotebook& notebook)
    : NamePage(8106, notebook, identifierFirstCharRule) {
  RYN_TRACE();
  setupControls();
}

void RynuigpsPnl::setupControls() {
  RYN_TRACE();
  nameField.accept<QVRIdentifierValidator>(nameLength);
}

RynuigpfPnl::RynuigpfPnl(RynNotebook& notebook) : NamePage(8045, notebook, specialFieldNameRule) {
  RYN_TRACE();
  setupControls();
}

void RynuigpfPnl::setupControls() {
  RYN_TRACE();
  nameField.accept<QVRFieldValidator>(nameLength);
}

IWindow* RynuigpfPnl::ownerOfRefusal(const IString& name) {
  // The last slash must be the first character: /SX1 gives 0 and the desktop, while ABC gives npos
  // and the page.
  return name.rfind('/') == 0 ? desktopWindow() : this;
}
