#include "tests/random_user/auditor.h"

#include <sstream>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <SQLiteCpp/Statement.h>

#include "notebooks/segment_notebook.h"
#include "platform/model/dbd_data.h"
#include "tests/random_user/ids.h"
#include "tests/random_user/operands.h"
#include "tests/random_user/read_back.h"
#include "tests/random_user/references.h"

namespace random_user {
namespace {

using ryn::Id;

void require(bool holds, const std::string& otherwise) {
  if (!holds) throw std::runtime_error(otherwise);
}

std::vector<std::string> cellsOf(std::string text) {
  std::ranges::replace(text, '[', '|');
  std::ranges::replace(text, ']', '|');
  return ryn::split(text, '|');
}

/// The columns on which an XDFLD and its INDEX DBD agree, as each of the two calls them: the
/// field's name, and the target, whose four columns go together.
using EndColumns = std::vector<std::pair<std::string, std::string>>;
const std::vector<EndColumns>& indexEnds() {
  static const std::vector<EndColumns> ends{{{"name", "index_field_name"}},
                                            {{"dbd_id", "related_dbd_id"},
                                             {"dbd_name", "related_dbd_name"},
                                             {"segment_id", "related_segment_id"},
                                             {"segment_name", "related_segment_name"}}};
  return ends;
}

/// The rows of a list, as its state shows them. Rows may repeat.
std::multiset<std::string> rowsOfList(const std::string& state) {
  const std::vector<std::string> rows = ryn::split(state, ']');
  return {rows.begin(), rows.end()};
}

/// The rows of the page's lists, and which of them are selected.
std::string listsOf(const QWidget* page) {
  std::string shown;
  if (!page) return shown;
  for (const QAbstractItemView* list : page->findChildren<QAbstractItemView*>()) {
    shown += stateOf(*list) + '#';
    for (const QModelIndex& row : list->selectionModel()->selectedIndexes()) {
      shown += std::to_string(row.row()) + ',';
    }
  }
  return shown;
}

bool hasSelection(const QWidget* page) {
  if (!page) return false;
  const auto lists = page->findChildren<QAbstractItemView*>();
  return std::ranges::any_of(
      lists, [](const QAbstractItemView* list) { return list->selectionModel()->hasSelection(); });
}

/// The controls that an action on this one may change by the user's hand: a radio button clears
/// the others of its group, the radio buttons of the same parent.
std::vector<QPointer<QWidget>> controlsChangedBy(QWidget& control) {
  if (!control.inherits("QRadioButton")) return {&control};
  std::vector<QPointer<QWidget>> group;
  for (QRadioButton* button :
       control.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
    group.emplace_back(button);
  }
  return group;
}

/// Whether no key, paste or drop can change the control: it shows what follows from others.
bool isDisplayOnly(const QWidget& control) {
  const auto* line = qobject_cast<const QLineEdit*>(&control);
  if (const auto* combo = qobject_cast<const QComboBox*>(&control)) line = combo->lineEdit();
  return line && line->isReadOnly();
}

/// The controls of the page that take what its store stores and that the user can change, and no
/// list editor's entries.
std::vector<QWidget*> entriesOf(const QWidget& page) {
  std::vector<QWidget*> entries;
  for (QWidget* control : controlsOf(page)) {
    if (!control->inherits("QPushButton") && isOwnEntry(*control) && !isDisplayOnly(*control) &&
        !isListEntry({idOf(page), idOf(*control)})) {
      entries.push_back(control);
    }
  }
  return entries;
}

/// What a field's notebook shows of its item and element.
std::string itemShownIn(const QWidget& notebook) {
  std::string shown;
  for (const char* control : {"8180", "8058", "8176", "8178", "8197", "8078"}) {
    if (const auto* found = notebook.findChild<QWidget*>(control)) shown += stateOf(*found) + '|';
  }
  return shown;
}

/// The object's name that a notebook's title begins with.
std::string nameInTitle(const std::string& title) { return title.substr(0, title.rfind(" - ")); }

// A row of the access methods that is only chosen waits for Set, and no store takes it.
bool awaitsSet(Place place, const QWidget* control) {
  const auto* combo = qobject_cast<const QComboBox*>(control);
  return place == Place{kGeneralPage, kAccessMethod} && combo && combo->lineEdit() &&
         !combo->lineEdit()->isReadOnly();
}

bool isStoreAnswer(const Screen::Message& message) { return message.answer == QMessageBox::Save; }
bool isRefusal(const Screen::Message& message) { return message.id.ends_with('E'); }

/// The columns by which a row belongs to another, and goes when that one goes. An XDFLD names the
/// DBD of its segment too, and belongs to the segment.
const std::vector<std::pair<std::string, std::string>>& ownerColumns() {
  static const std::vector<std::pair<std::string, std::string>> columns{
      {"segment_id", "segment"},
      {"dbd_id", "dbd"},
      {"xdfld_id", "xdfld"},
      {"child_segment_id", "segment"},
      {"parent_segment_id", "segment"}};
  return columns;
}

/// The rows that name the row's identity in a reference, whatever table that names.
std::set<RowId> referrersOf(const Rows& rows, const RowId& id) {
  const std::string identity = std::to_string(id.second);
  std::set<RowId> referrers;
  for (const auto& [other, row] : rows) {
    const bool refers = std::ranges::any_of(row, [&](const auto& cell) {
      return cell.first != "id" && cell.first.ends_with("_id") && cell.second == identity;
    });
    if (refers) referrers.insert(other);
  }
  return referrers;
}

/// The row, and those that it belongs to.
std::set<RowId> lineOf(const Rows& rows, RowId id) {
  std::set<RowId> line;
  while (rows.contains(id) && line.insert(id).second) {
    const Row& row = rows.at(id);
    const auto owner = std::ranges::find_if(
        ownerColumns(), [&](const auto& column) { return idIn(row, column.first) != 0; });
    if (owner == ownerColumns().end()) break;
    id = {owner->second, idIn(row, owner->first)};
  }
  return line;
}

/// What was renamed between the two, by a name column or by the name that a list shows.
std::set<std::pair<std::string, std::string>> renamesBetween(const Rows& before,
                                                             const Rows& after) {
  std::set<std::pair<std::string, std::string>> renames;
  for (const auto& [id, row] : after) {
    const auto old = before.find(id);
    for (const std::string& column : {std::string("name"), std::string("full_name")}) {
      const std::string was = old == before.end() ? "" : cellOf(old->second, column);
      if (was != cellOf(row, column)) renames.emplace(was, cellOf(row, column));
    }
    const std::string was = old == before.end() ? "" : nameOf(id, old->second);
    if (was != nameOf(id, row)) renames.emplace(was, nameOf(id, row));
  }
  return renames;
}

}  // namespace

Auditor::Auditor(std::string file, std::shared_ptr<ryn::Repository> repository, Screen& screen)
    : file_(std::move(file)),
      repository_(std::move(repository)),
      screen_(screen),
      database_(file_, SQLite::OPEN_READWRITE),
      rows_(rowsOf(database_)) {
  screen_.whenAnswering = [this](const Screen::Message& message) {
    filesAtMessages_.push_back(rowsOf(database_));
    filesBetweenStores_.push_back(filesAtMessages_.back());
    if (isStoreAnswer(message) && message.owner && isNotebook(*message.owner)) {
      storedWhenAsked_.insert({tableOf(*message.owner), identityOf(*message.owner, *repository_)});
    }
  };
  // A DBD that is stored first for its child is on disk before the child's store begins.
  dbdStores_ = repository_->dbdStored.subscribe(
      [this](Id /*dbd*/) { filesBetweenStores_.push_back(rowsOf(database_)); });
}

void Auditor::admit(const Action& change) {
  noteOpenings();
  change();
  driver::settle();
  const Rows before = std::exchange(rows_, rowsOf(database_));
  if (before == rows_) return;
  ++theirChanges_;
  for (const auto& [id, row] : rows_) {
    const auto old = before.find(id);
    Row changed;
    for (const auto& [column, cell] : row) {
      if (old == before.end() || cellOf(old->second, column) != cell) changed[column] = cell;
    }
    if (old != before.end()) {
      for (const auto& [column, cell] : old->second) {
        if (!row.contains(column)) changed[column] = "";
      }
    }
    if (changed.empty()) continue;
    theirRows_.merge(lineOf(rows_, id));
    if (old != before.end()) {
      theirRows_.merge(lineOf(before, id));
      theirRows_.merge(referrersOf(before, id));
    }
    const bool isMoved = changed.contains("dbd_id") || changed.contains("segment_id");
    if (old != before.end() && isMoved) movedByThem_[id].push_back(old->second);
    // What the file's triggers and cascades carry to a row is no work of theirs on it: a change
    // that raises no revision, or in a row without one, the name of what it refers to.
    const bool isCarried = row.contains("revision")
                               ? !changed.contains("revision")
                               : std::ranges::all_of(changed, [](const auto& cell) {
                                   return cell.first.ends_with("_name");
                                 });
    if (old != before.end() && isCarried) continue;
    Theirs& theirs = theirs_.try_emplace(id, Theirs{{}, {}, old == before.end(), 0}).first->second;
    for (const auto& [column, cell] : changed) {
      theirs.cells[column] = cell;
      if (old != before.end()) theirs.was.try_emplace(column, cellOf(old->second, column));
    }
    theirs.at = theirChanges_;
    theirs.listedAs = listRowsNaming(nameOf(id, row));
    theirs.isListedAfresh = false;
  }
  for (const RowId& id : deletedFrom(before, rows_)) {
    deletedByThem_[id] = {before.at(id), lineOf(before, id)};
    theirRows_.merge(lineOf(before, id));
    theirRows_.merge(referrersOf(before, id));
    theirs_.erase(id);
  }
  theirRenames_.merge(renamesBetween(before, rows_));
  // Nothing that the user has entered goes by their change.
  renames_.clear();
  screen_.messages.clear();
  checkEntries(nullptr);
}

void Auditor::watch(QWidget& target, Intent intent, const Action& action) {
  // A search or a viewer is a part of the notebook that it was opened from.
  QWidget* window = target.window();
  if (window->parentWidget()) window = window->parentWidget()->window();
  std::vector<std::pair<QPointer<QWidget>, std::string>> before;
  if (!target.isWindow()) {
    for (const QPointer<QWidget>& control : controlsChangedBy(target)) {
      before.emplace_back(control, stateOf(*control));
    }
  }
  // What a search's find clears on the page that opened it is the user's doing too: choosing there
  // what was shown before it is nothing. What the find fills in follows the object found, also
  // where an earlier find has cleared it.
  std::vector<std::pair<QPointer<QWidget>, std::string>> beforeFind;
  if (intent == Intent::edit && target.objectName() == "search" && target.parentWidget()) {
    for (QWidget* control : entriesOf(*target.parentWidget())) {
      beforeFind.emplace_back(control, stateOf(*control));
    }
  }
  const QWidget* page = target.isWindow() ? nullptr : pageHolding(target);
  const Lists lists{listsOf(page), hasSelection(page)};
  const QPointer<QWidget> used = window;
  const GroupNames groupsBefore = groupNamesIn(used);
  // A new object's name shows in every choice of it as it is typed.
  const auto newObjectsName = [&]() -> std::string {
    if (!used || !isNotebook(*used) || objectOf(*used).second != 0) return "";
    const auto* page = used->findChild<QWidget*>("page-" + QString::number(kGeneralPage));
    const auto* name = page ? page->findChild<QLineEdit*>(QString::number(kName)) : nullptr;
    return name ? stateOf(*name) : "";
  };
  const std::string newNameBefore = newObjectsName();
  noteOpenings();

  if (intent == Intent::edit) {
    noteItemChoice(target, [&] { run(target, action, false); });
  } else {
    conclude(target, intent, action);
  }

  for (const auto& [control, state] : before) {
    if (control) noteEntry(*control, state, lists);
  }
  for (const auto& [control, state] : beforeFind) {
    if (!control || stateOf(*control) == state) continue;
    if (stateOf(*control).empty()) {
      noteEntry(*control, state, lists);
    } else {
      std::erase_if(entries_, [&](const Entry& entry) { return entry.control == control; });
    }
  }
  // A group that Change renames shows its new name at once in every choice of it.
  const GroupNames groupsAfter = groupNamesIn(used);
  for (const auto& [group, name] : groupsBefore) {
    const auto now = groupsAfter.find(group);
    if (now != groupsAfter.end() && now->second != name) renames_.emplace(name, now->second);
  }
  if (const std::string now = newObjectsName(); !newNameBefore.empty() && now != newNameBefore) {
    renames_.emplace(newNameBefore, now);
  }
  checkEntries(window);
  noteSeen();
  deleting_.reset();
  concluding_ = {};
}

Auditor::GroupNames Auditor::groupNamesIn(const QWidget* window) {
  GroupNames names;
  if (!window || !window->isVisible() || !isNotebook(*window) || tableOf(*window) != "dbd") {
    return names;
  }
  const RynuiDBDdata* const dbd = dbdOpenIn(*window, *repository_, objectOf(*window).second);
  for (const auto& group : dbd ? dbd->datasets : DSILinkList<RynuiDATASETdata>()) {
    if (!group->isDeleted()) names.emplace(group.get(), group->knownAs());
  }
  return names;
}

void Auditor::run(QWidget& target, const Action& action, bool mayStore) {
  const std::int64_t commits = numberFrom("PRAGMA data_version");
  const QPointer<QWidget> page = pageHolding(target);
  const Picture lists = page ? pictureOf(*page->window()) : Picture{};
  screen_.messages.clear();
  filesAtMessages_.clear();
  filesBetweenStores_.clear();
  storedWhenAsked_.clear();
  renames_.clear();
  droppedNow_.clear();
  droppedCells_.clear();
  hasStoredNewObjects_ = false;

  action();
  driver::settle();
  checkMessages();
  if (page) noteDrops(*page, lists);
  if (commits == numberFrom("PRAGMA data_version")) return;

  const Rows before = std::exchange(rows_, rowsOf(database_));
  require(mayStore || std::ranges::any_of(screen_.messages, isStoreAnswer),
          "The repository has changed, and the user has stored nothing");
  checkRefusals(before);
  checkFile(before);
  checkDeletions(before);
  checkTheirs(before);
  noteRenames(before);
  noteStores(before);
  // A new field may be written by a store other than its notebook's: a question's, or its owner's.
  for (const auto& [id, row] : rows_) {
    if (id.first == "field" && !before.contains(id)) noteUnlistedField(id.second);
  }
}

/// An action that stores, closes or deletes the notebook.
void Auditor::conclude(QWidget& notebook, Intent intent, const Action& action) {
  const std::string table = tableOf(notebook);
  Picture shown = operandsToKeep(notebook);
  Id identity = objectOf(notebook).second;
  const bool isGoneByThem = deletedByThem_.contains({table, identity});
  const driver::Panel frame(&notebook);
  const QWidget* const address = &notebook;

  // An INDEX DBD that is stored before its XDFLD gives it the target and the name.
  const ryn::Subscription dbdStores = repository_->dbdStored.subscribe([&](Id /*dbd*/) {
    for (const int control : {8050, 8070, kXdfldName}) shown.erase({kXdfldPage, control});
  });

  const auto isOwnLogicalParent = [&] {
    return table == "segment" &&
           repository_->count("relationship", {{"child_segment_id", identity},
                                               {"parent_segment_id", identity}}) > 0;
  };
  const bool wasOwnLogicalParent = isOwnLogicalParent();

  // The item of such a field as the file has it, which the field's own store leaves alone.
  const bool isSegmentsTie = table == "field" && showsSegmentsTie(notebook, identity);
  static const std::vector<std::string> itemColumns{
      "item_id", "item_name", "bytes", "byte_offset", "type", "element_id", "element_name"};
  const auto itemInFile = [&] {
    std::vector<std::string> cells;
    const Row& field = rows_.at({table, identity});
    for (const std::string& column : itemColumns) cells.push_back(cellOf(field, column));
    cells.push_back(cellOf(rows_.at({"segment", idIn(field, "segment_id")}), "structure_id"));
    return cells;
  };
  const std::vector<std::string> itemBefore =
      isSegmentsTie ? itemInFile() : std::vector<std::string>{};

  // Where someone else has changed what the notebook shows, the file keeps that unless the user
  // has entered something there. A value entered and taken back is nothing: a store leaves theirs,
  // also where they have moved the object to a DBD whose notebooks have no such control.
  const Picture theirs =
      isTouchedByThem({table, identity}) ? readBack(file_, table, identity) : Picture{};
  std::set<Place> typed;
  for (const Entry& entry : entries_) {
    const bool isTakenBack =
        textAsStored(entry.place, entry.state) == textAsStored(entry.place, entry.original);
    if (entry.window == address && !isTakenBack) typed.insert(entry.place);
  }

  // A list keeps a child that someone else has deleted while its notebook is open, and drops it
  // once that notebook closes. Where this notebook's closing closes that one first, what is stored
  // after it shows the list without the child.
  std::vector<std::pair<QPointer<QWidget>, std::string>> keptChildren;
  for (QWidget* window : screen_.windows()) {
    if (!isNotebook(*window) || window == address) continue;
    const auto gone = deletedByThem_.find(objectOf(*window));
    if (gone != deletedByThem_.end()) {
      keptChildren.emplace_back(window, nameOf(gone->first, gone->second.row));
    }
  }

  if (intent == Intent::remove) deleting_ = RowId{table, identity};
  concluding_ = RowId{table, identity};
  run(notebook, action, intent != Intent::cancel);
  for (const auto& [window, name] : keptChildren) {
    if (window && std::ranges::count(screen_.windows(), window.data()) > 0) continue;
    for (auto& [place, text] : shown) {
      if (!text.starts_with('[')) continue;
      std::string kept;
      for (const std::string& row : ryn::split(text, ']')) {
        if (!row.empty() && std::ranges::count(cellsOf(row), name) == 0) kept += row + ']';
      }
      text = kept;
    }
  }
  // A notebook that closes reads its object afresh, unless another one is open on it: the lists
  // that hold the object show it as the file has it.
  if (!frame.isOpen() && identity != 0 && !notebookOf(table, identity)) {
    readAfresh_.emplace(table, identity);
  }

  const std::vector<Screen::Message> messages = screen_.messages;
  if (std::ranges::any_of(messages, isRefusal)) {
    return require(frame.isOpen(), "A refused notebook has closed");
  }
  // What a store has taken, and what a deletion has taken away, may go with the window.
  const bool isStored =
      intent != Intent::cancel || std::ranges::any_of(messages, [&](const auto& message) {
        return isStoreAnswer(message) && message.owner == address;
      });
  std::erase_if(entries_, [&](Entry& entry) {
    if (entry.window != address) return false;
    if (intent == Intent::remove) return true;
    if (!isStored || entry.awaitsAdd) return false;
    if (!awaitsSet(entry.place, entry.control)) return true;
    entry.object = objectOf(*entry.window);  // which a new one has now
    return false;
  });
  require(intent == Intent::apply || !messages.empty() || !frame.isOpen(),
          "The notebook stays open and does not say why");
  if (intent == Intent::remove) {
    return require(repository_->count(table, {{"id", identity}}) == 0, "It was not deleted");
  }
  // Nothing of it is in the file to be read back.
  if (isGoneByThem) return;

  // What an owned notebook stores is not in the picture.
  const auto isOwnedStore = [&](const auto& message) {
    return isStoreAnswer(message) && message.owner != address;
  };
  if (std::ranges::any_of(messages, isOwnedStore)) return;
  if (!isStored) {
    // A notebook that closes without a question has shown nothing but what is stored. A field and
    // an XDFLD also show what their owner has not stored yet.
    const bool showsItsOwn = identity != 0 && (table == "dbd" || table == "segment");
    if (messages.empty() && showsItsOwn) checkStored(table, identity, shown, theirs, typed);
    return;
  }

  itemChoosers_.erase(address);
  const bool isNew = identity == 0;
  if (isNew) identity = newestNamedAs(shown, table);
  require(identity != 0, "The new object is not stored");
  // The file keeps a field's length and type equal to its element's or item's, also when someone
  // else has changed that since the page showed it.
  if (table == "field" && rows_.contains({table, identity})) {
    const Row& field = rows_.at({table, identity});
    if (theirRows_.contains({"data_element", idIn(field, "element_id")}) ||
        theirRows_.contains({"structure_item", idIn(field, "item_id")})) {
      for (const int control : {8058, 8176, 8178}) shown.erase({kFieldPage, control});
    }
  }
  // The field is stored against the file: the tie that its page shows is for the segment's store
  // to write, and to be checked by.
  if (isSegmentsTie && rows_.contains({table, identity}) && itemInFile() == itemBefore) {
    for (const int control : {8180, 8058, 8176, 8178, kUsesSharedObject, 8078}) {
      shown.erase({kFieldPage, control});
    }
  }
  // A new segment that is stored before its XDFLD has the name that is typed by then.
  for (const int control : {8070, 8155}) {
    if (hasStoredNewObjects_) shown.erase({kXdfldPage, control});
  }
  // Such a relationship is on two pages, and only the store takes an edit from one to the other.
  if (wasOwnLogicalParent || isOwnLogicalParent()) {
    std::erase_if(shown, [](auto& at) {
      return at.first.first == kLogicalChildrenPage || at.first.first == kLogicalParentPage;
    });
  }
  checkStored(table, identity, shown, theirs, typed);
  ++storesChecked_[table];
}

// The promises ------------------------------------------------------------------------------------

// The file is sound and has one host, so nothing that the repository could complain of is true,
// but that a store takes away what was chosen.
void Auditor::checkMessages() const {
  for (const Screen::Message& message : screen_.messages) {
    const bool isOfRepository = message.id > "RYN3000" && message.id < "RYN3022";
    if (isGoneByStoreFirst(message)) continue;
    // What someone else has changed or deleted since a notebook read it is refused.
    const bool isOfOthers =
        theirChanges_ > 0 &&
        (message.id == "RYN3010E" || message.id == "RYN3020E" || message.id == "RYN3021E");
    require((!isOfRepository || isOfOthers) && message.id != "RYN3099E",
            "The program has shown " + message.id);
  }
}

// A segment's store that needs its DBD stored first stores the deletions that wait in the DBD's
// list, and a segment that it has chosen of them has gone by that store.
bool Auditor::isGoneByStoreFirst(const Screen::Message& message) const {
  const QWidget* const refused = message.owner;
  if (message.id != "RYN3010E" || !refused || !isNotebook(*refused) ||
      tableOf(*refused) != "segment") {
    return false;
  }
  const auto isOfRefused = [&](const RynuiSEGMdata& segment) {
    return segment.notebook && &segment.notebook->widget() == refused;
  };
  for (const Drop& drop : drops_) {
    if (!drop.window || !drop.window->isVisible() || tableOf(*drop.window) != "dbd" ||
        drop.row.first != "segment" || !rows_.contains(drop.row) ||
        !message.text.starts_with(message.id + ": " + nameOf(drop.row, rows_.at(drop.row)) + ' ')) {
      continue;
    }
    RynuiDBDdata* const dbd =
        dbdOpenIn(*drop.window, *repository_, identityOf(*drop.window, *repository_));
    if (!dbd) continue;
    RynuiSEGMdata* segment = dbd->segments.find(isOfRefused).get();
    if (!segment) segment = dbd->namedSegment(nameInTitle(refused->windowTitle().toStdString()));
    if (segment && isOfRefused(*segment) && std::ranges::count(segment->prerequisites(), dbd) > 0) {
      return true;
    }
  }
  return false;
}

// A refused store has stored nothing. Since the message before it, only that store has run.
void Auditor::checkRefusals(const Rows& before) {
  for (std::size_t message = 0; message < screen_.messages.size(); ++message) {
    if (!isRefusal(screen_.messages[message])) continue;
    const Rows& earlier = message == 0 ? before : filesAtMessages_[message - 1];
    require(
        filesAtMessages_[message] == earlier,
        "The program has refused with " + screen_.messages[message].id +
            ", and yet the file has changed:" + differences(earlier, filesAtMessages_[message]));
  }
}

void Auditor::checkFile(const Rows& before) {
  const std::string verdict = database_.execAndGet("PRAGMA integrity_check").getString();
  require(verdict == "ok", verdict);
  SQLite::Statement keys(database_, "SELECT count(*) FROM pragma_foreign_key_check");
  keys.executeStep();
  require(keys.getColumn(0).getInt64() == 0, "A foreign key leads nowhere");

  // An index key is written with its XDFLD.
  std::set<RowId> written = writtenSince(before, rows_);
  for (const auto& [id, row] : rows_) {
    if (id.first == "xdfld_key" && written.contains({"xdfld", idIn(row, "xdfld_id")})) {
      written.insert(id);
    }
  }
  const std::string faults = misreferences(before, rows_, written, filesBetweenStores_);
  require(faults.empty(), "A reference does not name its object:" + faults);
}

// A store deletes only what the user has deleted, and what goes with that.
void Auditor::checkDeletions(const Rows& before) const {
  const std::set<RowId> deleted = deletedFrom(before, rows_);
  const std::set<RowId> written = writtenSince(before, rows_);
  std::ostringstream faults;
  for (const RowId& row : deleted) {
    if (!mayDelete(before, row, deleted, written)) {
      faults << "\n  " << row.first << ' ' << row.second << " '" << nameOf(row, before.at(row))
             << "'";
    }
  }
  require(faults.view().empty(), "A store has deleted what the user has not:" + faults.str() +
                                     "\nAll that it changed:" + differences(before, rows_));
}

bool Auditor::mayDelete(const Rows& before, const RowId& id, const std::set<RowId>& deleted,
                        const std::set<RowId>& written) const {
  const Row& row = before.at(id);
  if (id == deleting_ || std::ranges::count(drops_, id, &Drop::row) > 0) return true;
  for (const auto& [column, table] : ownerColumns()) {
    if (deleted.contains({table, idIn(row, column)})) return true;
  }
  // A segment's own notebook decides its logical parent, also when a question has it stored, and an
  // XDFLD's its keys. A relationship without a parent segment gives way to one from the other end.
  if (id.first == "relationship") {
    const RowId child{"segment", idIn(row, "child_segment_id")};
    const bool isReplaced = std::ranges::any_of(rows_, [&](const auto& other) {
      return other.first.first == "relationship" && !before.contains(other.first) &&
             cellOf(other.second, "child_segment_id") == row.at("child_segment_id");
    });
    return child == concluding_ || storedWhenAsked_.contains(child) || written.contains(child) ||
           isReplaced || cellOf(row, "parent_segment_name").empty();
  }
  if (id.first == "xdfld_key") return written.contains({"xdfld", idIn(row, "xdfld_id")});

  // Another structure takes the place of the fields of the earlier one, but none of the same name.
  if (id.first != "field" || idIn(row, "item_id") == 0) return false;
  const RowId segment{"segment", idIn(row, "segment_id")};
  if (!rows_.contains(segment) ||
      cellOf(rows_.at(segment), "structure_id") == cellOf(before.at(segment), "structure_id")) {
    return false;
  }
  return std::ranges::none_of(rows_, [&](const auto& other) {
    return other.first.first == "field" && !before.contains(other.first) &&
           cellOf(other.second, "segment_id") == row.at("segment_id") &&
           cellOf(other.second, "name") == row.at("name");
  });
}

// What someone else has written stands until this host has seen it: a store that overwrites a
// cell of it, or removes the row, itself or through the file's cascade, says so.
void Auditor::checkTheirs(const Rows& before) {
  const std::set<RowId> written = writtenSince(before, rows_);
  std::ostringstream faults;
  for (const auto& [id, theirs] : theirs_) {
    if (isNamed(id, before)) continue;
    const auto where = [&] {
      return "\n  " + id.first + ' ' + std::to_string(id.second) + " '" +
             nameOf(id, before.at(id)) + "'";
    };
    if (!rows_.contains(id)) {
      if (!theirs.isListedAfresh) faults << where() << " has been removed";
      continue;
    }
    if (!written.contains(id)) continue;
    // A cell that the store takes back to what it was before their change is theirs lost; one that
    // it gives a value of its own the user has chosen there.
    for (const auto& [column, cell] : theirs.cells) {
      const std::string now = cellOf(rows_.at(id), column);
      const auto was = theirs.was.find(column);
      if (column != "revision" && now != cell && was != theirs.was.end() && was->second == now &&
          !isGivenByOtherEnd(id, column, before, written)) {
        faults << where() << ": " << column << " '" << cell << "' has become '" << now << "'";
      }
    }
  }
  require(faults.view().empty(), "A store has lost unsaid what someone else wrote:" + faults.str() +
                                     "\nAll that it changed:" + differences(before, rows_));
  // What this host has written, it has seen; what the file's triggers carry is the file's.
  std::erase_if(theirs_, [&](const auto& theirs) {
    return written.contains(theirs.first) || !rows_.contains(theirs.first);
  });
  for (auto& [id, theirs] : theirs_) {
    for (auto& [column, cell] : theirs.cells) cell = cellOf(rows_.at(id), column);
  }
}

// The store of one end of an index gives the other end the target or the name that it changes
// there, and all of them when an XDFLD takes the INDEX DBD: what the user has chosen, and no
// going back. A cell that the store of this end did not change stays as the other end has it.
bool Auditor::isGivenByOtherEnd(const RowId& id, const std::string& column, const Rows& before,
                                const std::set<RowId>& written) const {
  const bool isXdfld = id.first == "xdfld";
  if (!isXdfld && id.first != "dbd") return false;
  std::vector<RowId> others;
  if (isXdfld) {
    others.emplace_back("dbd", idIn(rows_.at(id), "index_dbd_id"));
  } else {
    for (const auto& [other, row] : rows_) {
      if (other.first == "xdfld" && idIn(row, "index_dbd_id") == id.second) others.push_back(other);
    }
  }
  for (const EndColumns& end : indexEnds()) {
    const auto pair = std::ranges::find_if(
        end, [&](const auto& each) { return (isXdfld ? each.first : each.second) == column; });
    if (pair == end.end()) continue;
    for (const RowId& other : others) {
      if (!written.contains(other) || !rows_.contains(other)) continue;
      const Row& now = rows_.at(other);
      const auto was = before.find(other);
      const auto changes = [&](const std::string& cell) {
        return was == before.end() || cellOf(was->second, cell) != cellOf(now, cell);
      };
      bool gives = !isXdfld && changes("index_dbd_id");
      for (const auto& [ofXdfld, ofDbd] : end) gives = gives || changes(isXdfld ? ofDbd : ofXdfld);
      const std::string& otherColumn = isXdfld ? pair->second : pair->first;
      if (gives && cellOf(now, otherColumn) == cellOf(rows_.at(id), column)) return true;
    }
  }
  return false;
}

// A list keeps what the user has done to it, and the rows that someone else has added, changed,
// moved or deleted meanwhile follow the file: every row in which the two differ is one of theirs.
bool Auditor::differsByTheirRows(const std::string& shown, const std::string& held) const {
  std::set<std::string> theirNames;
  for (const RowId& row : theirRows_) {
    if (rows_.contains(row)) theirNames.insert(nameOf(row, rows_.at(row)));
  }
  for (const auto& [row, gone] : deletedByThem_) theirNames.insert(nameOf(row, gone.row));
  for (const auto& [was, now] : theirRenames_) theirNames.insert({was, now});
  std::multiset<std::string> onlyShown = rowsOfList(shown);
  std::multiset<std::string> onlyHeld;
  for (const std::string& row : rowsOfList(held)) {
    if (const auto same = onlyShown.find(row); same != onlyShown.end()) {
      onlyShown.erase(same);
    } else {
      onlyHeld.insert(row);
    }
  }
  const auto isTheirs = [&](const std::string& row) {
    const std::vector<std::string> cells = cellsOf(row);
    return row.empty() || (cells.size() > 1 && theirNames.contains(cells[1]));
  };
  return std::ranges::all_of(onlyShown, isTheirs) && std::ranges::all_of(onlyHeld, isTheirs);
}

bool Auditor::isTouchedByThem(const RowId& object) const {
  if (!rows_.contains(object)) return false;
  const Row& row = rows_.at(object);
  return theirRows_.contains(object) || std::ranges::any_of(theirRows_, [&](const RowId& theirs) {
           const std::string id = std::to_string(theirs.second);
           return std::ranges::any_of(row, [&](const auto& cell) {
             return cell.first.ends_with("_id") && cell.second == id;
           });
         });
}

// A key goes with its XDFLD, and is named with it.
bool Auditor::isNamed(const RowId& row, const Rows& before) const {
  if (row.first == "xdfld_key") {
    const RowId xdfld{"xdfld", idIn(before.at(row), "xdfld_id")};
    if (before.contains(xdfld) && isNamed(xdfld, before)) return true;
  }
  const std::string name = nameOf(row, before.at(row));
  return !name.empty() && std::ranges::any_of(screen_.messages, [&](const Screen::Message& shown) {
    return shown.text.find(name) != std::string::npos;
  });
}

// No notebook loses what was entered because of something that happens in another, nor closes over
// it unasked.
void Auditor::checkEntries(const QWidget* usedWindow) {
  std::erase_if(drops_, [](const Drop& drop) { return !drop.window || !drop.window->isVisible(); });
  std::ostringstream faults;
  std::erase_if(entries_, [&](Entry& entry) {
    const auto where = [&] {
      return "\n  " + entry.title + ", control " + std::to_string(entry.place.first) + '/' +
             std::to_string(entry.place.second);
    };
    if (entry.control && entry.control->window()->isVisible()) {
      entry.title = entry.control->window()->windowTitle().toStdString();
      const std::string before = std::exchange(entry.state, stateOf(*entry.control));
      if (entry.window == usedWindow || isRenamed(before, entry.state)) return false;
      // Entries below a list that the user has typed back to what the row held hold nothing
      // entered: they may follow the row, or go with it, as though never typed.
      const bool isTakenBack =
          textAsStored(entry.place, before) == textAsStored(entry.place, entry.original);
      if (entry.awaitsAdd && isTakenBack) return true;
      faults << where() << " has gone from '" << before << "' to '" << entry.state << "'";
      return false;
    }
    if (!mayClose(entry)) {
      faults << where() << " has closed over '" << entry.state << "' unasked ("
             << entry.object.first << ' ' << entry.object.second << ')';
    }
    return true;
  });
  if (!faults.view().empty()) {
    const auto describe = [](const RowId& row) {
      return row.first + ' ' + std::to_string(row.second);
    };
    faults << "\n  The action deleted " << (deleting_ ? describe(*deleting_) : "nothing")
           << "; its lists dropped";
    for (const RowId& row : droppedNow_) faults << ' ' << describe(row);
    for (const std::string& cell : droppedCells_) faults << " '" << cell << "'";
  }
  require(faults.view().empty(), "What the user has entered is lost:" + faults.str());
}

bool Auditor::mayClose(const Entry& entry) const {
  // What Store would store is what the control held before.
  if (textAsStored(entry.place, entry.state) == textAsStored(entry.place, entry.original)) {
    return true;
  }
  const auto answered = [&](const Screen::Message& message) {
    const bool drops =
        message.answer == QMessageBox::Discard || (isStoreAnswer(message) && !entry.awaitsAdd);
    return message.owner == entry.window && drops;
  };
  if (std::ranges::any_of(screen_.messages, answered)) return true;
  // Deleting an object closes its notebook, and those of its parts, which may be new. A new one
  // that a list shows leaves it by the name that it had when its notebook opened.
  if (entry.object.second == 0) {
    const auto opened = namesAtOpening_.find(entry.window);
    return deleting_ || !droppedNow_.empty() ||
           (opened != namesAtOpening_.end() && droppedCells_.contains(opened->second));
  }
  // A row that someone else has moved away belongs here still to what held it, and goes with it.
  const auto wasHeldBy = [&](const auto& goes) {
    const auto moved = movedByThem_.find(entry.object);
    return moved != movedByThem_.end() && std::ranges::any_of(moved->second, [&](const Row& was) {
             return std::ranges::any_of(ownerColumns(), [&](const auto& owner) {
               const RowId holder{owner.second, idIn(was, owner.first)};
               return holder.second != 0 && goes(holder);
             });
           });
  };
  const auto isDeletedHere = [&](const RowId& row) {
    return row == deleting_ || droppedNow_.contains(row);
  };
  // An object that someone else has deleted keeps its notebook open, so that its store is refused,
  // unless the user deletes it, or what holds it, here too.
  if (const auto gone = deletedByThem_.find(entry.object); gone != deletedByThem_.end()) {
    return isDeletedHere(entry.object) || std::ranges::any_of(gone->second.line, isDeletedHere) ||
           wasHeldBy(isDeletedHere);
  }
  if (!rows_.contains(entry.object)) return true;
  if (std::ranges::any_of(lineOf(rows_, entry.object),
                          [&](const RowId& row) { return droppedNow_.contains(row); })) {
    return true;
  }
  if (wasHeldBy(
          [&](const RowId& holder) { return isDeletedHere(holder) || !rows_.contains(holder); })) {
    return true;
  }
  // Nothing is lost where the file holds what the control shows, also when another control has
  // changed it before the user did.
  const Picture stored = readBack(file_, entry.object.first, entry.object.second);
  const auto held = stored.find(entry.place);
  return held != stored.end() && held->second == textAsStored(entry.place, entry.state);
}

void Auditor::checkStored(const std::string& table, Id identity, const Picture& shown,
                          const Picture& theirs, const std::set<Place>& typed) {
  const std::size_t messages = screen_.messages.size();
  const Picture stored = readBack(file_, table, identity);
  driver::settle();
  require(screen_.messages.size() == messages, "What was stored does not open and close quietly");

  std::ostringstream differences;
  for (const auto& [place, text] : shown) {
    const std::string held = stored.contains(place) ? stored.at(place) : "no such control";
    // The picture was taken before the store, which may have renamed what it shows.
    if (isRenamed(text, held)) continue;
    if (!theirs.empty() && !typed.contains(place)) {
      const auto before = theirs.find(place);
      if ((before == theirs.end() ? "no such control" : before->second) == held) continue;
      const bool isList = text.starts_with('[') || held.starts_with('[');
      if (isList && differsByTheirRows(text, held)) continue;
    }
    // A stored group shows what its DBD's notebook calls it by now, and that store renames it.
    if (table == "segment" && place == Place{kSegmentPage, kSegmentsGroup} &&
        isGroupRenamedInItsDbd(identity, text, held)) {
      continue;
    }
    differences << "\n  " << place.first << '/' << place.second << " showed '" << text
                << "', and holds '" << held << "'";
  }
  require(differences.view().empty(),
          "The repository differs from the notebook:" + differences.str());
}

bool Auditor::showsSegmentsTie(const QWidget& notebook, Id identity) {
  std::erase_if(itemChoosers_, [this](const auto& chooser) {
    return std::ranges::count(screen_.windows(), chooser.first) == 0;
  });
  // A field that someone else has deleted has no tie in the file.
  if (!rows_.contains({"field", identity})) return false;
  const auto choice = itemChoosers_.find(&notebook);
  const std::string now = itemShownIn(notebook);
  if (identity == 0 || (choice != itemChoosers_.end() && choice->second.after == now &&
                        choice->second.before != now)) {
    return false;
  }
  const auto* item = notebook.findChild<QComboBox*>("8180");
  if (!item || item->findText(item->currentText()) < 0) return false;

  const Id segment = idIn(rows_.at({"field", identity}), "segment_id");
  if (!rows_.contains({"segment", segment})) return false;
  const std::string inFile = cellOf(rows_.at({"segment", segment}), "structure_name");
  QWidget* const window = notebookOf("segment", segment);
  return window && std::ranges::any_of(pictureOf(*window), [&](const auto& shown) {
           return shown.first.second == 8078 && !shown.second.empty() && shown.second != inFile;
         });
}

QWidget* Auditor::notebookOf(const std::string& table, Id identity) {
  for (QWidget* window : screen_.windows()) {
    if (isNotebook(*window) && tableOf(*window) == table &&
        identityOf(*window, *repository_) == identity) {
      return window;
    }
  }
  return nullptr;
}

bool Auditor::isGroupRenamedInItsDbd(Id segment, const std::string& shown,
                                     const std::string& held) {
  const auto cell = [&](const char* column) {
    return ryn::numberOf(repository_->lookUp("segment", column, {{"id", segment}}));
  };
  const Id dbd = cell("dbd_id");
  const Id inFile = cell("dataset_id");
  QWidget* const window = notebookOf("dbd", dbd);
  const RynuiDBDdata* const data = window ? dbdOpenIn(*window, *repository_, dbd) : nullptr;
  if (!data || inFile == 0) return false;
  // The group that the file gives the segment, by identity, and not one that has its name.
  const auto group = data->datasets.find(
      [&](const RynuiDATASETdata& each) { return !each.isDeleted() && each.identity() == inFile; });
  return group && group->knownAs() == shown &&
         ryn::textOf(repository_->lookUp("dataset", "known_as", {{"id", inFile}})) == held;
}

// A new field that its segment's choice of a structure has displaced is stored as its page shows
// it, by its own notebook or by a question that another one asks, and the segment's list, which
// shows it no more, deletes it when the segment is stored.
void Auditor::noteUnlistedField(Id identity) {
  const Row& field = rows_.at({"field", identity});
  QWidget* const window = notebookOf("segment", idIn(field, "segment_id"));
  if (!window) return;
  const auto isListed = [&](const std::string& row) {
    const std::vector<std::string> cells = cellsOf(row);
    return cells.size() > 1 && cells[1] == cellOf(field, "name");
  };
  for (const auto& [place, list] : pictureOf(*window)) {
    if (place.second != 8002 || place.first == kKeyFieldsPage) continue;
    if (std::ranges::none_of(rowsOfList(list), isListed))
      drops_.push_back({window, {"field", identity}});
    return;
  }
}

// What the user has done -------------------------------------------------------------------------

// An element box ticked or unticked with no element is no choice. A search that the field's page
// opened chooses when it delivers an element, and not by the click that opened it.
void Auditor::noteItemChoice(const QWidget& control, const Action& action) {
  const QWidget* const page = pageHolding(control);
  const bool onFieldPage = page && idOf(*page) == kFieldPage;
  const bool isSearch = control.isWindow();
  const QWidget* const window = page ? page->window() : control.window();
  const QPointer<QWidget> element = window->findChild<QWidget*>("8078");
  const auto elementShown = [&] { return element ? stateOf(*element) : std::string(); };
  const int id = idOf(control);
  const std::string hadElement = elementShown();
  const QPointer<const QWidget> used = isSearch ? nullptr : &control;
  const std::string before = used ? stateOf(control) : "";
  const std::string itemBefore = itemShownIn(*window);
  action();
  // Keys and pastes that a control under a structure takes no character of choose nothing.
  const bool isChanged = used && stateOf(*used) != before;
  const bool isItem = (std::set{8180, 8058, 8176, 8178}.contains(id) && isChanged) ||
                      (isSearch && elementShown() != hadElement) ||
                      (id == kUsesSharedObject && !(hadElement + elementShown()).empty());
  if (!onFieldPage || !isItem) return;
  // A choice that something else has since taken the place of is over, and the next begins anew.
  const auto [choice, isFirst] = itemChoosers_.try_emplace(window, ItemChoice{itemBefore, ""});
  if (!isFirst && choice->second.after != itemBefore) choice->second.before = itemBefore;
  choice->second.after = itemShownIn(*window);
}

// A notebook that was opened after their change has read the row, if it shows it or a list of it.
// A list of an older one has read a new row or a new name once it shows that name.
void Auditor::noteSeen() {
  const std::set<RowId> readAfresh = std::exchange(readAfresh_, {});
  if (theirs_.empty()) return;
  struct Shown {
    RowId object;
    int openedAfter;
    std::optional<Picture> picture;
  };
  std::map<const QWidget*, Shown> notebooks;
  for (QWidget* window : screen_.windows()) {
    if (!isNotebook(*window) || !window->isVisible()) continue;
    notebooks[window] = {objectOf(*window),
                         openedAfter_.contains(window) ? openedAfter_.at(window) : theirChanges_,
                         std::nullopt};
  }
  // A relationship shows at its parent's end too, and an XDFLD on its index DBD.
  const auto lineShowing = [&](const RowId& id) {
    std::set<RowId> line = lineOf(rows_, id);
    const Row& row = rows_.at(id);
    if (id.first == "relationship") {
      line.merge(lineOf(rows_, {"segment", idIn(row, "parent_segment_id")}));
    }
    if (id.first == "xdfld") line.insert({"dbd", idIn(row, "index_dbd_id")});
    return line;
  };
  // The lists that hold a row whose notebook has closed hold it as the file has it, so a deletion
  // there has seen it. They show no more of it than a list does, and a store that writes the row
  // keeps their cells all the same.
  for (const RowId& id : readAfresh) {
    const auto theirs = theirs_.find(id);
    if (theirs == theirs_.end() || !rows_.contains(id)) continue;
    const std::set<RowId> line = lineShowing(id);
    theirs->second.isListedAfresh = std::ranges::any_of(
        notebooks, [&](const auto& notebook) { return line.contains(notebook.second.object); });
  }
  std::erase_if(theirs_, [&](const auto& entry) {
    const auto& [id, theirs] = entry;
    // What a message has named, the next store may take along.
    if (!rows_.contains(id) || isNamed(id, rows_)) return true;
    const std::set<RowId> line = lineShowing(id);
    // A list that shows the row by its name, otherwise than it did when they changed it, has read
    // it since.
    const bool isNamedAnew = theirs.isNew || theirs.cells.contains(nameColumnOf(id));
    const std::string name = nameOf(id, rows_.at(id));
    return std::ranges::any_of(notebooks, [&](auto& notebook) {
      auto& [window, shown] = notebook;
      if (!line.contains(shown.object)) return false;
      if (shown.openedAfter >= theirs.at) return true;
      if (shown.object == id) return false;
      if (!shown.picture) shown.picture = pictureOf(*window);
      return std::ranges::any_of(*shown.picture, [&](const auto& place) {
        if (!place.second.starts_with('[')) return false;
        return std::ranges::any_of(rowsOfList(place.second), [&](const std::string& listed) {
          return std::ranges::count(cellsOf(listed), name) > 0 &&
                 (isNamedAnew || !theirs.listedAs.contains(listed));
        });
      });
    });
  });
}

RowId Auditor::objectOf(const QWidget& notebook) const {
  const Id identity = identityOf(notebook, *repository_);
  // A notebook whose object someone else has deleted stays of that object.
  const auto known = objects_.find(&notebook);
  if (identity == 0 && known != objects_.end()) return known->second;
  return {tableOf(notebook), identity};
}

void Auditor::noteOpenings() {
  const std::vector<QWidget*> windows = screen_.windows();
  std::erase_if(namesAtOpening_,
                [&](const auto& known) { return std::ranges::count(windows, known.first) == 0; });
  std::erase_if(openedAfter_,
                [&](const auto& known) { return std::ranges::count(windows, known.first) == 0; });
  for (const QWidget* window : windows) openedAfter_.try_emplace(window, theirChanges_);
  std::erase_if(objects_,
                [&](const auto& known) { return std::ranges::count(windows, known.first) == 0; });
  for (const QWidget* window : windows) {
    if (!isNotebook(*window)) continue;
    const Id identity = identityOf(*window, *repository_);
    if (identity != 0) objects_[window] = {tableOf(*window), identity};
  }
  for (const QWidget* window : windows) {
    if (!isNotebook(*window)) continue;
    namesAtOpening_.try_emplace(window, nameInTitle(window->windowTitle().toStdString()));
  }
}

void Auditor::noteEntry(QWidget& control, const std::string& before, const Lists& lists) {
  QWidget& window = *control.window();
  if (takesEntries(control, lists)) {
    std::erase_if(entries_, [&](const Entry& entry) {
      return entry.awaitsAdd && entry.control &&
             pageHolding(*entry.control) == pageHolding(control);
    });
  }
  if (!isNotebook(window) || !isOwnEntry(control) || stateOf(control) == before) return;
  const auto isKept = [&](const Entry& entry) { return entry.control == &control; };
  if (std::ranges::any_of(entries_, isKept)) return;

  const Place place{idOf(*pageHolding(control)), idOf(control)};
  entries_.push_back({&control, &window, place, window.windowTitle().toStdString(),
                      objectOf(window), before, stateOf(control), isListEntry(place)});
}

// Add, Change, Delete or a selection takes or replaces what is typed below the list. A click on the
// row that is selected already takes nothing, nor does a refused button, or Change or Delete while
// no row is selected: the entries then hold what they held.
bool Auditor::takesEntries(const QWidget& control, const Lists& before) const {
  const bool isButton = control.inherits("QPushButton");
  if (!isButton && !control.inherits("QAbstractItemView")) return false;
  const QWidget* page = pageHolding(control);
  if (listsOf(page) != before.shown) return true;
  if (isButton && before.haveSelection && std::ranges::none_of(screen_.messages, isRefusal)) {
    return true;
  }
  // Opening the selected row shows it again.
  return std::ranges::any_of(entries_, [&](const Entry& entry) {
    return entry.awaitsAdd && entry.control && pageHolding(*entry.control) == page &&
           stateOf(*entry.control) != entry.state;
  });
}

void Auditor::noteDrops(const QWidget& page, const Picture& before) {
  QWidget* const window = page.window();
  if (!isNotebook(*window)) return;
  const RowId object = objectOf(*window);
  const Picture after = pictureOf(*window);

  std::set<std::string> names;
  for (const QAbstractItemView* list : page.findChildren<QAbstractItemView*>()) {
    const Place place{idOf(page), idOf(*list)};
    if (!before.contains(place)) continue;
    std::multiset<std::string> now = rowsOfList(after.at(place));
    for (const std::string& row : rowsOfList(before.at(place))) {
      if (const auto kept = now.find(row); kept != now.end()) {
        now.erase(kept);
        continue;
      }
      for (const std::string& cell : cellsOf(row)) names.insert(cell);
    }
  }
  droppedCells_ = names;
  if (names.empty() || object.second == 0) return;

  // What is listed belongs to the window's object, also where someone else has moved, renamed or
  // deleted it since the list was read.
  const std::string owner = std::to_string(object.second);
  const auto belongs = [&](const RowId& id, const Row& row) {
    return object.first == "dbd"
               ? cellOf(row, "dbd_id") == owner && id.first != "xdfld"
               : cellOf(row, "segment_id") == owner || cellOf(row, "parent_segment_id") == owner;
  };
  const auto isListedAs = [&](const RowId& id, const Row& row) {
    const std::string name = nameOf(id, row);
    return names.contains(name) || std::ranges::any_of(names, [&](const std::string& shown) {
             return isRenamedByThem(shown, name);
           });
  };
  const auto drop = [&](const RowId& id, const Row& row, const std::vector<Row>& earlier) {
    const bool wasListed = belongs(id, row) || std::ranges::any_of(earlier, [&](const Row& was) {
                             return belongs(id, was);
                           });
    if (!wasListed || !isListedAs(id, row)) return;
    drops_.push_back({window, id});
    droppedNow_.insert(id);
  };
  const auto earlier = [&](const RowId& id) {
    const auto moved = movedByThem_.find(id);
    return moved == movedByThem_.end() ? std::vector<Row>{} : moved->second;
  };
  for (const auto& [id, row] : rows_) drop(id, row, earlier(id));
  for (const auto& [id, gone] : deletedByThem_) drop(id, gone.row, earlier(id));
}

// A child's store may store its owner's notebook first, and with it what was entered there.
void Auditor::noteStores(const Rows& before) {
  const std::set<RowId> written = writtenSince(before, rows_);
  // A new object is known by its name.
  const auto isWritten = [&](const Entry& entry) {
    if (entry.object.second != 0) return written.contains(entry.object);
    const std::string name = nameInTitle(entry.title);
    return std::ranges::any_of(written, [&](const RowId& row) {
      return row.first == entry.object.first && !before.contains(row) &&
             cellOf(rows_.at(row), "name") == name;
    });
  };
  std::map<const QWidget*, RowId> objects;
  std::erase_if(entries_, [&](const Entry& entry) {
    if (entry.awaitsAdd || awaitsSet(entry.place, entry.control)) return false;
    if (!entry.control) return isWritten(entry);  // closed in this action
    QWidget& window = *entry.control->window();
    if (!objects.contains(&window)) {
      objects[&window] = {tableOf(window), identityOf(window, *repository_)};
    }
    return written.contains(objects.at(&window));
  });
}

void Auditor::noteRenames(const Rows& before) {
  for (const auto& [id, row] : rows_) {
    if (id.first == "dbd" || id.first == "segment") hasStoredNewObjects_ |= !before.contains(id);
  }
  renames_.merge(renamesBetween(before, rows_));
}

bool Auditor::isRenamed(const std::string& before, const std::string& after) const {
  return std::ranges::equal(cellsOf(before), cellsOf(after), [this](auto& old, auto& now) {
    return old == now || renames_.contains({old, now}) || isRenamedByThem(old, now);
  });
}

// They may have renamed it again and again since a notebook showed it.
bool Auditor::isRenamedByThem(const std::string& before, const std::string& after) const {
  std::set<std::string> names{before};
  for (std::vector<std::string> next{before}; !next.empty();) {
    const std::string name = next.back();
    next.pop_back();
    for (auto rename = theirRenames_.lower_bound({name, ""});
         rename != theirRenames_.end() && rename->first == name; ++rename) {
      if (rename->second == after) return true;
      if (names.insert(rename->second).second) next.push_back(rename->second);
    }
  }
  return false;
}

std::multiset<std::string> Auditor::listRowsNaming(const std::string& name) const {
  std::multiset<std::string> rows;
  for (QWidget* window : screen_.windows()) {
    if (!isNotebook(*window) || !window->isVisible()) continue;
    for (const auto& [place, text] : pictureOf(*window)) {
      if (!text.starts_with('[')) continue;
      for (const std::string& listed : rowsOfList(text)) {
        if (std::ranges::count(cellsOf(listed), name) > 0) rows.insert(listed);
      }
    }
  }
  return rows;
}

Id Auditor::newestNamedAs(const Picture& shown, const std::string& table) {
  constexpr Place kOwnName{kGeneralPage, kName};
  SQLite::Statement query(database_,
                          "SELECT max(id) FROM " + table + " WHERE name = ifnull(?, name)");
  if (shown.contains(kOwnName)) query.bind(1, shown.at(kOwnName));
  query.executeStep();
  return query.getColumn(0).getInt64();
}

std::int64_t Auditor::numberFrom(const std::string& query) {
  return database_.execAndGet(query).getInt64();
}

}  // namespace random_user
