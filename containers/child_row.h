#pragma once

#include <memory>
#include <vector>

#include "containers/open_notebook.h"
#include "platform/core/trace.h"
#include "platform/model/data_object.h"
#include "platform/ui/list_control.h"

namespace ryn {

/// What sets the list of one kind of child apart from the others.
template <class Child>
struct ListKind {
  struct Column {
    TextId heading;
    IString (*text)(const Child&);
  };

  ControlId containerWindowId;
  IconId icon;
  IString Child::*objectText;
  std::vector<Column> columns;
  /// Storing one child changes no other child's row.
  bool rowsAreIndependent = false;
};

/// A row that shows one child. Its texts are copied from the child when it is made. It does not
/// keep the child: one that its list lets go of is no row's.
/// `Row` is the row's own class, which has a static `kind()`.
template <class Row, class ChildType>
class ChildRow : public ICnrObj {
 public:
  using Child = ChildType;

  ChildRow(const std::shared_ptr<Child>& child, const IString& text, IconId icon)
      : ICnrObj(text, icon, columnsOf(*child)), child_(child) {}

  /// The child, while something else holds it; null afterwards.
  std::shared_ptr<Child> dataObject() const { return child_.lock(); }

  static std::shared_ptr<Row> of(const std::shared_ptr<Child>& child) {
    return std::make_shared<Row>(child, (*child).*Row::kind().objectText, Row::kind().icon);
  }

  Handle objectCopy() const override {
    RYN_TRACE(this);
    const std::shared_ptr<Child> child = dataObject();
    return child ? std::make_shared<Row>(child, text(), Row::kind().icon) : nullptr;
  }

 private:
  static std::vector<IString> columnsOf(const Child& child) {
    std::vector<IString> texts;
    texts.reserve(Row::kind().columns.size());
    for (const auto& column : Row::kind().columns) texts.push_back(column.text(child));
    return texts;
  }

  std::weak_ptr<Child> child_;
};

/// A row whose child has a notebook of its own.
template <class Row, class Child>
class NotebookRow : public ChildRow<Row, Child> {
 public:
  using ChildRow<Row, Child>::ChildRow;
  static constexpr auto selection = ICnrCtl::Selection::always;

  void handleOpen(ICnrCtl* container) override {
    RYN_TRACE(this);
    const std::shared_ptr<Child> child = this->dataObject();
    if (!child) return;
    child->action = ActionLetter::opened;
    openNotebook(container, child.get());
  }
};

/// The page that edits the children of its list in its own entry fields.
template <class Child>
class ChildEditor {
 public:
  virtual ~ChildEditor() = default;

  /// Shows the child that was selected or opened; null stands for a deselection.
  virtual void showChild(const std::shared_ptr<Child>& child) { fillEntryFields(child.get()); }
  /// Fills the entry fields from the child; null stands for a deselection.
  virtual void fillEntryFields(Child* child) = 0;
};

/// A row whose child is edited on the page that hosts the list.
template <class Row, class Child>
class EditorRow : public ChildRow<Row, Child> {
 public:
  using ChildRow<Row, Child>::ChildRow;
  static constexpr auto selection = ICnrCtl::Selection::optional;

  void handleOpen(ICnrCtl* container) override {
    RYN_TRACE(this);
    if (const std::shared_ptr<Child> child = this->dataObject()) showOnPage(*container, child);
  }

  void handleSelectedChange(ICnrCtl* container, bool selected) override {
    RYN_TRACE(this);
    showOnPage(*container, selected ? this->dataObject() : nullptr);
  }

 private:
  static void showOnPage(ICnrCtl& container, const std::shared_ptr<Child>& child) {
    if (auto* page = dynamic_cast<ChildEditor<Child>*>(container.parent())) page->showChild(child);
  }
};

}  // namespace ryn
