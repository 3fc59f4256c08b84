#pragma once

#include "pages/form_page.h"

/// The REL operand of an MSDB: its keyword, and the field that belongs to it.
class RynuipdmPnl final : public ryn::DbdPage {
 public:
  explicit RynuipdmPnl(RynNotebook& notebook);

 private:
  void setupControls();

  DSEntryField fieldName_{*this, 8060, {8098, 35040}};
  DSComboBox keyword_{*this, 8147, {8109, 35022}};
};
