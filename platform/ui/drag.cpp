/*
 * Turns a pull on a list's row into a Qt drag of live row handles, and a drop into an offer of
 * those rows to the list under the pointer. A watcher on the view's viewport asks the source
 * list's item provider for items and sends them off inside the mime data object itself. On a drop
 * the receiving list's provider wraps each item, and that wrapper's targetDrop() decides. No row
 * is serialised, which is why the format name carries the process id.
 */
#include "platform/ui/drag.h"

#include <optional>
#include <utility>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QTreeView>

// Process 4711 gets a name that ends in "process=4711". The same string is the mime format and the
// mechanism that supportedOperationsFor() compares, so both have to come from here.
IString ryn::inProcessRmf() {
  return "application/x-rynuid-rows;process=" + std::to_string(QCoreApplication::applicationPid());
}

IDMItem::IDMItem(const Handle& dragged)
    : object(dragged->object),
      rmfs(dragged->rmfs),
      selectedRmf(dragged->selectedRmf),
      operation(dragged->operation) {}

// selectedObject() gives a bare pointer, so the loop looks for the handle to the same object. With
// nothing selected no row matches, and no drag starts.
bool IDMItem::generateSourceItems(const IDMSourceOperation::Handle& operation) {
  const ICnrCtl& list = operation->source;
  for (const ICnrObj::Handle& row : list.objects()) {
    if (row.get() != list.selectedObject()) continue;
    IDMItem& item = *operation->items.emplace_back(std::make_shared<IDMItem>());
    item.object = row;
    item.sourceName = item.targetName = row->text();
    item.containerName = ryn::resourceText(list.id());
    item.rmfs = ryn::inProcessRmf();
  }
  return !operation->items.empty();
}

unsigned IDMItem::supportedOperationsFor(const IString& pair) const {
  return pair == rmfs ? IDMOperation::copy | IDMOperation::move : 0;
}

// A row that the list already holds passes too: addObject() ignores it, and the drop still counts
// as handled.
bool IDMItem::targetDrop(IDMTargetDropEvent& event) {
  if (!object || !event.container.accepts(*object)) return false;
  event.container.addObject(object);
  return true;
}

namespace {

/// Carries the items themselves, so only this process can read it.
class Cargo : public QMimeData {
 public:
  explicit Cargo(IDMSourceOperation& operation)
      : items(std::move(operation.items)), imageStyle(operation.imageStyle) {
    setData(QString::fromStdString(ryn::inProcessRmf()), {});
  }

  /// What all of the items support.
  Qt::DropActions actions() const {
    // Starts from 3, copy and move, and removes what an item lacks: items that support 3 and 1
    // leave 1, copy alone.
    unsigned supported = IDMOperation::copy | IDMOperation::move;
    for (const auto& item : items) supported &= item->supportedOperationsFor(ryn::inProcessRmf());
    return Qt::DropActions()
        .setFlag(Qt::CopyAction, (supported & IDMOperation::copy) != 0)
        .setFlag(Qt::MoveAction, (supported & IDMOperation::move) != 0);
  }

  QPixmap image(const QWidget& source) const {
    const int size = source.fontMetrics().height();
    const bool showsAll = imageStyle == IDMSourceOperation::ImageStyle::oneForEach;
    const int count = showsAll ? static_cast<int>(items.size()) : 1;
    QPixmap image(size * count, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int i = 0; i < count; ++i) {
      if (const ICnrObj::Handle& row = items[i]->object) {
        ryn::drawIcon(row->icon(), source).paint(&painter, i * size, 0, size, size);
      }
    }
    return image;
  }

