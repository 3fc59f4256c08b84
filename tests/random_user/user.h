#pragma once

#include "tests/random_user/company.h"

class QAbstractItemView;
class QComboBox;

namespace random_user {

/// Works the host and its notebooks at random, and writes each step to standard error. Like a
/// person, it stays with a window for a while, and mends what a check has refused. Between its
/// actions the company, if any, changes the file.
class User {
 public:
  User(QWidget& host, Screen& screen, Auditor& auditor, Dice& dice, Company* company = nullptr)
      : host_(host), screen_(screen), auditor_(auditor), dice_(dice), company_(company) {}

  void work(int actions);

 private:
  QWidget& nextWindow();
  void useHost();
  void useSearch(QWidget& dialog);
  void followUpSearch(QWidget& page);

  void useNotebook(QWidget& notebook);
  void introduce(QWidget& notebook);
  void rename(QWidget& notebook);
  void turnPage(QWidget& notebook);
  void store(QWidget& notebook);
  void cancel(QWidget& notebook);
  void removeByMenu(QWidget& notebook);

  void useControl(QWidget& control);
  void fillIn(QWidget& page);
  void useList(QAbstractItemView& list);
  void useCombo(QComboBox& combo);
  void useEntry(QWidget& entry);
  void type(QWidget& entry, const std::string& text);
  void press(QWidget& button);
  bool mendRefusal(QWidget& notebook);

  /// One action, on a window or on a control in it.
  void act(QWidget& target, const std::string& what, Intent intent, const Action& action);
  void act(QWidget& target, const std::string& what, const Action& action) {
    act(target, what, Intent::edit, action);
  }

  QWidget& host_;
  Screen& screen_;
  Auditor& auditor_;
  Dice& dice_;
  Company* company_;
  int actions_ = 0;
  int windowsSeen_ = 0;
  QPointer<QWidget> attention_;
};

}  // namespace random_user
