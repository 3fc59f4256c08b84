/*
 * Plays a user who works the windows at random, with choices drawn from the dice. work picks a
 * window for each round and hands it to useHost, useNotebook or useSearch, which settle on a
 * gesture. Gestures go through act, which numbers and logs them, passes them to the auditor and
 * then looks for newly opened windows. attention_ is the window that the user is busy with and is
 * likely to return to. A gesture may close a window or remove a control, so code that goes on
 * after one has to check what it still uses.
 */
#include "tests/random_user/user.h"

#include <array>
#include <iomanip>
#include <iostream>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "tests/random_user/ids.h"
#include "tests/random_user/vocabulary.h"

namespace random_user {
namespace {

using driver::Notebook;
using driver::Panel;

// Counted anew for each action, so it limits a single one and not the whole run.
constexpr unsigned kSecondsOfAHang = 120;
// From this many windows on, the user turns to the host less often and cancels notebooks more
// often.
constexpr std::size_t kCrowdedScreen = 9;

/// The window's own count, which tells windows of one title apart in the steps.
constexpr const char* kSerial = "serial";

QTabWidget& tabsOf(const QWidget& notebook) { return *notebook.findChild<QTabWidget*>(); }

Panel pageOf(const QWidget& control) { return Panel(control.parentWidget()); }

// Line edits alone; a combo box or a spin box is no entry here, even where it takes text.
bool isEntry(const QWidget& control) {
  const auto* line = qobject_cast<const QLineEdit*>(&control);
  return line && line->isEnabled() && !line->isReadOnly();
}

/// How much a control draws the user. Buttons lead deeper, and too many deletions leave nothing.
int appealOf(const QWidget& control) {
  if (!control.isEnabled()) return 0;
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
    // The numbers are lots in the draw of useNotebook: beside one writable entry with 4, an
    // enabled "Search..." with 25 is drawn in 25 of 29 cases. Buttons that are not listed get 14,
    // and disabled controls none.
    static const QHash<QString, int> appeal{{"Delete", 3}, {"Up", 3},         {"Down", 3},
                                            {"Set", 3},    {"Search...", 25}, {"Details...", 25}};
    return appeal.value(button->text(), 14);
  }
  if (control.inherits("QAbstractItemView")) return 10;
  if (control.inherits("QLineEdit")) return isEntry(control) ? 4 : 1;
  return idOf(control) == kUsesSharedObject ? 8 : 4;
}

// QDebug adds the quotes and escapes line breaks, which keeps each step on one line of the log. At
// most 40 characters are shown.
std::string quote(const std::string& text) {
  QString quoted;
  QDebug(&quoted).nospace() << QString::fromStdString(text).left(40);
  return quoted.toStdString();
}

}  // namespace

void User::work(int actions) {
  // A round may take several actions, so the count can end above the limit, or none, and then
  // another window is drawn.
  while (actions_ < actions) {
    QWidget& window = nextWindow();
    if (&window == &host_) {
      useHost();
    } else if (isNotebook(window)) {
      useNotebook(window);
    } else if (window.objectName() == "search") {
      useSearch(window);
    } else {
      act(window, "close", [&] { window.close(); });
    }
  }
}

void User::act(QWidget& target, const std::string& what, Intent intent, const Action& action) {
  QWidget& window = *target.window();
  std::cerr << std::setw(6) << ++actions_ << "  #" << window.property(kSerial).toInt() << ' '
            << window.windowTitle().toStdString() << ": ";
  // Only controls on a notebook's page get here as targets of their own; for the host and a search
  // the target is the window itself, which has no tab to ask for.
  if (&target != &window) std::cerr << Notebook(&window).currentTab() << '/' << idOf(target) << ' ';
  std::cerr << what << '\n';

  alarm(kSecondsOfAHang);
  // The target may be gone after this, so neither it nor its window is used below.
  auditor_.watch(target, intent, action);

  for (QWidget* opened : screen_.windows()) {
    // A window without a serial is one that has opened since the last look. The serial stays with
    // it, so it is announced once.
    if (opened->property(kSerial).isValid()) continue;
    opened->setProperty(kSerial, ++windowsSeen_);
    std::cerr << "        opens #" << windowsSeen_ << '\n';
    // When one action opens several windows, the last one to pass this draw keeps the attention.
    if (dice_.chance(90)) attention_ = opened;
  }
  if (company_) company_->mayAct(auditor_);
}

