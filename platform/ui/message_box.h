#pragma once

#include <vector>

#include "platform/core/exception.h"
#include "platform/core/texts.h"

class IWindow;

/// Shows a message, and waits until the user has answered it.
class DSMessageBox {
 public:
  enum class ButtonType { cancel = 0, yes = 1, no = 2, store, discard, goOn };

  struct Button {
    ButtonType type;
    bool isDefault = false;
  };

  DSMessageBox(LXException message, IWindow* owner);

  void setTitle(ryn::TextId titleId) { title_ = ryn::resourceText(titleId); }

  /// Makes the message a question. The last button is also the answer of Esc.
  void setButtons(std::vector<Button> buttons) { buttons_ = std::move(buttons); }

  void show();
  ButtonType response() const { return response_; }

 private:
  LXException message_;
  IWindow* owner_;
  IString title_;
  std::vector<Button> buttons_;
  ButtonType response_ = ButtonType::cancel;
};

namespace ryn {

/// The titles of a window's failures and of a page's refusals.
inline constexpr TextId windowErrorTitleId = 1729;
inline constexpr TextId pageErrorTitleId = 27001;

void showMessage(const LXException& message, IWindow* owner, TextId titleId);

}  // namespace ryn
