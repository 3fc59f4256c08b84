#pragma once

#include <functional>

#include "platform/framework/standard_handler.h"
#include "platform/model/presentor.h"
#include "platform/ui/canvas.h"

class RynNotebook;

/// A page of a notebook: a grid of controls that follows the page protocol and handles the events
/// of its own controls. No event goes on from here to another page.
class RynPage : public DSMultiCellCanvas, public KStandardHandler {
 public:
  RynPage(ryn::ControlId pageWindowId, RynNotebook& notebook);

  RynNotebook& notebook() const { return notebook_; }

  /// The notebook's data object; null until the notebook gives it, and after it has closed.
  ZebPresentor* callerData = nullptr;
  /// Set by `edit` and `selected`. Nothing reads it: commands do not set it, so it cannot tell.
  int pageChanged = 0;

  virtual bool edit(IControlEvent& event);
  virtual bool selected(IControlEvent& event);
  virtual bool command(ICommandEvent& /*event*/) { return false; }

  /// A store, here or in another notebook, has changed the data object. The page may show what is
  /// new, but must keep what the user has typed.
  virtual void followData() {}

  /// Gives the data object, for a while, what a store would take from the controls that are simply
  /// stored in its members, and returns what takes it back. Nothing else changes.
  virtual std::function<void()> tryInput() { return {}; }
  /// Whether a control that `tryInput` leaves out holds what the data object does not have yet. A
  /// value typed back, or a box ticked and unticked, is none.
  virtual bool hasInput() const { return false; }
  /// The notebook has opened or stored: what was tried before no longer counts.
  virtual void forgetInput() {}
  /// Whether there is input that no store takes: in a list's entry fields, before Add or Change.
  virtual bool hasUntakenInput() const { return false; }

 protected:
  bool handleEvent(IEvent& event) override;

  /// Shows why the page refuses what the user asks for.
  void refuse(const LXException& message);

 private:
  bool handleOwnEvent(IEvent& event);

  RynNotebook& notebook_;
};

/// The page that names the data object. It is the last of its notebook.
class RynGeneralPage : public RynPage {
 public:
  static constexpr ryn::ControlId nameControlId = 32148;

  RynGeneralPage(ryn::ControlId pageWindowId, RynNotebook& notebook);

  bool setControls(IEvent& event) override;
  bool queryControls(IEvent& event) override;
  /// The record takes the name as it is typed, since other pages go by it, and so do the choices
  /// of a new object.
  bool edit(IControlEvent& event) override;
  /// A name that is stored elsewhere shows, unless another has been typed here.
  void followData() override;

  IString name() const { return nameField.text(); }

 protected:
  DSEntryField nameField{*this, nameControlId, {32147, 32147}};
  /// Below the name, for the controls of a derived page.
  DSMultiCellCanvas layoutCanvas{*this, 32149};

 private:
  RynuGeneralPageData& record() const;
  IString storedName() const { return ryn::textOf(callerData->storedValue("name")); }

  IString lastStoredName_;
};