// Windows -----------------------------------------------------------------------------------------

QWidget& User::nextWindow() {
  std::vector<QWidget*> windows = screen_.windows();
  // Counted before the blocked windows are taken out, since they crowd the screen as well.
  const bool hasRoom = windows.size() < kCrowdedScreen;
  std::erase_if(windows, [&](const QWidget* window) { return screen_.isBlocked(*window); });

  // Being in the list shows that the window still exists, is visible and is not blocked, so the
  // pointer can be followed. While that holds and there is room, the host gets 15 percent of the
  // remaining 15, or 2.25 percent of the rounds.
  if (std::ranges::count(windows, attention_.data()) > 0 && dice_.chance(85)) return *attention_;
  if (windows.empty() || dice_.chance(hasRoom ? 15 : 2)) return host_;
  return *(attention_ = dice_.oneOf(windows));
}

void User::useHost() {
  const Panel host(&host_);
  if (dice_.chance(3)) {
    return act(host_, "close", [&] {
      // The host is shown again once it has agreed to close, so that the run can go on.
      if (host_.close()) host_.show();
    });
  }
  if (dice_.chance(15)) return act(host_, "new", [&] { host.click("new"); });

  // The DBDs that refer to each other are the ones to have open together.
  driver::Texts names = host.rows("dbds");
  // Keeps the rows with HDAM, HIDAM, INDEX or LOGICAL as a whole cell between two bars, and cuts
  // them at the first bar: "BOOKS|HIDAM|..." becomes "BOOKS". In the other draws every DBD may be
  // opened.
  if (dice_.chance(70)) {
    driver::Texts related = host.table("dbds");
    std::erase_if(related, [](const std::string& row) {
      return !QString::fromStdString(row).contains(
          QRegularExpression(R"(\|(HI?DAM|INDEX|LOGICAL)\|)"));
    });
    for (std::string& row : related) row.erase(row.find('|'));
    names = related;
  }
  const std::string name = dice_.oneOf(names);
  act(host_, "open " + name, [&] { host.select("dbds", name).click("open"); });
}

void User::useSearch(QWidget& dialog) {
  const Panel search(&dialog);
  const driver::Texts hits = search.rows("results");
  if (dice_.chance(7)) return act(dialog, "dismiss", [&] { search.click("dismiss"); });

  // Without hits there is nothing to choose, so a search must come first. A single hit is searched
  // past in 70 percent of the draws, and a longer list in 10.
  if (hits.empty() || dice_.chance(hits.size() == 1 ? 70 : 10)) {
    const std::string mask = dice_.chance(15) ? oddText(dice_) : dice_.oneOf({"%", "%", "", "B%"});
    return act(dialog, "find " + quote(mask), [&] { search.paste("mask", mask).click("find"); });
  }

  // Half of the sample's DBDs can be no end of an index or a relationship.
  std::string name = dice_.oneOf(hits);
  // The parent of a search is the page that it was opened from, which tells what is being looked
  // for.
  const bool wantsIndex = idOf(*dialog.parentWidget()) == kXdfldPage;
  const std::string likely = wantsIndex ? dice_.oneOf({"NAMEIX", "BOOKSIX"})
                                        : dice_.oneOf({"MEMBERS", "BOOKS", "BRANCHES"});
  // The likely name is taken only if the hits contain it; otherwise the one drawn from them
  // stands.
  if (dice_.chance(65) && std::ranges::count(hits, likely) > 0) name = likely;
  const QPointer<QWidget> page = dialog.parentWidget();
  act(dialog, "choose " + name, [&] { search.select("results", name).click("choose"); });
  attention_ = page->window();
  // If the notebook is still blocked, a modal window is open over it, and the page cannot be
  // worked yet.
  if (dice_.chance(70) && !screen_.isBlocked(*attention_)) followUpSearch(*page);
}

