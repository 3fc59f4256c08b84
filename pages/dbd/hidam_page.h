#pragma once

#include "pages/dbd/dataset_groups_page.h"
#include "pages/reference_controls.h"

/// The primary index of a HIDAM DBD, above its data set groups.
class Rynuipd2Pnl final : public RynuiptPnl, public DSSearchResultsHandler {
 public:
  explicit Rynuipd2Pnl(RynNotebook& notebook);

  bool queryControls(IEvent& event) override;
  bool getRepSearchResults(const DSModelCollection& chosen) override;

 private:
  void setupControls();

  DSEntryField indexDbd_{*this, 8061, {8116, 35083}};
  DSPushButton search_{*this, 8160, ryn::kSearchText};
  ryn::IndexSegmentEntry indexSegment_{*this, 8062, {8128, 35100}};
};
