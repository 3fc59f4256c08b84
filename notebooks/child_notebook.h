#pragma once

#include <memory>

#include "platform/core/trace.h"
#include "platform/framework/outer_window.h"

namespace ryn {

/// A notebook that opens once for its data object, and is owned by the notebook of that object's
/// parent. `Window` is the notebook's own class.
template <class Window, class Data>
class ChildNotebook : public RynOuterWindow {
 protected:
  /// With a delete command, the menu can delete the data object.
  ChildNotebook(ControlId windowId, RynOuterWindow* owner, ControlId deleteCommand = 0)
      : RynOuterWindow(windowId, owner), deleteCommand_(deleteCommand) {}

  Data* data() const { return static_cast<Data*>(getCallerData()); }

  /// The object's notebook: the one that is open, or else what `open` returns. Null for an object
  /// that is missing or deleted.
  template <class Open>
  static Window* openOnce(Data* data, Open open) {
    if (!data || data->isDeleted()) return nullptr;
    if (!data->notebook) return open();
    data->notebook->followData();  // the page that asks may have written into the object
    data->notebook->bringToFront();
    return data->notebook;
  }

  /// Without an owner, the notebook belongs to the one that it was asked for from: that one's DBD
  /// holds the data object. What has gone, as its reading has found, opens none.
  static Window* openNew(IWindow* parent, RynOuterWindow* owner, Data& data, TextId infoTextId) {
    data.requireThere();
    return build(std::make_unique<Window>(owner ? owner : around(parent)), data.notebook,
                 [&](Window& window) { window.initialize(&data, infoTextId); });
  }

  bool updateModel() override {
    RYN_TRACE(this);
    data()->updateData();
    return true;
  }

  /// The deletion is stored without the pages' checks, and closes the notebook.
  bool command(ICommandEvent& event) override {
    RYN_TRACE(this);
    if (deleteCommand_ == 0 || event.commandId() != deleteCommand_) return false;
    const bool wasDisplaced = data()->isDisplaced();
    const char before = std::exchange(data()->action, ActionLetter::deleted);
    data()->setDisplaced(false);
    try {
      save();
    } catch (...) {
      if (data()) {
        data()->action = before;
        data()->setDisplaced(wasDisplaced);
      }
      throw;
    }
    return true;
  }

  void leaveData() override {
    RYN_TRACE(this);
    data()->notebook = nullptr;
  }

 private:
  ControlId deleteCommand_;
};

}  // namespace ryn