/// After a DBD comes one of its segments, and then the button that makes use of both.
void User::followUpSearch(QWidget& page) {
  struct Sequel {
    int page, segment, button;
  };
  // Each row gives a page, its combo box for the segment and the button to press next. A search
  // from any other page has no sequel.
  static constexpr std::array<Sequel, 4> kSequels{{{kIndexPage, 8168, 8343},
                                                   {kLogicalSegmentPage, 8155, 8035},
                                                   {kLogicalChildrenPage, 8190, 8030},
                                                   {kLogicalParentPage, 8148, 8196}}};
  const auto* sequel = std::ranges::find(kSequels, idOf(page), &Sequel::page);
  if (sequel == kSequels.end()) return;

  const Panel panel(&page);
  if (panel.isEnabled(sequel->segment)) useCombo(panel.find<QComboBox>(sequel->segment));
  // Asked only now, since the choice of a segment may have enabled the button.
  if (panel.isEnabled(sequel->button)) press(panel.find(sequel->button));
}

// Notebooks ---------------------------------------------------------------------------------------

void User::useNotebook(QWidget& notebook) {
  QWidget& page = *tabsOf(notebook).currentWidget();
  // One roll settles the round: below 12 stores, 12 to 14 cancels (up to 24 on a crowded screen),
  // 94 and 95 rename, 96 to 98 fill in the page and 99 deletes. The rest works on the open page. A
  // DBD notebook passes over half of the rolls below 15, which leaves it about 6 percent for
  // storing.
  const int roll = dice_.below(100);
  // The deep paths begin in the segments, so a DBD is seldom closed before they are reached.
  if (roll < 15 && idOf(notebook) == kDbdNotebook && dice_.chance(50)) return;
  if (roll < 12) return store(notebook);
  if (roll < (screen_.windows().size() < kCrowdedScreen ? 15 : 25)) return cancel(notebook);
  // Has to come before the test for 96, which would take 99 as well.
  if (roll == 99) return removeByMenu(notebook);
  if (roll >= 96) return fillIn(page);
  if (roll >= 94) return rename(notebook);

  const bool isGeneral = idOf(page) == kGeneralPage;
  // On the general page an object without a name gets one before anything else there is tried.
  if (isGeneral && Panel(&page).text(kName).empty()) return introduce(notebook);
  if (dice_.chance(isGeneral ? 60 : 20)) return turnPage(notebook);

  std::vector<QWidget*> lots;
  // Each control goes in as many times as it has appeal, so an even draw from the list is a
  // weighted one.
  for (QWidget* control : controlsOf(page)) lots.insert(lots.end(), appealOf(*control), control);
  if (!lots.empty()) useControl(*dice_.oneOf(lots));
}

/// Names a new object, and gives a new DBD its access type.
void User::introduce(QWidget& notebook) {
  const Panel page = Notebook(&notebook).general();
  type(page.find(kName), sensibleText(kName, dice_));
  // Other kinds of object have no access method, and where it is read-only it cannot be chosen.
  // One time in ten it is left for later.
  if (!page.has(kAccessMethod) || page.isReadOnly(kAccessMethod) || dice_.chance(10)) return;

  // Every secondary index needs an INDEX DBD of its own.
  const std::string method = dice_.chance(30) ? "INDEX" : dice_.oneOf(page.rows(kAccessMethod));
  act(page.find(kAccessMethod), "choose " + method, [&] { page.choose(kAccessMethod, method); });
  // The choice alone changes nothing yet; Set makes it the DBD's access method.
  press(page.find(kSet));
}

/// Renames a stored object, which other notebooks may have chosen, and stores the new name.
void User::rename(QWidget& notebook) {
  const Notebook frame(&notebook);
  if (!frame.has(kName) || frame.general().text(kName).empty()) return;
  type(frame.general().find(kName), sensibleText(kName, dice_));
  // Apply keeps the notebook open, so the user can go on with the renamed object.
  act(notebook, "Apply", Intent::apply, [&] { frame.apply(); });
}

