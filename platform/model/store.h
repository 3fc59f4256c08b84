#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/model/data_object.h"

namespace ryn {

/// One store: a transaction, and afterwards the news of it to every copy of the rows it changed.
/// Until it is committed no data object changes, but that a new one has its identity for as long
/// as the store lives. So a failed store loses nothing.
class Store {
 public:
  /// A rehearsal is never committed, and what its refusals name is said only at `sayLater`.
  enum class Kind { store, rehearsal };

  Store(std::shared_ptr<Repository> repository, const DataObject& subject, Kind kind = Kind::store);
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
  /// The same for a part that the caller has found as this host read it: someone else's change to
  /// another part stands.
  void touchPart(const DataObject& object) {
    requireExisting(object);
    update({object.layout().table(), object.identity()}, {});
  }

  /// Changes the row of another object, so that it agrees with the one that is being stored. As
  /// that object's own store would, it refuses the change when someone else has changed the row
  /// since `copy` read it. Without a copy, nobody here has read the row.
  void amend(const RowKey& row, const Cells& cells, const DataObject* copy);
  /// Removes the row of another object that gives way to the one being stored. As that object's
  /// own store would, it refuses when someone else has changed the row since a copy here read it,
  /// and when no copy here has read it at all.
  void removeGivingWay(const RowKey& row, const IString& title);

  /// Refuses the store when the object has been deleted from the repository.
  void requireExisting(const DataObject& object);
  /// Refuses it also when someone else has changed the object.
  void requireUnchanged(const DataObject& object);

  /// Whether this store gave the row that revision.
  bool hasWritten(const RowKey& row, std::int64_t revision) const;

  /// `settle` runs when the store is on disk, before anyone is told.
  void commit(const std::function<void()>& settle);

  /// Notes what follows once the refusal that is about to be thrown has been said. A store that
  /// fails says it; a rehearsal records nothing.
  void whenSaid(std::function<void()> note) { said_.push_back(std::move(note)); }
  /// What a rehearsal's refusal notes, to run when it is shown.
  std::function<void()> sayLater() const {
    return [said = said_] {
      for (const auto& note : said) note();
    };
  }

 private:
  struct Written {
    DataObject* object;
    Values values;
    bool keepsEdits;
  };

  Values writeRow(DataObject& object, const Values& values, bool keepsEdits);
  Values writeDraft(DataObject& object, Draft& draft);
  void remove(DataObject& object);
  void keepShownName(const DataObject& object);
  bool isUnchanged(const DataObject& object);
  std::int64_t revisionOf(const RowKey& row);
  void update(const RowKey& row, Cells cells);
  void takeWrittenRows();

  std::shared_ptr<Repository> repository_;
  const DataObject& subject_;
  Repository::Transaction transaction_;
  std::map<RowKey, std::int64_t> revisionsAdded_;
  std::map<RowKey, std::int64_t> revisionsWritten_;  // by this store
  std::vector<Written> written_;
  std::map<RowKey, std::set<std::string>> columnsWritten_;
  std::vector<DataObject*> inserted_;
  std::vector<DataObject*> removed_;
  Kind kind_;
  int unwinding_;
  std::vector<std::function<void()>> said_;
};

/// What the two columns of a reference hold.
struct Meaning {
  Value key;
  Value name;
};

/// The key decides while it leads to something in the scope, and the name otherwise. A name that
/// means nothing stays as text.
Meaning resolve(Repository& repository, Target target, const Meaning& given, const Cells& scope);
Meaning resolve(Repository& repository, const Layout& layout, const Reference& reference,
                const Values& row);

/// The row that is about to be written for an object: the one that the repository holds, with what
/// triggers have written since it was read, and the object's edits on top.
class Draft {
 public:
  /// `isOwn` says whether the values shown are what the object's own notebook has.
  Draft(Store& store, const DataObject& object, Values shown, bool isOwn);

  Store& store() { return store_; }
  Repository& repository() { return store_.repository(); }
  const Values& values() const { return values_; }

  Value& operator[](std::string_view column);
  /// What the object itself has in that column, edited or not.
  const Value& shown(std::string_view column) const;
  /// Whether that is what the object's own notebook shows, and not what another notebook gives it.
  bool isOwn() const { return isOwn_; }
  bool changes(std::string_view column) const;
  /// The cells that differ from the repository's; for a new object, all.
  Cells changedCells() const;

  /// What becomes of a name that was left as text and has not been edited.
  enum class Names { link, leave };
  /// Returns whether such a name has been linked.
  bool resolveReferences(Names names);

  /// Refuses an empty name.
  void requireName();
  /// Refuses an empty name, and with that message one that another row of the scope has.
  void requireFreeName(Cells scope, const IString& messageId);

  /// The other row of the object's table that has these cells; 0 when there is none.
  Id otherRowWith(const Cells& cells);

 private:
  Store& store_;
  const DataObject& object_;
  Values shown_;
  bool isOwn_;
  Values before_;
  Values values_;
};

}  // namespace ryn
