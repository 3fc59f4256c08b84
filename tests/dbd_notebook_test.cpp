/*
 * Drives the notebook of a DBD by keys, buttons and entries, and checks its pages, the stored row
 * and the messages that come up. Some tests open it from the host's window, others invoke it on a
 * data object of their own, to see what becomes of an object that outlives its notebook. A
 * question has to be answered before the step that raises it; without an answer the tests count on
 * Esc, which goes on editing. Reading the messages takes them away, so each check sees only those
 * that came since the last one.
 */
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "notebooks/segment_notebook.h"
#include "tests/support/desk.h"

using namespace driver;

namespace {

constexpr int kGeneralTab = 32269;
constexpr int kName = 32148;
constexpr int kAccessMethod = 8044;
constexpr int kSet = 8030;
constexpr int kSegmentsTab = 8046;
constexpr int kSegments = 8004;
constexpr int kVersionText = 8056;
constexpr int kHdamTab = 8047;
constexpr int kAnchorPoints = 8045;

struct Method {
  std::string name;
  // Joined as a query returns two columns: 4|1 stands for access type 4 with vsam 1.
  std::string typeAndVsam;
  std::string sampleDbd;
  // In the order of the tabs. The first one is also in front when the notebook opens.
  std::vector<int> tabs;
};

// The order matters: SetAddsThePagesOnceAndPresetsTheDbd compares these names, row by row, with
// the list that a new DBD offers.
const std::vector<Method> kMethods{
    {"DEDB", "3|0", "FEES", {8046, 8052, 8056, kGeneralTab}},
    {"GSAM", "8|1", "LETTERS", {8053, kGeneralTab}},
    {"HDAM", "4|1", "MEMBERS", {8046, 8047, 8056, kGeneralTab}},
    {"HIDAM", "5|1", "BOOKS", {8046, 8048, 8056, kGeneralTab}},
    {"HISAM", "6|1", "BRANCHES", {8046, 8049, 8056, kGeneralTab}},
    {"HSAM", "9|0", "ARCHIVE", {8046, 8050, kGeneralTab}},
    {"INDEX", "7|1", "NAMEIX", {8046, 8054, kGeneralTab}},
    {"LOGICAL", "2|0", "LENDING", {8046, kGeneralTab}},
    {"MSDB", "1|0", "DESKS", {8046, 8055, kGeneralTab}},
    {"SHISAM", "11|1", "GENRES", {8046, 8051, 8056, kGeneralTab}},
    {"SHSAM", "10|0", "GATELOG", {8046, 8050, kGeneralTab}},
};

/// Sends the key to whatever has the focus, as a keyboard does.
void hit(Qt::Key key, Qt::KeyboardModifiers with = {}) {
  // Keeps a null widget from keyClick. ASSERT leaves only this helper, so the test that called it
  // runs on with the failure recorded.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), key, with);
  settle();
}

// Has no check of its own, so some widget must have the focus already.
void write(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }

class DbdNotebook : public Desk {
 protected:
  Notebook pressNew() const {
    host().click("new");
    return dbdNotebook("(unnamed)");
  }

  std::string storedOf(const std::string& name, const std::string& columns) const {
    const Texts rows = stored("SELECT " + columns + " FROM dbd WHERE name = '" + name + "'");
    // Gives a missing row as text, so that a comparison fails with a readable value instead of
    // reading from an empty list.
    return rows.empty() ? "no such DBD" : rows.front();
  }

  /// A data object of MEMBERS, as another host would make it.
  static RynuiDBDdata members() {
    return RynuiDBDdata(
        DSCorvelObject::find(DSGUI::current()->repository(), ryn::dbdTypeName, 1).value());
  }

