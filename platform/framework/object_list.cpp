/*
 * Shows the hits of a search in a tree view, over a table model that holds the search and the rows
 * read so far. The view asks the model for more as it is scrolled, and the model goes back to the
 * search for them. show starts a new search and selects a row. refresh notes the selection and the
 * scroll place, goes through show, and then restores them, since a model reset loses both.
 */
#include "platform/framework/object_list.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAbstractTableModel>
#include <QTimer>
#include <QTreeView>

#include "platform/ui/captions.h"
#include "platform/ui/list_view.h"
#include "platform/ui/window.h"

namespace ryn {

class ObjectList::Hits : public QAbstractTableModel {
 public:
  explicit Hits(std::string_view typeName) {
    // This leaves three columns. Headings and cell texts are both looked up in columns_, so they
    // stay in step.
    if (typeName != dbdTypeName) columns_.erase(columns_.begin() + 1);  // the access method
  }

  const std::vector<ObjectSearch::Hit>& rows() const { return rows_; }

  /// A search that fails leaves no rows.
  void start(ObjectSearch search) {
    std::vector<ObjectSearch::Hit> rows;
    std::exception_ptr failure;
    // The exception is held back until the reset has ended, or the view would be left with a model
    // in the middle of one. The rows are then empty and the search is dropped, so canFetchMore
    // returns false.
    try {
      rows = search.next(kPage);
    } catch (...) {
      failure = std::current_exception();
    }
    beginResetModel();
    rows_ = std::move(rows);
    search_ = std::move(search);
    if (failure) search_.reset();
    endResetModel();
    if (failure) std::rethrow_exception(failure);
  }

  /// Among the rows that have been read.
  std::optional<int> rowOf(Id identity) const {
    const auto found =
        std::ranges::find(rows_, identity, [](const Hit& hit) { return hit.object.identity(); });
    if (found == rows_.end()) return std::nullopt;
    return static_cast<int>(found - rows_.begin());
  }

  /// The hit's row, when that shows it just so.
  std::optional<int> rowShowing(const ObjectSearch::Hit& hit) const {
    const std::optional<int> row = rowOf(hit.object.identity());
    if (!row) return std::nullopt;
    const Hit& listed = rows_.at(*row);
    // An object that has been renamed keeps its identity but no longer counts as shown.
    const bool isSame = listed.object.getFullName() == hit.object.getFullName() &&
                        listed.accessMethod == hit.accessMethod;
    return isSame ? row : std::nullopt;
  }

  bool canFetchMore(const QModelIndex& parent) const override {
    // Only the invalid root index has rows under it, as the list is flat.
    return !parent.isValid() && search_ && search_->hasMore();
  }

  void fetchMore(const QModelIndex& parent) override {
    if (!canFetchMore(parent)) return;
    std::vector<ObjectSearch::Hit> more;
    try {
      // Asks for as many rows as are already there, and at least a page: 200 rows can grow to 400,
      // then to 800, so a long list takes few rounds.
      more = search_->next(std::max(kPage, rowCount(parent)));
    } catch (const LXException& failure) {
      // The view is in the middle of its layout, so the message has to wait.
      search_.reset();
      // The timer is bound to the model, so the message is dropped if the list goes first. With
      // the search gone, canFetchMore turns false, which also ends the loops in show and readPast.
      QTimer::singleShot(0, this, [failure] { dispatch(nullptr, [&] { throw failure; }); });
    }
    // Without new rows the last index below would come before the first, which beginInsertRows
    // does not allow.
    if (more.empty()) return;
    // Both ends are inclusive: 150 hits after 200 rows become rows 200 to 349.
    beginInsertRows(parent, rowCount(parent), rowCount(parent) + static_cast<int>(more.size()) - 1);
    rows_.insert(rows_.end(), more.begin(), more.end());
    endInsertRows();
  }

  /// Reads enough to fill a view that begins at this row.
  void readPast(int row) {
    while (rowCount({}) < row + kPage && canFetchMore({})) fetchMore({});
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }

  int columnCount(const QModelIndex& /*parent*/) const override {
    return static_cast<int>(columns_.size());
  }

  QVariant data(const QModelIndex& at, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(columns_.at(at.column()).text(rows_.at(at.row())));
  }

  QVariant headerData(int column, Qt::Orientation /*orientation*/, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return caption(columns_.at(column).heading);
  }

