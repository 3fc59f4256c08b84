#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/trace.h"
#include "platform/framework/frame_window.h"
#include "platform/framework/notebook.h"

/// A settings notebook on one data object. It drives its pages through the page protocol, stores
/// what they hold, and closes by one path, with the notebooks that it owns.
class RynOuterWindow : public DSFrameWindow {
 public:
  static constexpr ryn::TextId generalPageTabId = 32269;

  ~RynOuterWindow() override;

  RynNotebook& notebook() { return notebook_; }
  ZebPresentor* getCallerData() const { return callerData_; }

  /// The notebook that a page, a list or a control lies in; null for any other window.
  static RynOuterWindow* around(IWindow* window);

  /// Checks the pages and stores them, after whatever the data object needs stored first. Returns
  /// false when it has shown why it could not.
  bool store();

  /// Closes the notebook as Cancel does: it asks about unstored edits. Returns whether it closed.
  bool close();

  /// Raised when the notebook has closed and let go of its data object.
  ryn::Signal<> closed;

  /// Retitles the frame after the data object's name.
  virtual bool nameChanged();

  /// Shows what has changed in the data object, and keeps what the user has typed.
  void followData();

  /// Runs what a page of the notebook around the window does: what it changes in the data object
  /// is that notebook's own, and shows at once in the other notebooks on the object.
  static void actIn(IWindow& window, const std::function<void()>& action);

 protected:
  RynOuterWindow(ryn::ControlId windowId, RynOuterWindow* owner);

  /// Runs the steps that build and show a new window, which `link` names from the start. The
  /// framework then owns the window until it has closed. When a step throws, the window is
  /// destroyed and `link` is as it was.
  template <class Window, class Steps>
  static Window* build(std::unique_ptr<Window> window, Window*& link, Steps steps) {
    Window* const before = std::exchange(link, window.get());
    try {
      steps(*window);
    } catch (...) {
      link = before;
      throw;
    }
    keep(std::move(window));
    return link;
  }

  /// Builds the notebook on the data object and shows it.
  void initialize(ZebPresentor* data, ryn::TextId infoTextId);
  /// The steps of `initialize`, for a window that takes them in another order.
  void setCaller(ZebPresentor* data);
  void open(const IString& version, ryn::TextId infoTextId);

  virtual void createPages() = 0;
  /// Stores the data object. Returns false when it has shown why it could not.
  virtual bool updateModel() = 0;
  /// A command of the menu, other than the frame's own three.
  virtual bool command(ICommandEvent& /*event*/) { return false; }
  /// The notebook is closing, and its data object must no longer point to it.
  virtual void leaveData() = 0;

  /// The page gets the window's data object if it has one. The general page stays the last.
  template <class Page>
  RynPage& addPage(ryn::TextId tabId) {
    return addPage(tabId, std::make_unique<Page>(notebook_));
  }
  RynPage& addPage(ryn::TextId tabId, std::unique_ptr<RynPage> page);

  template <class Page>
  void addGeneralPage() {
    RYN_TRACE(this);
    generalPage = &static_cast<Page&>(addPage<Page>(generalPageTabId));
  }

  /// Stores the data object as it is, without the pages' checks.
  bool save();

  bool handleEvent(IEvent& event) override;

 private:
  static void keep(std::unique_ptr<RynOuterWindow> window);
  static std::vector<RynOuterWindow*> openWindows();
  static RynOuterWindow* openOn(const ZebPresentor& data);

  bool passesChecks();
  bool passes(ryn::EventId check);
  bool storePrerequisites();
  bool hasEdits();
  /// The edits that a store would find, with what the controls show.
  ryn::Edits editsToStore();
  void forgetEdits();
  bool closeOwnedNotebooks();
  bool askAboutEdits();
  bool askAboutUntakenInput();

  /// Whether a closing notebook may still use its data object.
  enum class DataState { alive, destroyed };
  void closeNow(DataState state = DataState::alive);
  void dropEdits(ZebPresentor& data) const;

  RynNotebook notebook_{*this};
  RynGeneralPage* generalPage = nullptr;
  RynOuterWindow* owner_;
  ZebPresentor* callerData_ = nullptr;
  /// A new object belongs to its notebook until it is stored.
  std::shared_ptr<ryn::DataObject> keptData_;
  std::vector<ryn::Subscription> subscriptions_;
  /// The defaults that the pages filled in on opening. They are no edits.
  ryn::Edits defaults_;
  bool storeFailed_ = false;
};
