#include "platform/framework/object_list.h"

#include <algorithm>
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
    if (typeName != dbdTypeName) columns_.erase(columns_.begin() + 1);  // the access method
  }

  const std::vector<ObjectSearch::Hit>& rows() const { return rows_; }

  void start(ObjectSearch search) {
    std::vector<ObjectSearch::Hit> rows = search.next(kPage);
    beginResetModel();
    rows_ = std::move(rows);
    search_ = std::move(search);
    endResetModel();
  }

  /// Among the rows that have been read.
  std::optional<int> rowOf(Id identity) const {
    const auto found =
        std::ranges::find(rows_, identity, [](const Hit& hit) { return hit.object.identity(); });
    if (found == rows_.end()) return std::nullopt;
    return static_cast<int>(found - rows_.begin());
  }

  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && search_ && search_->hasMore();
  }

  void fetchMore(const QModelIndex& parent) override {
    if (!canFetchMore(parent)) return;
    std::vector<ObjectSearch::Hit> more;
    try {
      more = search_->next(std::max(kPage, rowCount(parent)));
    } catch (const LXException& failure) {
      // The view is in the middle of its layout, so the message has to wait.
      search_.reset();
      QTimer::singleShot(0, this, [failure] { dispatch(nullptr, [&] { throw failure; }); });
    }
    if (more.empty()) return;
    beginInsertRows(parent, rowCount(parent), rowCount(parent) + static_cast<int>(more.size()) - 1);
    rows_.insert(rows_.end(), more.begin(), more.end());
    endInsertRows();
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
  std::optional<ObjectSearch> search_;
  std::vector<Hit> rows_;
};

ObjectList::ObjectList(std::string_view typeName, std::function<void()> open,
                       std::function<void()> selectionChanged)
    : hits_(std::make_unique<Hits>(typeName)),
      view_(makeListView([open = std::move(open)](int /*row*/) { open(); })) {
  view_->setModel(hits_.get());
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_.get(),
                   selectionChanged);
  QObject::connect(hits_.get(), &Hits::modelReset, view_.get(), std::move(selectionChanged));
}

ObjectList::~ObjectList() = default;

void ObjectList::show(ObjectSearch search, Id selected) {
  hits_->start(std::move(search));
  fitColumns(*view_);
  while (selected != 0 && !hits_->rowOf(selected) && hits_->canFetchMore({})) hits_->fetchMore({});
  select(hits_->rowOf(selected).value_or(0));
}

bool ObjectList::selectIfListed(const ObjectSearch::Hit& hit) {
  const std::optional<int> row = hits_->rowOf(hit.object.identity());
  if (!row) return false;
  const ObjectSearch::Hit& listed = hits_->rows().at(*row);
  if (listed.object.getFullName() != hit.object.getFullName()) return false;
  if (listed.accessMethod != hit.accessMethod) return false;
  select(*row);
  return true;
}

void ObjectList::select(int row) {
  if (isEmpty()) return;
  widenColumnsFor(*view_, row);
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
