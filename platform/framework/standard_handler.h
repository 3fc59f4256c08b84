#pragma once

#include "platform/ui/event.h"

namespace ryn {

/// The page protocol. An event that is sent to a notebook reaches every one of its pages.
inline constexpr EventId setControlsEvent = 6071;
inline constexpr EventId setDefaultsEvent = 6072;
inline constexpr EventId queryControlsEvent = 6075;
inline constexpr EventId requiredControlsEvent = 6076;
inline constexpr EventId validateControlsEvent = 6077;
inline constexpr EventId actionCompleteEvent = 6078;
inline constexpr EventId notebookOpenEvent = 6080;
inline constexpr EventId searchDialogEvent = 6081;

}  // namespace ryn

/// Receives the events of the page protocol. Each names one control, or all.
class KStandardHandler {
 public:
  virtual ~KStandardHandler() = default;

  /// Shows the data object in the controls.
  virtual bool setControls(IEvent& /*event*/) { return false; }
  /// The first set-up, when the notebook opens. A page that is added later does not get it.
  virtual bool setDefaults(IEvent& /*event*/) { return false; }
  /// Writes the controls into the data object.
  virtual bool queryControls(IEvent& /*event*/) { return false; }
  /// Leaves the id of a control that must not stay empty in the event's result, or 0.
  virtual bool requiredControls(IEvent& event);
  /// Shows the first rule that fails and leaves its control's id in the event's result, or 0.
  virtual bool validateControls(IEvent& event);
  virtual bool actionComplete(IEvent& /*event*/) { return false; }

  bool dispatchHandlerEvent(IEvent& event);
};
