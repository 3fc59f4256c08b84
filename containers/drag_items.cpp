/*
 * Holds what differs between the seven drag items, as one constant DragFamily for each list. An
 * entry gives a name, a test on a row, a factory for the nested item and the operations on offer,
 * and the item's static family() returns it by reference. The values are positional, so they must
 * keep the order in which DragFamily declares its members.
 */
#include "containers/drag_items.h"

#include "containers/lists.h"

using namespace ryn;

namespace {

constexpr unsigned kCopyOrMove = IDMOperation::copy | IDMOperation::move;
constexpr unsigned kCopyOnly = IDMOperation::copy;
constexpr bool kTracesDrop = true;

bool never(const ICnrObj& /*row*/) { return false; }
bool always(const ICnrObj& /*row*/) { return true; }

template <class Row>
bool isA(const ICnrObj& row) {
  // A dynamic_cast of a pointer gives null for a row of another class, so the answer is false and
  // nothing is thrown.
  return dynamic_cast<const Row*>(&row) != nullptr;
}

template <class Nested>
IDMItem::Handle nested(const IDMItem::Handle& item) {
  // Nested must be constructible from the handle of the item that it wraps.
  return std::make_shared<Nested>(item);
}

constexpr DragFamily kSegments{"RynuicsObject", never, nested<RynuicsCnr::RynuirsPnlDMItem>,
                               kCopyOrMove};
constexpr DragFamily kFields{"RynuicfObject", always, nested<RynuicfCnr::RynuipfPnlDMItem>,
                             kCopyOrMove, kTracesDrop};
constexpr DragFamily kXdflds{RynuicxObject::className(), isA<RynuicxObject>,
                             nested<RynuicxCnr::RynuirxPnlDMItem>, kCopyOrMove};
// Offers no move, like the exits below.
constexpr DragFamily kLogicalChildren{"RynuiclObject", never, nested<RynuiclCnr::RynuiplPnlDMItem>,
                                      kCopyOnly};
constexpr DragFamily kDatasets{RynuictObject::className(), isA<RynuictObject>,
                               nested<RynuictCnr::RynuiictUdcDMItem>, kCopyOrMove};
constexpr DragFamily kExits{"RynuiceObject", always, nested<RynuiceCnr::RynuiiceUdcDMItem>,
                            kCopyOnly};
constexpr DragFamily kAreas{"RynuicaObject", always, nested<RynuicaCnr::RynuiicaUdcDMItem>,
                            kCopyOrMove};

}  // namespace

const DragFamily& RynuicsDMItem::family() { return kSegments; }
const DragFamily& RynuicfDMItem::family() { return kFields; }
const DragFamily& RynuicxDMItem::family() { return kXdflds; }
const DragFamily& RynuiclDMItem::family() { return kLogicalChildren; }
const DragFamily& RynuictDMItem::family() { return kDatasets; }
const DragFamily& RynuiceDMItem::family() { return kExits; }
const DragFamily& RynuicaDMItem::family() { return kAreas; }
