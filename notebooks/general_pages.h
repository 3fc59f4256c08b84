#pragma once

#include "pages/rules.h"
#include "platform/framework/page.h"

namespace ryn {

/// A general page whose name is upper-cased as it is typed, and checked by one rule.
class NamePage : public RynGeneralPage {
 public:
  bool validateControls(IEvent& event) override;
  bool edit(IControlEvent& event) override;

 protected:
  NamePage(ControlId pageWindowId, RynNotebook& notebook, Rule rule);

  /// The owner of the box that refuses this name.
  virtual IWindow* ownerOfRefusal(const IString& /*name*/) { return this; }

 private:
  Rule rule_;
};

}  // namespace ryn

/// The name of a DBD, and its access type, which is chosen once.
class RynuigpdPnl final : public ryn::NamePage {
 public:
  explicit RynuigpdPnl(RynNotebook& notebook);

  bool setControls(IEvent& event) override;
  bool queryControls(IEvent& event) override;
  bool command(ICommandEvent& event) override;
  /// An access type that is chosen and not yet set would go with the notebook.
  bool hasInput() const override { return !showsAccessType_ && !accessMethod_.text().empty(); }
  /// No store takes it either: only Set does, while the DBD has no access type.
  bool hasUntakenInput() const override;

 private:
  void setupControls();
  void setAccessType();

  DSGroupBox group_{layoutCanvas, 8082, 35002};
  DSComboBox accessMethod_{layoutCanvas, 8044};
  DSPushButton set_{layoutCanvas, 8030, 35140};
  /// Whether the combo box shows the DBD's access type, and no choice that is still open.
  bool showsAccessType_ = false;
};

/// The name of a segment.
class RynuigpsPnl final : public ryn::NamePage {
 public:
  explicit RynuigpsPnl(RynNotebook& notebook);

 private:
  void setupControls();
};

/// The name of a field.
class RynuigpfPnl final : public ryn::NamePage {
 public:
  explicit RynuigpfPnl(RynNotebook& notebook);

 private:
  void setupControls();
  IWindow* ownerOfRefusal(const IString& name) override;
};
