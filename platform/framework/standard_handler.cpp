/*
 * Routes each page protocol event to the virtual method for its id, and by default answers the two
 * checks with a result of 0.
 */
#include "platform/framework/standard_handler.h"

#include "platform/core/trace.h"

bool KStandardHandler::requiredControls(IEvent& event) {
  RYN_TRACE(this);
  event.setResult(0);
  return false;
}

bool KStandardHandler::validateControls(IEvent& event) {
  event.setResult(0);
  return false;
}

bool KStandardHandler::dispatchHandlerEvent(IEvent& event) {
  switch (event.id()) {
    case ryn::setControlsEvent:
      return setControls(event);
    case ryn::setDefaultsEvent:
      return setDefaults(event);
    case ryn::queryControlsEvent:
      return queryControls(event);
    case ryn::requiredControlsEvent:
      return requiredControls(event);
    case ryn::validateControlsEvent:
      return validateControls(event);
    case ryn::actionCompleteEvent:
      return actionComplete(event);
    // Ids without a case, such as `notebookOpenEvent` (6080), end here and leave the event's
    // result untouched.
    default:
      return false;
  }
}
