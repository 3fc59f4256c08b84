/*
 * Keeps the model's row handles, the view's selection and selected_ in step. Selections made by
 * the program go through selectQuietly(), with quiet_ set so that the view's signal is ignored and
 * no row hears of them. A selection by the user arrives through that signal and reaches the rows
 * as handleSelectedChange(). Rows are identified by the address of their object, not by their
 * content.
 */
#include "platform/ui/list_control.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QHash>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/ui/captions.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_view.h"

/// The rows, as Qt's view reads them.
class ICnrCtl::Rows : public QAbstractTableModel {
 public:
  explicit Rows(ICnrCtl& list) : list_(list) {}

  ICnrCtl& list() const { return list_; }

  const std::vector<ICnrObj::Handle>& objects() const { return objects_; }

  // The reset clears the view's selection, so the caller has to select again.
  void setObjects(std::vector<ICnrObj::Handle> objects) {
    beginResetModel();
    objects_ = std::move(objects);
    endResetModel();
  }

  void replace(int row, ICnrObj::Handle object) {
    objects_.at(row) = std::move(object);
    emit dataChanged(index(row, 0), index(row, columnCount({}) - 1));
  }

  void setHeadings(QStringList headings) {
    beginResetModel();
    headings_ = std::move(headings);
    endResetModel();
  }

  // Two objects with equal texts stay distinct here. A null pointer gives noRow.
  int rowOf(const ICnrObj* object) const {
    const auto found = std::ranges::find(objects_, object, &ICnrObj::Handle::get);
    return found == objects_.end() ? ryn::noRow : static_cast<int>(found - objects_.begin());
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(objects_.size());
  }

  int columnCount(const QModelIndex& /*parent*/) const override {
    return static_cast<int>(headings_.size());
  }

  QVariant data(const QModelIndex& at, int role) const override {
    const ICnrObj& object = *objects_.at(at.row());
    // Each object has to supply at least as many columns as there are headings.
    if (role == Qt::DisplayRole) return QString::fromStdString(object.columns().at(at.column()));
    if (role == Qt::DecorationRole && at.column() == 0) return iconOf(object);
    return {};
  }

  QVariant headerData(int column, Qt::Orientation /*orientation*/, int role) const override {
    return role == Qt::DisplayRole ? headings_.value(column) : QVariant();
  }

 private:
  /// Drawn anew when the theme changes.
  QIcon iconOf(const ICnrObj& object) const {
    // The key pairs the drawing with the text colour, so rows with the same icon share one, and a
    // new colour finds an empty entry that the next line fills.
    QIcon& icon = icons_[{object.icon(), list_.widget().palette().color(QPalette::Text).rgb()}];
    if (icon.isNull()) icon = ryn::drawIcon(object.icon(), list_.widget());
    return icon;
  }

  ICnrCtl& list_;
  std::vector<ICnrObj::Handle> objects_;
  QStringList headings_;
  mutable QHash<std::pair<ryn::IconId, QRgb>, QIcon> icons_;
};

ICnrCtl::ICnrCtl(IWindow& parent, ryn::ControlId id, Selection selection)
    : IWindow(&parent, id, std::make_unique<QWidget>()),
      selection_(selection),
      rows_(std::make_unique<Rows>(*this)),
      view_(ryn::makeListView([this](int row) { openRow(row); }).release()) {
  view_->setModel(rows_.get());
  // Has to follow setModel(), which creates the selection model that is connected here.
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_, [this] {
    if (!quiet_) ryn::dispatch(this, [this] { selectionChangedByUser(); });
  });

  auto* title = new QLabel(ryn::caption(id));
  title->setTextFormat(Qt::PlainText);
  title->setBuddy(view_);
  view_->setAccessibleName(title->text());
  // within() searches for the view by this name, so the name moves from the outer widget to the
  // view.
  view_->setObjectName(widget().objectName());
  widget().setObjectName("");

  auto* layout = new QVBoxLayout(&widget());
  layout->setContentsMargins(0, widget().fontMetrics().height() / 4, 0, 0);
  layout->setSpacing(widget().fontMetrics().height() / 4);
  layout->addWidget(title);
  layout->addWidget(view_);
}

