#pragma once

#include "pages/segment/structure_page.h"

// The six structure pages. Each says what sets it apart from their base.

/// A segment of an HDAM or HIDAM DBD.
class Rynuips1Pnl final : public ryn::StructurePage {
 public:
  explicit Rynuips1Pnl(RynNotebook& notebook);

 private:
  void setupControls();

  ryn::ParentCombo parent_{*this};
  ryn::ParentPointerCombo parentPointer_{*this};
  ryn::GroupCombo datasetGroup_{*this};
  ryn::MinimumLengthEntry minimum_{*this};
  ryn::KeywordCombo pointers_{
      *this, ryn::kPointerId, ryn::kPointerLabel, {"HIER", "HIERBWD", "TWIN", "TWINBWD", "NOTWIN"}};
  ryn::RulesColumn rules_{*this, 4};
};

/// A segment of a HISAM DBD.
class Rynuips3Pnl final : public ryn::StructurePage {
 public:
  explicit Rynuips3Pnl(RynNotebook& notebook);

 private:
  void setupControls();

  ryn::ParentCombo parent_{*this};
  ryn::MinimumLengthEntry minimum_{*this};
  ryn::FrequencyEntry frequency_{*this};
  ryn::RulesColumn rules_{*this, 2, {.rule = 0, .position = 1}};
};

/// A segment of an HSAM DBD.
class Rynuips4Pnl final : public ryn::StructurePage {
 public:
  explicit Rynuips4Pnl(RynNotebook& notebook);

 private:
  void setupControls();

  ryn::ParentCombo parent_{*this};
  ryn::FrequencyEntry frequency_{*this};
};

/// A segment of a DEDB.
class RynuipsbPnl final : public ryn::StructurePage {
 public:
  explicit RynuipsbPnl(RynNotebook& notebook);

 private:
  void setupControls();

  ryn::ParentCombo parent_{*this};
  ryn::ParentPointerCombo parentPointer_{*this};
  ryn::MinimumLengthEntry minimum_{*this};
  ryn::InsertPositionCombo position_{*this, 35079};
  DSCheckBox directDependent_{*this, 8095, 35034};
  DSEntryField subsetPointers_{*this, 8077, {8139, 35110}};
};

/// The segment of an INDEX, SHSAM or SHISAM DBD.
class RynuipsiPnl final : public ryn::StructurePage {
 public:
  explicit RynuipsiPnl(RynNotebook& notebook);

 private:
  void setupControls();

  ryn::FrequencyEntry frequency_{*this};
};

/// The segment of an MSDB, or of a DBD without an access type.
class RynuipsmPnl final : public ryn::StructurePage {
 public:
  explicit RynuipsmPnl(RynNotebook& notebook);

 private:
  void setupControls();
};