 private:
  // The size of the first read, the least that a later one asks for, and the margin that readPast
  // wants beyond its row.
  static constexpr int kPage = 200;

  using Hit = ObjectSearch::Hit;
  struct Column {
    TextId heading;
    IString (*text)(const Hit&);
  };

  std::vector<Column> columns_{
      {35064, [](const Hit& hit) { return hit.object.getUOName().name; }},
      {35002, [](const Hit& hit) { return hit.accessMethod; }},
      {120, [](const Hit& hit) { return hit.object.getUOName().qualifier; }},
      {121, [](const Hit& hit) { return hit.object.getUOName().version; }},
  };
  // Empty until the first start and after a failed read; the rows already listed can still be
  // shown.
  std::optional<ObjectSearch> search_;
  std::vector<Hit> rows_;
};

ObjectList::ObjectList(std::string_view typeName, std::function<void()> open,
                       std::function<void()> selectionChanged)
    : hits_(std::make_unique<Hits>(typeName)),
      view_(makeListView([open = std::move(open)](int /*row*/) { open(); })) {
  // setModel gives the view a new selection model, so the connection to it has to come afterwards.
  view_->setModel(hits_.get());
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_.get(),
                   selectionChanged);
  // A reset clears the selection without a selectionChanged signal, so it is reported separately.
  QObject::connect(hits_.get(), &Hits::modelReset, view_.get(), std::move(selectionChanged));
}

ObjectList::~ObjectList() = default;

void ObjectList::show(ObjectSearch search, Id selected) {
  hits_->start(std::move(search));
  fitColumns(*view_);
  while (selected != 0 && !hits_->rowOf(selected) && hits_->canFetchMore({})) hits_->fetchMore({});
  // Falls back to the first row when no identity was given or the loop has read to the end without
  // finding it.
  select(hits_->rowOf(selected).value_or(0));
}

void ObjectList::refresh(ObjectSearch search) {
  if (isEmpty()) return show(std::move(search));
  // indexAt gives row -1 where no row lies, which becomes 0. The hits are copied because show
  // replaces the rows they come from.
  const int topRow = std::max(view_->indexAt({0, 0}).row(), 0);
  const ObjectSearch::Hit top = hits_->rows().at(topRow);
  const int selectedRow = std::max(view_->currentIndex().row(), 0);
  const DSCorvelObject selected = hits_->rows().at(selectedRow).object;
  const bool wasInView =
      view_->viewport()->rect().intersects(view_->visualRect(view_->currentIndex()));

  // Looking through the list for a deleted object would read it to its end.
  const bool exists =
      DSCorvelObject::find(selected.repository(), selected.typeName(), selected.identity())
          .has_value();
  show(std::move(search), exists ? selected.identity() : 0);
  // A selected row of 350 has rows read up to 550, if there are so many, so that the old places
  // exist again before anything scrolls to them.
  hits_->readPast(std::max(topRow, selectedRow));

  const int lastRow = hits_->rowCount({}) - 1;
  // If the last of ten rows was deleted, selectedRow is 9 and lastRow 8, so row 8 is selected. In
  // an empty list lastRow is -1, and select returns at once.
  if (!exists) select(std::min(selectedRow, lastRow));
  view_->scrollTo(hits_->index(hits_->rowShowing(top).value_or(std::min(topRow, lastRow)), 0),
                  QAbstractItemView::PositionAtTop);
  // Comes after the scroll to the old top row, so that a selection that was visible is still
  // visible if rows have shifted.
  if (wasInView) view_->scrollTo(view_->currentIndex());
}

bool ObjectList::selectIfListed(const ObjectSearch::Hit& hit) {
  const std::optional<int> row = hits_->rowShowing(hit);
  if (row) select(*row);
  return row.has_value();
}

void ObjectList::select(int row) {
  if (isEmpty()) return;
  widenColumnsFor(*view_, row);
  // Moves the current index and the selection together: refresh goes by the first, selection() by
  // the second.
  view_->selectionModel()->setCurrentIndex(
      hits_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool ObjectList::isEmpty() const { return hits_->rows().empty(); }

std::optional<DSCorvelObject> ObjectList::selection() const {
  const QModelIndexList rows = view_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return hits_->rows().at(rows.first().row()).object;
}

}  // namespace ryn