ICnrCtl::~ICnrCtl() {
  // Keeps selection changes during the teardown from reaching the rows' handlers.
  quiet_ = true;
  delete view_;  // before the rows that it shows
}

// A view of that name must show a Rows model: the cast to a reference throws on any other.
ICnrCtl* ICnrCtl::within(const IWindow& window, ryn::ControlId id) {
  const auto* view = window.widget().findChild<QTreeView*>(QString::number(id));
  return view ? &dynamic_cast<Rows&>(*view->model()).list() : nullptr;
}

const std::vector<ICnrObj::Handle>& ICnrCtl::objects() const { return rows_->objects(); }

ICnrObj* ICnrCtl::selectedObject() const { return selected_.get(); }

void ICnrCtl::addObject(const ICnrObj::Handle& object) {
  if (rows_->rowOf(object.get()) != ryn::noRow) return;
  std::vector<ICnrObj::Handle> more = objects();
  more.push_back(object);
  setObjects(std::move(more), selectedObject());
  refresh();
}

// Passing null lets setObjects() pick a neighbour when the list must have a selection.
void ICnrCtl::removeSelectedObjects() {
  std::vector<ICnrObj::Handle> rest = objects();
  std::erase(rest, selected_);
  setObjects(std::move(rest), nullptr);
}

void ICnrCtl::setHeadings(const std::vector<ryn::TextId>& headings) {
  QStringList texts;
  for (const ryn::TextId id : headings) texts.append(ryn::caption(id));
  rows_->setHeadings(texts);
  refresh();
}

void ICnrCtl::setObjects(std::vector<ICnrObj::Handle> objects, const ICnrObj* selected) {
  const QScopedValueRollback quietly(quiet_, true);
  // Read from the old rows, before they are replaced. If row 4 of 0 to 4 was removed, min(4, 3)
  // selects the new last row; if row 2 was, its successor has moved up to 2. An emptied list gives
  // min(0, -1), which is noRow.
  const int place = std::max(rows_->rowOf(selected_.get()), 0);
  rows_->setObjects(std::move(objects));

  int row = rows_->rowOf(selected);
  if (row == ryn::noRow && selection_ == Selection::always) {
    row = std::min(place, objectCount() - 1);
  }
  selectQuietly(row);
}

void ICnrCtl::replaceAndSelect(int row, ICnrObj::Handle object) {
  rows_->replace(row, std::move(object));
  selectQuietly(row);
  ryn::widenColumnsFor(*view_, row);
}

void ICnrCtl::refresh() { ryn::fitColumns(*view_); }

void ICnrCtl::openRow(int row) {
  const ICnrObj::Handle opened = objects().at(row);  // opening it may refill the list
  ryn::dispatch(this, [&] { opened->handleOpen(this); });
}

void ICnrCtl::selectionChangedByUser() {
  const int row = rowSelectedInView();
  // The user cannot clear the selection of such a list: the former row is selected again, and no
  // row is told.
  if (row == ryn::noRow && selection_ == Selection::always) {
    selectQuietly(rows_->rowOf(selected_.get()));
    return;
  }
  const ICnrObj::Handle now = row == ryn::noRow ? nullptr : objects().at(row);
  // selected_ changes before the handlers run, so they find the new row through selectedObject().
  // The local handles keep both rows alive if a handler refills the list.
  const ICnrObj::Handle before = std::exchange(selected_, now);
  if (before == now) return;
  if (before) before->handleSelectedChange(this, false);
  if (now) now->handleSelectedChange(this, true);
}

void ICnrCtl::selectQuietly(int row) {
  // The former value comes back at the end, so a call from within setObjects() leaves the list
  // quiet until that ends too.
  const QScopedValueRollback quietly(quiet_, true);
  selected_ = row == ryn::noRow ? nullptr : objects().at(row);
  // For noRow the index is invalid, which leaves only the clearing.
  view_->selectionModel()->setCurrentIndex(
      rows_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ICnrCtl::rowSelectedInView() const {
  const auto rows = view_->selectionModel()->selectedRows();
  return rows.isEmpty() ? ryn::noRow : rows.first().row();
}
