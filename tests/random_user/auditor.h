#pragma once

#include <functional>
#include <memory>
#include <set>

#include <QPointer>
#include <SQLiteCpp/Database.h>

#include "platform/repository/repository.h"
#include "tests/random_user/rows.h"
#include "tests/random_user/screen.h"

namespace random_user {

using Action = std::function<void()>;

/// What an action on a notebook asks for.
enum class Intent { edit, apply, ok, cancel, remove };

/// Watches every action, and throws when the program has broken one of its promises:
/// - a stored notebook reads back as it was shown, and every reference names its object;
/// - a refused store leaves the file as it was;
/// - a store deletes only what the user has deleted, and what goes with it;
/// - what the user has entered changes only by their hand or by a rename, and no window closes
///   over it without a question;
/// - what someone else has written stands, unless a message names it: no store overwrites or
///   removes it, itself or through the file's cascade, before this host has seen it.
class Auditor {
 public:
  /// `repository` is the host's connection to the file.
  Auditor(std::string file, std::shared_ptr<ryn::Repository> repository, Screen& screen);

  /// Runs an action on a window, or on a control in it.
  void watch(QWidget& target, Intent intent, const Action& action);

  /// Runs a change that someone else makes to the file between the user's actions.
  void admit(const Action& change);

  /// How many stores were read back, by the notebook's table.
  const std::map<std::string, int>& storesChecked() const { return storesChecked_; }

 private:
  /// What the user has entered into a control of a notebook, and no store has taken yet.
  struct Entry {
    QPointer<QWidget> control;
    const QWidget* window;
    Place place;
    /// The window's, as it was last seen.
    std::string title;
    /// The window's object; its identity is 0 while it is new.
    RowId object;
    std::string original;
    std::string state;
    /// Typed below a list, and taken by Add or Change rather than by a store.
    bool awaitsAdd;
  };

  /// What the lists of a page show, before an action.
  /// The name of each data set group of a DBD's notebook, as its pages show it.
  using GroupNames = std::map<const void*, std::string>;
  GroupNames groupNamesIn(const QWidget* window);

  struct Lists {
    std::string shown;
    bool haveSelection;
  };

  /// A stored row that the user has deleted from a list of that window.
  struct Drop {
    QPointer<QWidget> window;
    RowId row;
  };

  /// A row as someone else has left it, which this host has not seen since.
  struct Theirs {
    /// The cells that they changed, or all of a row that they inserted.
    Row cells;
    /// Those cells as they were before.
    Row was;
    bool isNew;
    /// The count of their changes by then.
    int at;
    /// The rows of the notebooks' lists that showed it by its name then.
    std::multiset<std::string> listedAs;
    /// Whether a list holds the row as the file has it since, its own notebook having closed.
    bool isListedAfresh = false;
  };
  /// The rows of the open notebooks' lists that show the name.
  std::multiset<std::string> listRowsNaming(const std::string& name) const;

  void run(QWidget& target, const Action& action, bool mayStore);
  void conclude(QWidget& notebook, Intent intent, const Action& action);

  void checkMessages() const;
  /// Whether the refusal names what a notebook that the refused store stores first deletes.
  bool isGoneByStoreFirst(const Screen::Message& message) const;
  void checkRefusals(const Rows& before);
  void checkFile(const Rows& before);
  void checkDeletions(const Rows& before) const;
  bool mayDelete(const Rows& before, const RowId& row, const std::set<RowId>& deleted,
                 const std::set<RowId>& written) const;
  void checkEntries(const QWidget* usedWindow);
  bool mayClose(const Entry& entry) const;
  void checkTheirs(const Rows& before);
  /// Whether the store has written the cell of one end of an index as it has changed the other.
  bool isGivenByOtherEnd(const RowId& id, const std::string& column, const Rows& before,
                         const std::set<RowId>& written) const;
  /// Whether what someone else has written belongs to the object, or is referred to by it.
  bool isTouchedByThem(const RowId& object) const;
  bool differsByTheirRows(const std::string& shown, const std::string& held) const;
  /// Whether a message of the last action names the row.
  bool isNamed(const RowId& row, const Rows& before) const;
  /// `theirs` is the object as the file had it before the store; where someone else has changed
  /// what the notebook shows and the user has not, the store keeps that.
  void checkStored(const std::string& table, ryn::Id identity, const Picture& shown,
                   const Picture& theirs = {}, const std::set<Place>& typed = {});
  /// Whether the field's page shows the tie that its segment's unstored structure gives it, and its
  /// own notebook has chosen nothing of its item.
  bool showsSegmentsTie(const QWidget& notebook, ryn::Id identity);
  /// The open notebook of the object, if any.
  QWidget* notebookOf(const std::string& table, ryn::Id identity);
  /// Whether the open notebook of the segment's DBD calls the group that the file gives the
  /// segment, by identity, by the name shown, and the file calls it by the name held.
  bool isGroupRenamedInItsDbd(ryn::Id segment, const std::string& shown, const std::string& held);
  void noteUnlistedField(ryn::Id identity);

