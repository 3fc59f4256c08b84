#pragma once

#include <memory>
#include <vector>

#include "platform/ui/list_control.h"

// Drag and drop of rows inside the running process. It is off until a host switches it on for a
// list, through IDMHandler.

class IDMItem;
class QMimeData;

namespace ryn {

/// The rendering mechanism and format of a transfer inside this process.
IString inProcessRmf();

}  // namespace ryn

/// What a drag does. The values combine into the operations that an item supports.
struct IDMOperation {
  static constexpr unsigned copy = 1;
  static constexpr unsigned move = 2;
};

/// A drag, as the list that it starts in sees it.
struct IDMSourceOperation {
  using Handle = std::shared_ptr<IDMSourceOperation>;

  /// Whether the pointer carries one icon for all items, or one for each.
  enum class ImageStyle { oneForAll = 0, oneForEach = 1 };

  ICnrCtl& source;
  std::vector<std::shared_ptr<IDMItem>> items;
  ImageStyle imageStyle = ImageStyle::oneForEach;
};

/// Where something was dropped.
struct IDMTargetDropEvent {
  ICnrCtl& container;
  /// The row under the pointer; null over empty space.
  ICnrObj::Handle object;
};

/// One thing that is dragged: as a rule a row of a list.
class IDMItem {
 public:
  using Handle = std::shared_ptr<IDMItem>;

  IDMItem() = default;
  /// An item for the same transfer as the dragged one, with its row and without its texts.
  explicit IDMItem(const Handle& dragged);
  virtual ~IDMItem() = default;

  /// Gives the operation an item for the selected row. Returns whether there is one.
  static bool generateSourceItems(const IDMSourceOperation::Handle& operation);

  /// Every operation for the mechanism and format that the item has, and none for any other.
  virtual unsigned supportedOperationsFor(const IString& pair) const;

  /// Shows the item's row in the list that it was dropped on, unless that holds it already.
  /// Returns false when it refuses the drop.
  virtual bool targetDrop(IDMTargetDropEvent& event);

  ICnrObj::Handle object;
  IString type;
  IString sourceName;
  IString containerName;
  IString targetName;

  /// What the item can be rendered with, and what was selected for its drop.
  IString rmfs;
  IString selectedRmf;
  unsigned operation = IDMOperation::copy;
};

/// Makes the items of the drags that start or end in one list.
class IDMItemProvider {
 public:
  virtual ~IDMItemProvider() = default;
  virtual bool provideSourceItems(const IDMSourceOperation::Handle& operation) const = 0;
  virtual IDMItem::Handle provideTargetItemFor(const IDMItem::Handle& dragged) const = 0;
};

template <class Item>
class IDMItemProviderFor final : public IDMItemProvider {
 public:
  bool provideSourceItems(const IDMSourceOperation::Handle& operation) const override {
    return Item::generateSourceItems(operation);
  }
  IDMItem::Handle provideTargetItemFor(const IDMItem::Handle& dragged) const override {
    return std::make_shared<Item>(dragged);
  }
};

/// Maps the lists' item providers onto Qt's drag and drop.
class IDMHandler {
 public:
  /// Switches dragging and dropping on for the list of that id inside the window, and returns the
  /// list; null when the window has none.
  static ICnrCtl* enableDragDropFor(IWindow& window, ryn::ControlId listId);

  /// What a drag out of the list carries; null when there is nothing to drag.
  static std::unique_ptr<QMimeData> beginDrag(ICnrCtl& list);
};
