#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/core/link_list.h"
#include "platform/core/signal.h"
#include "platform/model/choice.h"
#include "platform/model/layout.h"

/// The status letter of a data object. Only `deleted` decides anything about what is stored.
struct ActionLetter {
  static constexpr char created = 'C';
  static constexpr char deleted = 'D';
  static constexpr char opened = 'O';
  static constexpr char appended = 'U';
  static constexpr char fromDetails = 'X';
};

namespace ryn {

class DataObject;
class Draft;
class Store;

/// A link from one data object to another. It lets go when that object goes, and then reads as
/// none; it reads and is set as the pointer that it stands for.
template <class Object>
class Link {
 public:
  Link() = default;
  Link(Object* object)  // NOLINT(google-explicit-constructor): set as the pointer is
      : object_(object), alive_(object ? object->lifetime() : std::weak_ptr<const void>()) {}

  Object* get() const { return alive_.expired() ? nullptr : object_; }
  operator Object*() const { return get(); }  // NOLINT(google-explicit-constructor)
  Object* operator->() const { return get(); }
  Object& operator*() const { return *get(); }

 private:
  Object* object_ = nullptr;
  std::weak_ptr<const void> alive_;
};

/// While one lives, what data objects announce waits, and the object that it names lives on; the
/// outermost delivers each announcement once, in order, when the change is whole. A method that
/// changes, announces and goes on opens one.
class Change {
 public:
  explicit Change(const DataObject& object);
  ~Change() noexcept(false);
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;

 private:
  std::shared_ptr<const DataObject> alive_;
  int unwinding_;
};

/// What differs from the repository, one entry for each difference.
using Edits = std::set<IString>;

/// What all data objects have in common. Each stands for one row of the repository and remembers
/// that row as it was last read or written: the record against which edits are found and dropped.
///
/// Pages use the first public section. The second is how the data objects work on each other.
class DataObject : public RowCopy, public std::enable_shared_from_this<DataObject> {
 public:
  ~DataObject() override;
  DataObject(const DataObject&) = delete;
  DataObject& operator=(const DataObject&) = delete;

  char action = 0;

  Id identity() const { return identity_; }
  bool isStored() const { return identity_ != 0; }
  bool isDeleted() const { return action == ActionLetter::deleted || gone_; }

  /// Whether both stand for the same thing. A row has a copy in every DBD that refers to it.
  bool isSameAs(const DataObject& other) const;

  /// Marks the object "D": lists hide it, its notebook closes, and its holder's store deletes it.
  virtual void markDeleted();
  /// Whether it is deleted only while an unstored choice of its holder stands, which the user may
  /// still take back. Its notebook stays open, and stores the edits of a stored row.
  virtual bool isDisplaced() const { return false; }
  /// Ends that, or brings it back: a deletion in the object's own notebook waits for no choice.
  virtual void setDisplaced(bool /*displaced*/) {}

  /// The listener learns that the object or its lists have changed outside its pages. It is passed
  /// the object whose store brought that about, or null.
  [[nodiscard]] Subscription onChange(std::function<void(const DataObject* stored)> listener);
  void announce(const DataObject* stored = nullptr) const;

  // A reference is named by the member that holds its name, as in `s.choose(s.parentName, above)`.

  /// Makes the reference mean the object, whatever that is called by the time of the store, and
  /// sets the links. Without an object it is a mere name. The choice stands until the next store or
  /// discard, also when it is what is stored already.
  void choose(IString& reference, DataObject* object, const IString& otherwise = {});
  /// Chooses so for a moment, in which to read the edits: the result takes the reference and its
  /// choice back to what they were.
  std::function<void()> chooseForAWhile(IString& reference, DataObject* object,
                                        const IString& otherwise);
  /// Null unless an object was chosen.
  DataObject* chosenFor(const IString& reference) const;
  /// The objects chosen for the references, also of the parts that the object's store writes,
  /// that are not stored yet.
  virtual std::vector<DataObject*> unstoredChoices() const;
  /// Notes a search's find that the pages hold themselves, a structure or an element, which may be
  /// what is stored already. Like a choice it stands until the next store or discard, while the
  /// reference keeps its name.
  void noteFound(const IString& reference, Id identity);
  /// The identity of what was chosen or found for the reference since the store; 0 for none.
  Id foundFor(const IString& reference) const;
  /// The identity of what was chosen, or else of what is stored; 0 for a mere name.
  Id keyFor(const IString& reference) const;
  /// Takes the reference back to the row.
  void restoreReference(const IString& reference) { restore(referenceOf(reference).name); }
  /// Runs what the author does, such as a notebook whose page handles an event. A choice that it
  /// makes, also of what stands already, and every operand that it changes are then its own, and
  /// with `announces` what has changed is announced when it is over. Inside an action of the same
  /// author it is part of that.
  void actAs(const void* author, bool announces, const std::function<void()>& action);
  /// Takes back what the author has chosen or changed, unless another has made the same, and
  /// announces what that changes.
  void takeBack(const void* author);

