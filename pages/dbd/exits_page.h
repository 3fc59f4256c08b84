#pragma once

#include "pages/child_list_page.h"

/// The exit routines of a DBD. The segment's exits page derives from it.
class RynuipdePnl : public ryn::ChildListPage<ZebPresentor, RynuiceCnr> {
 public:
  explicit RynuipdePnl(RynNotebook& notebook);

  bool setControls(IEvent& event) override;
  void fillEntryFields(RynuiEXITdata* exit) override;

 protected:
  const ryn::TextControl& keyField() const override { return name_; }
  DSILinkList<RynuiEXITdata>& children() const override;
  void populate() override;
  void markCreated(RynuiEXITdata& exit) override { exit.dbdAction = ActionLetter::created; }
  void markDeleted(RynuiEXITdata& exit) override { exit.dbdAction = ActionLetter::deleted; }

 private:
  void setupControls();
  void showDefaults();

  DSEntryField name_{*this, 8213, {8212, 35010}};
  DSCheckBox key_{*this, 8214, 35018};
  DSCheckBox data_{*this, 8215, 35052};
  DSCheckBox path_{*this, 8216, 35076};
  DSCheckBox log_{*this, 8222, 35057};
  DSCheckBox cascade_{*this, 8217, 35011};
  DSCheckBox cascadeKey_{*this, 8218, 35018};
  DSCheckBox cascadeData_{*this, 8219, 35052};
  DSCheckBox cascadePath_{*this, 8220, 35076};
  const std::array<DSCheckBox*, 3> cascadeOptions_{&cascadeKey_, &cascadeData_, &cascadePath_};
};
