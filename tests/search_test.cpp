/*
 * Checks the object search on three levels: the masks and paging of ObjectSearch itself, the
 * dialog that shows its hits, and what a chosen hit leaves in the notebook and in the stored rows.
 * Many tests change the file with SQL or through a second user between two steps of the dialog,
 * because a hit that is listed may be renamed or gone by the time it is chosen. The last tests
 * cover the read-only viewers of a structure and an element.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QWindow>

#include "tests/support/colleague.h"
#include "tests/support/desk.h"

using namespace driver;
using namespace ryn;

namespace {

// Adds a way to run a search without the dialog, and one to read the table of a viewer.
class Search : public Desk {
 protected:
  /// The full names that the search finds, when it is read so many at a time.
  Texts found(const std::string& mask, std::optional<IString> version, int pageSize = 100) const {
    // Opens the repository anew, so the search works on what execute() has just written.
    ObjectSearch search(Repository::open(file()), dataStructureTypeName, mask, std::move(version));
    Texts names;
    // Reads to the end page by page, so a hit that is repeated or skipped at a page border shows
    // in the result.
    while (search.hasMore()) {
      for (const auto& hit : search.next(pageSize)) names.push_back(hit.object.getFullName());
    }
    return names;
  }

  static Texts tableIn(const Panel& viewer) {
    // Panel finds a table by its object name, so the viewer's only view is given one first.
    viewer.widget().findChild<QAbstractItemView*>()->setObjectName("table");
    return viewer.table("table");
  }
};

// Masks -------------------------------------------------------------------------------------------

TEST_F(Search, InAMaskOnlyThePercentSignIsSpecial) {
  // The names hold the characters that LIKE, GLOB, regular expressions or SQL quoting treat as
  // special. If the underscore were a wildcard, the mask A_C would find abc as well.
  execute(
      R"(DELETE FROM data_structure; INSERT INTO data_structure (name, qualifier, version) VALUES
      ('AB', 'Q', 'V1'), ('AB', 'R', 'V1'), ('AB', 'Q', 'V2'), ('abc', 'Q', 'V1'), ('A_C', 'Q', 'V1'),
      ('A*C', 'Q', 'V1'), ('A[B]C', 'Q', 'V1'), ('A\C', 'Q', 'V1'), ('O''K', 'Q', 'V1'),
      ('O"K', 'Q_', 'V1'), ('Ä', '', 'V1'))");
  // A mask without angle brackets is held against the name alone: AB finds the qualifiers Q and R,
  // while %V1% finds nothing. With brackets it is held against the full name. Either way it must
  // fit from end to end, ignoring case, so neither A nor AB<Q finds anything.
  const std::vector<std::pair<std::string, Texts>> cases{
      {"AB", {"AB<Q:V1>", "AB<R:V1>"}},
      {"aBC", {"abc<Q:V1>"}},
      {"ab%", {"AB<Q:V1>", "AB<R:V1>", "abc<Q:V1>"}},
      {"%b%c", {"A[B]C<Q:V1>", "abc<Q:V1>"}},
      {"A", {}},
      {"", {}},
      {"A_C", {"A_C<Q:V1>"}},
      {"%_%", {"A_C<Q:V1>"}},
      {"%*%", {"A*C<Q:V1>"}},
      {"A?C", {}},
      {"%[B]C", {"A[B]C<Q:V1>"}},
      {"A[", {}},
      {R"(A\C)", {R"(A\C<Q:V1>)"}},
      {R"(%\%)", {R"(A\C<Q:V1>)"}},
      {R"(%\)", {}},
      {"O'K", {"O'K<Q:V1>"}},
      {"%\"%", {"O\"K<Q_:V1>"}},
      {"' OR ''='", {}},
      {"Ä%", {"Ä<:V1>"}},
      {"ab<r:v1>", {"AB<R:V1>"}},
      {"%<%_:%>", {"O\"K<Q_:V1>"}},
      {"%<:%>", {"Ä<:V1>"}},
      {"AB<Q:V2>", {}},
      {"%V1%", {}},
      {"AB<Q", {}},
      {">:<", {}},
  };
  for (const auto& [mask, names] : cases) EXPECT_EQ(found(mask, "V1"), names) << mask;
  // Of the eleven rows, ten have version V1 and one has V2.
  EXPECT_EQ(found("%<%:%>", "V1").size(), 10U);
  EXPECT_THAT(found("%<%:%>", "V2"), ElementsAre("AB<Q:V2>"));
}

// Hits are ordered by name without regard to case, then version, then qualifier. A page of four
// ends at B<R:V1>, and the next must begin with b<Q:V2>: if only the name were remembered between
// pages, that hit would be lost or the earlier ones would come again.
TEST_F(Search, PagesNeitherRepeatNorSkip) {
  execute(
      "DELETE FROM data_structure; INSERT INTO data_structure (name, qualifier, version) VALUES "
      "('b', 'Q', 'V2'), ('B', 'R', 'V1'), ('C', 'A', 'V0'), ('b', '', 'V1'), ('a', 'Z', 'V9'), "
      "('B', 'Q', 'V1')");
  for (const int pageSize : {1, 2, 4, 6}) {
    EXPECT_THAT(found("%", std::nullopt, pageSize),
                ElementsAre("a<Z:V9>", "b<:V1>", "B<Q:V1>", "B<R:V1>", "b<Q:V2>", "C<A:V0>"));
  }
}

// The dialog --------------------------------------------------------------------------------------

TEST_F(Search, TheDialogOpensWithThePagesMaskAndItCanBeEdited) {
  const Panel page = openDbd("BOOKS").page(8048);
  page.click(8160);
  const Panel dialog = searchDialog();
  // The dialog opens with the control's present value as its mask, and has already searched for
  // it.
  EXPECT_EQ(dialog.text("mask"), "BOOKSIX<MAIN:V1>");
  EXPECT_THAT(dialog.table("results"), ElementsAre("BOOKSIX|INDEX|MAIN|V1"));

  dialog.type("mask", "none%").click("find");
  EXPECT_THAT(dialog.text("status"), HasSubstr("Nothing"));
  EXPECT_FALSE(dialog.isEnabled("choose"));
  // With no hit to take, Return must leave the dialog open, as the next step goes on using it.
  dialog.press("results", Qt::Key_Return);

  dialog.type("mask", "%ix").press("mask", Qt::Key_Return);
  EXPECT_THAT(dialog.rows("results"), ElementsAre("BOOKSIX", "NAMEIX"));
  EXPECT_THAT(dialog.text("status"), testing::Not(HasSubstr("Nothing")));
  // The first hit is current after a find, so one step down reaches NAMEIX.
  dialog.press("results", Qt::Key_Down).press("results", Qt::Key_Return);
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_EQ(page.text(8061), "NAMEIX<MAIN:V1>");
}

TEST_F(Search, AFindThatFailsLeavesNoHitsAndSaysWhatIsWrongWithTheMask) {
  const Panel page = openDbd("BOOKS").page(8048);
  page.click(8160);
  const Panel dialog = searchDialog();
  std::string books = "%";
  // Each of these characters takes two UTF-16 units. With the percent sign the mask has 12501
  // characters, one too many.
  for (int i = 0; i < 12500; ++i) books += "\U0001F4DA";
  // Exactly 12500 characters, the longest mask that is accepted. Appending one underscore makes it
  // fail.
  const std::string longest = '%' + std::string(12499, '_');
  for (const std::string& mask : {'%' + std::string(25000, '_'), longest + '_', books}) {
    // Fills the list anew in each round; otherwise an empty list after the failure would prove
    // nothing.
    dialog.paste("mask", "%ix").click("find");
    ASSERT_THAT(dialog.rows("results"), ElementsAre("BOOKSIX", "NAMEIX"));
    dialog.paste("mask", mask).click("find");
    EXPECT_THAT(message().text, HasSubstr("at most 12500 characters"));
    EXPECT_THAT(dialog.rows("results"), IsEmpty());
    EXPECT_FALSE(dialog.isEnabled("choose"));
    EXPECT_EQ(dialog.text("status"), "");
  }
  dialog.paste("mask", longest).click("find");
  EXPECT_THAT(dialog.text("status"), HasSubstr("Nothing"));
}

TEST_F(Search, AnEmptyControlSearchesAllOfTheObjectsOwnVersion) {
  // Leaves BOOKREC as a structure of another version, which the search from a V2 segment must not
  // list.
  execute(
      "UPDATE dbd SET version = 'V2' WHERE name IN ('MEMBERS', 'FEES');"
      "UPDATE data_structure SET version = 'V2' WHERE name <> 'BOOKREC'");
  const Panel page = openSegment(openDbd("MEMBERS"), "LOAN").page(8057);
  page.click(8197).click(8161);
  EXPECT_EQ(searchDialog().text("mask"), "%<%:%>");
  EXPECT_THAT(searchDialog().rows("results"), ElementsAre("ADDRESS", "PAYMENT"));

  // The answer is set before the double click, because the question comes up while that is being
  // handled.
  answer(QMessageBox::Yes);
  searchDialog().doubleClick("results", "PAYMENT");
  EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  EXPECT_EQ(page.text(8078), "PAYMENT<MAIN:V2>");
}

TEST_F(Search, TheDialogIsModalToItsNotebookAloneAndEscLeavesNoEdit) {
  const Notebook books = openDbd("BOOKS");
  books.page(8048).click(8160);
  // Window modality blocks only the windows the dialog belongs to, which Qt finds through the
  // transient parent. The notebook has no such parent itself, so the block does not spread any
  // further.
  const QWindow& dialog = *searchDialog().widget().windowHandle();
  EXPECT_EQ(dialog.modality(), Qt::WindowModal);
  EXPECT_EQ(dialog.transientParent(), books.widget().windowHandle());
  EXPECT_EQ(books.widget().windowHandle()->transientParent(), nullptr);

  // The find has a hit ready, yet Esc must not take it: the control keeps its value and the
  // notebook then closes on cancel.
  searchDialog().type("mask", "NAMEIX").click("find").press("mask", Qt::Key_Escape);
  EXPECT_THAT(windowsNamed("search"), IsEmpty());
  EXPECT_EQ(books.text(8061), "BOOKSIX<MAIN:V1>");
  books.cancel();
  EXPECT_FALSE(books.isOpen());
}

TEST_F(Search, TheDialogGoesWithItsPage) {
  const Notebook dbd = openDbd("MEMBERS");
  openSegment(dbd, "HOME").page(8057).click(8161);
  // The dialog belongs to the segment's notebook, so the notebook of the DBD can still be used
  // while it is open.
  dbd.page(8046).select(8004, "HOME").click(8316);
  EXPECT_THAT(windowsNamed("search"), IsEmpty());
  // A modal window left behind would go on blocking input.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Search, AnObjectThatHasGoneSinceItWasFoundIsNotTaken) {
  const Panel page = openDbd("BOOKS").page(8048);
  page.click(8160);
  searchDialog().type("mask", "DESKS").click("find");
  // The hit is still listed when its row is deleted, so choosing it has to look at the file again.
  // The control keeps its old value.
  execute("DELETE FROM dbd WHERE name = 'DESKS'");
  searchDialog().click("choose");
  EXPECT_THAT(messages(), ElementsAre("RYN3010E"));
  EXPECT_EQ(page.text(8061), "BOOKSIX<MAIN:V1>");
}

TEST_F(Search, OfAHundredThousandObjectsOnlyWhatIsScrolledToIsRead) {
  // Creates E100000 to E199999, which makes 100000 elements.
  execute(
      "WITH RECURSIVE n(i) AS (SELECT 100000 UNION ALL SELECT i + 1 FROM n WHERE i < 199999) "
      "INSERT INTO data_element (name, version, bytes) SELECT 'E' || i, 'V1', 3 FROM n");
  const Notebook field = openField(openSegment(openDbd("MEMBERS"), "LOAN"), "DUE");
  field.click(8161);
  const Panel dialog = searchDialog();
  dialog.type("mask", "E%").click("find");
  const std::size_t first = dialog.rows("results").size();
  EXPECT_LT(first, 1000U);
  dialog.press("results", Qt::Key_End);
  EXPECT_GT(dialog.rows("results").size(), first);

  // Only E199999 ends in these five digits, so the find leaves a single hit for choose to take.
  dialog.type("mask", "%99999").click("find").click("choose");
  EXPECT_EQ(field.text(8078), "E199999<:V1>");
}

// What a search delivers -------------------------------------------------------------------------

TEST_F(Search, ChooseTakesTheObjectAsTheFileHasItThen) {
  // A tick of 0 means that no box has to be ticked first. The tool is SQL that renames the object
  // between selecting and choosing it, and shown is the new full name, expected in the control and
  // in the stored row alike.
  const struct {
    const char* what;
    const char* dbd;
    std::function<Notebook(const Notebook&)> open;
    int page, tick, button;
    const char* found;
    bool asks;
    const char* tool;
    int control;
    const char* shown;
    const char* query;
  } cases[] = {
      {"a structure", "MEMBERS", [](const Notebook& dbd) { return openSegment(dbd, "LOAN"); }, 8057,
       8197, 8161, "PAYMENT", true, "UPDATE data_structure SET name = 'PAYREC' WHERE id = 3", 8078,
       "PAYREC<MAIN:V1>", "SELECT structure_name FROM segment WHERE name = 'LOAN'"},
      {"an element", "MEMBERS",
       [](const Notebook& dbd) { return openField(openSegment(dbd, "LOAN"), "DUE"); }, 35039, 0,
       8161, "MONEY", false, "UPDATE data_element SET name = 'CASH' WHERE id = 3", 8078,
       "CASH<MAIN:V1>", "SELECT element_name FROM field WHERE name = 'DUE'"},
      // Opening BORROWED has loaded MEMBERS, its source.
      {"a DBD", "LENDING", [](const Notebook& dbd) { return openSegment(dbd, "BORROWED"); }, 8060,
       0, 8160, "MEMBERS", false,
       "UPDATE dbd SET name = 'PATRONS', revision = revision + 1 WHERE id = 1", 8069,
       "PATRONS<MAIN:V1>", "SELECT source1_dbd_name FROM segment WHERE name = 'BORROWED'"},
  };
  for (const auto& [what, dbdName, open, pageId, tick, button, found, asks, tool, control, shown,
                    query] : cases) {
    SCOPED_TRACE(what);
    const Notebook dbd = openDbd(dbdName);
    const Notebook notebook = open(dbd);
    const Panel page = notebook.page(pageId);
    if (tick != 0) page.click(tick);
    page.click(button);
    searchDialog().type("mask", found).click("find").select("results", found);
    // From here on the listed name is out of date; looking the object up by that name would find
    // nothing.
    execute(tool);
    if (asks) answer(QMessageBox::Yes);
    searchDialog().click("choose");
    EXPECT_EQ(messages().size(), asks ? 1U : 0U);
    EXPECT_EQ(page.text(control), shown);
    // The inner notebook is confirmed before its owner, and the stored row is read after both.
    notebook.ok();
    dbd.ok();
    EXPECT_THAT(stored(query), ElementsAre(shown));
  }
}

// The name COPY passes to a new segment with each change, so only a fresh read can lead to the
// right id.
TEST_F(Search, ADbdThatAnEarlierSearchLoadedIsReadAgain) {
  Colleague other{file()};
  // Their COPY is renamed, and a new COPY takes its place under BOOK.
  int renamed = 0;
  // Called once per case: the first call turns COPY into ITEM1, the second turns its successor
  // into ITEM2, so the names never clash.
  const auto theirChange = [&] {
    Colleague::rename(other.segment("BOOKS", "COPY"), "ITEM" + std::to_string(++renamed));
    const auto copy = Colleague::newSegment(other.dbd("BOOKS"), "COPY");
    copy->choose(copy->parentName, &other.segment("BOOKS", "BOOK"));
    copy->updateData();
  };
  const struct {
    const char* what;
    const char* dbd;
    std::function<Notebook(const Notebook&)> segment;
    int page, button, segments;
    const char* query;
  } cases[] = {
      {"the source of a logical segment", "LENDING",
       [](const Notebook& dbd) {
         const Notebook extra = newSegment(dbd, "EXTRA");
         extra.page(8060).choose(8148, "READER");
         return extra;
       },
       8060, 8160, 8155, "SELECT source1_segment_id FROM segment WHERE name = 'EXTRA'"},
      {"a logical parent", "MEMBERS", [](const Notebook& dbd) { return openSegment(dbd, "LOAN"); },
       8066, 8187, 8148, "SELECT parent_segment_id FROM relationship"},
  };
  for (const auto& [what, dbdName, open, pageId, button, segments, query] : cases) {
    SCOPED_TRACE(what);
    const Notebook dbd = openDbd(dbdName);
    const Notebook segment = open(dbd);
    const Panel page = segment.page(pageId);
    // Loads BOOKS before the change. The same search afterwards must not be answered from what was
    // loaded here.
    search(page, button, "BOOKS");
    theirChange();
    search(page, button, "BOOKS");
    Texts listed = stored("SELECT name FROM segment WHERE dbd_id = 2 ORDER BY position, id");
    // The control offers an empty row ahead of the segments.
    listed.insert(listed.begin(), "");
    EXPECT_EQ(page.rows(segments), listed);
    page.choose(segments, "COPY");
    segment.ok();
    dbd.ok();
    // Compares ids, since a reference to the older segment would not show in the name.
    EXPECT_EQ(stored(query), stored("SELECT id FROM segment WHERE name = 'COPY'"));
  }
}

TEST_F(Search, ADbdThatIsFoundAgainBringsTheSegmentsThatWereReadAlong) {
  const Notebook extra = newSegment(openDbd("LENDING"), "EXTRA");
  const Panel page = extra.page(8060);
  page.choose(8148, "READER");
  search(page, 8160, "MEMBERS");
  page.choose(8155, "LOAN");
  EXPECT_EQ(page.text(8076), "BOOK");  // the logical parent of LOAN, as the second source
  execute(
      "UPDATE relationship SET parent_segment_id = 6, parent_segment_name = 'COPY', "
      "revision = revision + 1");
  // Moves away from LOAN, so that choosing it again is a change and fills in the second source
  // anew.
  page.choose(8155, "HOME");
  search(page, 8160, "MEMBERS");
  page.choose(8155, "LOAN");
  EXPECT_EQ(page.text(8076), "COPY");

  // A source that has gone since stays as its name, the last row, and nothing is said.
  execute("DELETE FROM segment WHERE name IN ('REMINDER', 'LOAN')");
  search(page, 8160, "MEMBERS");
  // LOAN stays because it is chosen; REMINDER, deleted along with it, is gone from the list.
  EXPECT_THAT(page.rows(8155), ElementsAre("", "MEMBER", "HOME", "LOAN"));
  EXPECT_THAT(messages(), IsEmpty());
}

// The viewers -------------------------------------------------------------------------------------

TEST_F(Search, TheViewersShowAStructureAndAnElementAndCloseWithTheirNotebook) {
  const Notebook dbd = openDbd("MEMBERS");
  openSegment(dbd, "HOME").page(8057).click(8319);
  openField(openSegment(dbd, "LOAN"), "DUE").click(8319);

  const Panel structure = windowNamed("structure");
  const Panel element = windowNamed("element");
  EXPECT_THAT(structure.widget().windowTitle().toStdString(), HasSubstr("ADDRESS<MAIN:V1>"));
  // The third column is where a field starts, counted from 1: STREET takes 40 bytes, so TOWN
  // starts at 41, and with its 30 bytes POSTCODE starts at 71.
  EXPECT_THAT(tableIn(structure), ElementsAre("STREET|40|1|C", "TOWN|30|41|C", "POSTCODE|10|71|C"));
  EXPECT_THAT(tableIn(element), ElementsAre("DATE|8|C"));
  // A double click and F2 commonly start editing in Qt's item views, which would create a line
  // edit.
  structure.doubleClick("table", "TOWN").press("table", Qt::Key_F2);
  EXPECT_EQ(structure.widget().findChild<QLineEdit*>(), nullptr) << "It can be edited";

  // The viewers were opened from a segment and a field, yet cancelling the DBD above them closes
  // both.
  dbd.cancel();
  EXPECT_FALSE(structure.isOpen());
  EXPECT_FALSE(element.isOpen());
}

TEST_F(Search, AViewerSaysWhenItsObjectHasGone) {
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook home = openSegment(dbd, "HOME");
  const Notebook due = openField(openSegment(dbd, "LOAN"), "DUE");
  // The notebooks are open by now and still name the objects, so it is the viewer's own read that
  // fails, with one message for each click.
  execute("DELETE FROM data_structure; DELETE FROM data_element");
  home.page(8057).click(8319);
  due.click(8319);
  EXPECT_THAT(messages(), ElementsAre("RYN3010E", "RYN3010E"));
}

}  // namespace
