#pragma once

#include "platform/core/trace.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace ryn {

/// Runs a step of opening or storing a notebook. A failure of the data model is shown, and ends the
/// step with null or false.
template <class Step>
auto showingFailure(const DSTrace& trace, Step step) -> decltype(step()) {
  try {
    return step();
  } catch (const LXException& failure) {
    trace.write("Caught a LXException");
    showMessage(failure, IWindow::desktopWindow(), windowErrorTitleId);
    return {};
  }
}

}  // namespace ryn
