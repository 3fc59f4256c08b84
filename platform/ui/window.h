#pragma once

#include <functional>
#include <memory>

#include "platform/ui/event.h"

class QWidget;

/// Anything on the screen: a frame, a page, a list or a control. It owns its widget, and must go
/// before its parent does.
class IWindow {
 public:
  virtual ~IWindow();
  IWindow(const IWindow&) = delete;
  IWindow& operator=(const IWindow&) = delete;

  /// The parent of the frames, and the owner of a message box that belongs to no window.
  static IWindow* desktopWindow() { return nullptr; }

  ryn::ControlId id() const { return id_; }
  IWindow* parent() const { return parent_; }

  virtual void enable(bool enabled);
  void enable() { enable(true); }
  void disable() { enable(false); }

  void setFocus();
  /// Gives the focus to the control of that id inside this window.
  void setFocusTo(ryn::ControlId control);

  /// Sends the window an event, which is handled when the call returns.
  bool sendEvent(IEvent& event) { return handleEvent(event); }
  bool sendEvent(ryn::EventId id, unsigned long parameter1 = ryn::allControls);

  /// The widget behind the window, for the platform and for a host that is written in Qt.
  QWidget& widget() const { return *widget_; }

 protected:
  IWindow(IWindow* parent, ryn::ControlId id, std::unique_ptr<QWidget> widget);

  /// Passes the event on to the parent, so that a control's event reaches its page.
  virtual bool handleEvent(IEvent& event);

  /// Reports an action of the user on this window.
  void raise(ryn::EventId id);

  template <class Widget>
  Widget& widgetAs() const {
    return static_cast<Widget&>(*widget_);
  }

 private:
  IWindow* parent_;
  ryn::ControlId id_;
  std::unique_ptr<QWidget> widget_;
};

namespace ryn {

/// Runs what an action of the user sets off. No exception may cross the event loop, so a failure
/// is shown in a message box, and the program goes on.
void dispatch(IWindow* owner, const std::function<void()>& action);

}  // namespace ryn
