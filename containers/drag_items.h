#pragma once

#include "containers/drag_item.h"

// The drag items of the seven lists. drag_items.cpp has the table of their differences, and each
// list declares the nested item of its family.

struct RynuicsDMItem : ryn::DragItem<RynuicsDMItem> {
  using DragItem::DragItem;
  static const ryn::DragFamily& family();
};

struct RynuicfDMItem : ryn::DragItem<RynuicfDMItem> {
  using DragItem::DragItem;
  static const ryn::DragFamily& family();
};

struct RynuicxDMItem : ryn::DragItem<RynuicxDMItem> {
  using DragItem::DragItem;
  static const ryn::DragFamily& family();
};

struct RynuictDMItem : ryn::DragItem<RynuictDMItem> {
  using DragItem::DragItem;
  static const ryn::DragFamily& family();
};

struct RynuicaDMItem : ryn::DragItem<RynuicaDMItem> {
  using DragItem::DragItem;
  static const ryn::DragFamily& family();
};

struct RynuiceDMItem : ryn::DragItem<RynuiceDMItem> {
  using DragItem::DragItem;
  static const ryn::DragFamily& family();
};

struct RynuiclDMItem : ryn::DragItem<RynuiclDMItem> {
  using DragItem::DragItem;
  static const ryn::DragFamily& family();
};