  /// The name that references to the object show.
  virtual IString referredAs() const { return title(); }

 public:
  virtual const Layout& layout() const = 0;

  /// Expires with the object, also when no `shared_ptr` owns that.
  std::weak_ptr<DataObject> whileAlive() { return std::shared_ptr<DataObject>(changed_, this); }
  std::weak_ptr<const void> lifetime() const { return changed_; }

  /// The object that lists this one.
  DataObject* holder() const;
  void setHolder(DataObject* holder);

  /// The row is no longer in the repository, or never will be.
  bool isGone() const { return gone_; }
  void markGone() { gone_ = true; }
  /// Refuses to show a row that has gone, or that someone else has moved from its holder here.
  void requireThere() const;
  /// Asks the repository, where someone else may have deleted the row.
  bool hasRow() const { return readRow().has_value(); }
  /// Asks it whether someone else has changed or deleted the row since it was read.
  bool isOutdated() const;
  /// Whether its holder's list keeps it only for what its notebook may hold, someone else having
  /// deleted the row or moved it to another holder. It takes no place in that list.
  bool isKept() const { return kept_; }
  /// The revision of the row as it was last read or written here.
  std::int64_t revision() const { return revision_; }
  /// The revision that the row must still have for a store to delete it. Once a page has deleted
  /// it, what is read or told after has not been seen.
  std::int64_t revisionToDelete() const;
  void undelete();

  /// Takes the row as it is, and drops every edit of an operand.
  void load(std::shared_ptr<Repository> repository, const Row& row);
  /// Takes what has changed in the row and keeps the edits. Of a row that someone else has changed
  /// it takes nothing, so that a store is refused. Returns whether anything changed.
  bool catchUp(const Row& row);
  /// Of a row that someone else has changed too, takes what this host has just written there, and
  /// stays behind on the rest, so that its own store is still refused.
  bool catchUpOn(const Row& row, const std::set<std::string>& columns);
  /// Takes the operands, or only these, back to the row.
  void restoreOperands();
  void restoreOperands(std::initializer_list<std::string_view> columns);

  const Value& storedValue(std::string_view column) const;
  Id storedKey(std::string_view column) const { return numberOf(storedValue(column)); }
  bool isEdited(std::string_view column) const;
  bool hasEdits() const;
  virtual void collectEdits(Edits& edits) const;
  /// Whether a store would link a name that was left as text. That is no edit.
  virtual bool regainsTarget() const;

  /// Brings the lists of a filled object in step with the repository.
  virtual void relist() {}
  /// A copy of the row among those that this object holds has taken the news of a store.
  virtual void took(const RowKey& row, std::int64_t revision) {
    if (holder_) holder_->took(row, revision);
  }
  /// Sets the pointers that follow from the row, and from what has been chosen since.
  virtual void link() {}

 protected:
  DataObject();

  /// Ends every constructor: a new object is reset to the values that it was made with.
  void rememberDefaults() { stored_ = values(); }

  /// Says which row the object stands for, before that row is read.
  void standFor(std::shared_ptr<Repository> repository, Id identity);
  const std::shared_ptr<Repository>& repository() const { return repository_; }

  /// Reads the row afresh and loads it. Throws when it has been deleted; one that someone else has
  /// moved to another holder is gone for this one.
  void reload();
  std::optional<Row> readRow() const;
  /// Whether the row, as last read, names the holder that lists it here.
  bool isListedUnderHolder() const;

  /// The row as the operands have it now.
  Values values() const;
  const Values& storedValues() const { return stored_; }
  void noteEdit(Edits& edits, std::string_view what) const;
  void noteValue(Edits& edits, std::string_view column, const Value& value) const;

  /// Gives the row that is about to be written the keys of what the object belongs to.
  virtual void prepare(Draft& /*row*/) {}
  /// Once its references are resolved: refuses the row, or else brings what goes with it in step.
  virtual void check(Draft& /*row*/) {}
  /// What its deletion would take along that its notebook has not seen as it is now; none when
  /// there is nothing.
  virtual std::optional<IString> unseenDependent(Store& /*store*/) const { return std::nullopt; }
  /// The name that messages call the object by.
  virtual IString title() const = 0;
  /// The operands have been set from the row; what else pages have chosen goes now.
  virtual void operandsRestored() {}

  /// How the children that a list holds already take their rows. One whose notebook is open always
  /// keeps its edits.
  enum class Refresh { keepEdits, dropEdits };

