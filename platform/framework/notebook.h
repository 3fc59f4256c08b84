#pragma once

#include <memory>
#include <vector>

#include "platform/framework/page.h"

class RynOuterWindow;

/// The tabs of a frame. It owns the pages, and passes every event that it is sent to all of them.
class RynNotebook : public IWindow {
 public:
  explicit RynNotebook(RynOuterWindow& frame);
  ~RynNotebook() override;

  RynOuterWindow& frame() const { return frame_; }

  /// In the order of the tabs.
  std::vector<RynPage*> pages() const;

  /// Adds the page before another one, or last. The tab's id is also that of its text.
  RynPage& insertPage(ryn::TextId tabId, std::unique_ptr<RynPage> page, const RynPage* before);
  void turnTo(RynPage& page);

  /// Makes the frame large enough for the tabs and their pages, and puts the controls in order.
  void sizeTabs();

 protected:
  bool handleEvent(IEvent& event) override;

 private:
  struct Tab {
    std::unique_ptr<RynPage> page;
    std::vector<QWidget*> controls;
  };

  RynOuterWindow& frame_;
  std::vector<Tab> tabs_;
};
