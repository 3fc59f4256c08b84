#pragma once

#include "containers/child_list.h"
#include "containers/drag_items.h"
#include "platform/model/dbd_data.h"

// The seven lists and their rows. lists.cpp has their ids, icons and columns.

/// A row of the segment list.
class RynuicsObject final : public ryn::NotebookRow<RynuicsObject, RynuiSEGMdata> {
 public:
  using NotebookRow::NotebookRow;
  ~RynuicsObject() override { RYN_TRACE(); }
  static const ryn::ListKind<Child>& kind();
};

/// Lists the segments of a DBD.
class RynuicsCnr final : public ryn::ChildList<RynuicsObject, RynuicsDMItem> {
 public:
  struct RynuirsPnlDMItem final : ryn::NestedDragItem<RynuirsPnlDMItem, RynuicsDMItem> {
    using NestedDragItem::NestedDragItem;
  };

  using ChildList::ChildList;
  void populate(RynuiDBDdata* dbd);

  /// Moves the row one place, and gives its segment the one that is then above it as its
  /// `previousSegment`. The row is replaced by a new one. The DBD's own list stays as it is.
  RynuicsCnr& moveObjectUp(RynuicsObject* selected);
  RynuicsCnr& moveObjectDown(RynuicsObject* selected);

 private:
  void move(const RynuicsObject* selected, int distance);
};

/// A row of the field list.
class RynuicfObject final : public ryn::NotebookRow<RynuicfObject, RynuiFIELDdata> {
 public:
  using NotebookRow::NotebookRow;
  ~RynuicfObject() override { RYN_TRACE(); }
  static const ryn::ListKind<Child>& kind();
};

/// Lists the fields of a segment.
class RynuicfCnr final : public ryn::ChildList<RynuicfObject, RynuicfDMItem> {
 public:
  struct RynuipfPnlDMItem final : ryn::NestedDragItem<RynuipfPnlDMItem, RynuicfDMItem> {
    using NestedDragItem::NestedDragItem;
  };

  using ChildList::ChildList;
  void populate(RynuiSEGMdata* segment);
};

/// A row of the XDFLD list.
class RynuicxObject final : public ryn::NotebookRow<RynuicxObject, RynuiXDFLDdata> {
 public:
  using NotebookRow::NotebookRow;
  static const ryn::ListKind<Child>& kind();
  static constexpr const char* className() { return "RynuicxObject"; }
};

/// Lists the secondary-index fields of a segment.
class RynuicxCnr final : public ryn::ChildList<RynuicxObject, RynuicxDMItem> {
 public:
  struct RynuirxPnlDMItem final : ryn::NestedDragItem<RynuirxPnlDMItem, RynuicxDMItem> {
    using NestedDragItem::NestedDragItem;
  };

  using ChildList::ChildList;
  void populate(RynuiSEGMdata* segment);
};

/// A row of the dataset list.
class RynuictObject final : public ryn::EditorRow<RynuictObject, RynuiDATASETdata> {
 public:
  using EditorRow::EditorRow;
  static const ryn::ListKind<Child>& kind();
  static constexpr const char* className() { return "RynuictObject"; }
};

/// Lists the data set groups of a DBD.
class RynuictCnr final : public ryn::ChildList<RynuictObject, RynuictDMItem> {
 public:
  struct RynuiictUdcDMItem final : ryn::NestedDragItem<RynuiictUdcDMItem, RynuictDMItem> {
    using NestedDragItem::NestedDragItem;
  };

  using ChildList::ChildList;
  void populate(RynuiDBDdata* dbd);
};

/// A row of the area list.
class RynuicaObject final : public ryn::EditorRow<RynuicaObject, RynuiAREAdata> {
 public:
  using EditorRow::EditorRow;
  static const ryn::ListKind<Child>& kind();
};

/// Lists the areas of a DEDB.
class RynuicaCnr final : public ryn::ChildList<RynuicaObject, RynuicaDMItem> {
 public:
  struct RynuiicaUdcDMItem final : ryn::NestedDragItem<RynuiicaUdcDMItem, RynuicaDMItem> {
    using NestedDragItem::NestedDragItem;
  };

  using ChildList::ChildList;
  void populate(RynuiDBDdata* dbd);
};

/// A row of the exit list.
class RynuiceObject final : public ryn::EditorRow<RynuiceObject, RynuiEXITdata> {
 public:
  using EditorRow::EditorRow;
  static const ryn::ListKind<Child>& kind();
};

/// Lists the exit routines of a DBD or a segment.
class RynuiceCnr final : public ryn::ChildList<RynuiceObject, RynuiceDMItem> {
 public:
  struct RynuiiceUdcDMItem final : ryn::NestedDragItem<RynuiiceUdcDMItem, RynuiceDMItem> {
    using NestedDragItem::NestedDragItem;
  };

  using ChildList::ChildList;
  void populate(RynuiDBDdata* dbd);
  void populate(RynuiSEGMdata* segment);
};

/// A row of the logical child list.
class RynuiclObject final : public ryn::EditorRow<RynuiclObject, RynuiLCHILDdata> {
 public:
  using EditorRow::EditorRow;
  static const ryn::ListKind<Child>& kind();
};

/// Lists the relationships in which a segment is the logical parent.
class RynuiclCnr final : public ryn::ChildList<RynuiclObject, RynuiclDMItem> {
 public:
  struct RynuiplPnlDMItem final : ryn::NestedDragItem<RynuiplPnlDMItem, RynuiclDMItem> {
    using NestedDragItem::NestedDragItem;
  };

  using ChildList::ChildList;
  void populate(RynuiSEGMdata* segment);
};