  static Notebook invoke(RynuiDBDdata& dbd) {
    // The window is null when the opening fails. The Notebook made from that reports isOpen() as
    // false, which the tests on failing fills rely on.
    const RynuiwdWin* window = RynuiwdWin::invoke(IWindow::desktopWindow(), &dbd);
    settle();
    return Notebook(window ? &window->widget() : nullptr);
  }
};

// Opening -----------------------------------------------------------------------------------------

TEST_F(DbdNotebook, ANewDbdIsMadeFromTheKeyboardAndIsThereAfterARestart) {
  const Notebook dbd = pressNew();
  // Typed without a click, so the name entry must have the focus from the start, and the title
  // must follow in capitals before anything is stored.
  write("stock");
  EXPECT_EQ(dbd.title(), "STOCK - DBD");
  hit(Qt::Key_Tab);
  write("HISAM");
  hit(Qt::Key_Tab);
  hit(Qt::Key_Return);
  ASSERT_TRUE(dbd.isOpen()) << "Enter on Set presses Set, and not OK";
  // Goes back from Set to the access method, where Enter means OK and closes the notebook.
  hit(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(dbd.focus(), kAccessMethod);
  hit(Qt::Key_Return);
  EXPECT_FALSE(dbd.isOpen());

  restart();
  EXPECT_EQ(openDbd("STOCK").general().text(kAccessMethod), "HISAM");
}

TEST_F(DbdNotebook, OpensWithThePagesOfItsAccessType) {
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.name);
    const Notebook dbd = openDbd(method.sampleDbd);
    EXPECT_EQ(dbd.title(), method.sampleDbd + " - DBD");
    EXPECT_EQ(dbd.text("version"), "Version V1");
    EXPECT_EQ(dbd.tabs(), method.tabs);
    EXPECT_EQ(dbd.currentTab(), method.tabs.front());
    EXPECT_EQ(dbd.general().text(kAccessMethod), method.name);
    EXPECT_TRUE(dbd.general().isReadOnly(kAccessMethod));
    dbd.cancel();
  }
}

TEST_F(DbdNotebook, AnUnknownAccessTypeGetsTheSegmentsPageAndIsKept) {
  // The codes in kMethods run from 1 to 11, so these two lie just outside at either end. Choosing
  // GSAM and pressing Set must then have no effect on the pages or on the row.
  for (const std::string code : {"12", "-1"}) {
    execute("UPDATE dbd SET access_method = 'OTHER', access_type = " + code + " WHERE id = 1");
    const Notebook dbd = openDbd("MEMBERS");
    EXPECT_EQ(dbd.general().text(kAccessMethod), "");
    dbd.general().choose(kAccessMethod, "GSAM").click(kSet);
    EXPECT_THAT(dbd.tabs(), ElementsAre(kSegmentsTab, kGeneralTab));
    dbd.ok();
    EXPECT_EQ(storedOf("MEMBERS", "access_method, access_type"), "OTHER|" + code);
  }
}

TEST_F(DbdNotebook, AFailingFillIsShownAndLeavesNoWindow) {
  RynuiDBDdata dbd = members();
  execute("ALTER TABLE area RENAME TO mislaid");
  // Counts all top-level widgets, so that a half-built window left behind unseen would be noticed
  // too.
  const auto windowsBefore = QApplication::topLevelWidgets().size();

  EXPECT_FALSE(invoke(dbd).isOpen());
  const auto shown = message();
  EXPECT_EQ(shown.title, "RYNUID");
  EXPECT_EQ(shown.owner, "");
  EXPECT_EQ(dbd.notebook, nullptr);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);

  execute("ALTER TABLE mislaid RENAME TO area");
  // The same object is opened again: the failed fill must not have been taken for a finished one.
  EXPECT_EQ(invoke(dbd).rows(kSegments).size(), 4U);
}

TEST_F(DbdNotebook, AFailedSecondOpeningLeavesTheFirstNotebookNamed) {
  RynuiDBDdata dbd = members();
  invoke(dbd);
  const RynuiwdWin* first = dbd.notebook;
  // Makes the object count as unfilled, so that the second opening fills it again and runs into
  // the missing table.
  dbd.filled = 0;
  execute("ALTER TABLE area RENAME TO mislaid");

  EXPECT_FALSE(invoke(dbd).isOpen());
  message();
  EXPECT_EQ(dbd.notebook, first);
}

// Set ---------------------------------------------------------------------------------------------

TEST_F(DbdNotebook, SetAddsThePagesOnceAndPresetsTheDbd) {
  Texts offered;
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.name);
    offered.push_back(method.name);
    const Notebook dbd = newDbd("N" + method.name, method.name);
    // newDbd was given the method already, so this click is one more Set, which must not add the
    // pages twice.
    dbd.general().click(kSet);
    EXPECT_EQ(dbd.tabs(), method.tabs);
    EXPECT_TRUE(dbd.general().isReadOnly(kAccessMethod));
    dbd.ok();
    EXPECT_EQ(storedOf("N" + method.name, "access_method, access_type, vsam"),
              method.name + '|' + method.typeAndVsam);
  }
  EXPECT_EQ(pressNew().rows(kAccessMethod), offered);
}

