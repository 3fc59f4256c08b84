#include "platform/ui/canvas.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTreeView>

#include "platform/ui/list_control.h"

namespace {

/// The number that the layout gives the first line in use from `line` on.
int indexOf(const std::set<int>& lines, int line) {
  return static_cast<int>(std::distance(lines.begin(), lines.lower_bound(line)));
}

void place(QGridLayout& grid, IWindow& window, const QRect& cells) {
  const auto* box = dynamic_cast<DSCheckBox*>(&window);
  if (!box || !box->isDependant()) {
    // Without an alignment a push button would keep its column from growing, and a check box would
    // take clicks far from its text.
    const bool isButton = qobject_cast<QAbstractButton*>(&window.widget()) != nullptr;
    grid.addWidget(&window.widget(), cells.y(), cells.x(), cells.height(), cells.width(),
                   isButton ? Qt::AlignLeft : Qt::Alignment());
    return;
  }
  auto* indented = new QHBoxLayout;
  grid.addLayout(indented, cells.y(), cells.x(), cells.height(), cells.width());
  indented->addSpacing(window.widget().fontMetrics().height());
  indented->addWidget(&window.widget(), 1, Qt::AlignLeft);
}

std::vector<QWidget*> layOutRow(QWidget& row) {
  const auto buttons = row.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  auto* layout = new QHBoxLayout(&row);
  layout->setContentsMargins({});
  for (QWidget* button : buttons) layout->addWidget(button);
  layout->addStretch();
  return {buttons.begin(), buttons.end()};
}

}  // namespace

DSSetCanvas::DSSetCanvas(IWindow& parent, ryn::ControlId id)
    : IWindow(&parent, id, std::make_unique<QWidget>()) {}

DSMultiCellCanvas::DSMultiCellCanvas(IWindow& parent, ryn::ControlId id)
    : IWindow(&parent, id, std::make_unique<QWidget>()) {}

void DSMultiCellCanvas::addToCell(IWindow& window, int column, int row, int columnSpan,
                                  int rowSpan) {
  cells_.push_back({&window,
                    {column, column + columnSpan - 1},
                    {row, row + rowSpan - 1},
                    dynamic_cast<DSGroupBox*>(&window) != nullptr});
}

void DSMultiCellCanvas::addWithLabel(ryn::LabelledControl& control, int column, int row,
                                     int columnSpan) {
  addToCell(control.label(), column - 2, row);
  addToCell(control, column, row, columnSpan);
}

void DSMultiCellCanvas::expandColumns(std::initializer_list<int> columns) {
  expandedColumns_.insert(columns);
}

void DSMultiCellCanvas::expandRow(int row, int cells) { expandedRows_[row] = cells; }

void DSMultiCellCanvas::clipSpans() {
  for (Cell& cell : cells_) {
    for (const Cell& other : cells_) {
      if (cell.isGroup || other.isGroup || &other == &cell) continue;
      if (!cell.rows.holds(other.rows.first) || !cell.columns.holds(other.columns.first)) continue;
      if (other.columns.first > cell.columns.first) {
        cell.columns.last = other.columns.first - 1;
      } else if (other.rows.first > cell.rows.first) {
        cell.rows.last = other.rows.first - 1;
      }
    }
  }
}

// The layout would put a gap beside every line that a span crosses, so it is given only the lines
// that a control needs, and the edges of the group boxes.
std::set<int> DSMultiCellCanvas::linesInUse(Range Cell::*axis, std::set<int> lines) const {
  std::vector<Range> ranges;
  for (const Cell& cell : cells_) {
    if (cell.isGroup) {
      lines.insert({(cell.*axis).first, (cell.*axis).last});
    } else {
      ranges.push_back(cell.*axis);
    }
  }
  std::ranges::stable_sort(ranges, {}, [](Range range) { return range.last - range.first; });
  for (const Range range : ranges) {
    if (indexOf(lines, range.first) == indexOf(lines, range.last + 1)) lines.insert(range.first);
  }
  return lines;
}

std::vector<QWidget*> DSMultiCellCanvas::layOut() {
  clipSpans();
  const std::set<int> columns = linesInUse(&Cell::columns, expandedColumns_);
  const std::set<int> rows = linesInUse(&Cell::rows, {});

  const int line = widget().fontMetrics().height();
  auto* grid = new QGridLayout(&widget());
  grid->setHorizontalSpacing(line * 2 / 3);
  grid->setVerticalSpacing(line * 2 / 5);
  if (dynamic_cast<DSMultiCellCanvas*>(parent())) grid->setContentsMargins({});

  for (Cell& cell : cells_) {
    cell.columns = {indexOf(columns, cell.columns.first),
                    indexOf(columns, cell.columns.last + 1) - 1};
    cell.rows = {indexOf(rows, cell.rows.first), indexOf(rows, cell.rows.last + 1) - 1};
    place(*grid, *cell.window,
          QRect(QPoint(cell.columns.first, cell.rows.first),
                QPoint(cell.columns.last, cell.rows.last)));
    if (cell.isGroup) {
      grid->setRowMinimumHeight(cell.rows.first, line * 3 / 2);  // the title
      grid->setRowMinimumHeight(cell.rows.last, line / 4);
    }
  }

  for (const int column : expandedColumns_) grid->setColumnStretch(indexOf(columns, column), 1);
  for (const auto& [row, cells] : expandedRows_) {
    grid->setRowStretch(indexOf(rows, row), 1);
    grid->setRowMinimumHeight(indexOf(rows, row), cells * line * 2 / 3);
  }
  if (expandedRows_.empty()) grid->setRowStretch(static_cast<int>(rows.size()), 1);
  return layOutChildren();
}

std::vector<QWidget*> DSMultiCellCanvas::layOutChildren() {
  std::ranges::sort(cells_, {},
                    [](const Cell& cell) { return std::tie(cell.rows.first, cell.columns.first); });
  std::vector<QWidget*> controls;
  for (const Cell& cell : cells_) {
    std::vector<QWidget*> inside{&cell.window->widget()};
    if (auto* canvas = dynamic_cast<DSMultiCellCanvas*>(cell.window)) inside = canvas->layOut();
    if (auto* list = dynamic_cast<ICnrCtl*>(cell.window)) inside = {&list->view()};
    if (dynamic_cast<DSSetCanvas*>(cell.window)) inside = layOutRow(cell.window->widget());
    std::ranges::copy_if(inside, std::back_inserter(controls),
                         [](QWidget* control) { return control->focusPolicy() != Qt::NoFocus; });
  }
  return controls;
}
