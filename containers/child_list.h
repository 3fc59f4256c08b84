#pragma once

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "containers/child_row.h"
#include "platform/framework/standard_handler.h"
#include "platform/ui/drag.h"

namespace ryn {

/// A list with one row for each child of a data object that is not deleted. Once populated it
/// refills itself whenever a child is stored or deleted, here or in another notebook.
template <class RowType, class DragItem>
class ChildList : public ICnrCtl, public KStandardHandler {
 public:
  using Row = RowType;
  using Child = typename Row::Child;

  explicit ChildList(IWindow& page)
      : ICnrCtl(page, Row::kind().containerWindowId, Row::selection) {}

  /// Called whenever the rows have been replaced or one has been removed.
  std::function<void()> afterRefill = [] {};

  void setColumns() {
    RYN_TRACE(this);
    std::vector<TextId> headings;
    for (const auto& column : Row::kind().columns) headings.push_back(column.heading);
    setHeadings(headings);
  }

  void showView(Attribute /*view*/) {
    RYN_TRACE(this);
    refresh();
  }

  bool actionComplete(IEvent& /*event*/) override {
    RYN_TRACE(this);
    return true;
  }

  const IDMItemProvider& itemProvider() const override { return itemProvider_; }

  /// The pages take every row to show a child of their own data object.
  bool accepts(const ICnrObj& row) const override {
    return dynamic_cast<const Row*>(&row) && isListed(childOf(row).get()) &&
           rowOf(objects(), childOf(row).get());
  }

  bool isPopulated() const { return subscription_ != nullptr; }

  /// The children in the order of their rows, of those rows whose children are still listed.
  std::vector<Child*> children() const {
    std::vector<Child*> shown;
    for (const auto& row : objects()) {
      if (Child* child = childOf(*row).get(); isListed(child)) shown.push_back(child);
    }
    return shown;
  }
  /// How many children the rows show that take a place in the file. A drop may show one in two
  /// rows, and one that is kept only for its notebook takes none.
  int childCount() const {
    std::set<Child*> counted;
    for (Child* child : children()) {
      if (!child->isKept()) counted.insert(child);
    }
    return static_cast<int>(counted.size());
  }

  Row* selectedRow() const { return static_cast<Row*>(selectedObject()); }
  /// Null also while the selected row shows a child that has left the list, until the refill.
  Child* selectedChild() const {
    Child* child = selectedObject() ? childOf(*selectedObject()).get() : nullptr;
    return isListed(child) ? child : nullptr;
  }

  void select(const Child& child) { setObjects(objects(), rowOf(objects(), &child)); }
  void deselect() { setObjects(objects(), nullptr); }

  /// Marks the selected child deleted and removes its row.
  void deleteSelected() {
    Child* child = selectedChild();
    if (!child) return;
    removeSelectedObjects();
    child->markDeleted();
    afterRefill();
  }

 protected:
  /// Shows the parent's list; with no parent, nothing.
  template <class Parent>
  void populateFrom(Parent* parent, DSILinkList<Child> Parent::*member) {
    subscription_ = nullptr;
    list_ = nullptr;
    if (!parent) return show({}, nullptr);

    const DSILinkList<Child>& list = parent->*member;
    list_ = &list;
    show(list, nullptr);
    subscription_ = parent->onChange([this, &list](const DataObject* stored) {
      if (stored && showOnly(*stored, list)) return;
      show(list, stored);
      showView(Attribute::detailsView);
    });
  }

  bool handleEvent(IEvent& event) override { return dispatchHandlerEvent(event); }

 private:
  static std::shared_ptr<Child> childOf(const ICnrObj& row) {
    return static_cast<const Row&>(row).dataObject();
  }

  static const ICnrObj* rowOf(const std::vector<ICnrObj::Handle>& rows, const Child* child) {
    if (!child) return nullptr;
    const auto found =
        std::ranges::find(rows, child, [](auto& row) { return childOf(*row).get(); });
    return found == rows.end() ? nullptr : found->get();
  }

  /// Whether the list still holds the child, and it is not deleted.
  bool isListed(const Child* child) const {
    return child && list_ && std::ranges::count(list_->live(), child) > 0;
  }

  /// The selection goes to the child that was stored, or else stays on its child.
  void show(const DSILinkList<Child>& list, const DataObject* stored) {
    const Child* selected = selectedChild();
    std::vector<ICnrObj::Handle> rows;
    for (const auto& child : list) {
      if (child->isDeleted()) continue;
      if (stored && child->isSameAs(*stored)) selected = child.get();
      rows.push_back(Row::of(child));
    }
    const ICnrObj* row = rowOf(rows, selected);
    setObjects(std::move(rows), row);
    afterRefill();
  }

  /// Replaces the row of the stored child, when that is all that has changed.
  bool showOnly(const DataObject& stored, const DSILinkList<Child>& list) {
    if (!Row::kind().rowsAreIndependent) return false;
    const std::vector<Child*> live = list.live();
    const auto child =
        list.find([&](const Child& c) { return !c.isDeleted() && c.isSameAs(stored); });
    if (!child || live != children() || std::ssize(live) != objectCount()) return false;
    replaceAndSelect(static_cast<int>(std::ranges::find(live, child.get()) - live.begin()),
                     Row::of(child));
    afterRefill();
    return true;
  }

  const DSILinkList<Child>* list_ = nullptr;
  Subscription subscription_;
  IDMItemProviderFor<DragItem> itemProvider_;
};

}  // namespace ryn