void User::turnPage(QWidget& notebook) {
  const Notebook frame(&notebook);
  // The pages that lead on to other objects have a second lot.
  static constexpr std::array kDeepPages{kSegmentsPage, kIndexPage, kLogicalChildrenPage,
                                         kLogicalParentPage, kXdfldListPage};
  // With six tabs, two of them deep, there are eight lots: each deep page has two of them and each
  // other page one. Drawing the current tab costs no action.
  std::vector<int> lots = frame.tabs();
  for (const int tab : frame.tabs()) {
    if (std::ranges::count(kDeepPages, tab) > 0) lots.push_back(tab);
  }
  const int tab = dice_.oneOf(lots);
  if (tab == frame.currentTab()) return;
  act(notebook, "turn to " + std::to_string(tab), [&] { frame.page(tab); });
}

void User::store(QWidget& notebook) {
  const Notebook frame(&notebook);
  // Stores, and after a refusal that could be mended draws a way to store again. Whether the
  // notebook is open is asked first, because an OK that succeeds closes it and mendRefusal would
  // then have nothing to work on. The menu commands carry the intent of the button that does the
  // same.
  do {
    const int roll = dice_.below(10);
    if (roll < 4) {
      act(notebook, "OK", Intent::ok, [&] { frame.ok(); });
    } else if (roll < 8) {
      act(notebook, "Apply", Intent::apply, [&] { frame.apply(); });
    } else if (roll == 8) {
      act(notebook, "menu: store", Intent::apply, [&] { frame.menu(6002); });
    } else {
      act(notebook, "menu: store and close", Intent::ok, [&] { frame.menu(6001); });
    }
  } while (frame.isOpen() && mendRefusal(notebook));
}

void User::cancel(QWidget& notebook) {
  // The button is drawn half of the time, Esc and closing the window a quarter each. All three
  // share one intent, so the auditor is told the same for each.
  const Notebook frame(&notebook);
  const int roll = dice_.below(4);
  if (roll < 2) {
    act(notebook, "Cancel", Intent::cancel, [&] { frame.cancel(); });
  } else if (roll == 2) {
    act(notebook, "Esc", Intent::cancel, [&] { QTest::keyClick(&notebook, Qt::Key_Escape); });
  } else {
    act(notebook, "close", Intent::cancel, [&] { notebook.close(); });
  }
}

void User::removeByMenu(QWidget& notebook) {
  // The first of the two commands that the notebook has is used; with neither, the round passes
  // without an action.
  for (const int command : {8115, 8117}) {
    if (!notebook.findChild<QAction*>(QString::number(command))) continue;
    return act(notebook, "menu: delete", Intent::remove,
               [&] { Notebook(&notebook).menu(command); });
  }
}

/// Retypes the entry that the last action was refused for. Returns whether to try again.
bool User::mendRefusal(QWidget& notebook) {
  // Giving up one time in five leaves some refused input standing, and also ends the loops of
  // store and useControl when each new text is refused again.
  if (screen_.messages.empty() || dice_.chance(20)) return false;
  const std::string refusal = screen_.messages.back().id;
  // Only a message whose id ends in E, as RYN3022E does, counts as a refusal.
  if (!refusal.ends_with('E') || screen_.isBlocked(notebook)) return false;

  const Notebook frame(&notebook);
  QWidget* entry = notebook.focusWidget();
  // The ids are equally long, so comparing them as texts orders them by number: RYN3024E is inside
  // the range and RYN3026E is not. For these the name is retyped, wherever the focus is; for
  // others it is the entry that has the focus.
  if (refusal >= "RYN3022E" && refusal <= "RYN3025E") {
    entry =
        frame.has(kName) ? &frame.general().find(kName) : &frame.page(kXdfldPage).find(kXdfldName);
  }
  if (!entry || !isEntry(*entry) || !entry->isVisible()) return false;
  type(*entry, sensibleText(idOf(*entry), dice_));
  return true;
}

// Controls ----------------------------------------------------------------------------------------

void User::useControl(QWidget& control) {
  if (auto* list = qobject_cast<QAbstractItemView*>(&control)) return useList(*list);
  if (auto* combo = qobject_cast<QComboBox*>(&control)) return useCombo(*combo);
  // What is neither list, combo box nor button is a line edit or a spin box, and takes text and
  // keys.
  if (!control.inherits("QAbstractButton")) return useEntry(control);

  // A click may close the notebook and take the button with it. The loop therefore asks this
  // pointer before it touches the control again.
  const QPointer<QWidget> notebook = control.window();
  do {
    press(control);
  } while (notebook && notebook->isVisible() && mendRefusal(*notebook) && control.isVisible() &&
           control.isEnabled());
}

