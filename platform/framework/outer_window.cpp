#include "platform/framework/outer_window.h"

#include <algorithm>

#include <QCoreApplication>

#include "platform/core/trace.h"
#include "platform/ui/message_box.h"

namespace {

constexpr ryn::TextId kUnnamedText = 112;
constexpr ryn::TextId kQuestionTitle = 113;
constexpr ryn::TextId kAlsoStoresText = 114;

using Answer = DSMessageBox::ButtonType;

/// The notebooks that are open, and those that have closed and wait to be destroyed.
std::vector<std::unique_ptr<RynOuterWindow>>& keptWindows() {
  static std::vector<std::unique_ptr<RynOuterWindow>> windows;
  return windows;
}

/// A notebook closes inside one of its own events, so it goes when those have returned.
void destroyLater(const RynOuterWindow* window) {
  auto* trigger = new QObject(QCoreApplication::instance());
  QObject::connect(trigger, &QObject::destroyed, [window] {
    std::erase_if(keptWindows(), [&](const auto& kept) { return kept.get() == window; });
  });
  trigger->deleteLater();
}

}  // namespace

RynOuterWindow::RynOuterWindow(ryn::ControlId windowId, RynOuterWindow* owner)
    : DSFrameWindow(windowId), owner_(owner) {
  setClient(notebook_);
}

RynOuterWindow::~RynOuterWindow() = default;

// Opening -----------------------------------------------------------------------------------------

void RynOuterWindow::keep(std::unique_ptr<RynOuterWindow> window) {
  // No widget may outlive the application.
  static constexpr auto destroyAll = [] {
    for (RynOuterWindow* open : openWindows()) open->closeNow();
    keptWindows().clear();
  };
  qRemovePostRoutine(destroyAll);
  qAddPostRoutine(destroyAll);
  keptWindows().push_back(std::move(window));
}

std::vector<RynOuterWindow*> RynOuterWindow::openWindows() {
  std::vector<RynOuterWindow*> open;
  for (const auto& window : keptWindows()) {
    if (window->callerData_) open.insert(open.begin(), window.get());  // the youngest first
  }
  return open;
}

RynOuterWindow* RynOuterWindow::openOn(const ZebPresentor& data) {
  const std::vector<RynOuterWindow*> open = openWindows();
  const auto found = std::ranges::find(open, &data, &RynOuterWindow::callerData_);
  return found == open.end() ? nullptr : *found;
}

RynOuterWindow* RynOuterWindow::around(IWindow* window) {
  while (window && window->parent()) window = window->parent();
  return dynamic_cast<RynOuterWindow*>(window);
}

void RynOuterWindow::initialize(ZebPresentor* data, ryn::TextId infoTextId) {
  RYN_TRACE(this);
  setButtons();
  setCaller(data);
  createPages();
  open(data->version, infoTextId);
}

void RynOuterWindow::setCaller(ZebPresentor* data) {
  callerData_ = data;
  keptData_ = data->weak_from_this().lock();
  for (RynPage* page : notebook_.pages()) page->callerData = data;
}

RynPage& RynOuterWindow::addPage(ryn::TextId tabId, std::unique_ptr<RynPage> page) {
  page->callerData = callerData_;
  return notebook_.insertPage(tabId, std::move(page), generalPage);
}

void RynOuterWindow::open(const IString& version, ryn::TextId infoTextId) {
  setVersionText(version);
  setInfoText(infoTextId);
  setMenu(id());
  // A name that is typed in another notebook on the same object is that one's.
  if (openOn(*callerData_)) callerData_->restoreOperands({"name"});
  notebook_.sendEvent(ryn::notebookOpenEvent);
  notebook_.sendEvent(ryn::setDefaultsEvent);
  notebook_.sendEvent(ryn::setControlsEvent);
  nameChanged();
  forgetEdits();

  subscriptions_.push_back(callerData_->onChange([this](const ryn::DataObject* /*stored*/) {
    if (callerData_->isDeleted() && !callerData_->isDisplaced()) closeNow();
    if (callerData_) ryn::dispatch(this, [this] { followData(); });
  }));
  // A child cannot be edited without the objects that hold it, whether they have notebooks or not.
  for (auto* data = callerData_; data; data = dynamic_cast<ZebPresentor*>(data->holder())) {
    subscriptions_.push_back(data->destroyed.subscribe([this] { closeNow(DataState::destroyed); }));
  }

  notebook_.sizeTabs();
  reposition(owner_);

  // The first thing that a new object needs is a name.
  if (generalPage && generalPage->name().empty()) {
    notebook_.turnTo(*generalPage);
    generalPage->setFocusTo(RynGeneralPage::nameControlId);
  }
  show();
}

