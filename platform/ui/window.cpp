#include "platform/ui/window.h"

#include <utility>

#include <QLineEdit>

#include "platform/ui/message_box.h"

namespace {

/// An entry field selects its text, as with the Tab key. Qt does that only when the focus moves in
/// an active window, and right after a message box the window is not active yet.
void focusAndSelect(QWidget& control) {
  control.setFocus(Qt::TabFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(&control)) line->selectAll();
}

}  // namespace

IWindow::IWindow(IWindow* parent, ryn::ControlId id, std::unique_ptr<QWidget> widget)
    : parent_(parent), id_(id), widget_(std::move(widget)) {
  if (parent_) widget_->setParent(&parent_->widget());
  if (id_ != 0) widget_->setObjectName(QString::number(id_));
}

// A widget may still signal while it goes, when the window around it has gone already.
IWindow::~IWindow() { widget_->blockSignals(true); }

void IWindow::enable(bool enabled) { widget_->setEnabled(enabled); }

void IWindow::setFocus() { focusAndSelect(*widget_); }

void IWindow::setFocusTo(ryn::ControlId control) {
  if (auto* found = widget_->findChild<QWidget*>(QString::number(control))) {
    focusAndSelect(*found);
  }
}

bool IWindow::sendEvent(ryn::EventId id, unsigned long parameter1) {
  IEvent event(id, parameter1);
  return handleEvent(event);
}

bool IWindow::handleEvent(IEvent& event) { return parent_ && parent_->handleEvent(event); }

void IWindow::raise(ryn::EventId id) {
  ryn::dispatch(this, [&] { sendEvent(id, id_); });
}

void ryn::dispatch(IWindow* owner, const std::function<void()>& action) {
  try {
    action();
  } catch (const LXException& failure) {
    showMessage(failure, owner, windowErrorTitleId);
  } catch (const std::exception& failure) {
    showMessage(LXException("RYN3099E", {failure.what()}), owner, windowErrorTitleId);
  }
}