/// Works down the page, as one does for a new object or a new row of a list.
void User::fillIn(QWidget& page) {
  for (QWidget* control : controlsOf(page)) {
    if (isEntry(*control) && dice_.chance(80)) type(*control, sensibleText(idOf(*control), dice_));
    // Drawn apart from the entries: on average 80 percent of the writable entries and 60 percent
    // of the enabled combo boxes are worked, in the order that controlsOf gives.
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo && combo->isEnabled() && dice_.chance(60)) useCombo(*combo);
  }
}

void User::useList(QAbstractItemView& list) {
  const Panel page = pageOf(list);
  const int id = idOf(list);
  const int rows = list.model()->rowCount();
  // An empty list offers no row, and a draw from none would divide by zero.
  if (rows == 0) return;

  if (list.selectionModel()->hasSelection() && dice_.chance(10)) {
    return act(list, "deselect", [&] { page.deselect(id); });
  }
  const int row = dice_.below(rows);
  const std::string name = page.rows(id).at(row);
  if (dice_.chance(35)) {
    act(list, "double-click " + quote(name), [&] { page.doubleClick(id, name); });
  } else {
    // Selected by its row, so the choice is clear even when two rows show the same name.
    act(list, "select " + quote(name), [&] { page.selectAt(id, row); });
  }
}

void User::useCombo(QComboBox& combo) {
  const Panel page = pageOf(combo);
  const int id = idOf(combo);
  // An empty combo box is mostly passed over; otherwise it is treated as an entry, as is a
  // read-only one and 12 percent of the rest.
  if (combo.count() == 0 && dice_.chance(70)) return;
  if (combo.count() == 0 || page.isReadOnly(id) || dice_.chance(12)) return useEntry(combo);
  // Taken before the choice, which replaces it.
  const std::string shown = page.text(id);
  const std::string row = dice_.oneOf(page.rows(id));
  act(combo, "choose " + quote(row), [&] { page.choose(id, row); });

  // A change of mind: back to what was shown before.
  const QPointer<QComboBox> still = &combo;
  // The pointer is tested before the reference is used, since the choice may have removed the
  // combo box.
  if (!dice_.chance(15) || !still || !combo.isVisible() || !combo.isEnabled()) return;
  // The former text may have been typed or its row may have gone, and then there is no row to go
  // back to.
  if (std::ranges::count(page.rows(id), shown) == 0) return;
  act(combo, "choose " + quote(shown) + " again", [&] { page.choose(id, shown); });
}

void User::useEntry(QWidget& entry) {
  const Panel page = pageOf(entry);
  const int id = idOf(entry);
  // Of 100 rolls, 65 type a sensible text, 15 an edge case, 10 paste an odd text and 10 press a
  // single key or shortcut.
  const int roll = dice_.below(100);
  if (roll < 65) return type(entry, sensibleText(id, dice_));
  if (roll < 80) return type(entry, edgeText(dice_));
  if (roll < 90) {
    const std::string text = oddText(dice_);
    return act(entry, "paste " + quote(text), [&] { page.paste(id, text); });
  }
  // The type is named because the list mixes plain keys with combinations, from which the compiler
  // could not deduce one type.
  const auto keys =
      dice_.oneOf<QKeyCombination>({Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Up, Qt::Key_Down,
                                    Qt::Key_7, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_X});
  act(entry, "press " + QKeySequence(keys).toString().toStdString(),
      [&] { page.press(id, keys.key(), keys.keyboardModifiers()); });
}

void User::type(QWidget& entry, const std::string& text) {
  act(entry, "type " + quote(text), [&] { pageOf(entry).type(idOf(entry), text); });
}

void User::press(QWidget& button) {
  // The button's name is read before the click, so the step can be logged even if the click
  // removes the button.
  act(button, "click " + quote(button.accessibleName().toStdString()),
      [&] { pageOf(button).click(idOf(button)); });
}

}  // namespace random_user