bool RynOuterWindow::nameChanged() {
  if (generalPage) {
    const IString name = generalPage->name();
    setTitle(name.empty() ? ryn::resourceText(kUnnamedText) : name, id());
  }
  return true;
}

void RynOuterWindow::actIn(IWindow& window, const std::function<void()>& action) {
  const RynOuterWindow* frame = around(&window);
  ZebPresentor* data = frame ? frame->callerData_ : nullptr;
  if (!data) return action();
  const auto isOn = [data](const RynOuterWindow* open) { return open->callerData_ == data; };
  data->actAs(frame, std::ranges::count_if(openWindows(), isOn) > 1, action);
}

void RynOuterWindow::followData() {
  for (RynPage* page : notebook_.pages()) page->followData();
  nameChanged();
}

bool RynOuterWindow::handleEvent(IEvent& event) {
  if (event.id() != ryn::commandEvent) return notebook_.sendEvent(event);
  if (!callerData_) return false;

  ICommandEvent chosen(event);
  switch (chosen.commandId()) {
    case okCommand:
      if (store() && askAboutUntakenInput() && closeOwnedNotebooks()) closeNow();
      return true;
    case applyCommand:
      store();
      return true;
    case cancelCommand:
      close();
      return true;
    default:
      return command(chosen);
  }
}

// Storing -----------------------------------------------------------------------------------------

bool RynOuterWindow::passes(ryn::EventId check) {
  for (RynPage* page : notebook_.pages()) {
    IEvent event(check);
    page->sendEvent(event);
    if (event.result() == 0) continue;
    bringToFront();
    notebook_.turnTo(*page);
    page->setFocusTo(event.result());
    return false;
  }
  return true;
}

bool RynOuterWindow::passesChecks() {
  return passes(ryn::requiredControlsEvent) && passes(ryn::validateControlsEvent);
}

bool RynOuterWindow::store() {
  RYN_TRACE(this);
  if (!passesChecks()) return false;
  notebook_.sendEvent(ryn::queryControlsEvent);

  // Storing the parent may close this notebook, when it deletes the data object.
  return storePrerequisites() && callerData_ && save();
}

bool RynOuterWindow::save() {
  storeFailed_ = true;
  if (!updateModel()) return false;
  storeFailed_ = false;
  if (callerData_) forgetEdits();
  return true;
}

// Nothing is stored until all of it has been found storable, this notebook's object first.
bool RynOuterWindow::storePrerequisites() {
  const ZebPresentor::Presentors first = callerData_->prerequisites();
  if (first.empty()) return true;

  std::vector<RynOuterWindow*> windows;
  for (const ZebPresentor* data : first) {
    if (RynOuterWindow* window = openOn(*data)) windows.insert(windows.begin(), window);
  }
  for (RynOuterWindow* window : windows) window->notebook_.sendEvent(ryn::queryControlsEvent);
  const auto refusal = callerData_->rehearseAfter(first);
  if (!std::ranges::all_of(windows, &RynOuterWindow::passesChecks)) return false;
  if (refusal) {
    for (RynOuterWindow* window : windows) window->storeFailed_ = true;
    refusal->said();
    throw refusal->reason;
  }

  return std::ranges::all_of(first, [](ZebPresentor* data) {
    if (RynOuterWindow* window = openOn(*data)) return window->save();
    data->updateData();
    return true;
  });
}

bool RynOuterWindow::hasEdits() {
  if (generalPage) generalPage->sendEvent(ryn::queryControlsEvent, RynGeneralPage::nameControlId);
  return std::ranges::any_of(notebook_.pages(), &RynPage::hasInput) ||
         !std::ranges::includes(defaults_, editsToStore());
}

