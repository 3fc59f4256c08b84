#pragma once

#include <functional>
#include <vector>

#include "containers/lists.h"
#include "pages/form_page.h"

namespace ryn {

/// A list of children that have notebooks of their own, and the buttons below it. The buttons that
/// act on the selected row are enabled while the list has one.
template <class List>
class NotebookList {
 public:
  using Child = typename List::Child;

  /// `create` and `open` are what New and Open do. Delete marks the selected child.
  NotebookList(ActivePage& page, ActivePage::Action create, std::function<void(Child&)> open)
      : list(page), buttonRow(page, 1) {
    list.setColumns();
    list.afterRefill = [this] {
      for (DSPushButton* button : needSelection_) button->enable(list.selectedChild() != nullptr);
    };
    page.onCommand(newButton_, std::move(create));
    page.onCommand(openButton_, [this, open = std::move(open)] {
      if (Child* child = list.selectedChild()) open(*child);
    });
    page.onCommand(deleteButton_, [this] { list.deleteSelected(); });
  }

  /// Lists the children of the page's data object.
  template <class Parent>
  void refill(Parent* parent) {
    list.populate(parent);
    list.showView(ICnrCtl::Attribute::detailsView);
  }

  /// Takes in a further button of the row that acts on the selected child.
  void add(DSPushButton& button) {
    button.disable();
    needSelection_.push_back(&button);
  }

  List list;
  DSSetCanvas buttonRow;

 private:
  DSPushButton newButton_{buttonRow, 8030, 44604};
  DSPushButton openButton_{buttonRow, 8322, kOpenText};
  DSPushButton deleteButton_{buttonRow, 8316, kDeleteText};
  std::vector<DSPushButton*> needSelection_{&openButton_, &deleteButton_};
};

/// A new segment or field, with what it inherits from the general-page record of its owner.
template <class Child, class Alias>
std::shared_ptr<Child> makeChildOf(const RynugWa& owner, const IString& qualifier) {
  const RynuGeneralPageData& inherited = owner.getGeneralPageDataObject();
  Alias alias(owner.version, QMObject::defaultObjID());
  alias._set_component(inherited.component);

  auto child = std::make_shared<Child>(&alias);
  RynuGeneralPageData record = child->getGeneralPageDataObject();
  record.inheritedValue1 = inherited.inheritedValue1;
  record.inheritedValue2 = inherited.inheritedValue2;
  record.qualifier = qualifier;
  child->setGeneralPageDataObject(record);
  child->action = ActionLetter::created;
  return child;
}

}  // namespace ryn