TEST_F(DbdNotebook, SetNeedsARow) {
  const Notebook dbd = pressNew();
  // The first click finds nothing chosen. HDAMX begins like a row but is none, so a match by
  // prefix would set HDAM here.
  dbd.general().click(kSet).type(kAccessMethod, "HDAMX").click(kSet);
  EXPECT_THAT(dbd.tabs(), ElementsAre(kGeneralTab));
  EXPECT_FALSE(dbd.general().isReadOnly(kAccessMethod));
}

TEST_F(DbdNotebook, ARowThatIsOnlyChosenIsNotStoredAndCanStillBeSet) {
  const Notebook dbd = pressNew().name("LATER");
  dbd.general().choose(kAccessMethod, "MSDB");
  dbd.apply();
  // Apply has stored the name, while the method that was chosen but not set leaves an empty text
  // and type 0.
  EXPECT_EQ(storedOf("LATER", "access_method, access_type"), "|0");
  dbd.cancel();  // the chosen row would go; Esc on the question goes on editing
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));

  dbd.general().click(kSet);
  dbd.ok();
  EXPECT_EQ(storedOf("LATER", "access_method, access_type"), "MSDB|1");
}

// OK stores the rest, and asks about the row before it would close over it.
TEST_F(DbdNotebook, OkAsksAboutARowThatIsOnlyChosen) {
  const Notebook dbd = pressNew().name("LATER");
  dbd.general().choose(kAccessMethod, "MSDB");
  dbd.ok();  // Esc on the question goes on editing
  EXPECT_THAT(messages(), ElementsAre("RYN3031W"));
  ASSERT_TRUE(dbd.isOpen());
  EXPECT_EQ(dbd.general().text(kAccessMethod), "MSDB");
  EXPECT_EQ(storedOf("LATER", "access_method, access_type"), "|0");

  // Discard gives up the chosen row alone, since the first OK has already stored the rest, as the
  // check above shows.
  answer(QMessageBox::Discard);
  dbd.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3031W"));
  EXPECT_FALSE(dbd.isOpen());
}

TEST_F(DbdNotebook, TheFrameStaysOnTheScreenWhenSetMakesItGrow) {
  const Notebook dbd = pressNew();
  const QRect screen = dbd.widget().screen()->availableGeometry();
  // With its corner at the centre, the frame has only the lower right quarter to grow into and
  // would pass the edge unless it is moved.
  dbd.widget().move(screen.center());
  dbd.general().choose(kAccessMethod, "HDAM").click(kSet);
  EXPECT_TRUE(screen.contains(dbd.widget().frameGeometry()));
}

TEST_F(DbdNotebook, OfTwoNotebooksOnOneDbdSetExtendsItsOwn) {
  RynuiDBDdata dbd;
  const Notebook first = invoke(dbd);
  const Notebook second = invoke(dbd);
  first.name("TWICE").general().choose(kAccessMethod, "LOGICAL").click(kSet);
  EXPECT_THAT(first.tabs(), ElementsAre(kSegmentsTab, kGeneralTab));
  EXPECT_THAT(second.tabs(), ElementsAre(kGeneralTab));

  first.ok();
  ASSERT_NE(dbd.notebook, nullptr);
  // As soon as the first notebook closes, the object has to name the one that is left, and null
  // after the last.
  EXPECT_EQ(&dbd.notebook->widget(), &second.widget());
  second.ok();
  EXPECT_EQ(dbd.notebook, nullptr);
  EXPECT_EQ(storedOf("TWICE", "access_method, access_type"), "LOGICAL|2");
}

TEST_F(DbdNotebook, OfTwoNotebooksOnOneDbdTheOlderDoesNotUndoTheOthersStore) {
  RynuiDBDdata dbd = members();
  const Notebook first = invoke(dbd);
  const Notebook second = invoke(dbd);
  first.page(kHdamTab).type(kAnchorPoints, "77");
  second.page(kSegmentsTab).type(kVersionText, "Second");
  second.ok();
  // Stored last, although its pages were filled before "Second" was written. It may write only its
  // own edit, or the old version text would come back.
  first.ok();
  EXPECT_EQ(storedOf("MEMBERS", "version_string, root_anchor_points"), "Second|77");
}

