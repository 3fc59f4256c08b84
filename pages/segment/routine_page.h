#pragma once

#include "pages/form_page.h"

/// The name of a segment's routine, and the two options that go with it.
class RynuipscPnl final : public ryn::SegmentPage {
 public:
  explicit RynuipscPnl(RynNotebook& notebook);

 private:
  void setupControls();

  DSEntryField name_{*this, 8224, {8223, 35093}};
  DSCheckBox firstOption_{*this, 8225, 35020};
  DSCheckBox secondOption_{*this, 8226, 35049};
};
