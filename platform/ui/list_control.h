#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/texts.h"
#include "platform/ui/icons.h"
#include "platform/ui/window.h"

class ICnrCtl;
class IDMItemProvider;
class QTreeView;

/// A row of a list control: its own text and icon, and the texts of its columns.
class ICnrObj {
 public:
  using Handle = std::shared_ptr<ICnrObj>;

  virtual ~ICnrObj() = default;

  const IString& text() const { return text_; }
  ryn::IconId icon() const { return icon_; }
  const std::vector<IString>& columns() const { return columns_; }

  /// The user opened the row, by a double click or Enter.
  virtual void handleOpen(ICnrCtl* container) = 0;
  /// The user selected or deselected the row.
  virtual void handleSelectedChange(ICnrCtl* /*container*/, bool /*selected*/) {}
  virtual Handle objectCopy() const = 0;

 protected:
  ICnrObj(IString text, ryn::IconId icon, std::vector<IString> columns)
      : text_(std::move(text)), icon_(icon), columns_(std::move(columns)) {}

 private:
  IString text_;
  ryn::IconId icon_;
  std::vector<IString> columns_;
};

/// A titled list of rows under column headings, one of which may be selected. Only the user's
/// actions reach the rows' callbacks.
class ICnrCtl : public IWindow {
 public:
  enum class Attribute { detailsView };

  /// Whether a list that has rows may be without a selected one.
  enum class Selection { optional, always };

  ~ICnrCtl() override;

  /// The list of that id inside the window; null when there is none.
  static ICnrCtl* within(const IWindow& window, ryn::ControlId id);

  const std::vector<ICnrObj::Handle>& objects() const;
  int objectCount() const { return static_cast<int>(objects().size()); }
  ICnrObj* selectedObject() const;

  /// Adds the row at the end. Adding a row that the list already holds changes nothing.
  void addObject(const ICnrObj::Handle& object);
  void removeSelectedObjects();

  /// Makes the items of a drag or a drop, once a host has switched those on.
  virtual const IDMItemProvider& itemProvider() const = 0;
  /// Whether a drop may put this row, or a copy of it, into the list.
  virtual bool accepts(const ICnrObj& object) const = 0;

  /// The list's own widget, below the title.
  QTreeView& view() const { return *view_; }

 protected:
  /// The id is also that of the title's text.
  ICnrCtl(IWindow& parent, ryn::ControlId id, Selection selection);

  void setHeadings(const std::vector<ryn::TextId>& headings);

  /// Replaces the rows and selects one of the new ones. Without one, a list that always has a
  /// selection keeps it at the place where it was.
  void setObjects(std::vector<ICnrObj::Handle> objects, const ICnrObj* selected);

  /// Replaces one row, and widens the columns when it needs that.
  void replaceAndSelect(int row, ICnrObj::Handle object);

  /// Fits the columns to their contents.
  void refresh();

 private:
  class Rows;

  void openRow(int row);
  void selectionChangedByUser();
  void selectQuietly(int row);
  int rowSelectedInView() const;

  Selection selection_;
  std::unique_ptr<Rows> rows_;
  QTreeView* view_;  // owned by the widget
  ICnrObj::Handle selected_;
  bool quiet_ = false;
};