// Storing -----------------------------------------------------------------------------------------

TEST_F(DbdNotebook, ARefusedNameTurnsToItsPageAndStoresNothing) {
  const Texts before = dump();
  const Notebook dbd = openDbd("MEMBERS");
  for (const char* name : {"1ST", ""}) {
    // The version text is valid, but it must not be stored on its own while the name is refused.
    dbd.name(name).page(kSegmentsTab).type(kVersionText, "Typed");
    dbd.ok();
    const auto shown = message();
    EXPECT_EQ(shown.id, "RYN2089E");
    EXPECT_EQ(shown.owner, "page-32269");
    EXPECT_EQ(dbd.currentTab(), kGeneralTab);
    EXPECT_EQ(dbd.focus(), kName);
    EXPECT_EQ(dump(), before);
  }
  // The entry turns letters into capitals, drops the hyphen and stops at eight characters, which
  // leaves @AB#$123. The row keeps identity 1, so the DBD is renamed and not added anew.
  dbd.name("@a-b#$12345").ok();
  EXPECT_EQ(storedOf("@AB#$123", "id, version_string"), "1|Typed");
}

TEST_F(DbdNotebook, TypingReplacesARefusedEntry) {
  const Notebook dbd = pressNew();
  dbd.name("1ST").press(kName, Qt::Key_Return);
  EXPECT_THAT(messages(), ElementsAre("RYN2089E"));
  // Nothing is cleared first. FIRST can replace 1ST only if the refusal left the old entry
  // selected.
  QTest::keyClicks(&dbd.find(kName), "FIRST");
  EXPECT_EQ(dbd.text(kName), "FIRST");
}

TEST_F(DbdNotebook, OnlyTheFirstFailedCheckIsShown) {
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(kHdamTab).type(kAnchorPoints, "256");
  // The name was typed last, but the HDAM page stands before the general page, and its error is
  // the one shown.
  dbd.name("1ST").apply();
  EXPECT_THAT(messages(), ElementsAre("RYN2090E"));
  EXPECT_EQ(dbd.currentTab(), kHdamTab);
  EXPECT_EQ(dbd.focus(), kAnchorPoints);
}

TEST_F(DbdNotebook, AFailingStoreKeepsTheNotebookOpenWithItsEdits) {
  execute("CREATE TRIGGER refuse BEFORE UPDATE ON dbd BEGIN SELECT RAISE(ABORT, 'no'); END");
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(kSegmentsTab).type(kVersionText, "Typed");
  dbd.ok();
  const auto shown = message();
  EXPECT_EQ(shown.title, "RYNUID");
  EXPECT_EQ(shown.owner, "");

  // With Save as the answer, Cancel tries the store again, so the question is followed by the same
  // error as before.
  answer(QMessageBox::Save);
  dbd.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W", shown.id));
  EXPECT_EQ(dbd.page(kSegmentsTab).text(kVersionText), "Typed");

  execute("DROP TRIGGER refuse");
  dbd.ok();
  EXPECT_FALSE(dbd.isOpen());
  EXPECT_EQ(storedOf("MEMBERS", "version_string"), "Typed");
}

// Closing -----------------------------------------------------------------------------------------

