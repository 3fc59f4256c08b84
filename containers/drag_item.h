#pragma once

#include <typeinfo>

#include "platform/core/trace.h"
#include "platform/ui/drag.h"

namespace ryn {

/// What sets the drag items of one list apart from the others.
struct DragFamily {
  /// The type text of a nested item.
  const char* rowClassName;
  /// Whether a source item that has this row is replaced by a nested item.
  bool (*replaces)(const ICnrObj& row);
  IDMItem::Handle (*makeNested)(const IDMItem::Handle& item);
  /// What a nested item supports inside the process.
  unsigned operations;
  bool tracesDrop = false;
};

/// The drag item of a list. A drop at most adds a row to the view, and changes no data object.
/// `Item` is the item's own class, which has a static `family()`.
template <class Item>
class DragItem : public IDMItem {
 public:
  explicit DragItem(const IDMItem::Handle& dragged) : IDMItem(dragged) {
    const DSTrace trace(__PRETTY_FUNCTION__, __LINE__, &typeid(Item));
    if (object) return;
    sourceName = dragged->sourceName;
    type = dragged->type;
    containerName = dragged->containerName;
    targetName = dragged->targetName;
  }

  static bool generateSourceItems(const IDMSourceOperation::Handle& operation) {
    const DSTrace trace(__PRETTY_FUNCTION__, __LINE__, &typeid(Item));
    const bool hasItems = IDMItem::generateSourceItems(operation);
    for (IDMItem::Handle& item : operation->items) {
      if (item->object && Item::family().replaces(*item->object)) {
        item = Item::family().makeNested(item);
      }
    }
    if (operation->items.size() >= 3) {
      operation->imageStyle = IDMSourceOperation::ImageStyle::oneForAll;
    }
    return hasItems;
  }

  bool targetDrop(IDMTargetDropEvent& event) override {
    if (!Item::family().tracesDrop) return dropOnEmptySpace(event);
    const DSTrace trace(__PRETTY_FUNCTION__, __LINE__, &typeid(Item));
    return dropOnEmptySpace(event);
  }

 private:
  bool dropOnEmptySpace(IDMTargetDropEvent& event) {
    if (event.object || selectedRmf != inProcessRmf()) return false;
    if (operation != IDMOperation::copy) return IDMItem::targetDrop(event);
    if (!object) return true;
    if (!event.container.accepts(*object)) return false;
    event.container.addObject(object->objectCopy());
    return true;
  }
};

/// The item that takes the place of a source item. `Nested` is its own class.
template <class Nested, class Item>
class NestedDragItem : public Item {
 public:
  explicit NestedDragItem(const IDMItem::Handle& item) : Item(item) {
    const DSTrace trace(__PRETTY_FUNCTION__, __LINE__, &typeid(Nested));
    if (this->object) this->type = Item::family().rowClassName;
    this->rmfs = inProcessRmf();
  }

  unsigned supportedOperationsFor(const IString& pair) const override {
    RYN_TRACE(this);
    return pair == inProcessRmf() ? Item::family().operations : Item::supportedOperationsFor(pair);
  }

  /// Unlike the drag item, it takes a copy that is dropped on a row. The list holds that row
  /// already, so adding it changes nothing.
  bool targetDrop(IDMTargetDropEvent& event) override {
    RYN_TRACE(this);
    if (this->selectedRmf != inProcessRmf()) return false;
    if (this->operation != IDMOperation::copy || !event.object) return Item::targetDrop(event);
    event.container.addObject(event.object);
    return true;
  }
};

}  // namespace ryn
