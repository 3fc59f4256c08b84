/*
 * Supplies the table widget under a list control: opening a row by key or mouse, and column widths
 * measured without shaping each text. The model is set from outside and must be there before the
 * columns are fitted. Fitting records what each column needs in neededWidths, from which
 * sizeHint() asks the layout for room. The casts in the two fitting functions hold only for views
 * that makeListView() has made.
 */
#include "platform/ui/list_view.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>
#include <QtMath>

namespace ryn {
namespace {

class ListView : public QTreeView {
 public:
  explicit ListView(std::function<void(int)> open) : open_(std::move(open)) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setIconSize(QSize(1, 1) * fontMetrics().ascent());
    header()->setSectionsMovable(false);
    connect(this, &QTreeView::doubleClicked, [this](const QModelIndex& at) { openRow(at); });
  }

  /// Wide enough for its headings; a long text may make the list scroll, but not its window huge.
  QSize sizeHint() const override {
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const int column : neededWidths) width += column;
    const int line = fontMetrics().height();
    // With a line height of 16 the list asks for at most 896 by 176 pixels.
    return {std::min(width, line * 56), line * 11};
  }

  std::vector<int> neededWidths;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // The base class does not get the key and the event stays accepted, so it does not travel on
      // to the dialog.
      openRow(currentIndex());
    } else {
      QTreeView::keyPressEvent(event);
    }
  }

 private:
  void openRow(const QModelIndex& at) {
    if (!at.isValid()) return;
    // Read before the selection changes, since a handler of that change may alter the model behind
    // the index.
    const int row = at.row();
    selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    open_(row);
  }

  std::function<void(int)> open_;
};

/// Adds up the widths of single characters. Shaping every text of a long list, as Qt's own fitting
/// does, takes as long as opening the whole window.
class Ruler {
 public:
  explicit Ruler(const QFont& font) : metrics_(font) {}

  int widthOf(const QString& text) {
    qreal width = 0;
    for (const QChar character : text) {
      // One character beyond the table has the whole text measured at once, since widths do not
      // simply add up in every script.
      if (character.unicode() >= widths_.size()) return qCeil(metrics_.horizontalAdvance(text));
      qreal& known = widths_.at(character.unicode());
      // Zero means not measured yet.
      if (known == 0) known = metrics_.horizontalAdvance(character);
      width += known;
    }
    return qCeil(width);
  }

 private:
  QFontMetricsF metrics_;
  std::array<qreal, 128> widths_{};
};

void fitTo(ListView& view, int firstRow, int endRow, bool mayNarrow) {
  const QAbstractItemModel& model = *view.model();
  const int margin = view.fontMetrics().height();
  Ruler ruler(view.font());
  view.neededWidths.resize(model.columnCount());
  for (int column = 0; column < model.columnCount(); ++column) {
    int width = 0;
    for (int row = firstRow; row < endRow; ++row) {
      width = std::max(width, ruler.widthOf(model.index(row, column).data().toString()));
    }
    if (column == 0) width += margin * 3 / 2;  // the icon
    const QString heading = model.headerData(column, Qt::Horizontal).toString();
    // With a line height of 16, texts up to 100 wide and a heading of 60 give the first column 100
    // + 24 + 16 = 140.
    width = std::max(width, ruler.widthOf(heading)) + margin;

    int& needed = view.neededWidths[column];
    // A column new to neededWidths starts at 0, so its first width passes this test.
    if (!mayNarrow && width <= needed) continue;
    needed = width;
    view.setColumnWidth(column, width);
    view.updateGeometry();
  }
}

}  // namespace

std::unique_ptr<QTreeView> makeListView(std::function<void(int)> open) {
  return std::make_unique<ListView>(std::move(open));
}

void fitColumns(QTreeView& view) {
  fitTo(static_cast<ListView&>(view), 0, view.model()->rowCount(), /*mayNarrow=*/true);
}

void widenColumnsFor(QTreeView& view, int row) {
  fitTo(static_cast<ListView&>(view), row, row + 1, /*mayNarrow=*/false);
}

}  // namespace ryn