TEST_F(DbdNotebook, EveryWayOfClosingAsksAboutEdits) {
  const std::map<std::string, std::function<void(const Notebook&)>> ways{
      {"Cancel", [](const Notebook& dbd) { dbd.cancel(); }},
      {"Esc", [](const Notebook& dbd) { dbd.press(kVersionText, Qt::Key_Escape); }},
      {"Close button", [](const Notebook& dbd) { dbd.widget().close(); }},
      {"Menu", [](const Notebook& dbd) { dbd.menu(DSFrameWindow::cancelCommand); }},
  };
  for (const auto& [way, close] : ways) {
    SCOPED_TRACE(way);
    Notebook dbd = openDbd("MEMBERS");
    // Types the name of the way itself, so that each round differs from the text stored by the
    // round before. An equal text would be no edit, and no question would come.
    dbd.page(kSegmentsTab).type(kVersionText, way);
    close(dbd);  // Esc on the question goes on editing
    answer(QMessageBox::Save);
    close(dbd);
    EXPECT_FALSE(dbd.isOpen());

    dbd = openDbd("MEMBERS");
    dbd.page(kSegmentsTab).type(kVersionText, "Discarded");
    answer(QMessageBox::Discard);
    close(dbd);
    EXPECT_FALSE(dbd.isOpen());

    dbd = openDbd("MEMBERS");
    EXPECT_EQ(dbd.text(kVersionText), way);
    close(dbd);
    EXPECT_FALSE(dbd.isOpen());
    // Four attempts to close but three questions: for Esc, Save and Discard. The last one finds no
    // edits and closes without asking.
    EXPECT_EQ(messages(), Texts(3, "RYN3030W"));
  }
}

TEST_F(DbdNotebook, WhatAButtonDidIsAnEditUntilItIsApplied) {
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(kSegmentsTab).select(kSegments, "HOME").click(44020);
  dbd.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));

  dbd.page(kSegmentsTab).type(kVersionText, "Typed");
  // Applying stores what the button did together with the typed text, so the Cancel after it has
  // nothing to ask.
  dbd.apply();
  dbd.cancel();
  EXPECT_FALSE(dbd.isOpen());
}

TEST_F(DbdNotebook, ADbdThatTheHostKeepsLosesItsDiscardedEdits) {
  RynuiDBDdata dbd = members();
  discard(invoke(dbd).name("OTHER"));
  EXPECT_EQ(dbd.notebook, nullptr);
  // The object lives on after its notebook, so the discard has to put the old name back into it
  // and not merely close the window.
  EXPECT_EQ(invoke(dbd).title(), "MEMBERS - DBD");
}

TEST_F(DbdNotebook, OwnedNotebooksCloseWithTheirOwnerAndMayKeepItOpen) {
  const Notebook other = openSegment(openDbd("BRANCHES"), "BRANCH");
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook segment = openSegment(dbd, "LOAN");
  const Notebook field = openField(segment, "DUE").name("RETURNBY");

  // The edit lies two levels down, in the field. OK on the DBD must not close over it, and the
  // message names the field concerned.
  dbd.ok();
  EXPECT_THAT(message().text, HasSubstr("RETURNBY"));
  EXPECT_TRUE(dbd.isOpen() && segment.isOpen() && field.isOpen());

  answer(QMessageBox::Save);
  // One question speaks for all three notebooks, and Save stores the field's edit before they
  // close.
  dbd.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  EXPECT_FALSE(dbd.isOpen() || segment.isOpen() || field.isOpen());
  EXPECT_THAT(stored("SELECT count(*) FROM field WHERE name = 'RETURNBY'"), ElementsAre("1"));
  EXPECT_TRUE(other.isOpen());
}

TEST_F(DbdNotebook, ASearchBlocksItsOwnNotebookAndGoesWithIt) {
  const Notebook dbd = openDbd("BOOKS");
  dbd.page(8048).click(8160);
  const Panel search = searchDialog();
  // Window modality blocks the notebook that owns the dialog and leaves unrelated windows usable.
  EXPECT_EQ(search.widget().windowModality(), Qt::WindowModal);
  EXPECT_EQ(search.widget().parentWidget()->window(), &dbd.widget());

  // The dialog is still up here and must not keep the notebook from going with the host.
  host().widget().close();
  settle();
  EXPECT_FALSE(dbd.isOpen() || search.isOpen());
}

TEST_F(DbdNotebook, ASegmentThatAHostOpensByItselfClosesWhenItsDbdGoes) {
  {
    // Lives only in this inner scope, so the DBD is destroyed while the notebook of its segment is
    // still open.
    RynuiDBDdata dbd(*DSCorvelObject::find(DSGUI::current()->repository(), ryn::dbdTypeName, 1));
    dbd.fillDBDdata();
    ASSERT_NE(RynuiwsWin::invoke(nullptr, dbd.namedSegment("MEMBER")), nullptr);
  }
  // The notebook had no owner window to close it, so it must have gone with the DBD that holds its
  // segment.
  EXPECT_THAT(windowsNamed("notebook-8101"), IsEmpty());
}

}  // namespace
