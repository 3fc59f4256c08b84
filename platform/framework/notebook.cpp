/*
 * Keeps the pages in a vector that runs in step with the tab widget, so a position in one is a
 * position in the other. insertPage fills both and stores the controls that the page lays out.
 * sizeTabs strings those controls into one tab order, so it is called once the pages are in.
 * Events go to the pages behind as well as to the one in front.
 */
#include "platform/framework/notebook.h"

#include <algorithm>
#include <utility>

#include <QTabBar>
#include <QTabWidget>

#include "platform/framework/outer_window.h"
#include "platform/ui/captions.h"

RynNotebook::RynNotebook(RynOuterWindow& frame)
    : IWindow(&frame, 0, std::make_unique<QTabWidget>()), frame_(frame) {
  auto& tabs = widgetAs<QTabWidget>();
  tabs.setUsesScrollButtons(false);
  tabs.tabBar()->setAccessibleName(ryn::caption(109));
}

// From the back, so that the tabs do not turn to one page after another as they go.
RynNotebook::~RynNotebook() {
  while (!tabs_.empty()) tabs_.pop_back();
}

std::vector<RynPage*> RynNotebook::pages() const {
  std::vector<RynPage*> pages;
  pages.reserve(tabs_.size());
  for (const Tab& tab : tabs_) pages.push_back(tab.page.get());
  return pages;
}

RynPage& RynNotebook::insertPage(ryn::TextId tabId, std::unique_ptr<RynPage> page,
                                 const RynPage* before) {
  // A null `before` matches no tab and gives the end, so the page goes last. With pages A and G,
  // and `before` G, the index is 1 and the new page lands between them.
  const auto at = std::ranges::find(tabs_, before, [](const Tab& tab) { return tab.page.get(); });
  page->widget().setObjectName(QString("page-%1").arg(tabId));
  widgetAs<QTabWidget>().insertTab(static_cast<int>(at - tabs_.begin()), &page->widget(),
                                   ryn::caption(tabId));
  std::vector<QWidget*> controls = page->layOut();
  // The page itself stays where it is on the heap when the vector moves its tabs, so the returned
  // reference outlasts later insertions.
  return *tabs_.insert(at, {std::move(page), std::move(controls)})->page;
}

void RynNotebook::turnTo(RynPage& page) { widgetAs<QTabWidget>().setCurrentWidget(&page.widget()); }

void RynNotebook::sizeTabs() {
  std::vector<QWidget*> order{widgetAs<QTabWidget>().tabBar()};
  for (const Tab& tab : tabs_) order.insert(order.end(), tab.controls.begin(), tab.controls.end());
  frame_.setTabOrder(std::move(order));
  frame_.growToFit();
}

bool RynNotebook::handleEvent(IEvent& event) {
  bool handled = false;
  // The call stands left of the ||, so a page that has handled the event does not keep it from the
  // pages after it.
  for (RynPage* page : pages()) handled = page->sendEvent(event) || handled;
  return handled;
}
