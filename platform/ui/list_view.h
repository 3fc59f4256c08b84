#pragma once

#include <functional>
#include <memory>

class QTreeView;

namespace ryn {

/// A table with headings in which one row at a time is selected. A double click or Enter calls
/// `open` with the row's number, and Enter does not press the window's default button.
std::unique_ptr<QTreeView> makeListView(std::function<void(int row)> open);

/// Makes each column as wide as its heading and its texts.
void fitColumns(QTreeView& view);
/// Widens the columns that the texts of one row do not fit into.
void widenColumnsFor(QTreeView& view, int row);

}  // namespace ryn
