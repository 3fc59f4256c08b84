#pragma once

#include <limits>

#include "containers/lists.h"
#include "pages/form_page.h"

namespace ryn {

/// Where one child-list editor departs from the cycle of the data set list.
struct EditingCycle {
  /// How many children the list may show, and the message for one more.
  int limit = std::numeric_limits<int>::max();
  const char* limitMessage = "";
  /// Add tests the limit even when the key field is empty.
  bool testsLimitFirst = true;
  bool disablesAddAfterAdd = false;
  /// Change does nothing while the key field is empty.
  bool changeNeedsKey = true;
  /// Delete ends as a deselection does.
  bool deselectsOnDelete = true;
};

/// A page that lists children and edits one at a time in its entry fields. Selecting a row fills
/// them, Add and Change check them and copy them into a child, and Delete marks the child. What is
/// typed there belongs to no child until then, and is not stored with the notebook. A selected row
/// is always the one that the entry fields were filled from.
template <class Parent, class List>
class ChildListPage : public FormPage<Parent>, public ChildEditor<typename List::Child> {
 public:
  using Child = typename List::Child;

  ChildListPage(ControlId pageWindowId, RynNotebook& notebook)
      : FormPage<Parent>(pageWindowId, notebook) {
    list.setColumns();
    enableButtons(false, {&addButton, &changeButton, &deleteButton});
    this->onCommand(addButton, [this] { add(); });
    this->onCommand(changeButton, [this] { change(); });
    this->onCommand(deleteButton, [this] { remove(); });
  }

  bool hasUntakenInput() const override { return entryFields.hasChangedControls(); }

  void showChild(const std::shared_ptr<Child>& child) override {
    shown_ = child;
    this->fillEntryFields(child.get());
  }

  /// The entries follow the child that they were filled from. One that has left the list takes
  /// them along, but for what the user has typed there since.
  void followData() override {
    FormPage<Parent>::followData();
    if (!shown_ || !this->callerData) return;
    if (std::ranges::count(children().live(), shown_.get()) > 0) return entryFields.follow(*shown_);
    shown_ = nullptr;
    if (!entryFields.hasChangedControls()) this->fillEntryFields(nullptr);
    enableButtons(false, {&changeButton, &deleteButton});
  }

  void queryEntryFields(Child* child) {
    RYN_TRACE(this);
    if (child) entryFields.queryInto(*child);
  }

  /// Shows the first rule that the entry fields break and returns its control; null when none.
  IWindow* validateEntryFields() {
    RYN_TRACE(this);
    const std::optional<Checks::Failure> failure = entryChecks.firstFailure();
    if (!failure) return nullptr;
    this->refuse(failure->message);
    return &failure->control;
  }

 protected:
  /// The entry field that must hold a text before a child is made.
  virtual const TextControl& keyField() const = 0;
  virtual DSILinkList<Child>& children() const = 0;
  /// Calls the list's `populate` with the data object.
  virtual void populate() = 0;
  virtual void markCreated(Child& child) { child.action = ActionLetter::created; }
  virtual void markDeleted(Child& /*child*/) {}

  void refill() {
    populate();
    list.showView(ICnrCtl::Attribute::detailsView);
  }

  static void enableButtons(bool enabled, std::initializer_list<DSPushButton*> buttons) {
    for (DSPushButton* button : buttons) button->enable(enabled);
  }

  /// Typing into this entry upper-cases it and enables Add. Emptying it disables Add and Change.
  void enableAddByTyping(TextControl& entry) {
    this->upperCaseOnEdit(entry);
    this->onEdit(entry, [this, &entry] {
      addButton.enable(!entry.text().empty());
      if (entry.text().empty()) changeButton.disable();
    });
  }

  EditingCycle cycle;
  Operands<Child> entryFields;
  Checks entryChecks;

  List list{*this};
  DSSetCanvas buttonRow{*this, 2};
  DSPushButton addButton{buttonRow, 8030, kAddText};
  DSPushButton changeButton{buttonRow, 8164, kChangeText};
  DSPushButton deleteButton{buttonRow, 8043, kDeleteText};

 private:
  /// The child that the entries were filled from, while it is selected.
  std::shared_ptr<Child> shown_;

  bool entryFieldsPass() {
    IWindow* failing = validateEntryFields();
    if (failing) failing->setFocus();
    return failing == nullptr;
  }

  void add() {
    const bool hasKey = !keyField().text().empty();
    if (!hasKey && !cycle.testsLimitFirst) return;
    if (!this->hasRoom(list.childCount(), cycle.limit, cycle.limitMessage)) return;
    if (!hasKey || !entryFieldsPass()) return;

    Child& child = children().addLast(std::make_shared<Child>());
    child.setHolder(this->callerData);
    markCreated(child);
    take(child);
    shown_ = nullptr;
    list.deselect();
    refill();
    enableButtons(false, {&changeButton, &deleteButton});
    if (cycle.disablesAddAfterAdd) addButton.disable();
  }

  void change() {
    if (!entryFieldsPass() || !list.selectedChild()) return;
    Child& child = *list.selectedChild();
    if (!cycle.changeNeedsKey || !keyField().text().empty()) take(child);
    refill();
  }

  /// The entries show what the child has taken of them. That shows at once in every choice of the
  /// child, and among the rows that offer it, as after a store.
  void take(Child& child) {
    queryEntryFields(&child);
    entryFields.showFrom(child);
    child.announce();
    this->data().announce();
  }

  void remove() {
    if (!list.selectedChild()) return;
    markDeleted(*list.selectedChild());
    shown_ = nullptr;
    list.deleteSelected();
    if (cycle.deselectsOnDelete) this->fillEntryFields(nullptr);
    entryFields.forgetChanges();
  }
};

}  // namespace ryn
