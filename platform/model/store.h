#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/model/data_object.h"

class RynuiDBDdata;
class RynuiSEGMdata;

namespace ryn {

/// One store: a transaction, and afterwards the news of it to every copy of the rows it changed.
/// Until it is committed no data object changes, so a failed store loses nothing.
class Store {
 public:
  Store(std::shared_ptr<Repository> repository, const DataObject& subject);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  Repository& repository() { return *repository_; }
  Repository::Transaction& transaction() { return transaction_; }

  /// Inserts, updates or deletes the object's row, as its identity and its values call for.
  void write(DataObject& object);

  /// Writes these values as the object's row, and leaves the edits of its own notebook unstored.
  void write(DataObject& object, const Values& values);

  /// Writes children that their holder's pages edit, the deleted ones first.
  template <class Child>
  void writeAll(const DSILinkList<Child>& list, DataObject& holder) {
    deleteMarked(list);
    for (Child* child : list.live()) {
      child->setHolder(&holder);
      write(*child);
    }
  }

  template <class Child>
  void deleteMarked(const DSILinkList<Child>& list) {
    for (const auto& child : list) {
      if (child->isDeleted()) write(*child);
    }
  }

  /// Counts the object as changed although its row is not: something that belongs to it is.
  void touch(const DataObject& object);

  /// Changes the row of another object, so that it agrees with the one that is being stored.
  void amend(const RowKey& row, const Cells& cells);

  /// Refuses the store when the object has been deleted from the repository.
  void requireExisting(const DataObject& object);
  /// Refuses it also when someone else has changed the object.
  void requireUnchanged(const DataObject& object);

  /// `settle` runs when the store is on disk, before anyone is told.
  void commit(const std::function<void()>& settle);

 private:
  struct Written {
    DataObject* object;
    Values values;
    bool keepsEdits;
  };

  Values writeRow(DataObject& object, const Values& values);
  void remove(DataObject& object);
  std::int64_t revisionOf(const RowKey& row);
  void update(const RowKey& row, Cells cells);
  void takeWrittenRows();

  std::shared_ptr<Repository> repository_;
  const DataObject& subject_;
  Repository::Transaction transaction_;
  std::map<RowKey, std::int64_t> revisionsAdded_;
  std::vector<Written> written_;
  std::vector<DataObject*> inserted_;
  std::vector<DataObject*> removed_;
};

/// The row that is about to be written for an object.
///
/// A reference is a pair of columns, `x_id` and `x_name`. Pages edit the name, and may have chosen
/// an object; the `refer` operations find what is meant and return its identity. A name that means
/// nothing stays as text.
class Draft {
 public:
  /// A table that references lead to, and its column that they show.
  struct Target {
    std::string_view table;
    std::string_view nameColumn;
  };

  Draft(Store& store, const DataObject& object, Values values);

  Store& store() { return store_; }
  Repository& repository() { return store_.repository(); }
  const Values& values() const { return values_; }

  Value& operator[](std::string_view column);
  bool changes(std::string_view column);

  Id refer(const IString& reference, Target target, Id chosen, const Cells& scope = {});
  Id referToDbd(const IString& reference, const RynuiDBDdata* chosen);
  /// The name decides. `found` is what a look-up of that name gave in memory: it counts only when
  /// the name was edited, and while it has that name.
  Id referToSegment(const IString& reference, Id dbd, const RynuiSEGMdata* found = nullptr);
  /// The segment decides, even when it has been renamed since it was chosen. The page must keep it
  /// in step with the name.
  Id referToChosenSegment(const IString& reference, Id dbd, const RynuiSEGMdata* chosen);
  /// For the segment that holds the object, whatever the reference shows.
  void referToOwnSegment(const IString& dbdReference, const IString& segmentReference,
                         const RynuiSEGMdata& segment);

  /// Refuses an empty name.
  void requireName();
  /// Refuses an empty name, and with that message one that another row of the scope has.
  void requireFreeName(Cells scope, const IString& messageId);

  /// The other row of the object's table that has these cells; 0 when there is none.
  Id otherRowWith(const Cells& cells);

 private:
  Store& store_;
  const DataObject& object_;
  Values values_;
};

}  // namespace ryn
