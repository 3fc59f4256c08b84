#pragma once

#include <functional>
#include <memory>
#include <set>

#include <SQLiteCpp/Database.h>

#include "platform/repository/repository.h"
#include "tests/random_user/screen.h"

namespace random_user {

using Action = std::function<void()>;

/// What an action on a notebook asks for.
enum class Intent { edit, apply, ok, cancel, remove };

/// Watches every action, and throws when the program has broken one of its promises.
class Auditor {
 public:
  /// `repository` is the host's connection to the file.
  Auditor(std::string file, std::shared_ptr<ryn::Repository> repository, Screen& screen);

  /// Runs an action on a window, or on a control in it.
  void watch(QWidget& target, Intent intent, const Action& action);

  /// How many stores were read back, by the notebook's table.
  const std::map<std::string, int>& storesChecked() const { return storesChecked_; }

 private:
  /// What the user has entered into a control.
  struct Entry {
    QPointer<QWidget> control;
    std::string state;
  };

  void run(const Action& action, bool mayStore);
  void conclude(QWidget& notebook, Intent intent, const Action& action);

  void checkMessages() const;
  void checkFile();
  void checkEntries(const QWidget* usedWindow);
  void checkStored(const std::string& table, ryn::Id identity, const Picture& shown);

  void noteNames();
  /// Whether the texts are equal, but for the names that one DBD or segment has had.
  bool agree(const std::string& before, const std::string& after) const;

  ryn::Id newestNamedAs(const Picture& shown, const std::string& table);
  std::int64_t numberFrom(const std::string& query);

  std::string file_;
  std::shared_ptr<ryn::Repository> repository_;
  Screen& screen_;
  SQLite::Database database_;
  std::map<ryn::RowKey, std::set<std::string>> names_;
  /// Of the objects that the last action has stored for the first time.
  std::set<std::string> newNames_;
  std::vector<Entry> entries_;
  std::map<std::string, int> storesChecked_;
};

}  // namespace random_user