  const std::vector<IDMItem::Handle> items;
  const IDMSourceOperation::ImageStyle imageStyle;
};

/// Watches the pointer over one list. It belongs to that list's view.
class DragWatcher : public QObject {
 public:
  DragWatcher(ICnrCtl& list, QTreeView& view) : QObject(&view), list_(list), view_(view) {
    // The accepting viewport is also the mark by which enableDragDropFor() knows that a list has
    // its watcher.
    view.viewport()->setAcceptDrops(true);
    view.viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*viewport*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return false;
      case QEvent::MouseMove:
        return dragIfPulled(*static_cast<QMouseEvent*>(event));
      case QEvent::DragEnter:
      case QEvent::DragMove:
        event->setAccepted(cargoOf(*static_cast<QDropEvent*>(event)) != nullptr);
        return true;
      case QEvent::Drop:
        // The drop stays refused unless drop() gets as far as giving an answer.
        event->ignore();
        ryn::dispatch(&list_, [&] { event->setAccepted(drop(*static_cast<QDropEvent*>(event))); });
        return true;
      default:
        return false;
    }
  }

 private:
  static const Cargo* cargoOf(const QDropEvent& event) {
    return dynamic_cast<const Cargo*>(event.mimeData());
  }

  bool dragIfPulled(const QMouseEvent& event) {
    if (!event.buttons().testFlag(Qt::LeftButton) || !pressedAt_) return false;
    if (!view_.indexAt(*pressedAt_).isValid()) return false;
    // With a start distance of 10, a pull of 6 across and 5 down makes 11 and begins the drag.
    // Shorter movements are swallowed, so that the view does not sweep a selection meanwhile.
    const int distance = (event.position().toPoint() - *pressedAt_).manhattanLength();
    if (distance < QApplication::startDragDistance()) return true;

    // Forgotten before exec(), which runs its own event loop: further moves start no second drag
    // until the next press.
    pressedAt_.reset();
    ryn::dispatch(&list_, [this] {
      std::unique_ptr<QMimeData> carried = IDMHandler::beginDrag(list_);
      if (!carried) return;
      // The reference stays usable after release(), because the drag then owns the cargo.
      const auto& cargo = static_cast<Cargo&>(*carried);
      auto* drag = new QDrag(&view_);
      drag->setPixmap(cargo.image(view_));
      drag->setMimeData(carried.release());
      drag->exec(cargo.actions(), Qt::CopyAction);
    });
    return true;
  }

  bool drop(const QDropEvent& event) {
    const Cargo* cargo = cargoOf(event);
    if (!cargo || !cargo->actions().testFlag(event.dropAction())) return false;

    const QModelIndex under = view_.indexAt(event.position().toPoint());
    IDMTargetDropEvent target{list_, under.isValid() ? list_.objects().at(under.row()) : nullptr};
    bool handled = false;
    for (const IDMItem::Handle& dragged : cargo->items) {
      // Set before the provider is asked, since the target item's constructor copies both values
      // from the dragged one.
      dragged->selectedRmf = ryn::inProcessRmf();
      dragged->operation =
          event.dropAction() == Qt::CopyAction ? IDMOperation::copy : IDMOperation::move;
      // The call stands left of ||, so each item is dropped even after an earlier one succeeded.
      handled = list_.itemProvider().provideTargetItemFor(dragged)->targetDrop(target) || handled;
    }
    return handled;
  }

  ICnrCtl& list_;
  QTreeView& view_;
  std::optional<QPoint> pressedAt_;
};

}  // namespace

ICnrCtl* IDMHandler::enableDragDropFor(IWindow& window, ryn::ControlId listId) {
  ICnrCtl* list = ICnrCtl::within(window, listId);
  if (!list) return nullptr;
  QTreeView& view = list->view();
  if (!view.viewport()->acceptDrops()) new DragWatcher(*list, view);
  return list;
}

std::unique_ptr<QMimeData> IDMHandler::beginDrag(ICnrCtl& list) {
  const auto operation = std::make_shared<IDMSourceOperation>(IDMSourceOperation{list});
  if (!list.itemProvider().provideSourceItems(operation)) return nullptr;
  return std::make_unique<Cargo>(*operation);
}
