// A link from one data object to another lets go when a tool moves that object away, and the
// notebook that held the link goes on working.
#include <set>

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include "tests/support/desk.h"

using namespace driver;

namespace {

constexpr int kSegmentsTab = 8046, kSegments = 8004, kNew = 8030, kDelete = 8316;
constexpr int kVersionText = 8056, kLength = 8058, kRoutineTab = 8062, kRoutine = 8224;

const char* const kReminderToBooks =
    "UPDATE segment SET dbd_id = 2, position = 3, revision = revision + 1 WHERE id = 4";

class Links : public Desk {
 protected:
  /// Types a routine name in another segment's notebook and stores it, which reads the lists of
  /// that segment's DBD again.
  void storeElsewhere(const std::string& dbd, const std::string& segment) {
    const bool isOpen = std::ranges::any_of(QApplication::topLevelWidgets(), [&](QWidget* window) {
      return window->isVisible() &&
             window->windowTitle().startsWith(QString::fromStdString(dbd + " - "));
    });
    const Notebook other = openSegment(isOpen ? dbdNotebook(dbd + " - ") : openDbd(dbd), segment);
    other.page(kRoutineTab).type(kRoutine, "ELSEWHRE");
    other.ok();
    ASSERT_FALSE(other.isOpen());
  }

  /// Clicks every enabled button on every page that stays open, then OK, then Cancel. Whatever it
  /// says is read, and whatever it opens is cancelled.
  void workEveryButton(const Notebook& notebook) {
    for (const int tab : notebook.tabs()) {
      if (!notebook.isOpen()) return;
      const Panel page = notebook.page(tab);
      for (QPushButton* button : page.widget().findChildren<QPushButton*>()) {
        if (!notebook.isOpen() || !button->isEnabled() || !button->isVisible()) continue;
        const QPointer<QPushButton> alive(button);
        const std::set<QWidget*> before = windows();
        page.click(button->objectName().toStdString().c_str());
        messages();
        closeAllBut(before);
        if (!alive) break;
      }
    }
    if (notebook.isOpen()) notebook.ok();
    messages();
    closeAllBut({});
  }

 private:
  static std::set<QWidget*> windows() {
    const QWidgetList all = QApplication::topLevelWidgets();
    return {all.begin(), all.end()};
  }

