#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/repository/objects.h"

class QTreeView;

namespace ryn {

/// Shows what a search finds. It reads the hits as they are scrolled into view, so its first page
/// costs the same in any repository.
class ObjectList {
 public:
  /// `open` is called on a double click or Enter, and `selectionChanged` as its name says.
  ObjectList(std::string_view typeName, std::function<void()> open,
             std::function<void()> selectionChanged);
  ~ObjectList();
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  QTreeView& view() const { return *view_; }

  /// Replaces the rows, and selects the object of that identity, or else the first.
  void show(ObjectSearch search, Id selected = 0);
  /// Replaces the rows, and keeps the selection and the rows in view. The place of a selected
  /// object that has been deleted stays selected.
  void refresh(ObjectSearch search);
  /// Selects the hit's row when the list shows it just so, and says whether it does.
  bool selectIfListed(const ObjectSearch::Hit& hit);

  bool isEmpty() const;
  std::optional<DSCorvelObject> selection() const;

 private:
  class Hits;

  void select(int row);

  std::unique_ptr<Hits> hits_;
  std::unique_ptr<QTreeView> view_;
};

}  // namespace ryn
