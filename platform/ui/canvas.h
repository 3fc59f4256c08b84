#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <vector>

#include "platform/ui/controls.h"

/// A row of buttons, in the order in which they were made.
class DSSetCanvas : public IWindow {
 public:
  DSSetCanvas(IWindow& parent, ryn::ControlId id);
};

/// Lays its controls out on a grid whose columns and rows count from 1. A column or row is as large
/// as its controls need, and one that holds none takes no room. Tab follows the reading order.
class DSMultiCellCanvas : public IWindow {
 public:
  DSMultiCellCanvas(IWindow& parent, ryn::ControlId id);

  /// A span gives way to a control that is placed inside it, unless it is a group box's.
  void addToCell(IWindow& window, int column, int row, int columnSpan = 1, int rowSpan = 1);

  /// Places a control, and its label two columns before it.
  void addWithLabel(ryn::LabelledControl& control, int column, int row, int columnSpan = 1);

  /// These columns share the room that is left over.
  void expandColumns(std::initializer_list<int> columns);

  /// The row is at least so many default cells high, and takes the room that is left over.
  void expandRow(int row, int cells);

  /// Builds the layout once every control is placed, and returns the controls in reading order.
  std::vector<QWidget*> layOut();

 private:
  /// A run of columns or of rows, both ends included.
  struct Range {
    int first;
    int last;
    bool holds(int line) const { return first <= line && line <= last; }
  };

  struct Cell {
    IWindow* window;
    Range columns;
    Range rows;
    bool isGroup;
  };

  void clipSpans();
  std::set<int> linesInUse(Range Cell::*axis, std::set<int> lines) const;
  std::vector<QWidget*> layOutChildren();

  std::vector<Cell> cells_;
  std::set<int> expandedColumns_;
  std::map<int, int> expandedRows_;
};