  /// Closes every window that has opened since, and discards what its notebook holds.
  void closeAllBut(const std::set<QWidget*>& before) {
    std::vector<QPointer<QWidget>> opened;
    for (QWidget* window : windows()) {
      if (!before.contains(window) && window->isVisible() && window != &host().widget())
        opened.emplace_back(window);
    }
    for (const QPointer<QWidget>& window : opened) {
      if (!window || !window->isVisible()) continue;
      if (!window->objectName().startsWith("notebook-")) {
        window->close();  // a search, or a viewer
        continue;
      }
      const Notebook notebook(window);
      notebook.cancel();  // a question that it asks gets Esc, and it stays open
      messages();
      if (!notebook.isOpen()) continue;
      answer(QMessageBox::Discard);
      notebook.cancel();
      messages();
    }
  }
};

// A new segment that stands after a neighbour which leaves the list goes where that one was.
TEST_F(Links, ANewSegmentWhoseNeighbourHasLeftTheListGoesWhereThatOneWas) {
  const struct {
    const char* neighbour;
    int id;
    Texts order;
  } cases[] = {{"REMINDER", 4, {"MEMBER", "HOME", "LOAN", "NOTE"}},
               {"HOME", 2, {"MEMBER", "NOTE", "LOAN", "REMINDER"}}};
  keepStart();
  for (const auto& [neighbour, id, order] : cases) {
    SCOPED_TRACE(neighbour);
    startAgain();
    const Notebook members = openDbd("MEMBERS");
    members.page(kSegmentsTab).select(kSegments, neighbour);
    const Notebook note =
        openedBy(8101, [&] { members.page(kSegmentsTab).click(kNew); }).name("NOTE");
    note.page(8057).type(kLength, "10");
    execute(
        "UPDATE segment SET dbd_id = 2, position = 3, parent_id = NULL, parent_name = '0', "
        "revision = revision + 1 WHERE id = " +
        std::to_string(id));
    members.page(kSegmentsTab).type(kVersionText, "Moved away");
    members.apply();
    note.ok();
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(stored("SELECT name FROM segment WHERE dbd_id = 1 ORDER BY position"), order);
  }
}

// A child kept in its list for its open notebook, after someone else has moved it, is deleted
// below the list: its notebook closes, its holder lets go of it, and nothing reaches it after.
TEST_F(Links, AChildThatTheOtherHasMovedCanBeDeletedBelowItsList) {
  const struct {
    const char* kind;
    const char* holder;  // none for the DBD's own list
    int page;
    int list;
    const char* child;
    const char* theirMove;
  } cases[] = {
      {"a segment", nullptr, kSegmentsTab, kSegments, "REMINDER", kReminderToBooks},
      {"a field", "LOAN", 8057, 8002, "DUE",
       "UPDATE field SET segment_id = 4, revision = revision + 1 WHERE name = 'DUE'"},
      {"an XDFLD", "MEMBER", 8068, 8006, "NAMEKEY",
       "UPDATE xdfld SET segment_id = 2, segment_name = 'HOME', revision = revision + 1"},
  };
  for (const auto& [kind, holder, page, list, child, theirMove] : cases) {
    SCOPED_TRACE(kind);
    const Notebook dbd = openDbd("MEMBERS");
    const Notebook notebook = holder ? openSegment(dbd, holder) : dbd;
    const Notebook opened = openedBy(holder ? (page == 8068 ? 8102 : 8133) : 8101,
                                     [&] { notebook.page(page).select(list, child).click(8322); });
    if (!holder) opened.page(8057).type(kLength, "33");
    execute(theirMove);
    (holder ? newField(notebook, "NOTE") : newSegment(notebook, "NOTE")).ok();
    ASSERT_EQ(notebook.page(page).rows(list).back(), child);
    notebook.page(page).select(list, child).click(kDelete);
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(opened.isOpen());
    workEveryButton(notebook);
    messages();
    restart();
  }
}

// Another notebook's store reads the lists of a DBD again, and so lets go of the segment that a
// tool has moved to another DBD. The notebooks that linked to it work on.
TEST_F(Links, ANotebookWhoseLinkedSegmentHasMovedAwayWorksOn) {
  const auto segmentOf = [this](const char* dbd, const char* segment) {
    return [=, this] { return openSegment(openDbd(dbd), segment); };
  };
  const struct {
    const char* link;
    std::function<Notebook()> open;
    std::function<void(const Notebook&)> edit;
    int moved;
    const char* storeIn;
    const char* storeAt;
  } cases[] = {
      {"a relationship's parent", segmentOf("MEMBERS", "LOAN"),
       [](const Notebook& loan) { loan.page(8066).choose(8151, "DBLE"); }, 5, "BOOKS", "COPY"},
      {"a relationship's child", segmentOf("BOOKS", "BOOK"),
       [](const Notebook& book) { book.page(8065).select(8003, "LOAN").choose(8151, "DBLE"); }, 3,
       "MEMBERS", "HOME"},
      {"an XDFLD's target",
       [this] {
         const Notebook index = openDbd("NAMEIX");
         return openedBy(8102, [&] { index.page(8054).click(8343); });
       },
       [](const Notebook& xdfld) { xdfld.page(8069).type(8204, "THEIREXT"); }, 1, "MEMBERS",
       "HOME"},
      {"a segment's parent", segmentOf("MEMBERS", "REMINDER"),
       [](const Notebook& reminder) { reminder.page(8057).type(kLength, "33"); }, 3, "MEMBERS",
       "HOME"},
      {"a logical segment's source", segmentOf("LENDING", "BORROWED"),
       [](const Notebook& borrowed) { borrowed.name("BORROWD"); }, 3, "MEMBERS", "HOME"},
      {"a field's segment",
       [this] { return openField(openSegment(openDbd("MEMBERS"), "LOAN"), "DUE"); },
       [](const Notebook& due) { due.name("DUEDATE"); }, 3, "MEMBERS", "HOME"},
  };
  keepStart();
  for (const auto& [link, open, edit, moved, storeIn, storeAt] : cases) {
    SCOPED_TRACE(link);
    startAgain();
    const Notebook notebook = open();
    edit(notebook);
    execute(
        "UPDATE segment SET dbd_id = 7, position = 3, parent_id = NULL, parent_name = '0', "
        "revision = revision + 1 WHERE id = " +
        std::to_string(moved));
    storeElsewhere(storeIn, storeAt);
    workEveryButton(notebook);
  }
}

// A segment that a tool has moved to another DBD is still listed, in its DBD or in a copy loaded
// for a reference, until the list is read again. What reads its row afresh takes it out of that
// list, and must then let go of it: the notebook works on.
class ASegmentMovedAway : public Links, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(When, ASegmentMovedAway, testing::Range(0, 4));

TEST_P(ASegmentMovedAway, IsLetGoOfByWhatReadsIt) {
  const struct {
    const char* what;
    int moved;
    /// Opens the notebook that shows the segment.
    std::function<Notebook()> open;
    /// Reaches the segment once the tool has moved it.
    std::function<void(const Notebook&)> reach;
  } cases[] = {
      {"opened from its list", 2, [this] { return openDbd("MEMBERS"); },
       [](const Notebook& members) {
         members.page(kSegmentsTab).select(kSegments, "HOME").click(8322);
       }},
      {"opened from its list again", 2,
       [this] {
         const Notebook members = openDbd("MEMBERS");
         openSegment(members, "HOME").cancel();
         return members;
       },
       [](const Notebook& members) {
         members.page(kSegmentsTab).select(kSegments, "HOME").click(8322);
       }},
      {"chosen as a logical segment's source", 2,
       [this] { return openSegment(openDbd("LENDING"), "BORROWED"); },
       [](const Notebook& borrowed) { borrowed.page(8060).choose(8155, "HOME"); }},
      {"chosen as an XDFLD's source segment", 4,
       [this] { return openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER")); },
       [](const Notebook& xdfld) { xdfld.page(8069).choose(8155, "REMINDER"); }},
  };
  const auto& [what, moved, open, reach] = cases[GetParam()];
  SCOPED_TRACE(what);
  const Notebook notebook = open();
  execute(
      "UPDATE segment SET dbd_id = 7, position = 3, parent_id = NULL, parent_name = '0', "
      "revision = revision + 1 WHERE id = " +
      std::to_string(moved));
  reach(notebook);
  messages();
  EXPECT_TRUE(notebook.isOpen());
}

}  // namespace