// What the controls show counts, not what a page has last handed over: a command or a search may
// have given the object a value that has been typed back since.
ryn::Edits RynOuterWindow::editsToStore() {
  std::vector<std::function<void()>> takeBack;
  for (RynPage* page : notebook_.pages()) takeBack.push_back(page->tryInput());
  ryn::Edits edits = callerData_->edits();
  std::for_each(takeBack.rbegin(), takeBack.rend(), [](const auto& undo) {
    if (undo) undo();
  });
  return edits;
}

void RynOuterWindow::forgetEdits() {
  for (RynPage* page : notebook_.pages()) page->forgetInput();
  defaults_ = editsToStore();
}

// Closing -----------------------------------------------------------------------------------------

bool RynOuterWindow::close() {
  RYN_TRACE(this);
  if (!closeOwnedNotebooks()) return false;
  if (callerData_ && !(hasEdits() ? askAboutEdits() : askAboutUntakenInput())) return false;
  closeNow();
  return true;
}

bool RynOuterWindow::closeOwnedNotebooks() {
  const auto nextOwned = [this]() -> RynOuterWindow* {
    const std::vector<RynOuterWindow*> open = openWindows();
    const auto found = std::ranges::find(open, this, &RynOuterWindow::owner_);
    return found == open.end() ? nullptr : *found;
  };
  while (RynOuterWindow* owned = nextOwned()) {
    if (!owned->close()) return false;
  }
  return true;
}

bool RynOuterWindow::askAboutEdits() {
  IString others;
  for (const ZebPresentor* data : callerData_->prerequisites()) {
    const RynOuterWindow* window = openOn(*data);
    if (window) others += ' ' + ryn::resourceText(kAlsoStoresText, {window->title()});
  }

  bringToFront();
  DSMessageBox question(LXException("RYN3030W", {title(), others}), this);
  question.setTitle(kQuestionTitle);
  question.setButtons({{Answer::store, true}, {Answer::discard}, {Answer::goOn}});
  question.show();
  if (question.response() == Answer::goOn) return false;
  if (question.response() == Answer::discard || !callerData_) return true;

  bool stored = false;
  ryn::dispatch(this, [&] { stored = store(); });
  return stored && askAboutUntakenInput();
}

bool RynOuterWindow::askAboutUntakenInput() {
  return std::ranges::all_of(notebook_.pages(), [this](RynPage* page) {
    if (!callerData_ || !page->hasUntakenInput()) return true;
    bringToFront();
    notebook_.turnTo(*page);
    DSMessageBox question(LXException("RYN3031W"), this);
    question.setTitle(kQuestionTitle);
    question.setButtons({{Answer::discard}, {Answer::goOn, true}});
    question.show();
    return question.response() == Answer::discard;
  });
}

void RynOuterWindow::closeNow(DataState state) {
  if (!callerData_) return;
  subscriptions_.clear();
  // The children of a destroyed object have gone before it. What was only opened from a deleted
  // object's notebook stays.
  for (RynOuterWindow* window : openWindows()) {
    if (window->owner_ != this || !window->callerData_) continue;
    if (state == DataState::alive && owner_ && !window->callerData_->isLost()) {
      window->owner_ = owner_;
    } else {
      window->closeNow(state);
    }
  }

  for (RynPage* page : notebook_.pages()) page->callerData = nullptr;
  dismiss();
  if (state == DataState::alive) leaveData();
  ZebPresentor& left = *std::exchange(callerData_, nullptr);
  // Another notebook on the object keeps what it shows, but for what only this one has made.
  if (state == DataState::alive && openOn(left)) {
    left.takeBack(this);
  } else if (state == DataState::alive) {
    dropEdits(left);
  }
  keptData_ = nullptr;
  destroyLater(this);
  closed.raise();
}

// After a refused store, or over what someone else has stored, the object is read afresh, so that
// its lists show the file and its next notebook can store it. A new object that goes with its
// notebook never was, and what has chosen it lets go of it.
void RynOuterWindow::dropEdits(ZebPresentor& data) const {
  RYN_TRACE(this);
  if (!data.isStored() && keptData_.use_count() == 1) {
    data.markGone();
    return data.announce();
  }
  try {
    if (!data.isGone() && (storeFailed_ || (data.isStored() && data.isOutdated()))) {
      data.resetData();
    } else {
      data.discardEdits();
    }
  } catch (const LXException& failure) {
    trace.write(failure.what());  // the edits are dropped before anything is read
  }
}
