#pragma once

#include <map>
#include <memory>
#include <string>

#include <SQLiteCpp/Database.h>

#include "tests/random_user/auditor.h"

namespace random_user {

/// The others who share the user's file: a colleague on a second host, and a tool that writes plain
/// SQL through a connection of its own and raises each revision as a careful tool does. They act
/// between the user's actions, about as often as the user stores, lean towards the rows that the
/// user's notebooks show, and like to move a row to another holder. Each change is written to
/// standard error, as the user's steps are.
class Company {
 public:
  /// `hosts` is the user's connection, through which the open notebooks are known.
  Company(const std::string& file, std::shared_ptr<ryn::Repository> hosts, Screen& screen,
          Dice& dice);

  /// Changes the file now and then, under the auditor's eyes.
  void mayAct(Auditor& auditor);

  /// How many rows of each table they have changed, by kind of change.
  const std::map<std::string, int>& changes() const { return changes_; }

 private:
  void act();
  /// The row that the change starts from, mostly one that an open notebook shows.
  RowId pick();
  std::set<RowId> rowsShown();
  bool byColleague(const RowId& row, const std::string& kind);
  std::string statementFor(const RowId& row, const std::string& kind);
  std::string added(const RowId& row);
  std::string moved(const RowId& row);
  std::string removed(const RowId& row);

  std::vector<std::int64_t> ids(const std::string& query);
  /// One of the identities that the query gives; 0 when it gives none.
  std::int64_t oneOf(const std::string& query);
  std::string freshName();

  std::string file_;
  std::shared_ptr<ryn::Repository> hosts_;
  Screen& screen_;
  Dice& dice_;
  SQLite::Database tool_;
  int names_ = 0;
  /// What the change in hand does.
  std::string kind_;
  std::map<std::string, int> changes_;
};

}  // namespace random_user
