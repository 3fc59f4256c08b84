#include "tests/random_user/auditor.h"

#include <sstream>

#include <SQLiteCpp/Statement.h>

#include "platform/model/dbd_data.h"
#include "tests/random_user/ids.h"
#include "tests/random_user/operands.h"
#include "tests/random_user/read_back.h"

namespace random_user {
namespace {

using ryn::Id;

constexpr Place kOwnName{kGeneralPage, kName};

void require(bool holds, const std::string& otherwise) {
  if (!holds) throw std::runtime_error(otherwise);
}

std::vector<std::string> cellsOf(std::string text) {
  std::ranges::replace(text, '[', '|');
  std::ranges::replace(text, ']', '|');
  return ryn::split(text, '|');
}

bool isStoreAnswer(const Screen::Message& message) { return message.answer == QMessageBox::Save; }
bool isRefusal(const Screen::Message& message) { return message.id.ends_with('E'); }

}  // namespace

Auditor::Auditor(std::string file, std::shared_ptr<ryn::Repository> repository, Screen& screen)
    : file_(std::move(file)),
      repository_(std::move(repository)),
      screen_(screen),
      database_(file_, SQLite::OPEN_READWRITE) {}

void Auditor::watch(QWidget& target, Intent intent, const Action& action) {
  // A search or a viewer is a part of the notebook that it was opened from.
  QWidget* window = target.window();
  if (window->parentWidget()) window = window->parentWidget()->window();
  const QPointer<QWidget> control = target.isWindow() ? nullptr : &target;
  const std::string before = control ? stateOf(*control) : "";

  if (intent == Intent::edit) {
    run(action, false);
  } else {
    conclude(target, intent, action);
  }

  if (control && isOwnEntry(*control) && stateOf(*control) != before) entries_.push_back({control});
  checkEntries(window);
}

void Auditor::run(const Action& action, bool mayStore) {
  const std::int64_t commits = numberFrom("PRAGMA data_version");
  screen_.messages.clear();
  noteNames();
  newNames_.clear();
  action();
  driver::settle();
  checkMessages();
  if (commits == numberFrom("PRAGMA data_version")) return;

  require(mayStore || std::ranges::any_of(screen_.messages, isStoreAnswer),
          "The repository has changed, and the user has stored nothing");
  checkFile();
  noteNames();
}

/// An action that stores, closes or deletes the notebook.
void Auditor::conclude(QWidget& notebook, Intent intent, const Action& action) {
  const std::string table = tableOf(notebook);
  Picture shown = operandsToKeep(notebook);
  Id identity = identityOf(notebook, *repository_);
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

  run(action, intent != Intent::cancel);

  const std::vector<Screen::Message> messages = screen_.messages;
  if (std::ranges::any_of(messages, isRefusal)) return;
  require(intent == Intent::apply || !messages.empty() || !frame.isOpen(),
          "The notebook stays open and does not say why");
  if (intent == Intent::remove) {
    return require(repository_->count(table, {{"id", identity}}) == 0, "It was not deleted");
  }

  bool isStored = intent != Intent::cancel;
  for (const Screen::Message& message : messages) {
    if (!isStoreAnswer(message)) continue;
    if (message.owner != address) return;  // what an owned notebook stores is not in the picture
    isStored = true;
  }
  if (!isStored) {
    // A notebook that closes without a question has shown nothing but what is stored. A field and
    // an XDFLD also show what their owner has not stored yet.
    const bool showsItsOwn = identity != 0 && (table == "dbd" || table == "segment");
    if (messages.empty() && showsItsOwn) checkStored(table, identity, shown);
    return;
  }

  if (identity == 0) identity = newestNamedAs(shown, table);
  require(identity != 0, "The new object is not stored");
  // A new segment that is stored before its XDFLD has the name that is typed by then.
  for (const int control : {8070, 8155}) {
    if (!newNames_.empty()) shown.erase({kXdfldPage, control});
  }
  // Such a relationship is on two pages, and only the store takes an edit from one to the other.
  if (wasOwnLogicalParent || isOwnLogicalParent()) {
    std::erase_if(shown, [](auto& at) {
      return at.first.first == kLogicalChildrenPage || at.first.first == kLogicalParentPage;
    });
  }
  checkStored(table, identity, shown);
  ++storesChecked_[table];
  std::erase_if(entries_,
                [&](const Entry& e) { return e.control && e.control->window() == address; });
}

// The promises ------------------------------------------------------------------------------------

// The file is sound and has one host, so nothing that the repository could complain of is true.
void Auditor::checkMessages() const {
  for (const Screen::Message& message : screen_.messages) {
    const bool isOfRepository = message.id > "RYN3000" && message.id < "RYN3022";
    require(!isOfRepository && message.id != "RYN3099E", "The program has shown " + message.id);
  }
}

void Auditor::checkFile() {
  const std::string verdict = database_.execAndGet("PRAGMA integrity_check").getString();
  require(verdict == "ok", verdict);
  require(numberFrom("SELECT count(*) FROM pragma_foreign_key_check") == 0,
          "A foreign key leads nowhere");
}

// No notebook loses what was entered because of something that happens in another.
void Auditor::checkEntries(const QWidget* usedWindow) {
  std::erase_if(entries_, [](const Entry& entry) { return !entry.control; });
  for (Entry& entry : entries_) {
    const std::string before = std::exchange(entry.state, stateOf(*entry.control));
    const QWidget* window = entry.control->window();
    if (window == usedWindow || agree(before, entry.state)) continue;
    require(false, "In " + window->windowTitle().toStdString() + ", control " +
                       std::to_string(idOf(*entry.control)) + " has gone from '" + before +
                       "' to '" + entry.state + "'");
  }
}

void Auditor::checkStored(const std::string& table, Id identity, const Picture& shown) {
  const std::size_t messages = screen_.messages.size();
  const Picture stored = readBack(file_, table, identity);
  driver::settle();
  require(screen_.messages.size() == messages, "What was stored does not open and close quietly");

  std::ostringstream differences;
  for (const auto& [place, text] : shown) {
    const std::string held = stored.contains(place) ? stored.at(place) : "no such control";
    if (place == kOwnName ? text == held : agree(text, held)) continue;
    differences << "\n  " << place.first << '/' << place.second << " showed '" << text
                << "', and holds '" << held << "'";
  }
  require(differences.view().empty(),
          "The repository differs from the notebook:" + differences.str());
}

// Names -------------------------------------------------------------------------------------------

void Auditor::noteNames() {
  for (const auto& [table, column] : {std::pair("dbd", "id, full_name"), {"segment", "id, name"}}) {
    for (const ryn::Values& values : repository_->select(table, column, {})) {
      const ryn::RowKey row{table, ryn::numberOf(values[0])};
      const std::string name = ryn::textOf(values[1]);
      if (!names_.contains(row)) newNames_.insert(name);
      names_[row].insert(name);

      // The page of a segment's XDFLDs lets it go by the name that is typed, stored or not.
      for (const ryn::RowCopy* copy : repository_->copiesOf(row)) {
        const auto* segment = dynamic_cast<const RynuiSEGMdata*>(copy);
        if (segment) names_[row].insert(segment->name);
      }
    }
  }
}

bool Auditor::agree(const std::string& before, const std::string& after) const {
  return std::ranges::equal(cellsOf(before), cellsOf(after), [this](auto& old, auto& now) {
    const auto hasHadBoth = [&](auto& row) {
      return row.second.contains(old) && row.second.contains(now);
    };
    return old == now || (old.empty() && newNames_.contains(now)) ||
           std::ranges::any_of(names_, hasHadBoth);
  });
}

Id Auditor::newestNamedAs(const Picture& shown, const std::string& table) {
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
