#pragma once

#include <vector>

#include "platform/core/texts.h"
#include "platform/ui/window.h"

/// The window around a notebook: title, menu bar, info line, version, and OK, Apply and Cancel.
/// Its buttons and its menu raise commands. Esc and the close button raise `cancelCommand`.
class DSFrameWindow : public IWindow {
 public:
  static constexpr ryn::ControlId okCommand = 6001;
  static constexpr ryn::ControlId applyCommand = 6002;
  static constexpr ryn::ControlId cancelCommand = 6003;

  void bringToFront();

  /// Tab goes through these widgets, then through the frame's buttons.
  void setTabOrder(std::vector<QWidget*> widgets);
  /// Grows to the size that its contents need, as far as the screen allows.
  void growToFit();

 protected:
  explicit DSFrameWindow(ryn::ControlId windowId);

  void setClient(IWindow& client);
  void setButtons();
  void setTitle(const IString& objectText, ryn::TextId viewText);
  IString title() const;
  void setMenu(ryn::ControlId menuId);
  void setInfoText(ryn::TextId text);
  void setVersionText(const IString& version);

  /// An owned frame opens a little below and beside its owner. Either may come to the front, since
  /// storing a child can lead to a refused entry of its owner.
  void reposition(const DSFrameWindow* owner);
  void show();
  /// Closes the frame for good, with the searches and viewers that were opened from it.
  void dismiss();

 private:
  class Dialog;

  Dialog& dialog() const;
  void raiseCommand(ryn::ControlId command);
};
