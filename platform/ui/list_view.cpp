#include "platform/ui/list_view.h"

#include <algorithm>
#include <array>
#include <utility>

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
    for (int column = 0; column < header()->count(); ++column) {
      width += column + 1 < header()->count() ? columnWidth(column) : lastColumnWidth;
    }
    const int line = fontMetrics().height();
    return {std::min(width, line * 56), line * 9};
  }

  int lastColumnWidth = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      openRow(currentIndex());
    } else {
      QTreeView::keyPressEvent(event);
    }
  }

 private:
  void openRow(const QModelIndex& at) {
    if (!at.isValid()) return;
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
      if (character.unicode() >= widths_.size()) return qCeil(metrics_.horizontalAdvance(text));
      qreal& known = widths_.at(character.unicode());
      if (known == 0) known = metrics_.horizontalAdvance(character);
      width += known;
    }
    return qCeil(width);
  }

 private:
  QFontMetricsF metrics_;
  std::array<qreal, 128> widths_{};
};

}  // namespace

std::unique_ptr<QTreeView> makeListView(std::function<void(int)> open) {
  return std::make_unique<ListView>(std::move(open));
}

void fitColumns(QTreeView& view) {
  const QAbstractItemModel& model = *view.model();
  const int margin = view.fontMetrics().height();
  Ruler ruler(view.font());
  int width = 0;
  for (int column = 0; column < model.columnCount(); ++column) {
    width = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      width = std::max(width, ruler.widthOf(model.index(row, column).data().toString()));
    }
    if (column == 0) width += margin * 3 / 2;  // the icon
    const QString heading = model.headerData(column, Qt::Horizontal).toString();
    width = std::max(width, ruler.widthOf(heading)) + margin;
    view.setColumnWidth(column, width);
  }
  static_cast<ListView&>(view).lastColumnWidth = width;
  view.updateGeometry();
}

}  // namespace ryn