  /// The notebook's object; its identity is 0 while it is new.
  RowId objectOf(const QWidget& notebook) const;
  void noteOpenings();
  /// Forgets what someone else has written once a notebook of it, or of its holder, shows it.
  void noteSeen();
  void noteEntry(QWidget& control, const std::string& before, const Lists& lists);
  bool takesEntries(const QWidget& control, const Lists& before) const;
  /// Notes a field's notebook in which the user has had a hand in the item or the element.
  void noteItemChoice(const QWidget& control, const Action& action);
  void noteDrops(const QWidget& page, const Picture& before);
  void noteStores(const Rows& before);
  void noteRenames(const Rows& before);
  /// Whether the text has changed only by the renames of the last action, or by theirs.
  bool isRenamed(const std::string& before, const std::string& after) const;
  bool isRenamedByThem(const std::string& before, const std::string& after) const;

  ryn::Id newestNamedAs(const Picture& shown, const std::string& table);
  std::int64_t numberFrom(const std::string& query);

  std::string file_;
  std::shared_ptr<ryn::Repository> repository_;
  Screen& screen_;
  SQLite::Database database_;
  /// Every row of the file, as the last action has left it.
  Rows rows_;
  std::vector<Entry> entries_;
  std::vector<Drop> drops_;
  /// The name of each open notebook's object, as the notebook was first seen.
  std::map<const QWidget*, std::string> namesAtOpening_;
  std::map<std::string, int> storesChecked_;
  /// What a field's page showed of its item and element before the user began to choose them, and
  /// after the last choice.
  struct ItemChoice {
    std::string before, after;
  };
  /// The field notebooks whose item or element the user has chosen since they were last stored. A
  /// choice holds while the page shows what it chose, and that differs from what it showed before.
  std::map<const QWidget*, ItemChoice> itemChoosers_;

  // Of the last action.
  std::set<std::pair<std::string, std::string>> renames_;
  std::set<RowId> droppedNow_;
  /// The cells of the rows that have left a list, stored or not.
  std::set<std::string> droppedCells_;
  /// The file as each message found it.
  std::vector<Rows> filesAtMessages_;
  /// The file as each message and each store of a DBD found it, in order.
  std::vector<Rows> filesBetweenStores_;
  bool hasStoredNewObjects_ = false;
  std::optional<RowId> deleting_;
  /// The objects of the notebooks that the user has chosen to store when asked.
  std::set<RowId> storedWhenAsked_;
  /// The object of the notebook that the action stores or closes.
  RowId concluding_;
  ryn::Subscription dbdStores_;

  // Of the others who share the file.
  int theirChanges_ = 0;
  std::map<RowId, Theirs> theirs_;
  /// Every row that they have written, seen or not, and the rows that held it.
  std::set<RowId> theirRows_;
  /// A row that they have deleted, as it was, with the rows that held it then.
  struct Gone {
    Row row;
    std::set<RowId> line;
  };
  std::map<RowId, Gone> deletedByThem_;
  /// The rows that they have moved, as they were before, where a notebook may still list them.
  std::map<RowId, std::vector<Row>> movedByThem_;
  /// Their renames, which a notebook shows at its next reading.
  std::set<std::pair<std::string, std::string>> theirRenames_;
  /// The object of each notebook, as it was last found in the file.
  std::map<const QWidget*, RowId> objects_;
  /// The objects of the notebooks that the last action has closed, which are read afresh then.
  std::set<RowId> readAfresh_;
  /// The count of their changes when each notebook was first seen.
  std::map<const QWidget*, int> openedAfter_;
};

}  // namespace random_user
