#pragma once

class IWindow;

namespace ryn {

/// Names a window among the windows of its page or frame.
using ControlId = unsigned long;
using EventId = unsigned long;

/// In place of a control's id: the event is for every control.
inline constexpr ControlId allControls = 0;

/// What the user did: changed a text or chose a row; clicked a check box or a radio button; pressed
/// a push button or chose from a menu.
inline constexpr EventId editEvent = 1;
inline constexpr EventId selectedEvent = 2;
inline constexpr EventId commandEvent = 3;

}  // namespace ryn

/// What a window is sent: an event id, the control that it is about, and room for an answer.
class IEvent {
 public:
  explicit IEvent(ryn::EventId id, unsigned long parameter1 = ryn::allControls)
      : id_(id), parameter1_(parameter1) {}

  ryn::EventId id() const { return id_; }
  ryn::ControlId controlId() const { return parameter1_ & 0xFFFFU; }

  /// Whether the event is for this control, alone or among all.
  bool names(ryn::ControlId control) const {
    return controlId() == ryn::allControls || controlId() == control;
  }

  unsigned long result() const { return result_; }
  void setResult(unsigned long result) { result_ = result; }

 private:
  ryn::EventId id_;
  unsigned long parameter1_;
  unsigned long result_ = 0;
};

/// An edit or a selection in one control.
class IControlEvent : public IEvent {
 public:
  explicit IControlEvent(const IEvent& event) : IEvent(event) {}
};

/// The press of a push button, or a choice from a menu.
class ICommandEvent : public IEvent {
 public:
  explicit ICommandEvent(const IEvent& event) : IEvent(event) {}
  ryn::ControlId commandId() const { return controlId(); }
};
