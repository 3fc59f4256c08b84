/*
 * Sorts the events that reach a page into commands, edits, selections and the rest, and runs the
 * handling through RynOuterWindow::actIn, on behalf of the notebook around the page. The general
 * page also keeps its name field and the record in step: setControls fills the field, edit and
 * queryControls write it back, and followData brings in a name stored elsewhere.
 */
#include "platform/framework/page.h"

#include <utility>

#include "platform/core/trace.h"
#include "platform/framework/outer_window.h"
#include "platform/ui/message_box.h"

RynPage::RynPage(ryn::ControlId pageWindowId, RynNotebook& notebook)
    : DSMultiCellCanvas(notebook, pageWindowId), notebook_(notebook) {}

bool RynPage::edit(IControlEvent& /*event*/) {
  pageChanged = 1;
  return false;
}

bool RynPage::selected(IControlEvent& /*event*/) {
  pageChanged = 1;
  return false;
}

bool RynPage::handleEvent(IEvent& event) {
  bool handled = false;
  RynOuterWindow::actIn(*this, [&] { handled = handleOwnEvent(event); });
  return handled;
}

bool RynPage::handleOwnEvent(IEvent& event) {
  if (event.id() == ryn::commandEvent) {
    ICommandEvent pressed(event);
    return command(pressed);
  }
  if (event.id() == ryn::editEvent || event.id() == ryn::selectedEvent) {
    IControlEvent changed(event);
    return event.id() == ryn::editEvent ? edit(changed) : selected(changed);
  }
  return dispatchHandlerEvent(event);
}

void RynPage::refuse(const LXException& message) {
  notebook_.turnTo(*this);
  ryn::showMessage(message, this, ryn::pageErrorTitleId);
}

RynGeneralPage::RynGeneralPage(ryn::ControlId pageWindowId, RynNotebook& notebook)
    : RynPage(pageWindowId, notebook) {
  addWithLabel(nameField, 4, 2);
  addToCell(layoutCanvas, 2, 4, 5);
  expandColumns({6});
}

RynuGeneralPageData& RynGeneralPage::record() const {
  // Callers check callerData first, as it is dereferenced here. A data object of another type
  // makes the cast throw std::bad_cast.
  return dynamic_cast<RynugWa&>(*callerData).getGeneralPageDataObject();
}

bool RynGeneralPage::setControls(IEvent& event) {
  RYN_TRACE(this);
  if (!callerData || !event.names(nameControlId)) return false;
  nameField.setText(record().name);
  // Kept for followData, which tells by it whether the user has typed over the stored name.
  lastStoredName_ = storedName();
  return false;
}

bool RynGeneralPage::queryControls(IEvent& event) {
  RYN_TRACE(this);
  if (callerData && event.names(nameControlId)) record().name = nameField.text();
  return true;
}

bool RynGeneralPage::edit(IControlEvent& event) {
  RynPage::edit(event);
  if (event.controlId() != nameControlId) return false;
  if (callerData) {
    record().name = nameField.text();
    notebook().frame().nameChanged();
    // What has chosen a new object shows the name as it is typed.
    if (!callerData->isStored()) callerData->announce();
  }
  return true;
}

void RynGeneralPage::followData() {
  // The exchange returns the old stored name and remembers the new one. If "A" was stored and the
  // field still says "A", a newly stored "B" replaces it; if the user has typed "C", that stays.
  if (std::exchange(lastStoredName_, storedName()) == name()) nameField.setText(lastStoredName_);
}