  /// Makes the list hold a child for each of the rows, and no other stored one.
  template <class Child>
  void listRows(DSILinkList<Child>& list, const Cells& where, Refresh refresh,
                std::string_view order = "id");

 private:
  friend class Draft;
  friend class Store;

  const Reference& referenceOf(const IString& name) const;
  /// Null also when the name has been overwritten since.
  const Choice* choiceFor(const IString& name) const;
  Id keyFor(const Reference& reference) const;
  bool merge(const Values& fresh);
  void restore(std::size_t index);

  std::shared_ptr<Repository> repository_;
  IString table_;  // the destructor can no longer ask for the layout
  Id identity_ = 0;
  std::int64_t revision_ = 0;
  std::optional<std::int64_t> revisionAtDeletion_;
  Values stored_;
  std::map<const IString*, Choice> choices_;
  std::map<const IString*, std::pair<Id, IString>> finds_;
  /// Who has made each edit, by the place of its operand, a reference's by that of its name, and
  /// who acts now. Only an object that a notebook edits needs one.
  struct Authorship {
    const void* acting = nullptr;
    std::map<std::size_t, std::set<const void*>> made;
  };
  std::unique_ptr<Authorship> authorship_;
  bool gone_ = false;
  bool kept_ = false;
  Link<DataObject> holder_;
  std::shared_ptr<Signal<const DataObject*>> changed_;
};

template <class Child>
bool hasNotebook(const Child& child) {
  if constexpr (requires { child.notebook; }) return child.notebook != nullptr;
  return false;
}

/// Whether a child that someone else has moved or deleted stays listed: one whose notebook is
/// open, and one that is edited here where the list keeps edits.
template <class Child>
bool staysListed(const Child& child, bool keepsEdits) {
  return hasNotebook(child) || (keepsEdits && child.hasEdits());
}

template <class Child>
void DataObject::listRows(DSILinkList<Child>& list, const Cells& where, Refresh refresh,
                          std::string_view order) {
  std::map<Id, Child*> unmatched;
  for (const auto& child : list) {
    if (child->isStored() && !child->isGone()) unmatched[child->identity()] = child.get();
  }

  // The list shows the file's order, and then what is new here.
  std::map<const Child*, std::size_t> places;
  for (const Row& row : Child::table().select(*repository_, where, order)) {
    const auto known = unmatched.extract(row.identity);
    Child& child = known ? *known.mapped() : list.addLast(std::make_shared<Child>());
    places.emplace(&child, places.size());
    child.setHolder(this);
    child.kept_ = false;
    if (known && (refresh == Refresh::keepEdits || hasNotebook(child))) {
      child.catchUp(row);
    } else {
      child.load(repository_, row);
    }
  }

  // The others have moved to another holder, and are no longer this one's to store or delete. Or
  // they were deleted. What this host has moved is caught up by then, and leaves the list for its
  // new holder; a deletion that the user has asked for here too is done. What someone else has
  // moved is gone for this holder, as a deleted row is, and stays in its list unseen, so that
  // whatever still holds it finds it gone. One that is edited here, or whose notebook is open and
  // may hold what was typed there, stays listed when someone else has moved or deleted it, so that
  // its store is refused. The one with a notebook stays also where the list drops edits, since
  // that notebook must not close unasked.
  std::set<const Child*> moved;
  for (const auto& entry : unmatched) {
    Child& child = *entry.second;
    const std::optional<Row> row = child.readRow();
    const bool byOthers = row ? row->revision != child.revision_ : !child.isDeleted();
    if (byOthers && staysListed(child, refresh == Refresh::keepEdits)) {
      child.kept_ = true;
      continue;
    }
    if (row && !byOthers) {
      moved.insert(&child);
    } else {
      child.markGone();
    }
  }
  list.removeIf([&](const Child& child) { return moved.contains(&child); });
  list.sortBy([&](const Child& child) {
    const auto place = places.find(&child);
    return place == places.end() ? places.size() : place->second;
  });
}

/// Drops the children that were never stored, and takes back the deletions that were not.
template <class Child>
void restoreMembership(DSILinkList<Child>& list) {
  for (const auto& child : list) {
    child->undelete();
    if (!child->isStored()) child->markGone();
  }
  list.removeIf([](const Child& child) { return !child.isStored(); });
}

/// The same for children that their holder's pages edit, with their operands.
template <class Child>
void restoreChildren(DSILinkList<Child>& list) {
  restoreMembership(list);
  for (const auto& child : list) child->restoreOperands();
}

template <class Child>
void collectEditsOf(const DSILinkList<Child>& list, Edits& edits) {
  for (const auto& child : list) child->collectEdits(edits);
}

/// Whether the child is marked deleted and still in the repository.
inline bool awaitsDeletion(const DataObject& child) {
  return child.isDeleted() && child.isStored() && !child.isGone();
}

}  // namespace ryn
