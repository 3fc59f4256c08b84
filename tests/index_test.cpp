/*
 * Drives the notebooks of DBDs, segments and XDFLDs by control number and checks what open windows
 * show, which messages come up and which rows the database holds. An index has two ends, the INDEX
 * DBD with its target and field name and the XDFLD at the target segment; the tests change one end
 * and read the other. Edits stay unstored until ok or apply, so the order of the stores decides
 * which edit stands and which is refused. Statements passed to `execute` change the database
 * behind the notebooks. In the sample data NAMEIX indexes MEMBER of MEMBERS through BYNAME, and
 * BOOKSIX is the primary index of BOOKS.
 */
#include "notebooks/dbd_notebook.h"
#include "tests/support/desk.h"

using namespace driver;
using testing::Contains;
using testing::StartsWith;

namespace {

// The INDEX page.
constexpr int kIndexTab = 8054, kTargetDbd = 8079, kFindTarget = 8160, kTargetSegment = 8168;
constexpr int kFieldName = 8057, kPrimary = 8033, kDetails = 8343;
// A segment's list of XDFLDs.
constexpr int kListTab = 8068, kXdflds = 8006, kNew = 8030, kOpen = 8322, kRemove = 8316;
// The XDFLD notebook.
constexpr int kXdfldTab = 8069, kSegment = 8070, kDbd = 8050, kIndexDbd = 8211, kFindIndex = 8106;
constexpr int kIndexSegment = 8108, kName = 8202, kExit = 8204, kSource = 8155;
// kKeysTab and kSegment share the number 8070 without a clash, as one is passed to `page` and the
// other to `text`.
constexpr int kKeysTab = 8070, kFields = 8002;
// The HIDAM page, whose search button has the same id as the INDEX page's.
constexpr int kHidamTab = 8048, kPrimaryDbd = 8061, kPrimarySegment = 8062;

// The three controls of one key list on the keys page: the button that adds a field, the list box
// and the button that removes the selected row. Passing one KeyList lets the same steps run on
// each of the three lists.
struct KeyList {
  int add, box, remove;
};
// The initialisers follow the order add, box, remove, and a swapped pair would still compile.
constexpr KeyList kSrch{8229, 8134, 8232}, kSubseq{8230, 8163, 8233}, kDdata{8231, 8208, 8234};

// Fixture of the index tests. Its helpers open notebooks at either end, flatten what they show
// into strings joined by '|', and read the stored rows in the same form, so that a test can
// compare a page or a row with one literal.
class Indexes : public Desk {
 protected:
  /// SPAREIX is an INDEX DBD that has a segment and no target.
  Indexes() {
    // The id 20 is fixed because later statements name SPAREIX by number, as in `WHERE id = 20`
    // and `dbd_id = 20`.
    execute(
        "INSERT INTO dbd (id, name, qualifier, version, access_method, access_type, vsam)"
        "  VALUES (20, 'SPAREIX', 'MAIN', 'V1', 'INDEX', 7, 1);"
        "INSERT INTO segment (dbd_id, position, name) VALUES (20, 1, 'SPAREKEY')");
    restart();
  }

  // Presses Details and returns the XDFLD notebook that this opens. Where the press opens no new
  // notebook, because one is open already or a message comes instead, the tests click kDetails
  // themselves.
  static Notebook details(const Notebook& index) {
    return openedBy(8102, [&] { index.page(kIndexTab).click(kDetails); });
  }
  // Starts an XDFLD from the segment's list and types its name. Nothing is stored: the segment's
  // list and the database get the row with the first ok or apply on the returned notebook.
  static Notebook newXdfld(const Notebook& segment, const std::string& name) {
    Notebook xdfld = openedBy(8102, [&] { segment.page(kListTab).click(kNew); });
    xdfld.page(kXdfldTab).type(kName, name);
    return xdfld;
  }

  // Adds one field to a key list, taken from the fields that the page offers at that moment. These
  // are the fields of the chosen source, or of the target segment if no source is chosen, so a
  // test chooses the source before it adds one of its fields.
  static void addKey(const Notebook& xdfld, KeyList list, const std::string& field) {
    xdfld.page(kKeysTab).select(kFields, field).click(list.add);
  }

  /// The target and the field name that the INDEX page shows.
  static std::string shownTarget(const Notebook& index) {
    const Panel page = index.page(kIndexTab);
    // For example "MEMBERS<MAIN:V1>|LOAN|BYSENT". A part that the page leaves empty keeps its
    // separator, as in "BOOKS<MAIN:V1>|BOOK|".
    return page.text(kTargetDbd) + '|' + page.text(kTargetSegment) + '|' + page.text(kFieldName);
  }

  /// What the user may do on the INDEX page.
  static std::string offers(const Notebook& index) {
    const Panel page = index.page(kIndexTab);
    // Segment and field name have to be locked or open together, since the word "typing" below is
    // derived from the field name alone.
    EXPECT_EQ(page.isReadOnly(kTargetSegment), page.isReadOnly(kFieldName));
    // Builds a string such as "[x] primary" for a ticked box with the two fields locked, or "[ ]
    // primary typing details" when the user may tick, type and press Details. A word that is
    // missing means a disabled or read-only control.
    return std::string(page.isChecked(kPrimary) ? "[x]" : "[ ]") +
           (page.isEnabled(kPrimary) ? " primary" : "") +
           (page.isReadOnly(kFieldName) ? "" : " typing") +
           (page.isEnabled(kDetails) ? " details" : "");
  }

  /// The three lists as the page shows them.
  static std::vector<Texts> shownKeys(const Notebook& xdfld) {
    const Panel page = xdfld.page(kKeysTab);
    // The order is search, subsequence, duplicate data. Expected values rely on it: {{"SENT"},
    // {"FEE"}, {"DUE"}} has FEE as the subsequence field.
    return {page.rows(kSrch.box), page.rows(kSubseq.box), page.rows(kDdata.box)};
  }

  /// Each stored XDFLD by what its references lead to: index, name, target and source. An index
  /// whose own row says otherwise fails the test.
  Texts storedXdflds() const {
    // IS NOT compares the two rows column by column and takes NULL as equal to NULL, so two
    // missing ids agree where <> would yield NULL and hide the row. The join leaves out an XDFLD
    // that has no index DBD, as there is no second row to compare it with.
    EXPECT_THAT(stored("SELECT d.name FROM xdfld x JOIN dbd d ON d.id = index_dbd_id"
                       " WHERE (x.name, dbd_id, dbd_name, segment_id, segment_name) IS NOT"
                       "  (index_field_name, related_dbd_id, related_dbd_name,"
                       "   related_segment_id, related_segment_name)"),
                IsEmpty());
    // Gives rows such as "NAMEIX.NAMEKEY|BYNAME|MEMBER|MEMBER". The names are looked up through
    // the ids, so a reference that is kept as a mere name shows as empty. An index DBD without a
    // segment gives "LOANIX." because of the ifnull, while a missing index DBD makes the whole
    // concatenation NULL and leaves nothing before the first '|'.
    return stored(
        "SELECT (SELECT name FROM dbd WHERE id = index_dbd_id) || '.' ||"
        "       ifnull((SELECT name FROM segment WHERE id = index_segment_id), ''), name,"
        "       (SELECT name FROM segment WHERE id = x.segment_id AND dbd_id = x.dbd_id),"
        "       (SELECT name FROM segment WHERE id = source_segment_id)"
        "  FROM xdfld x ORDER BY id");
  }

  // Sorting the list names downwards puts SUBSEQ first, then SRCH, then DDATA, and the expected
  // values are written in that order. It differs from the order of `shownKeys`.
  Texts storedKeys() const {
    return stored("SELECT list, field_name FROM xdfld_key ORDER BY xdfld_id, list DESC, position");
  }

  /// BOOKS no longer names BOOKSIX as its primary index.
  void freeBooksix() const { execute("UPDATE dbd SET related_dbd_id = NULL WHERE name = 'BOOKS'"); }

  /// SPAREIX's page searches BOOKS, which BOOKSIX no longer serves, and so ticks "primary".
  Notebook spareixAsPrimaryOfBooks() {
    // BOOKS has to let go of BOOKSIX before SPAREIX is opened and searches for BOOKS. Otherwise
    // BOOKS would still name another primary index in the tests that build on this one.
    freeBooksix();
    const Notebook index = openDbd("SPAREIX");
    search(index.page(kIndexTab), kFindTarget, "BOOKS");
    // Checked here because the callers depend on the tick: without it a later refusal would have
    // another reason than the one they test.
    EXPECT_EQ(offers(index), "[x] primary");
    return index;
  }

  /// OK on the notebook is refused, as SPAREIX is BOOKS' primary index, and stores nothing.
  void expectRefusedAsPrimary(const Notebook& notebook) {
    // The dump is taken before OK and compared after the refusal, so a store that had written part
    // of its rows before it was refused would fail the test.
    const Texts before = dump();
    notebook.ok();
    const MessageReader::Message refusal = message();
    EXPECT_EQ(refusal.id, "RYN3033E");
    EXPECT_THAT(refusal.text, HasSubstr("SPAREIX<MAIN:V1> is the primary index of BOOKS<MAIN:V1>"));
    EXPECT_EQ(dump(), before);
  }

  // Stores the new name with OK, which ends the notebook's part in the test. Where the notebook is
  // still needed, the tests use `name` and then `apply`.
  static void rename(const Notebook& notebook, const std::string& name) {
    notebook.name(name).ok();
  }

  // The one XDFLD of the sample data as `storedXdflds` gives it. It has the id 1, which the
  // statements on xdfld_key use, and the lowest id puts it first among the rows.
  static constexpr const char* kByName = "NAMEIX.NAMEKEY|BYNAME|MEMBER|MEMBER";

  /// A data object of the DBD, as a host keeps it, on which several notebooks may open.
  static RynuiDBDdata dbdData(ryn::Id id) {
    return RynuiDBDdata(
        DSCorvelObject::find(DSGUI::current()->repository(), ryn::dbdTypeName, id).value());
  }
  // Hands on the address of the caller's object, so two calls with one object give two notebooks
  // on the same data. Two calls of `dbdData` would make two separate objects instead.
  static Notebook invoke(RynuiDBDdata& dbd) {
    return openedBy(8100, [&] { RynuiwdWin::invoke(IWindow::desktopWindow(), &dbd); });
  }

  /// The primary index that the HIDAM page shows.
  static std::string shownPrimary(const Notebook& hidam) {
    const Panel page = hidam.page(kHidamTab);
    return page.text(kPrimaryDbd) + '|' + page.text(kPrimarySegment);
  }
  Texts storedTarget(const char* dbd) const {
    // The last column tells whether the DBD is marked as a primary index, for example
    // "MEMBERS<MAIN:V1>|HOME|0" for NAMEIX after its target segment has changed.
    return stored(
        "SELECT related_dbd_name, related_segment_name, primary_index FROM dbd"
        " WHERE name = '" +
        std::string(dbd) + "'");
  }
};

// Journeys ----------------------------------------------------------------------------------------

TEST_F(Indexes, MadeAtTheSegmentItIsFoundFromBothEndsAfterARestart) {
  // The journey starts at the target segment: the XDFLD is made at LOAN, gets its index by a
  // search, and is read again after the restart from the page of SPAREIX.
  const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
  // LOAN has no XDFLD yet, so there is no row that Open could act on. After the store the same
  // button is enabled.
  EXPECT_FALSE(loan.page(kListTab).isEnabled(kOpen));
  Notebook xdfld = newXdfld(loan, "bysent");
  EXPECT_THAT(xdfld.tabs(), ElementsAre(kXdfldTab, kKeysTab));
  Panel page = xdfld.page(kXdfldTab);
  search(page, kFindIndex, "SPAREIX");
  // Three different treatments show after the restart: the exit comes back in capitals as SPARSE,
  // control 8209 keeps C'a b' as typed, and control 8210 has taken eleven of the twelve
  // characters, 0123456789A.
  page.click(8036).type(kExit, "sparse").type(8209, "C'a b'").type(8210, "0123456789AB");
  // DUE is a field of LOAN and has to be added while LOAN still gives the fields. The next line
  // makes REMINDER the source, which offers SENT and FEE, and DUE stays in its list all the same.
  addKey(xdfld, kDdata, "DUE");
  page.choose(kSource, "REMINDER");
  addKey(xdfld, kSrch, "SENT");
  addKey(xdfld, kSubseq, "FEE");
  // The open notebook's XDFLD does not show in the segment's list before it is stored.
  EXPECT_THAT(loan.rows(kXdflds), IsEmpty());
  xdfld.ok();
  EXPECT_THAT(loan.table(kXdflds), ElementsAre("SPAREKEY|SPAREIX<MAIN:V1>|BYSENT|SYMB"));
  EXPECT_TRUE(loan.page(kListTab).isEnabled(kOpen) && loan.page(kListTab).isEnabled(kRemove));

  restart();
  // BYNAME comes first as it has the lower id. In the new row LOAN is the target and REMINDER the
  // source.
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "SPAREIX.SPAREKEY|BYSENT|LOAN|REMINDER"));
  const Notebook index = openDbd("SPAREIX");
  EXPECT_EQ(shownTarget(index), "MEMBERS<MAIN:V1>|LOAN|BYSENT");
  xdfld = details(index);
  EXPECT_THAT(xdfld.title(), StartsWith("LCHILD=(LOAN,MEMBERS<MAIN:V1>)"));
  page = xdfld.page(kXdfldTab);
  EXPECT_THAT((Texts{page.text(kExit), page.text(8209), page.text(8210), page.text(kSource)}),
              ElementsAre("SPARSE", "C'a b'", "0123456789A", "REMINDER"));
  EXPECT_TRUE(page.isChecked(8036));
  EXPECT_EQ(shownKeys(xdfld), (std::vector<Texts>{{"SENT"}, {"FEE"}, {"DUE"}}));
}

// The journey starts at the other end, with an INDEX DBD that is not stored when its XDFLD is
// opened. The XDFLD therefore waits for its index DBD and segment, and both become known while its
// notebook is open.
TEST_F(Indexes, MadeInANewIndexDbdItIsFoundFromBothEndsAfterARestart) {
  const Notebook index = newDbd("STAFFIX", "INDEX");
  const Panel page = index.page(kIndexTab);
  // Details is not offered yet, as the page has no target.
  EXPECT_EQ(offers(index), "[ ] typing");
  search(page, kFindTarget, "BRANCHES");
  page.choose(kTargetSegment, "STAFF").type(kFieldName, "byno").type(8051, "staffdd");
  Notebook xdfld = details(index);
  // The XDFLD shows the target as the page has it, although neither the page nor the XDFLD has
  // been stored.
  EXPECT_EQ(xdfld.text(kSegment) + '|' + xdfld.text(kDbd), "STAFF|BRANCHES<MAIN:V1>");
  // The index search is off while the INDEX DBD from which the XDFLD was opened is itself not
  // stored.
  EXPECT_FALSE(xdfld.isEnabled(kFindIndex));
  addKey(xdfld, kSrch, "STAFFNO");

  // The segment stores its DBD first, and the open XDFLD learns of both.
  newSegment(index, "STAFFKEY").ok();
  EXPECT_EQ(xdfld.text(kIndexDbd) + '|' + xdfld.text(kIndexSegment), "STAFFIX<MAIN:V1>|STAFFKEY");
  // This apply stores the XDFLD as BYNO. The key and the name below are edits of a stored XDFLD,
  // so both the first store and a later one from the same notebook are covered.
  xdfld.apply();
  addKey(xdfld, kDdata, "STAFFNO");
  xdfld.page(kXdfldTab).type(kName, "BYSTAFF");
  xdfld.ok();
  // The name BYSTAFF was typed in the XDFLD's notebook, and its store has brought it to the open
  // INDEX page in place of BYNO.
  EXPECT_EQ(shownTarget(index), "BRANCHES<MAIN:V1>|STAFF|BYSTAFF");
  index.ok();

  restart();
  // The last part is empty because no source was chosen. The keys are then fields of the target
  // STAFF itself.
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "STAFFIX.STAFFKEY|BYSTAFF|STAFF|"));
  EXPECT_EQ(openDbd("STAFFIX").page(kIndexTab).text(8051), "STAFFDD");
  const Notebook staff = openSegment(openDbd("BRANCHES"), "STAFF");
  staff.page(kListTab).doubleClick(kXdflds, "STAFFKEY");
  xdfld = xdfldNotebook("LCHILD=(STAFFKEY,STAFFIX<MAIN:V1>)");
  // STAFFNO may stand in two lists at once; the empty middle list shows that the second store has
  // not moved it.
  EXPECT_EQ(shownKeys(xdfld), (std::vector<Texts>{{"STAFFNO"}, {}, {"STAFFNO"}}));
}

// OK on the XDFLD has to store LOANIX before itself, because its row refers to that DBD by id. A
// check that LOANIX fails must then stop both stores.
TEST_F(Indexes, AnXdfldStoresItsNewIndexDbdFirstAndWithItsChecks) {
  const Notebook index = newDbd("LOANIX", "INDEX");
  search(index.page(kIndexTab), kFindTarget, "MEMBERS");
  const Notebook xdfld = details(index);
  xdfld.page(kXdfldTab).type(kName, "BYDUE");
  // LOAN is chosen after the XDFLD notebook was opened, and the XDFLD is stored for LOAN in the
  // end. The value 100 is what the first OK is refused for, with RYN2108E.
  index.page(kIndexTab).choose(kTargetSegment, "LOAN").type(8071, "100");
  xdfld.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN2108E"));
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName));

  index.page(kIndexTab).type(8071, "512");
  xdfld.ok();
  // Nothing follows the dot, as LOANIX has no segment yet.
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "LOANIX.|BYDUE|LOAN|"));
  EXPECT_EQ(shownTarget(index), "MEMBERS<MAIN:V1>|LOAN|BYDUE");
}

// Target and source of the XDFLD are the same segment, which is renamed from CARD to PASS before
// either is stored. The stored row has PASS in both places, so the XDFLD takes the ids and names
// after the segment's store and not from its own fields.
TEST_F(Indexes, AnXdfldStoresItsNewSegmentFirstUnderTheNameThatItHasByThen) {
  const Notebook segment = newSegment(openDbd("MEMBERS"), "card");
  const Notebook xdfld = newXdfld(segment, "BYCARD");
  EXPECT_EQ(xdfld.text(kSegment), "CARD");
  xdfld.page(kXdfldTab).choose(kSource, "CARD");
  segment.name("PASS");
  xdfld.ok();
  // The XDFLD was given no index DBD, so the part before the first '|' is empty.
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "|BYCARD|PASS|PASS"));
  EXPECT_THAT(segment.table(kXdflds), ElementsAre("||BYCARD|INDX"));
}

// Ticking "primary" fixes the target segment to the first one of BOOKS and locks segment and field
// name; unticking opens them again. The test goes through both directions and stores after each.
TEST_F(Indexes, APrimaryIndexTakesTheFirstSegmentOfItsTarget) {
  const Notebook index = openDbd("SPAREIX");
  const Panel page = index.page(kIndexTab);
  search(page, kFindTarget, "BOOKS");
  EXPECT_EQ(offers(index), "[x] primary");
  EXPECT_EQ(shownTarget(index), "BOOKS<MAIN:V1>|BOOK|");
  page.click(kPrimary);
  // With the tick gone, an XDFLD is possible again, so typing and Details come back.
  EXPECT_EQ(offers(index), "[ ] primary typing details");
  page.choose(kTargetSegment, "COPY");
  index.ok();

  // The stored dependent segment is the first row now.
  const Notebook again = openDbd("SPAREIX");
  EXPECT_THAT(again.rows(kTargetSegment), ElementsAre("COPY", "BOOK", ""));
  EXPECT_EQ(offers(again), "[ ] primary typing");
  // Ticking once more has to replace the stored segment COPY by BOOK. The click on 8170 sets the
  // second index option, which the last assertion reads as 1.
  again.page(kIndexTab).click(kPrimary).click(8170);
  again.ok();

  restart();
  EXPECT_EQ(offers(openDbd("SPAREIX")), "[x] primary");
  // In "1|2|5|0|1" the 1 is the primary mark, 2 the id of BOOKS and 5 the id of its first segment
  // BOOK. COPY has left no trace.
  EXPECT_THAT(stored("SELECT primary_index, related_dbd_id, related_segment_id, index_option_a,"
                     " index_option_b FROM dbd WHERE id = 20"),
              ElementsAre("1|2|5|0|1"));
}

// The INDEX page ----------------------------------------------------------------------------------

TEST_F(Indexes, ASearchForAnotherKindOfTargetUnlocksThePage) {
  const Notebook index = openDbd("BOOKSIX");
  // BOOKSIX is the primary index of BOOKS. With BRANCHES as the target the box is neither ticked
  // nor enabled, and the page falls back to the first segment of the new target.
  search(index.page(kIndexTab), kFindTarget, "BRANCHES");
  EXPECT_EQ(offers(index), "[ ] typing details");
  EXPECT_EQ(index.text(kTargetSegment), "BRANCH");
  EXPECT_THAT(index.rows(kTargetSegment), ElementsAre("BRANCH", "STAFF"));
}

// The DBD's own columns are emptied while its XDFLD still points to it, so the page has to take
// target, segment and field name from the XDFLD.
TEST_F(Indexes, AnIndexDbdWithoutNamesOfItsOwnShowsThoseOfItsXdfld) {
  execute(
      "UPDATE dbd SET related_dbd_id = NULL, related_dbd_name = '', related_segment_id = NULL,"
      " related_segment_name = '', index_field_name = '' WHERE name = 'NAMEIX'");
  const Notebook index = openDbd("NAMEIX");
  EXPECT_EQ(shownTarget(index), "MEMBERS<MAIN:V1>|MEMBER|BYNAME");
  index.ok();
  // `storedXdflds` also demands that the INDEX DBD's row agrees with the XDFLD, so this passes
  // only if OK has written the names back into the row of NAMEIX.
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName));
}

// Key, source and XDFLD of a discarded Details must not come along with the next store of the
// INDEX DBD. The second Details shows what the page itself still has, the name BYTITLE, and
// nothing of the first one's edits.
TEST_F(Indexes, ACancelledDetailsLeavesNothingBehind) {
  freeBooksix();
  const Notebook index = openDbd("BOOKSIX");
  // The click takes the tick of "primary" away, without which the field name could not be typed.
  index.page(kIndexTab).click(kPrimary).type(kFieldName, "BYTITLE");
  Notebook xdfld = details(index);
  addKey(xdfld, kSrch, "TITLE");
  xdfld.page(kXdfldTab).choose(kSource, "COPY");
  discard(xdfld);
  // Stores the DBD with the field name BYTITLE and creates no XDFLD for it; that is left to OK in
  // the XDFLD's own notebook.
  index.apply();
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName));
  EXPECT_EQ(offers(index), "[ ] primary typing details");

  xdfld = details(index);
  EXPECT_EQ(xdfld.text(kName) + '|' + xdfld.text(kSource), "BYTITLE|");
  // Three empty lists: the key TITLE went with the discarded notebook.
  EXPECT_EQ(shownKeys(xdfld), std::vector<Texts>(3));
  index.page(kIndexTab).type(kFieldName, "BYAUTHOR");
  index.apply();
  xdfld.ok();
  // The name typed on the page after the notebook was opened has reached the XDFLD, which is
  // stored as BYAUTHOR.
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "BOOKSIX.BOOKKEY|BYAUTHOR|BOOK|"));
  // "primary" is no longer offered, since BOOKSIX now has an XDFLD.
  EXPECT_EQ(offers(index), "[ ] typing details");
}

// Opening Details takes the page's unstored choice into the XDFLD, and cancelling must not undo
// that choice on the page. The second pass leaves LOAN and BYLOAN standing, and the Details after
// the loop stores just these.
TEST_F(Indexes, WhatDetailsWroteSurvivesTheFillAndTheReset) {
  const Notebook index = openDbd("NAMEIX");
  for (const std::string segment : {"HOME", "LOAN"}) {
    index.page(kIndexTab).choose(kTargetSegment, segment).type(kFieldName, "BY" + segment);
    const Notebook xdfld = details(index);
    EXPECT_EQ(xdfld.text(kSegment) + '|' + xdfld.text(kName), segment + "|BY" + segment);
    xdfld.cancel();
    EXPECT_THAT(storedXdflds(), ElementsAre(kByName));
  }
  details(index).ok();
  index.cancel();  // the XDFLD's store has left the DBD's nothing to store
  EXPECT_FALSE(index.isOpen());
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYLOAN|LOAN|MEMBER"));
}

// A second press of Details, with the XDFLD's notebook open, passes the page's new target on to
// it. The name TYPED and the index SPAREIX, both edited in the XDFLD's notebook, are kept.
TEST_F(Indexes, DetailsBringsTheOpenNotebookUpToDateAndKeepsItsEdits) {
  const Notebook index = openDbd("NAMEIX");
  const Notebook xdfld = details(index);
  xdfld.page(kXdfldTab).type(kName, "TYPED");
  search(xdfld.page(kXdfldTab), kFindIndex, "SPAREIX");
  search(index.page(kIndexTab), kFindTarget, "BRANCHES");
  // A plain click, as no second notebook opens for the same XDFLD.
  index.page(kIndexTab).click(kDetails);

  EXPECT_THAT(xdfldNotebook("LCHILD=(BRANCH,").rows(kSource),
              ElementsAre("MEMBER", "BRANCH", "STAFF"));
  EXPECT_THAT(xdfld.rows(kFields), IsEmpty());  // BRANCHES has no MEMBER
  xdfld.ok();
  // The source is empty in the stored row, since MEMBER leads to no segment in BRANCHES.
  EXPECT_THAT(storedXdflds(), ElementsAre("SPAREIX.SPAREKEY|TYPED|BRANCH|"));
}

// The XDFLD's own notebook gives it another index DBD. The notebook of the first one, open all the
// while, no longer has it, and its store and its Details leave it where it is.
TEST_F(Indexes, AnXdfldThatAnotherNotebookGivesAnotherIndexIsNoLongerTheFirstOnes) {
  const Notebook index = openDbd("NAMEIX");
  const Notebook xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  search(xdfld.page(kXdfldTab), kFindIndex, "SPAREIX");
  xdfld.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("SPAREIX.SPAREKEY|BYNAME|MEMBER|MEMBER"));

  index.page(kIndexTab).type(kFieldName, "BYCARD");
  // NAMEIX has lost its XDFLD to SPAREIX, so this Details makes a new one with the name BYCARD
  // from the page and without a source. The old XDFLD keeps its name.
  details(index).ok();
  index.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(storedXdflds(), ElementsAre("SPAREIX.SPAREKEY|BYNAME|MEMBER|MEMBER",
                                          "NAMEIX.NAMEKEY|BYCARD|MEMBER|"));
}

// Here Details is not pressed again after the target has changed. The XDFLD's OK therefore stores
// it where it was, and the page's later choice stays an open edit until the DBD's own OK moves the
// XDFLD to STAFF.
TEST_F(Indexes, WhatIsChosenAfterDetailsOutlastsTheStoreOfTheXdfld) {
  const Notebook index = openDbd("NAMEIX");
  const Notebook xdfld = details(index);
  search(index.page(kIndexTab), kFindTarget, "BRANCHES");
  index.page(kIndexTab).choose(kTargetSegment, "STAFF");
  xdfld.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName));
  EXPECT_EQ(shownTarget(index), "BRANCHES<MAIN:V1>|STAFF|BYNAME");
  index.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYNAME|STAFF|"));
}

// The first press finds the stored XDFLD gone, reports RYN3021E and opens nothing. That failure
// also makes the INDEX DBD forget it, so that the second press makes a new XDFLD from the names on
// the page.
TEST_F(Indexes, DetailsStartsAfreshWhenAnotherToolHasDeletedTheXdfld) {
  const Notebook index = openDbd("NAMEIX");
  execute("DELETE FROM xdfld");
  index.page(kIndexTab).click(kDetails);
  EXPECT_THAT(messages(), ElementsAre("RYN3021E"));
  EXPECT_THAT(windowsNamed("notebook-8102"), IsEmpty());
  details(index).ok();
  // The new XDFLD has no source, whereas the deleted one had MEMBER.
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYNAME|MEMBER|"));
}

// A target segment may be typed before it exists. The XDFLD then keeps the name without an id, and
// a later store ties it to the segment that has got this name in the meantime.
TEST_F(Indexes, AnXdfldWhoseTargetSegmentIsOnlyANameFindsItLater) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook index = openDbd("NAMEIX");
  const Panel page = index.page(kIndexTab);
  page.type(kTargetSegment, "LATER");
  index.apply();
  const Notebook xdfld = details(index);
  EXPECT_THAT(xdfld.title(), StartsWith("LCHILD=(LATER,MEMBERS<MAIN:V1>)"));
  xdfld.ok();

  newSegment(members, "LATER").ok();
  // Storing the XDFLD again is what makes the link. The target in the row below is read through
  // the segment's id, so LATER would show as empty if it were still a mere name.
  details(index).ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYNAME|LATER|MEMBER"));

  // The same when the INDEX DBD is stored for another reason.
  page.type(kTargetSegment, "LATEST");
  index.apply();
  newSegment(members, "LATEST").ok();
  // Another setting of the page is changed, so that the DBD has something of its own to store.
  page.click(8034);
  index.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYNAME|LATEST|MEMBER"));
}

// The menu command deletes HOME after it has been chosen as the target and before the XDFLD is
// stored. The store succeeds with the name HOME and no id instead of pointing to a row that has
// gone.
TEST_F(Indexes, ATargetThatIsDeletedAfterDetailsStaysAName) {
  const Notebook index = openDbd("NAMEIX");
  index.page(kIndexTab).choose(kTargetSegment, "HOME");
  const Notebook xdfld = details(index);
  openSegment(openDbd("MEMBERS"), "HOME").menu(8115);
  xdfld.ok();
  EXPECT_THAT(stored("SELECT segment_id, segment_name FROM xdfld"), ElementsAre("|HOME"));
}

// NOWHERE is no segment, so no segment's list would show the XDFLD, and BRANCHES, found as its
// index, is a DBD that the other tests use as a target. Such a row could not be opened from either
// end, so the store is refused with RYN3029E.
TEST_F(Indexes, AnXdfldThatNeitherEndWouldListIsRefused) {
  const Notebook index = openDbd("NAMEIX");
  index.page(kIndexTab).type(kTargetSegment, "NOWHERE");
  const Notebook xdfld = details(index);
  search(xdfld.page(kXdfldTab), kFindIndex, "BRANCHES");
  const Texts before = dump();
  xdfld.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3029E"));
  EXPECT_EQ(dump(), before);
}

// The page is filled with values that fail one check after another. Each step expects the message
// and the focus of the first check that still fails, then types what passes it. A step starts from
// what the former ones have typed, so the steps cannot be reordered or left out singly.
TEST_F(Indexes, TheDataSetChecksRunInTheirOrder) {
  const Notebook index = openDbd("SPAREIX");
  const Panel page = index.page(kIndexTab);
  EXPECT_EQ(page.text(8047), "0");
  page.type(8051, "1A").type(8052, "2B").type(8071, "8704").type(8072, "100");
  page.type(8046, "40000").type(8047, "40000").type(8064, "30714").type(8065, "30714");

  // Each failure, and the typing that gets past it.
  const struct {
    const char* message;
    // The control that has the focus after the refusal. The typing may go to other controls too,
    // as in the step that changes 8072 and 8046 while the focus is on 8047.
    int control;
    std::vector<std::pair<int, const char*>> typing;
  } steps[] = {
      {"RYN2093E", 8051, {{8051, "steplib"}}},
      {"RYN2122E", 8051, {{8051, "same"}}},
      {"RYN2093E", 8052, {{8052, "qblks"}}},
      {"RYN2122E", 8052, {{8052, "same"}}},
      {"RYN2149E", 8052, {{8052, "other"}}},
      {"RYN2108E", 8071, {{8071, "32768"}}},
      {"RYN2096E", 8071, {{8071, "0"}}},
      {"RYN2108E", 8072, {{8072, "32768"}}},
      {"RYN2096E", 8072, {{8072, "10240"}}},
      {"RYN2098E", 8046, {{8046, "10"}}},
      {"RYN2098E", 8047, {{8047, "9"}}},
      {"RYN2121E", 8046, {{8046, "0"}}},
      {"RYN2121E", 8047, {{8072, "0"}, {8046, "10"}}},
      {"RYN2120E", 8064, {{8064, "3277"}}},
      {"RYN2120E", 8065, {{8065, "3276"}}},
      {"RYN2133E", 8065, {{8065, "3641"}}},
      {"RYN2119E", 8064, {{8064, "3276"}}},
      {"RYN2119E", 8065, {{8065, "3640"}}},
  };
  for (const auto& step : steps) {
    index.apply();
    // ASSERT and not EXPECT, because after a wrong message the remaining steps would start from a
    // state that they are not made for.
    ASSERT_THAT(messages(), ElementsAre(step.message)) << step.control;
    ASSERT_EQ(index.focus(), step.control) << step.message;
    for (const auto& [control, text] : step.typing) page.type(control, text);
  }
  page.choose(8145, "DISK02");
  index.ok();
  // The final lengths are the largest that pass RYN2119E with their factors: 10 times 3276 and 9
  // times 3640 are both 32760. One byte more each, 3277 and 3641, gave 32770 and 32769 and was
  // refused in the last two steps.
  EXPECT_THAT(stored("SELECT dd1_name, dd2_name, device, block1, block2, record1, record2"
                     " FROM dataset WHERE dbd_id = 20"),
              ElementsAre("SAME|OTHER|DISK02|10|9|3276|3640"));
}

// Both ends at once -------------------------------------------------------------------------------

TEST_F(Indexes, AStoredChangeOfTargetMovesTheXdfld) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook member = openSegment(members, "MEMBER");
  const Notebook loan = openSegment(members, "LOAN");
  const Notebook xdfld = openXdfld(member);
  // An edit of another member of the XDFLD, left open to see that it survives the move which the
  // INDEX DBD's store makes.
  xdfld.page(kXdfldTab).type(kExit, "TYPED");

  const Notebook index = openDbd("NAMEIX");
  index.page(kIndexTab).choose(kTargetSegment, "LOAN").type(kFieldName, "BYLOAN");
  // This store writes both ends: it changes NAMEIX and takes the XDFLD from MEMBER's list to
  // LOAN's. The open notebooks of both segments and of the XDFLD have to follow without being
  // opened again.
  index.ok();
  EXPECT_THAT(member.rows(kXdflds), IsEmpty());
  EXPECT_FALSE(member.page(kListTab).isEnabled(kOpen));
  EXPECT_THAT(loan.table(kXdflds), ElementsAre("NAMEKEY|NAMEIX<MAIN:V1>|BYLOAN|INDX"));
  EXPECT_EQ(xdfld.text(kSegment) + '|' + xdfld.text(kName), "LOAN|BYLOAN");
  // The source is still MEMBER and therefore leads the list; LOAN and its descendant REMINDER
  // follow as the choices under the new target.
  EXPECT_THAT(xdfld.rows(kSource), ElementsAre("MEMBER", "LOAN", "REMINDER"));

  xdfld.page(kXdfldTab).choose(kSource, "REMINDER");
  xdfld.ok();
  // MEMBER was opened while the XDFLD was still in its list. Its store must not bring the XDFLD
  // back or delete it.
  member.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYLOAN|LOAN|REMINDER"));
  EXPECT_EQ(openXdfld(loan).text(kExit), "TYPED");
  EXPECT_EQ(shownTarget(openDbd("NAMEIX")), "MEMBERS<MAIN:V1>|LOAN|BYLOAN");
}

// The page has an unstored target BOOKS with COPY when the other end stores BRANCHES with STAFF.
// The page has to take the DBD, the segment and the field name as one set; a mixture such as
// BRANCHES with COPY would name a segment that the DBD does not have.
TEST_F(Indexes, AnOpenIndexPageTakesTargetAndSegmentTogetherFromTheOtherEnd) {
  const Notebook index = openDbd("SPAREIX");
  search(index.page(kIndexTab), kFindTarget, "BOOKS");
  index.page(kIndexTab).click(kPrimary).choose(kTargetSegment, "COPY").type(8051, "TYPED");
  const Notebook xdfld = newXdfld(openSegment(openDbd("BRANCHES"), "STAFF"), "BYNO");
  search(xdfld.page(kXdfldTab), kFindIndex, "SPAREIX");
  xdfld.ok();

  EXPECT_EQ(shownTarget(index), "BRANCHES<MAIN:V1>|STAFF|BYNO");
  EXPECT_THAT(index.rows(kTargetSegment), ElementsAre("STAFF", "BRANCH", ""));
  EXPECT_EQ(offers(index), "[ ] typing details");
  // An entry that has nothing to do with the target is still the user's.
  EXPECT_EQ(index.text(8051), "TYPED");
  index.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "SPAREIX.SPAREKEY|BYNO|STAFF|"));
}

// The two notebooks change different members: one the name and the search list, the other the exit
// and the duplicate data list. Each store writes what its own notebook has edited, so the second
// store does not put back old values over the first.
TEST_F(Indexes, TwoNotebooksOnOneXdfldKeepEachOthersEdits) {
  const Notebook here = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  const Notebook there = details(openDbd("NAMEIX"));
  addKey(here, kSrch, "FORENAME");
  here.page(kXdfldTab).type(kName, "BYBOTH");
  addKey(there, kDdata, "CARDNO");
  there.page(kXdfldTab).type(kExit, "SPARSE");
  here.apply();
  EXPECT_EQ(there.text(kName), "BYBOTH");
  there.ok();

  EXPECT_EQ(here.text(kExit), "SPARSE");
  EXPECT_EQ(shownKeys(here), (std::vector<Texts>{{"SURNAME", "FORENAME"}, {"CARDNO"}, {"CARDNO"}}));
  here.cancel();
  EXPECT_THAT(storedKeys(),
              ElementsAre("SUBSEQ|CARDNO", "SRCH|SURNAME", "SRCH|FORENAME", "DDATA|CARDNO"));
}

// A tool changes the file while FORENAME is added to the search fields, at either end. A list that
// the notebook has not edited keeps what the file has; the one that it has edited is written over
// the rows that it read, and is refused over others.
TEST_F(Indexes, AStoreWritesOnlyTheKeyListsThatItsNotebookHasEdited) {
  const struct {
    const char* tool;
    const char* statements;
    // The expected rows are in the order of `storedKeys`.
    Texts keys;  // empty: refused
  } cases[] = {
      {"changes the other lists",
       "DELETE FROM xdfld_key WHERE list = 'SUBSEQ';"
       "INSERT INTO xdfld_key (xdfld_id, list, position, field_id, field_name)"
       "  VALUES (1, 'DDATA', 1, 3, 'FORENAME')",
       {"SRCH|SURNAME", "SRCH|FORENAME", "DDATA|FORENAME"}},
      {"changes a column",
       "UPDATE xdfld SET exit_routine = 'THEIRS'",
       {"SUBSEQ|CARDNO", "SRCH|SURNAME", "SRCH|FORENAME"}},
      {"renames a search field",
       "UPDATE field SET name = 'FAMILY' WHERE id = 2",
       {"SUBSEQ|CARDNO", "SRCH|FAMILY", "SRCH|FORENAME"}},
      {"adds a search field",
       "INSERT INTO xdfld_key (xdfld_id, list, position, field_id, field_name)"
       "  VALUES (1, 'SRCH', 2, 1, 'CARDNO')",
       {}},
      {"ties the search field to another",
       "UPDATE xdfld_key SET field_id = 1 WHERE list = 'SRCH'",
       {}},
  };
  for (const bool fromIndex : {false, true}) {
    for (const auto& [tool, statements, keys] : cases) {
      SCOPED_TRACE(std::string(tool) + (fromIndex ? ", at the INDEX DBD" : ", at the target"));
      const Notebook dbd = openDbd(fromIndex ? "NAMEIX" : "MEMBERS");
      const Notebook xdfld = fromIndex ? details(dbd) : openXdfld(openSegment(dbd, "MEMBER"));
      addKey(xdfld, kSrch, "FORENAME");
      // The revision is raised along with the tool's statements, so the XDFLD's own row has
      // changed since the notebook read it, even where the statements touch nothing but key or
      // field rows.
      execute(std::string(statements) + "; UPDATE xdfld SET revision = revision + 1");
      const Texts before = storedKeys();
      if (keys.empty()) {
        expectRefusal(xdfld, "RYN3020E");
        EXPECT_EQ(storedKeys(), before);
        // The refused notebook still holds its edit and has to go before the next case opens the
        // XDFLD afresh.
        discard(xdfld);
      } else {
        xdfld.apply();
        EXPECT_THAT(messages(), IsEmpty());
        EXPECT_EQ(storedKeys(), keys);
        std::vector<Texts> shown(3);  // as the notebook shows them now
        // Sorts the expected rows into the form of `shownKeys`. From "SRCH|FORENAME" the part
        // before '|' picks the list and the rest, from position 5 on, is the field, which goes
        // into the first of the three vectors.
        for (const std::string& key : keys) {
          const std::string list = key.substr(0, key.find('|'));
          shown.at(list == "SRCH"     ? 0
                   : list == "SUBSEQ" ? 1
                                      : 2)
              .push_back(key.substr(list.size() + 1));
        }
        EXPECT_EQ(shownKeys(xdfld), shown);
        xdfld.cancel();
      }
      dbd.cancel();
      // Puts back the keys, the exit and the field name of the sample data, as the next case works
      // on the same database. A case that changes something else needs its own undo here.
      execute(
          "DELETE FROM xdfld_key; UPDATE xdfld SET exit_routine = '';"
          "UPDATE field SET name = 'SURNAME' WHERE id = 2;"
          "INSERT INTO xdfld_key (xdfld_id, list, position, field_id, field_name)"
          "  VALUES (1, 'SRCH', 1, 2, 'SURNAME'), (1, 'SUBSEQ', 1, 1, 'CARDNO')");
    }
  }
}

// The key list has been edited, but the XDFLD that its rows would belong to has gone. The store
// reports RYN3021E and does not create the XDFLD again.
TEST_F(Indexes, AKeyListOfAnXdfldThatSomeoneElseHasDeletedIsNotStored) {
  const Notebook xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  addKey(xdfld, kDdata, "FORENAME");
  execute("DELETE FROM xdfld");
  expectRefusal(xdfld, "RYN3021E");
}

// Both XDFLDs are open and unstored when they choose SPAREIX, so neither notebook can see the
// conflict at that time. The rule is enforced when they are stored: the first one gets the index
// and the second is refused with RYN3027E.
TEST_F(Indexes, AnIndexDbdHasOneXdfld) {
  const Notebook index = openDbd("SPAREIX");
  search(index.page(kIndexTab), kFindTarget, "MEMBERS");
  index.page(kIndexTab).type(kFieldName, "SECOND");
  const Notebook second = details(index);
  const Notebook first = newXdfld(openSegment(openDbd("MEMBERS"), "HOME"), "FIRST");
  search(first.page(kXdfldTab), kFindIndex, "SPAREIX");
  first.ok();
  second.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3027E"));
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "SPAREIX.SPAREKEY|FIRST|HOME|"));
}

// Remove marks the XDFLD in the segment's notebook and closes the notebook open on it at the
// target end. Discarding the segment's notebook brings it back, which the first half shows.
TEST_F(Indexes, RemoveTakesEffectWithTheSegmentAndFreesTheIndexDbd) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook index = openDbd("NAMEIX");
  const Notebook old = details(index);
  Notebook member = openSegment(members, "MEMBER");
  const Notebook removed = openXdfld(member);
  member.page(kListTab).click(kRemove);
  EXPECT_FALSE(removed.isOpen());
  EXPECT_FALSE(member.page(kListTab).isEnabled(kOpen) || member.page(kListTab).isEnabled(kRemove));
  discard(member);
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName));

  member = openSegment(members, "MEMBER");
  member.page(kListTab).click(kRemove);
  const Notebook xdfld = newXdfld(member, "BYFIRST");
  search(xdfld.page(kXdfldTab), kFindIndex, "NAMEIX");
  // MEMBER is not stored by itself here. The OK of its new XDFLD carries the removal of BYNAME
  // with it, which is what frees NAMEIX; otherwise the INDEX DBD would have two XDFLDs.
  xdfld.ok();
  EXPECT_FALSE(old.isOpen());
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYFIRST|MEMBER|"));
  // The keys of BYNAME went with it, and BYFIRST was given none.
  EXPECT_THAT(storedKeys(), IsEmpty());
  EXPECT_EQ(details(index).text(kName), "BYFIRST");
}

// The last choice wins ----------------------------------------------------------------------------

TEST_F(Indexes, GoingBackToTheStoredTargetAndNameIsAChoiceToo) {
  // The page goes to LOAN and BYLOAN, passes that to Details, and returns to the stored MEMBER and
  // BYNAME. The return equals the stored row and must still count as a change, as otherwise the
  // XDFLD would stay at LOAN. This holds whichever of the two is stored first.
  for (const bool xdfldGoesFirst : {false, true}) {
    const Notebook index = openDbd("NAMEIX");
    const Panel page =
        index.page(kIndexTab).choose(kTargetSegment, "LOAN").type(kFieldName, "BYLOAN");
    const Notebook xdfld = details(index);
    xdfld.page(kXdfldTab).type(kExit, xdfldGoesFirst ? "FIRST" : "LAST");
    page.choose(kTargetSegment, "MEMBER").type(kFieldName, "BYNAME");
    // Either the XDFLD is stored first by its own OK, or the answer Save is prepared for the
    // question that the DBD's OK raises about the open XDFLD. That question is the one message
    // expected below.
    xdfldGoesFirst ? xdfld.ok() : answer(QMessageBox::Save);
    index.ok();
    EXPECT_EQ(messages().size(), xdfldGoesFirst ? 0U : 1U);
    EXPECT_THAT(storedXdflds(), ElementsAre(kByName));
    EXPECT_THAT(stored("SELECT exit_routine FROM xdfld"),
                ElementsAre(xdfldGoesFirst ? "FIRST" : "LAST"));
  }
}

// The segment's new name PATRON is typed and not stored, so the XDFLD goes on showing MEMBER. Were
// the typed name taken for an edit of the XDFLD's target, it would hold the XDFLD at MEMBER when
// the INDEX DBD moves it to BRANCHES.
TEST_F(Indexes, ATypedNameOfItsSegmentDoesNotPinAnXdfldToIt) {
  const Notebook xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER").name("PATRON"));
  EXPECT_EQ(xdfld.text(kSegment), "MEMBER");  // as its store stores it
  const Notebook index = openDbd("NAMEIX");
  search(index.page(kIndexTab), kFindTarget, "BRANCHES");
  index.ok();
  EXPECT_EQ(xdfld.text(kSegment) + '|' + xdfld.text(kDbd), "BRANCH|BRANCHES<MAIN:V1>");
  xdfld.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYNAME|BRANCH|"));
}

TEST_F(Indexes, ADbdThatBecomesAnIndexTakesTheTargetOfItsXdfld) {
  const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
  // Set is pressed before the XDFLD is stored, after that, and in the DBD's next notebook.
  for (const std::string name : {"BEFORE", "AFTER", "LATER"}) {
    Notebook index = openedBy(8100, [&] { host().click("new"); }).name(name);
    // Makes the DBD an INDEX DBD on its general page. The number 8030 is also that of kNew, but
    // there it is the button in a segment's list of XDFLDs.
    const auto set = [&] { index.general().choose(8044, "INDEX").click(8030); };
    // For LATER the first notebook is finished here, and a new one is opened below once the XDFLD
    // is stored.
    name == "LATER" ? index.ok() : index.apply();
    const Notebook xdfld = newXdfld(loan, "BYDUE");
    search(xdfld.page(kXdfldTab), kFindIndex, name);
    if (name == "BEFORE") set();
    xdfld.ok();
    if (name == "LATER") index = openDbd(name);
    if (name != "BEFORE") set();

    EXPECT_EQ(shownTarget(index), "MEMBERS<MAIN:V1>|LOAN|BYDUE") << name;
    index.ok();
    // `back` is the XDFLD made in this pass, which has the highest id. Nothing follows the dot, as
    // these DBDs have no segments.
    EXPECT_EQ(storedXdflds().back(), name + ".|BYDUE|LOAN|");
  }
}

// NAMEIX starts with the primary mark although it has an XDFLD, so its page is locked. The store
// at the segment end clears this on the open page. The rest shows that names typed at one end
// survive stores made at the other.
TEST_F(Indexes, AnOpenPageKeepsATypedNameAndIsUnlockedByTheOtherEndsStore) {
  execute("UPDATE dbd SET primary_index = 1 WHERE name = 'NAMEIX'");
  const Notebook index = openDbd("NAMEIX");
  EXPECT_EQ(offers(index), "[x] primary");
  const Notebook here = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  here.page(kXdfldTab).type(kExit, "SPARSE");
  here.ok();
  EXPECT_EQ(offers(index), "[ ] typing details");

  // A search takes the page's entries into the data object, and they are still the user's.
  const Notebook there = details(index);
  // The name is typed and the search opened and dismissed without a choice. The dismissed search
  // must not turn TYPED into a value that the next store from the index page may replace.
  there.page(kXdfldTab).type(kName, "TYPED").click(kFindIndex);
  searchDialog().click("dismiss");
  index.page(kIndexTab).choose(kTargetSegment, "LOAN");
  index.apply();
  // The segment follows the DBD's store, since it was not edited in this notebook, while the typed
  // name stays.
  EXPECT_EQ(there.text(kSegment) + '|' + there.text(kName), "LOAN|TYPED");

  index.page(kIndexTab).type(kFieldName, "MINE").click(kFindTarget);
  searchDialog().click("dismiss");
  there.ok();
  // The same in the other direction: MINE is an open edit of the index page and outlasts the store
  // of the XDFLD, which has the name TYPED.
  EXPECT_EQ(index.text(kFieldName), "MINE");
}

// MEMBER's notebook holds a removal of BYNAME when the INDEX DBD moves BYNAME to BRANCHES. The
// XDFLD is no longer MEMBER's by then, so MEMBER's store must leave both it and its keys in place.
TEST_F(Indexes, AnUnstoredDeletionDoesNotFollowAnXdfldToItsNewTarget) {
  const Notebook member = openSegment(openDbd("MEMBERS"), "MEMBER");
  member.page(kListTab).click(kRemove);
  const Notebook index = openDbd("NAMEIX");
  search(index.page(kIndexTab), kFindTarget, "BRANCHES");
  index.ok();
  member.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYNAME|BRANCH|"));
  EXPECT_THAT(storedKeys(), ElementsAre("SUBSEQ|CARDNO", "SRCH|SURNAME"));
}

// Two refusals at the store of an XDFLD: with GENRES as its index it could not be reached again,
// RYN3029E, and BOOKSIX is a primary index, which an XDFLD may not use, RYN3033E.
TEST_F(Indexes, AnXdfldIsNotStoredOutOfReachNorOnAPrimaryIndex) {
  const Notebook index = openDbd("NAMEIX");
  search(index.page(kIndexTab), kFindTarget, "FEES");
  const Notebook there = details(index);
  search(there.page(kXdfldTab), kFindIndex, "GENRES");
  expectRefusal(there, "RYN3029E");

  const Notebook here = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  search(here.page(kXdfldTab), kFindIndex, "BOOKSIX");
  expectRefusal(here, "RYN3033E");
}

TEST_F(Indexes, NoOtherEndTakesAnIndexThatServesADbdAlready) {
  execute("UPDATE dbd SET related_dbd_id = 1 WHERE id = 20");  // a target, and no XDFLD yet
  // The three are in use in different ways: NAMEIX by its XDFLD, BOOKSIX as the primary index of
  // BOOKS, and SPAREIX by the target that the statement above gave it. A new HIDAM DBD is refused
  // each of them with RYN3034E.
  for (const char* index : {"NAMEIX", "BOOKSIX", "SPAREIX"}) {
    const Notebook shelves = newDbd("SHELVES", "HIDAM");
    search(shelves.page(kHidamTab), kFindTarget, index);
    expectRefusal(shelves, "RYN3034E");
    discard(shelves);
  }

  // An XDFLD of another DBD, from its segment, a new one or the Details of another index.
  const Notebook branches = openDbd("BRANCHES");
  // Functions and not notebooks, so that each XDFLD is opened when its turn comes and discarded
  // before the next one.
  const std::function<Notebook()> elsewhere[] = {
      [&] { return newXdfld(openSegment(branches, "STAFF"), "BYNO"); },
      [&] { return newXdfld(newSegment(branches, "DESK"), "BYDESK"); },
      [&] {
        const Notebook index = openDbd("NAMEIX");
        search(index.page(kIndexTab), kFindTarget, "BRANCHES");
        return details(index);
      }};
  for (const auto& open : elsewhere) {
    const Notebook xdfld = open();
    search(xdfld.page(kXdfldTab), kFindIndex, "SPAREIX");
    expectRefusal(xdfld, "RYN3034E");
    discard(xdfld);
  }
  // The same index is accepted for an XDFLD of MEMBERS, since SPAREIX names that DBD as its target
  // already. Just the DBD has to agree; LOAN is free to choose.
  const Notebook loan = newXdfld(openSegment(openDbd("MEMBERS"), "LOAN"), "BYDUE");
  search(loan.page(kXdfldTab), kFindIndex, "SPAREIX");
  loan.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "SPAREIX.SPAREKEY|BYDUE|LOAN|"));

  const Notebook index = openDbd("BOOKSIX");
  search(index.page(kIndexTab), kFindTarget, "MEMBERS");
  // BOOKS still names BOOKSIX as its primary index, so BOOKSIX cannot turn to MEMBERS. The refused
  // notebook stays open, and going back to BOOKS makes its store acceptable.
  expectRefusal(index, "RYN3034E");
  search(index.page(kIndexTab), kFindTarget, "BOOKS");
  index.ok();
  EXPECT_THAT(messages(), IsEmpty());
}

// Counterpart of the refusals above: SPAREIX has MEMBERS as its target and no XDFLD, and here the
// change to BRANCHES comes from its own page. The owner of the target may change it, so the XDFLD
// opened by Details is stored.
TEST_F(Indexes, AnIndexDbdsOwnPageGivesItsNewXdfldAnotherTarget) {
  execute("UPDATE dbd SET related_dbd_id = 1 WHERE id = 20");
  const Notebook index = openDbd("SPAREIX");
  search(index.page(kIndexTab), kFindTarget, "BRANCHES");
  index.page(kIndexTab).type(kFieldName, "BYBRANCH");
  details(index).ok();
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "SPAREIX.SPAREKEY|BYBRANCH|BRANCH|"));
}

/// BOOKS takes SPAREIX as its primary index, and an XDFLD of BOOK takes it as its index. The
/// parameter says whether the HIDAM DBD is stored first.
class PrimaryAndSecondary : public Indexes, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Order, PrimaryAndSecondary, testing::Bool(),
                         [](const auto& test) { return test.param ? "HidamFirst" : "XdfldFirst"; });

// Both notebooks choose SPAREIX while neither is stored, so the conflict shows up with the second
// store. The refusal is expected to be the same in both orders, though in one of them the XDFLD
// was there first.
TEST_P(PrimaryAndSecondary, APrimaryIndexIsNoSecondaryOneWhicheverEndIsStoredFirst) {
  const Notebook books = openDbd("BOOKS");
  search(books.page(kHidamTab), kFindTarget, "SPAREIX");
  const Notebook xdfld = newXdfld(openSegment(books, "BOOK"), "BYTITLE");
  search(xdfld.page(kXdfldTab), kFindIndex, "SPAREIX");
  // The references just give the two notebooks their order; both stay open until the end of the
  // test.
  const Notebook& first = GetParam() ? books : xdfld;
  const Notebook& second = GetParam() ? xdfld : books;
  first.apply();
  expectRefusedAsPrimary(second);
}

/// NAMEIX's page gives its XDFLD another target, in the same DBD or in another one, while the
/// XDFLD's notebook at its segment moves it to SPAREIX.
class AMovedXdfld : public Indexes, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Target, AMovedXdfld, testing::Bool(),
                         [](const auto& test) { return test.param ? "OtherDbd" : "SameDbd"; });

// One XDFLD is open from both ends, and the segment end moves it to SPAREIX first. The notebook at
// the former index still holds an exit, which is the XDFLD's own and is stored, and a name and
// target that came from the page of NAMEIX, which must be dropped.
TEST_P(AMovedXdfld, TakesNothingFromTheDetailsOfItsFormerIndexDbd) {
  const Notebook index = openDbd("NAMEIX");
  const Panel page = index.page(kIndexTab).type(kFieldName, "MINE");
  // The cast to void is needed since both branches of the conditional have to be void.
  GetParam() ? search(page, kFindTarget, "BRANCHES") : void(page.choose(kTargetSegment, "LOAN"));
  const Notebook there = details(index);
  there.page(kXdfldTab).type(kExit, "SPARSE");
  const Notebook here = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  search(here.page(kXdfldTab), kFindIndex, "SPAREIX");
  here.ok();
  there.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(storedXdflds(), ElementsAre("SPAREIX.SPAREKEY|BYNAME|MEMBER|MEMBER"));
  EXPECT_THAT(stored("SELECT exit_routine FROM xdfld"), ElementsAre("SPARSE"));
  // SPAREIX's own row names the target that the XDFLD has kept, MEMBER, and not the one chosen on
  // the page of NAMEIX.
  EXPECT_THAT(stored("SELECT related_dbd_name, related_segment_name FROM dbd WHERE id = 20"),
              ElementsAre("MEMBERS<MAIN:V1>|MEMBER"));
}

TEST_F(Indexes, AnIndexDbdStoredAsAPrimaryIndexIsNoXdfldsIndex) {
  // The order is the reverse of a conflict between open notebooks: SPAREIX is already stored as a
  // primary index when the XDFLD chooses it.
  spareixAsPrimaryOfBooks().ok();
  const Notebook xdfld = newXdfld(openSegment(openDbd("BOOKS"), "BOOK"), "BYTITLE");
  search(xdfld.page(kXdfldTab), kFindIndex, "SPAREIX");
  expectRefusedAsPrimary(xdfld);
}

TEST_F(Indexes, AnIndexDbdThatAnXdfldHasTakenMeanwhileIsNotStoredAsAPrimaryIndex) {
  const Notebook index = spareixAsPrimaryOfBooks();
  // The XDFLD for SPAREIX appears after the page has ticked "primary", so the page cannot have
  // seen it. The check has to look at the database when the DBD is stored.
  execute(
      "INSERT INTO xdfld (name, dbd_id, dbd_name, segment_id, segment_name, index_dbd_id,"
      " index_dbd_name) VALUES ('THEIRS', 2, 'BOOKS<MAIN:V1>', 5, 'BOOK', 20, 'SPAREIX<MAIN:V1>')");
  expectRefusedAsPrimary(index);
}

// Source and keys are kept by id and by name. When the target moves to another DBD the ids no
// longer apply, and the names are looked up in the new place; a name that is found there gets the
// new id, and one that is not found stays without an id.
TEST_F(Indexes, SourceAndKeysMeanWhatHasTheirNamesInTheNewPlace) {
  // The two tables are joined without a condition, which is right while the database holds one
  // XDFLD. The rows come in the order SRCH, SUBSEQ.
  const std::string meant =
      "SELECT source_segment_id, field_name, field_id FROM xdfld, xdfld_key ORDER BY list";
  // Gives BRANCHES a segment MEMBER and in it a field CARDNO, so that these two names of the XDFLD
  // mean something at the new target as well. SURNAME has no counterpart there.
  execute(
      "UPDATE segment SET name = 'MEMBER' WHERE name = 'STAFF';"
      "UPDATE field SET name = 'CARDNO' WHERE name = 'STAFFNO'");
  const Notebook index = openDbd("NAMEIX");
  search(index.page(kIndexTab), kFindTarget, "BRANCHES");
  index.apply();
  rename(openField(openSegment(openDbd("MEMBERS"), "MEMBER"), "CARDNO"), "PASSNO");
  // Segment 12 is the former STAFF and field 14 its CARDNO. The rename of the other CARDNO, in
  // MEMBERS, does not touch the key, as it no longer belongs to that field.
  EXPECT_THAT(stored(meant), ElementsAre("12|SURNAME|", "12|CARDNO|14"));

  search(index.page(kIndexTab), kFindTarget, "MEMBERS");
  const Notebook xdfld = details(index);
  xdfld.apply();
  // Back in MEMBERS, SURNAME finds field 2 again. CARDNO finds nothing, as the field of that name
  // is called PASSNO by now.
  EXPECT_THAT(stored(meant), ElementsAre("1|SURNAME|2", "1|CARDNO|"));
  xdfld.page(kXdfldTab).choose(kSource, "LOAN");
  xdfld.ok();
  // The new source LOAN, segment 3, has neither field, so both keys are left as names.
  EXPECT_THAT(stored(meant), ElementsAre("3|SURNAME|", "3|CARDNO|"));
}

// SURNAME is deleted and made again with 200 bytes, while the search list refers to it. The two
// stored keys then count 200 and 10, and SURNAME as duplicate data would bring the key to 410.
// With the former 30 bytes for the search field it would be 30 + 10 + 200 = 240, which is still
// allowed, so the refusal shows that the new length counts in both places.
TEST_F(Indexes, AKeyFieldThatIsMadeAgainCountsWithItsNewLength) {
  const Notebook member = openSegment(openDbd("MEMBERS"), "MEMBER");
  openField(member, "SURNAME").menu(8117);
  const Notebook surname = newField(member, "SURNAME");
  surname.page(35039).type(8058, "200");
  surname.ok();

  const Notebook xdfld = openXdfld(member);
  addKey(xdfld, kDdata, "SURNAME");
  EXPECT_THAT(messages(), ElementsAre("RYN2138E"));
}

// Renames and deletions ---------------------------------------------------------------------------

TEST_F(Indexes, NewNamesShowAtBothEnds) {
  const Notebook index = openDbd("NAMEIX");
  const Notebook there = details(index);
  const Notebook members = openDbd("MEMBERS");
  const Notebook member = openSegment(members, "MEMBER");
  const Notebook here = openXdfld(member);
  // This key is not stored, so the rename of FORENAME below has to reach an entry that exists in
  // one notebook only.
  addKey(here, kDdata, "FORENAME");

  rename(openField(member, "SURNAME"), "FAMILY");
  rename(openField(member, "FORENAME"), "GIVEN");
  EXPECT_EQ(shownKeys(here), (std::vector<Texts>{{"FAMILY"}, {"CARDNO"}, {"GIVEN"}}));
  EXPECT_THAT(there.rows(kSrch.box), ElementsAre("FAMILY"));

  rename(openSegment(index, "NAMEKEY"), "KEY");
  member.name("PERSON").apply();
  members.name("PEOPLE").apply();
  // Four levels have been renamed now, field, segment, DBD and index, and the notebooks opened
  // before have to show the new names without being reopened.
  index.name("FAMILYIX").apply();
  EXPECT_EQ(shownTarget(index), "PEOPLE<MAIN:V1>|PERSON|BYNAME");
  for (const Notebook& xdfld : {here, there}) {
    Texts shown;
    for (int id : {kSegment, kDbd, kIndexDbd, kIndexSegment, kSource})
      shown.push_back(xdfld.text(id));
    EXPECT_THAT(shown,
                ElementsAre("PERSON", "PEOPLE<MAIN:V1>", "FAMILYIX<MAIN:V1>", "KEY", "PERSON"));
    // OK on both shows that the renames have not left behind stale values that one notebook would
    // write back.
    xdfld.ok();
  }
  EXPECT_THAT(storedXdflds(), ElementsAre("FAMILYIX.KEY|BYNAME|PERSON|PERSON"));
}

// REMINDER as source and LOAN as target are chosen but not stored. Each choice has to follow its
// segment when that is renamed, and the removal of HOME must not disturb them.
TEST_F(Indexes, ASegmentThatIsChosenAndNotYetStoredIsFollowedThroughARename) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook index = openDbd("NAMEIX");
  const Notebook xdfld = details(index);
  xdfld.page(kXdfldTab).choose(kSource, "REMINDER");
  index.page(kIndexTab).choose(kTargetSegment, "LOAN");

  rename(openSegment(members, "REMINDER"), "LETTER");
  rename(openSegment(members, "LOAN"), "LENT");
  members.page(8046).select(8004, "HOME").click(kRemove);
  members.apply();
  // The chosen segment stands first and the others follow in their own order. The list of the
  // INDEX page ends with an empty row, which this one does not have.
  EXPECT_THAT(xdfld.rows(kSource), ElementsAre("LETTER", "MEMBER", "LENT"));
  EXPECT_THAT(index.rows(kTargetSegment), ElementsAre("LENT", "MEMBER", "LETTER", ""));
  xdfld.ok();
  index.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("NAMEIX.NAMEKEY|BYNAME|LENT|LETTER"));
}

// The XDFLD does not exist yet, so the link to MEMBERS is the INDEX DBD's own. After the rename
// the page shows PEOPLE and still offers Details.
TEST_F(Indexes, RenamingTheTargetLeavesDetailsWithinReach) {
  const Notebook index = openDbd("SPAREIX");
  search(index.page(kIndexTab), kFindTarget, "MEMBERS");
  index.apply();
  rename(openDbd("MEMBERS"), "PEOPLE");
  EXPECT_EQ(shownTarget(index), "PEOPLE<MAIN:V1>|MEMBER|");
  EXPECT_EQ(offers(index), "[ ] typing details");
}

TEST_F(Indexes, WhatIsDeletedStaysAsANameButTheTargetTakesItsXdfldAlong) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook index = openDbd("NAMEIX");
  const Notebook xdfld = details(index);
  // HOME is made the source, so that its deletion leaves the XDFLD in place with a name. Deleting
  // the target MEMBER, further down, deletes the XDFLD itself.
  xdfld.page(kXdfldTab).choose(kSource, "HOME");
  addKey(xdfld, kSrch, "TOWN");
  xdfld.apply();

  members.page(8046).select(8004, "HOME").click(kRemove);
  members.apply();
  EXPECT_EQ(xdfld.text(kSource), "HOME");
  EXPECT_THAT(xdfld.rows(kFields), IsEmpty());  // the keys' segment has gone, not become MEMBER
  xdfld.page(kXdfldTab).type(kExit, "SPARSE");
  xdfld.apply();
  EXPECT_THAT(
      stored("SELECT field_name, field_id FROM xdfld_key WHERE list = 'SRCH' ORDER BY position"),
      ElementsAre("SURNAME|", "TOWN|"));

  // MEMBERS has not seen BYNAME as it is now, and says so before it takes it along.
  members.page(8046).select(8004, "MEMBER").click(kRemove);
  members.apply();
  // The first apply stops with this message and deletes nothing. The second one goes through, as
  // MEMBERS has by then seen the XDFLD as it is.
  EXPECT_THAT(messages(), ElementsAre("RYN3035E"));
  EXPECT_TRUE(xdfld.isOpen());
  members.apply();
  EXPECT_FALSE(xdfld.isOpen());
  EXPECT_EQ(shownTarget(index), "MEMBERS<MAIN:V1>|MEMBER|BYNAME");
  // The page still shows the names of the former target, but its store must not make the XDFLD
  // anew from them.
  index.ok();
  EXPECT_THAT(storedXdflds(), IsEmpty());
}

// MEMBER has a SENT of its own. A key for REMINDER's SENT stays that name, tied to nothing, when
// REMINDER goes: whether the XDFLD is stored with an edit or without one, or from its INDEX DBD.
TEST_F(Indexes, AKeyWhoseSourceIsDeletedIsNeverTiedToAFieldOfTheTarget) {
  const struct {
    // The name of the store is used in the trace of a failure.
    const char* store;
    std::function<void(const Notebook& xdfld)> run;
  } stores[] = {
      {"an edit",
       [](const Notebook& xdfld) {
         xdfld.page(kXdfldTab).type(kExit, "SPARSE");
         xdfld.ok();
       }},
      {"nothing edited", [](const Notebook& xdfld) { xdfld.ok(); }},
      {"the INDEX DBD",
       [this](const Notebook& xdfld) {
         // The XDFLD's notebook is closed first, so that the store comes from the INDEX DBD alone.
         // The new field name gives the DBD something to store.
         xdfld.cancel();
         const Notebook index = openDbd("NAMEIX");
         index.page(kIndexTab).type(kFieldName, "BYSENT");
         index.ok();
       }},
  };
  const Notebook members = openDbd("MEMBERS");
  // The field that a lookup by name would wrongly find once REMINDER has gone.
  newField(openSegment(members, "MEMBER"), "SENT").ok();
  members.cancel();
  const std::string key =
      "SELECT field_name || '|' || ifnull(field_id, '') FROM xdfld_key WHERE field_name = 'SENT'";
  for (const KeyList list : {kSrch, kSubseq, kDdata}) {
    for (const auto& [store, run] : stores) {
      SCOPED_TRACE(std::to_string(list.add) + ", stored by " + store);
      // Each pass deletes REMINDER, so the next one needs it again with its SENT. In the first
      // pass both exist, and OR IGNORE and NOT EXISTS leave them alone. The leftover key is
      // removed, or it would show up in the next pass.
      execute(
          "INSERT OR IGNORE INTO segment (dbd_id, position, name, parent_id, parent_name)"
          "  VALUES (1, 9, 'REMINDER', 3, 'LOAN');"
          "INSERT INTO field (segment_id, name, bytes) SELECT id, 'SENT', 8 FROM segment s"
          "  WHERE name = 'REMINDER' AND NOT EXISTS (SELECT * FROM field WHERE segment_id = s.id);"
          "DELETE FROM xdfld_key WHERE field_name = 'SENT'");
      const Notebook dbd = openDbd("MEMBERS");
      const Notebook target = openSegment(dbd, "MEMBER");
      Notebook xdfld = openXdfld(target);
      xdfld.page(kXdfldTab).choose(kSource, "REMINDER");
      addKey(xdfld, list, "SENT");
      xdfld.apply();
      // Before the deletion the key is tied to a field by an id; otherwise the empty id expected
      // later would prove nothing.
      ASSERT_THAT(stored(key), ElementsAre(StartsWith("SENT|")));
      ASSERT_NE(stored(key), stored("SELECT 'SENT|' || id FROM field WHERE segment_id = 1"));

      dbd.page(8046).select(8004, "REMINDER").click(kRemove);
      dbd.apply();
      EXPECT_EQ(xdfld.text(kSource), "REMINDER");
      EXPECT_THAT(xdfld.page(kKeysTab).rows(kFields), IsEmpty());
      run(xdfld);
      EXPECT_THAT(messages(), IsEmpty());
      EXPECT_THAT(stored(key), ElementsAre("SENT|"));
      EXPECT_THAT(stored("SELECT source_segment_name || '|' || ifnull(source_segment_id, '')"
                         " FROM xdfld"),
                  ElementsAre("REMINDER|"));

      // A newly opened notebook has read the key as a mere name, and its store must not look it up
      // in MEMBER either.
      xdfld = openXdfld(target);
      xdfld.ok();
      EXPECT_THAT(stored(key), ElementsAre("SENT|"));
      dbd.cancel();
    }
  }
}

/// NAMEIX is its own target. The parameter is the segment that was stored as the target before,
/// the one chosen with the deletion of NAMEKEY, and then the XDFLD as `storedXdflds` gives it with
/// the names of its target.
struct DeletedTarget {
  // Empty if nothing is stored beforehand, so that the XDFLD still has its target MEMBER when the
  // tested store begins.
  const char* before;
  // Chosen in the same store that deletes NAMEKEY. If it is NAMEKEY, the target is gone as soon as
  // the store is done.
  const char* chosen;
  // Empty if the XDFLD is expected to be deleted with its target.
  const char* xdfld;
};

class ADeletedTarget : public Indexes, public testing::WithParamInterface<DeletedTarget> {};

INSTANTIATE_TEST_SUITE_P(
    Of, ADeletedTarget,
    testing::Values(DeletedTarget{"", "NAMEKEY", "NAMEIX.|BYNAME|||NAMEIX<MAIN:V1>|NAMEKEY"},
                    DeletedTarget{"NAMEKEY", "NAMEKEY", ""},
                    DeletedTarget{"NAMEKEY", "MEMBER",
                                  "NAMEIX.|BYNAME|MEMBER|MEMBER|MEMBERS<MAIN:V1>|MEMBER"}),
    [](const auto& test) {
      // The name is put together from the three members, for example StoredGoesWithItNAMEKEY or
      // NewStaysAtNAMEKEY. An empty `before` gives New and an empty `xdfld` gives GoesWithIt.
      return std::string(*test.param.before != 0 ? "Stored" : "New") +
             (*test.param.xdfld == 0 ? "GoesWithIt" : "StaysAt") + test.param.chosen;
    });

// What the index DBD's store deletes takes along only the XDFLD that was there already.
TEST_P(ADeletedTarget, StaysTheNameOfAnXdfldThatTheSameStoreMovesThere) {
  const auto [before, chosen, xdfld] = GetParam();
  const Notebook index = openDbd("NAMEIX");
  const Panel page = index.page(kIndexTab);
  // Stores NAMEIX as its own target first, so that the XDFLD belongs to NAMEKEY in the database
  // before NAMEKEY is deleted.
  if (*before != 0) {
    search(page, kFindTarget, "NAMEIX");
    page.choose(kTargetSegment, before);
    index.apply();
  }
  search(page, kFindTarget, std::string(chosen) == "MEMBER" ? "MEMBERS" : "NAMEIX");
  page.choose(kTargetSegment, chosen);
  // The removal and the choice of the target go into one store. The XDFLD that was at NAMEKEY
  // already goes with it, unless this store moves it away; one that the store moves there stays,
  // with NAMEKEY as a name.
  index.page(8046).select(8004, "NAMEKEY").click(kRemove);
  index.ok();

  EXPECT_THAT(stored("SELECT count(*) FROM segment WHERE name = 'NAMEKEY'"), ElementsAre("0"));
  Texts xdflds = storedXdflds();
  const Texts names = stored("SELECT dbd_name, segment_name FROM xdfld WHERE name = 'BYNAME'");
  // Adds the names of the target, since `storedXdflds` looks it up by id and shows nothing for a
  // deleted segment. "NAMEIX.|BYNAME||" and "NAMEIX<MAIN:V1>|NAMEKEY" give
  // "NAMEIX.|BYNAME|||NAMEIX<MAIN:V1>|NAMEKEY".
  if (!xdflds.empty() && !names.empty()) xdflds.front() += '|' + names.front();
  EXPECT_EQ(xdflds, *xdfld == 0 ? Texts{} : Texts{xdfld});
}

/// The parameter says whether the XDFLD's own notebook is stored, or else its INDEX DBD's.
class AnIndexSegmentThatIsOnlyAName : public Indexes, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Store, AnIndexSegmentThatIsOnlyAName, testing::Bool(),
                         [](const auto& test) { return test.param ? "OfXdfld" : "OfIndexDbd"; });

// Deleting NAMEKEY leaves the XDFLD with an index segment that is a name without an id. Once a
// segment of that name exists again, the next store from either end has to link it.
TEST_P(AnIndexSegmentThatIsOnlyAName, FindsTheSegmentThatTheIndexDbdGetsMeanwhile) {
  const Notebook index = openDbd("NAMEIX");
  index.page(8046).select(8004, "NAMEKEY").click(kRemove);
  index.apply();
  EXPECT_THAT(stored("SELECT index_segment_id, index_segment_name FROM xdfld"),
              ElementsAre("|NAMEKEY"));

  newSegment(index, "NAMEKEY").ok();
  if (GetParam()) {
    details(index).ok();
  } else {
    // The other target segment gives the DBD something to store. It also makes the target differ
    // between the two parameters, so the assertion compares just the start of the row.
    index.page(kIndexTab).choose(kTargetSegment, "LOAN");
    index.ok();
  }
  EXPECT_THAT(storedXdflds(), ElementsAre(StartsWith("NAMEIX.NAMEKEY|BYNAME|")));
}

// The XDFLD notebook ------------------------------------------------------------------------------

TEST_F(Indexes, AnXdfldTakesTheSegmentThatItsChosenIndexDbdGetsMeanwhile) {
  // LOANIX is stored without a segment when the search finds it. LOANKEY comes later, and the
  // XDFLD's OK has to look for it in the database, as the search could not have delivered it.
  const Notebook index = newDbd("LOANIX", "INDEX");
  index.apply();
  const Notebook xdfld = newXdfld(openSegment(openDbd("MEMBERS"), "LOAN"), "BYDUE");
  search(xdfld.page(kXdfldTab), kFindIndex, "LOANIX");
  newSegment(index, "LOANKEY").ok();
  xdfld.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre(kByName, "LOANIX.LOANKEY|BYDUE|LOAN|"));
}

// An XDFLD that names no segment of its index DBD shows the first that it has, as the file has it
// after another notebook's store, and stores that one.
TEST_F(Indexes, AnXdfldShowsAndStoresTheFirstSegmentThatItsIndexDbdKeeps) {
  // The position decides which segment is the first: SPAREKEY has 1 and OTHERKEY 2.
  execute("INSERT INTO segment (dbd_id, position, name) VALUES (20, 2, 'OTHERKEY')");
  const Notebook index = openDbd("NAMEIX");
  const Notebook xdfld = details(index);
  const Panel page = xdfld.page(kXdfldTab);
  search(page, kFindIndex, "SPAREIX");
  EXPECT_EQ(page.text(kIndexSegment), "SPAREKEY");

  const Notebook spare = openDbd("SPAREIX");
  spare.page(8046).select(8004, "SPAREKEY").click(kRemove);
  spare.ok();
  // The open page has changed over with the store of SPAREIX, before anything was stored or
  // searched in the XDFLD's notebook.
  EXPECT_EQ(page.text(kIndexSegment), "OTHERKEY");
  xdfld.ok();
  index.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("SPAREIX.OTHERKEY|BYNAME|MEMBER|MEMBER"));
}

TEST_F(Indexes, ASearchMovesTheXdfldToAnotherIndexDbd) {
  const Notebook index = openDbd("NAMEIX");
  const Notebook xdfld = details(index);
  const Panel page = xdfld.page(kXdfldTab);
  // The search moves away, back to the stored index, to a third one, and finds that one again.
  // Each result replaces both the DBD and its segment, so no segment of a former DBD may be left
  // beside the new name.
  for (const auto& [name, segment] : {std::pair<std::string, std::string>{"BOOKSIX", "BOOKKEY"},
                                      {"NAMEIX", "NAMEKEY"},
                                      {"SPAREIX", "SPAREKEY"},
                                      {"SPAREIX", "SPAREKEY"}}) {
    search(page, kFindIndex, name);
    EXPECT_EQ(page.text(kIndexDbd) + page.text(kIndexSegment), name + "<MAIN:V1>" + segment);
  }
  xdfld.apply();
  page.type(kName, "MOVED");
  xdfld.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("SPAREIX.SPAREKEY|MOVED|MEMBER|MEMBER"));
  // NAMEIX no longer has an XDFLD, so its Details opens a new one with three empty lists, not the
  // one that has moved away.
  EXPECT_EQ(shownKeys(details(index)), std::vector<Texts>(3));
}

TEST_F(Indexes, TheSourceIsTheTargetOrALiveDescendantAndGivesTheFields) {
  const Notebook members = openDbd("MEMBERS");
  // The removal of HOME is not stored, yet the source list below leaves HOME out.
  members.page(8046).select(8004, "HOME").click(kRemove);
  const Notebook xdfld = newXdfld(openSegment(members, "MEMBER"), "BYDUE");
  const Panel page = xdfld.page(kXdfldTab);
  EXPECT_THAT(page.rows(kSource), ElementsAre("MEMBER", "LOAN", "REMINDER"));
  page.choose(kSource, "LOAN");
  EXPECT_THAT(xdfld.rows(kFields), ElementsAre("BOOKNO", "LENT", "DUE"));
  // A name that is no segment gives no fields, while an empty source means the target itself and
  // gives the fields of MEMBER.
  page.type(kSource, "NOSUCH");
  EXPECT_THAT(xdfld.rows(kFields), IsEmpty());
  page.type(kSource, "");
  EXPECT_THAT(xdfld.rows(kFields), ElementsAre("CARDNO", "SURNAME", "FORENAME"));

  page.type(kExit, "1ST");
  // The keys page is used before OK, and the refusal still has to put the focus on the exit, which
  // is on the other page.
  xdfld.page(kKeysTab);
  xdfld.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN2089E"));
  EXPECT_EQ(xdfld.focus(), kExit);
}

// LOAN is deleted by a tool while the combo still offers it. Choosing it gives RYN3021E, and the
// field list must then be empty: the fields of MEMBER, left standing, could be added to a key
// whose source is LOAN.
TEST_F(Indexes, ASourceThatHasGoneLeavesNoFieldsOfTheFormerOneToAdd) {
  const Notebook xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  ASSERT_THAT(xdfld.rows(kFields), ElementsAre("CARDNO", "SURNAME", "FORENAME"));
  execute("DELETE FROM segment WHERE name = 'LOAN'");
  xdfld.page(kXdfldTab).choose(kSource, "LOAN");
  EXPECT_THAT(messages(), ElementsAre("RYN3021E"));
  EXPECT_THAT(xdfld.rows(kFields), IsEmpty());
}

TEST_F(Indexes, AKeyListHoldsFiveFieldsAndRemoveTakesOnlyTheSelectedOne) {
  const Notebook xdfld = newXdfld(openSegment(openDbd("MEMBERS"), "LOAN"), "BYDUE");
  const Panel page = xdfld.page(kKeysTab);
  for (const auto& [list, full] :
       {std::pair{kSrch, "RYN2127E"}, {kSubseq, "RYN2128E"}, {kDdata, "RYN2129E"}}) {
    // Five are accepted and the sixth, LENT, is refused with the list's own message. A field may
    // stand in a list more than once.
    for (const char* field : {"DUE", "LENT", "DUE", "BOOKNO", "DUE", "LENT"}) {
      addKey(xdfld, list, field);
    }
    EXPECT_THAT(messages(), ElementsAre(full));
    // Row 2, counted from zero, is the second DUE, so DUE, LENT, BOOKNO, DUE remain. The rows are
    // told apart by position and not by name. The second click finds no selection and removes
    // nothing.
    page.selectAt(list.box, 2).click(list.remove).click(list.remove);
  }
  xdfld.ok();
  restart();
  EXPECT_EQ(shownKeys(openXdfld(openSegment(openDbd("MEMBERS"), "LOAN"))),
            std::vector<Texts>(3, {"DUE", "LENT", "BOOKNO", "DUE"}));
}

TEST_F(Indexes, TheKeyHolds240BytesCountedAfreshAtEachOpening) {
  execute(
      "INSERT INTO field (segment_id, name, bytes, byte_offset, type)"
      "  VALUES (1, 'LONG', 199, 0, 'C'), (1, '/SX1', NULL, NULL, NULL)");
  const Notebook member = openSegment(openDbd("MEMBERS"), "MEMBER");
  // The first pass ends with a discard after keys were added. If its bytes were carried over, the
  // second pass would be refused too early.
  for (int opening = 0; opening < 2; ++opening) {
    const Notebook xdfld = openXdfld(member);
    EXPECT_EQ(shownKeys(xdfld), (std::vector<Texts>{{"SURNAME"}, {"CARDNO"}, {}}));
    // /SX1 is a field without a length of its own. It is refused as duplicate data but allowed in
    // the other two lists, where it counts one byte.
    addKey(xdfld, kDdata, "/SX1");
    EXPECT_THAT(message().text, HasSubstr("/SX1 cannot be duplicate data"));

    addKey(xdfld, kDdata, "LONG");
    addKey(xdfld, kSubseq, "/SX1");  // 30 + 10 + 199 + 1
    EXPECT_THAT(messages(), IsEmpty());
    // The key is full at 240 bytes, so one more /SX1 would make 241. Once the one in the other
    // list is removed it fits again, and no message is left over after that.
    addKey(xdfld, kSrch, "/SX1");
    EXPECT_THAT(messages(), ElementsAre("RYN2138E"));
    xdfld.page(kKeysTab).select(kSubseq.box, "/SX1").click(kSubseq.remove);
    addKey(xdfld, kSrch, "/SX1");
    discard(xdfld);
  }
}

// A field that a tool has deleted stays in its segment's list while its notebook is open, and the
// key that named it counts it no more than it would after that notebook has closed.
TEST_F(Indexes, AKeyDoesNotCountAFieldThatItsSegmentListsOnlyForItsNotebook) {
  // With 200 bytes SURNAME would decide the count: 200 + 10 + 50 is 260 and would be refused,
  // whereas 10 + 50 without the deleted field is accepted.
  execute("UPDATE field SET bytes = 200 WHERE name = 'SURNAME'");
  const Notebook member = openSegment(openDbd("MEMBERS"), "MEMBER");
  const Notebook surname = openField(member, "SURNAME");
  execute("DELETE FROM field WHERE name = 'SURNAME'; UPDATE field SET bytes = 50 WHERE id = 3");
  newField(member, "NOTE").ok();  // which lists the fields anew
  const Notebook xdfld = openXdfld(member);
  addKey(xdfld, kDdata, "FORENAME");  // 10 + 50
  EXPECT_THAT(messages(), IsEmpty());
  xdfld.ok();
  // SURNAME stays in the key as a name without an id, and the other two keep theirs.
  EXPECT_THAT(stored("SELECT list, ifnull(field_id, ''), field_name FROM xdfld_key"),
              ElementsAre("SRCH||SURNAME", "SUBSEQ|1|CARDNO", "DDATA|3|FORENAME"));
}

/// A structure for MEMBER whose FORENAME is 201 bytes long.
constexpr const char* kWide =
    "INSERT INTO data_structure (id, name, qualifier, version) VALUES (9, 'WIDE', 'MAIN', 'V1');"
    "INSERT INTO structure_item (structure_id, position, name, bytes, byte_offset, type) VALUES"
    "  (9, 1, 'CARDNO', 10, 0, 'C'), (9, 2, 'SURNAME', 30, 10, 'C'),"
    "  (9, 3, 'FORENAME', 201, 40, 'C')";

TEST_F(Indexes, AKeyCountsTheLengthsThatItsFieldsShow) {
  execute(kWide);
  const Notebook member = openSegment(openDbd("MEMBERS"), "MEMBER");
  const Notebook xdfld = openXdfld(member);
  // The answer has to be set before the search, because the question RYN2496W comes up during it.
  answer(QMessageBox::Yes);
  search(member.page(8057).click(8197), 8161, "WIDE");
  EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  EXPECT_THAT(xdfld.page(kKeysTab).table(kFields), Contains(HasSubstr("FORENAME|201")));

  // The structure is on trial in MEMBER's notebook and not stored, but the open XDFLD counts its
  // length: 30 + 10 + 201 is 241, one byte too many.
  addKey(xdfld, kDdata, "FORENAME");
  EXPECT_THAT(messages(), ElementsAre("RYN2138E"));
  EXPECT_EQ(shownKeys(xdfld), (std::vector<Texts>{{"SURNAME"}, {"CARDNO"}, {}}));

  // The other end counts the 20 bytes that are stored, and then the structure does not fit.
  const Notebook there = details(openDbd("NAMEIX"));
  addKey(there, kDdata, "FORENAME");
  there.ok();
  // The stored key has FORENAME by now, with 30 + 10 + 20 bytes. Storing the structure would
  // lengthen it to 241, so this time the segment is refused.
  expectRefusal(member, "RYN2138E");
}

// A structure tried after the Add lengthens the key that OK counts, as it would have the Add's.
TEST_F(Indexes, AKeyThatATrialHasLengthenedSinceTheAddIsRefusedByOk) {
  execute(kWide);
  const Notebook member = openSegment(openDbd("MEMBERS"), "MEMBER");
  const Notebook xdfld = openXdfld(member);
  // Accepted with the stored length, 30 + 10 + 20. The same key has 241 bytes once the structure
  // is tried below.
  addKey(xdfld, kDdata, "FORENAME");
  EXPECT_THAT(messages(), IsEmpty());
  answer(QMessageBox::Yes);
  search(member.page(8057).click(8197), 8161, "WIDE");
  EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  EXPECT_THAT(xdfld.page(kKeysTab).table(kFields), Contains(HasSubstr("FORENAME|201")));
  expectRefusal(xdfld, "RYN2138E");  // 30 + 10 + 201
}

// The key that a store leaves counts the lengths that its fields have in the file by then.
TEST_F(Indexes, NoStoreLeavesAKeyOfMoreThan240Bytes) {
  execute(
      "INSERT INTO field (segment_id, name, bytes, byte_offset, type)"
      "  VALUES (1, 'LONG', 199, 0, 'C')");
  // Sums the lengths of those keys that are tied to a field; a key that is a mere name has no
  // length to add.
  const std::string keyBytes = "SELECT sum(bytes) FROM xdfld_key JOIN field ON field.id = field_id";
  const Notebook member = openSegment(openDbd("MEMBERS"), "MEMBER");

  // Each end adds a field that fits on its own.
  Notebook xdfld = openXdfld(member);
  // This end reaches 30 + 10 + 199 = 239 and the other one 30 + 10 + 20 = 60. Together they make
  // 259, which neither notebook can see before the first store.
  addKey(xdfld, kDdata, "LONG");
  const Notebook there = details(openDbd("NAMEIX"));
  addKey(there, kSubseq, "FORENAME");
  xdfld.ok();
  expectRefusal(there, "RYN2138E");  // 30 + 10 + 20 + 199
  discard(there);
  EXPECT_THAT(stored(keyBytes), ElementsAre("239"));

  // A field of the stored key.
  Notebook field = openField(member, "LONG");
  // LONG is part of the stored key, so its own notebook is held to the limit: 30 + 10 + 201 is
  // refused, and 200 gives exactly 240.
  field.page(35039).type(8058, "201");
  expectRefusal(field, "RYN2138E");
  field.page(35039).type(8058, "200");
  field.ok();

  // A field that the key takes only when the XDFLD is stored.
  xdfld = openXdfld(member);
  // Taking LONG out makes room for FORENAME in this notebook, while the stored key still has LONG
  // and not FORENAME. That is why FORENAME can be stored with 220 bytes, and the XDFLD is refused
  // afterwards.
  xdfld.page(kKeysTab).select(kDdata.box, "LONG").click(kDdata.remove);
  addKey(xdfld, kDdata, "FORENAME");
  field = openField(member, "FORENAME");
  field.page(35039).type(8058, "220");
  field.ok();
  expectRefusal(xdfld, "RYN2138E");  // 30 + 10 + 220
  EXPECT_THAT(stored(keyBytes), ElementsAre("240"));

  // A key that a tool has made too long stays so, but grows no further.
  execute("UPDATE field SET bytes = 250 WHERE name = 'SURNAME'");
  restart();
  xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  // The key has more than 240 bytes already, and an edit of the exit adds none, so the store goes
  // through. Were it refused, nothing of the XDFLD could be changed any more.
  xdfld.page(kXdfldTab).type(kExit, "KEEP");
  xdfld.ok();
  EXPECT_THAT(stored("SELECT exit_routine FROM xdfld"), ElementsAre("KEEP"));
}

TEST_F(Indexes, ASegmentHolds32XdfldsWhicheverEndAddsOne) {
  // Makes X1 to X31, so that LOAN has one place left out of 32.
  execute(
      "WITH RECURSIVE n (i) AS (SELECT 1 UNION SELECT i + 1 FROM n WHERE i < 31)"
      "INSERT INTO xdfld (name, dbd_id, dbd_name, segment_id, segment_name)"
      "  SELECT 'X' || i, 1, 'MEMBERS<MAIN:V1>', 3, 'LOAN' FROM n");
  const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
  // Opened while there is still room. X32 takes the last place, and the limit has to be checked
  // again when this one is stored.
  const Notebook late = newXdfld(loan, "X33");
  newXdfld(loan, "X32").ok();
  loan.page(kListTab).click(kNew);
  late.ok();
  const Notebook index = openDbd("NAMEIX");
  index.page(kIndexTab).choose(kTargetSegment, "LOAN");
  index.ok();
  // One refusal each for a press of New, for the store of an XDFLD that was already open, and for
  // the INDEX DBD that would move its XDFLD to LOAN.
  EXPECT_THAT(messages(), ElementsAre("RYN2125E", "RYN2125E", "RYN2125E"));

  loan.page(kListTab).click(kRemove);
  late.ok();
  // Removing one makes room, and the store of X33 carries that removal with it, so the count is 32
  // again. The highest id is 34: BYNAME has 1, X1 to X31 have 2 to 32, X32 has 33 and X33 comes
  // next.
  EXPECT_THAT(stored("SELECT count(*), max(id) - 1 FROM xdfld WHERE segment_id = 3"),
              ElementsAre("32|33"));
}

TEST_F(Indexes, EditedKeyListsOutlastAStoreOfTheIndexDbd) {
  const Notebook index = openDbd("NAMEIX");
  for (const KeyList list : {kSrch, kSubseq, kDdata}) {
    // The box number tells the three passes apart in a failure.
    SCOPED_TRACE(list.box);
    const Notebook xdfld = details(index);
    addKey(xdfld, list, "FORENAME");
    const std::vector<Texts> edited = shownKeys(xdfld);
    const Texts before = storedKeys();

    index.name("IX" + std::to_string(list.box)).apply();  // which changes the XDFLD's row too
    EXPECT_EQ(shownKeys(xdfld), edited);
    EXPECT_EQ(storedKeys(), before);
    // Set before Cancel, whose question RYN3030W about the unsaved key list takes this answer and
    // stores the list. If the edit had been lost with the DBD's store, Cancel would ask nothing.
    answer(QMessageBox::Save);
    xdfld.cancel();
    EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  }
  EXPECT_THAT(storedKeys(), ElementsAre("SUBSEQ|CARDNO", "SUBSEQ|FORENAME", "SRCH|SURNAME",
                                        "SRCH|FORENAME", "DDATA|FORENAME"));
}

// The open notebook has SPAREIX as an unstored choice when NAMEIX, the stored index, is renamed.
// The news about NAMEIX must not overwrite the choice.
TEST_F(Indexes, AChosenIndexDbdOutlastsARenameOfTheOneThatItReplaces) {
  const Notebook xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  search(xdfld.page(kXdfldTab), kFindIndex, "SPAREIX");
  rename(openDbd("NAMEIX"), "FORMERIX");
  EXPECT_EQ(xdfld.text(kIndexDbd), "SPAREIX<MAIN:V1>");
  xdfld.ok();
  EXPECT_THAT(storedXdflds(), ElementsAre("SPAREIX.SPAREKEY|BYNAME|MEMBER|MEMBER"));
}

}  // namespace

// Both notebooks of one XDFLD add a search field; the first store's key is news that the other's
// list, which its page has edited, cannot take as seen. Its store is refused, and writes over
// nothing.
TEST_F(Indexes, AKeyListThatTheOtherNotebookHasStoredIsNotWrittenOverUnseen) {
  const Notebook here = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  const Notebook there = details(openDbd("NAMEIX"));
  addKey(here, kSrch, "FORENAME");
  // Both notebooks edit the same list, unlike the test in which they edit different lists and both
  // are stored.
  addKey(there, kSrch, "CARDNO");
  there.ok();
  // Taken after the first store, so it holds the other notebook's CARDNO, which the refused store
  // has to leave there.
  const Texts before = storedKeys();
  ASSERT_THAT(before, ElementsAre("SUBSEQ|CARDNO", "SRCH|SURNAME", "SRCH|CARDNO"));
  expectRefusal(here, "RYN3020E");
  EXPECT_EQ(storedKeys(), before);
}

// The store of a value of the XDFLD leaves its keys as the file has them, linked or not.
TEST_F(Indexes, AStoreOfAValueLeavesTheKeysAsTheyAre) {
  const Notebook xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  // The key still has the id of SURNAME, but the field now belongs to another segment than the
  // source MEMBER. A store that looked the keys up again would find no such field and untie it.
  execute("UPDATE field SET segment_id = 4, revision = revision + 1 WHERE name = 'SURNAME'");
  const Texts before = stored("SELECT list, field_id, field_name FROM xdfld_key ORDER BY id");
  xdfld.page(kXdfldTab).type(kExit, "VALUEONE");
  xdfld.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(stored("SELECT list, field_id, field_name FROM xdfld_key ORDER BY id"), before);
  EXPECT_THAT(stored("SELECT exit_routine FROM xdfld"), ElementsAre("VALUEONE"));
}

/// A tool has changed one end of the index and left the other as it was. A notebook on the other
/// end, opened since, stores an edit of another of its columns.
struct OneEndByATool {
  // Also the name of the test, through `PrintTo` and PrintToStringParamName, so it has to be made
  // up of characters that a test name allows.
  const char* name;
  const char* statements;
  /// The edit: NAMEIX's page chooses the target segment LOAN or types the field name BYFAMILY, or
  /// the XDFLD's page at its segment types an exit.
  enum Edit { target, fieldName, exit } edit;
  /// The XDFLD's name and segment, and the INDEX DBD's field name and target segment.
  const char* stored;
};

// Found by googletest through the type of its argument, so it has to be in the same namespace as
// OneEndByATool. PrintToStringParamName uses it for the names of the tests.
void PrintTo(const OneEndByATool& change, std::ostream* out) { *out << change.name; }

class OneEnd : public Indexes, public testing::WithParamInterface<OneEndByATool> {};

// In the first case the tool renames the XDFLD and the INDEX page chooses LOAN:
// "THEIRS|LOAN|BYNAME|LOAN" has the new segment at both ends, while the two names go on differing.
// In the second the new field name reaches both ends and the segments stay apart. In the last two
// just the exit is stored, and the INDEX DBD keeps the tool's value.
INSTANTIATE_TEST_SUITE_P(
    ChangedByATool, OneEnd,
    testing::Values(
        OneEndByATool{"XdfldRenamed", "UPDATE xdfld SET name = 'THEIRS', revision = revision + 1",
                      OneEndByATool::target, "THEIRS|LOAN|BYNAME|LOAN"},
        OneEndByATool{"XdfldMoved",
                      "UPDATE xdfld SET segment_id = 3, segment_name = 'LOAN', "
                      "revision = revision + 1",
                      OneEndByATool::fieldName, "BYFAMILY|LOAN|BYFAMILY|MEMBER"},
        OneEndByATool{"IndexDbdRenamesItsField",
                      "UPDATE dbd SET index_field_name = 'THEIRS', revision = revision + 1 "
                      "WHERE id = 4",
                      OneEndByATool::exit, "BYNAME|MEMBER|THEIRS|MEMBER"},
        OneEndByATool{"IndexDbdTargetMoved",
                      "UPDATE dbd SET related_segment_id = 3, related_segment_name = 'LOAN', "
                      "revision = revision + 1 WHERE id = 4",
                      OneEndByATool::exit, "BYNAME|MEMBER|BYNAME|LOAN"}),
    testing::PrintToStringParamName());

// What the other end has and its own notebook did not change, the store leaves as the tool has
// written it.
TEST_P(OneEnd, KeepsWhatTheToolWroteThereWhenTheOtherEndIsStored) {
  // The tool comes first and the notebook is opened after it, so the notebook has read the
  // difference between the ends. It must not treat that difference as an edit of its own.
  execute(GetParam().statements);
  const OneEndByATool::Edit edit = GetParam().edit;
  const Notebook notebook = edit == OneEndByATool::exit
                                ? openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"))
                                : openDbd("NAMEIX");
  if (edit == OneEndByATool::target) notebook.page(kIndexTab).choose(kTargetSegment, "LOAN");
  if (edit == OneEndByATool::fieldName) notebook.page(kIndexTab).type(kFieldName, "BYFAMILY");
  if (edit == OneEndByATool::exit) notebook.page(kXdfldTab).type(kExit, "SPARSE");
  notebook.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT x.name, x.segment_name, d.index_field_name, d.related_segment_name"
                     " FROM xdfld x JOIN dbd d ON d.id = x.index_dbd_id"),
              ElementsAre(GetParam().stored));
}

// A key that the file holds only by its name is renamed by a tool while the search fields are
// edited: the store of that list is refused, and the tool's name stands.
TEST_F(Indexes, AToolsRenameOfAKeyKnownByNameRefusesAnEditOfItsList) {
  execute("UPDATE xdfld_key SET field_id = NULL, field_name = 'GONE' WHERE list = 'SRCH'");
  const Notebook xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  addKey(xdfld, kSrch, "FORENAME");
  // The key has no id, so the change shows in its name alone. The comparison with the rows that
  // were read has to include the names as well.
  execute(
      "UPDATE xdfld_key SET field_name = 'LOST' WHERE list = 'SRCH';"
      "UPDATE xdfld SET revision = revision + 1");
  const Texts before = storedKeys();
  expectRefusal(xdfld, "RYN3020E");
  EXPECT_EQ(storedKeys(), before);
}

// Another notebook on the same XDFLD stores the exit that this one has typed differently. What
// was typed here stays, and Cancel asks about it.
TEST_F(Indexes, WhatIsTypedStaysWhenTheOtherNotebookStoresTheSameMember) {
  const Notebook here = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER"));
  const Notebook there = details(openDbd("NAMEIX"));
  here.page(kXdfldTab).type(kExit, "MINE");
  there.page(kXdfldTab).type(kExit, "THEIRS");
  there.ok();
  EXPECT_EQ(here.page(kXdfldTab).text(kExit), "MINE");
  here.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  // No answer was set for the question, and the notebook is still open with its edit.
  EXPECT_TRUE(here.isOpen());
}

// Two notebooks on one DBD ------------------------------------------------------------------------

TEST_F(Indexes, AnIndexDbdFoundInOneOfTwoNotebooksOnADbdShowsInBothAndTheOtherStoresIt) {
  RynuiDBDdata books = dbdData(2);
  // Both notebooks work on the one object `books`, so what the first one finds is there for the
  // second before any store.
  const Notebook first = invoke(books);
  const Notebook second = invoke(books);
  search(first.page(kHidamTab), kFindTarget, "SPAREIX");
  EXPECT_EQ(shownPrimary(second), "SPAREIX<MAIN:V1>|SPAREKEY");
  // The search was made in the first notebook, and OK in the second stores it, since the change
  // belongs to the shared object.
  second.ok();
  EXPECT_EQ(shownPrimary(first), "SPAREIX<MAIN:V1>|SPAREKEY");
  EXPECT_THAT(storedTarget("BOOKS"), ElementsAre("SPAREIX<MAIN:V1>|SPAREKEY|0"));
}

// The other notebook shows the object as stored again, and so does one opened then: OK stores
// nothing, and Cancel asks nothing.
TEST_F(Indexes, ASearchInADiscardedNotebookOnADbdIsTakenBackFromTheOther) {
  freeBooksix();  // SPAREIX's search for BOOKS then ticks "primary" too
  const struct {
    ryn::Id dbd;
    const char* name;
    int tab;
    const char* found;
    // Reads from a notebook what the search changes: the primary index for BOOKS, and for SPAREIX
    // the target together with what the page offers, so the tick is covered too.
    std::function<std::string(const Notebook&)> shown;
    const char* before;
  } kCases[]{
      {2, "BOOKS", kHidamTab, "SPAREIX", shownPrimary, "BOOKSIX<MAIN:V1>|BOOKKEY"},
      {20, "SPAREIX", kIndexTab, "BOOKS",
       [](const Notebook& index) { return shownTarget(index) + ' ' + offers(index); },
       "|| [ ] typing"},
  };
  for (const auto& each : kCases) {
    for (const bool ok : {true, false}) {
      SCOPED_TRACE(std::string(each.found) + (ok ? " OK" : " Cancel"));
      RynuiDBDdata dbd = dbdData(each.dbd);
      const Texts before = storedTarget(each.name);
      const Notebook first = invoke(dbd);
      const Notebook second = invoke(dbd);
      EXPECT_EQ(each.shown(second), each.before);
      search(first.page(each.tab), kFindTarget, each.found);
      // Shows that the search has reached the second notebook. Without this the return to the
      // former state after the discard would prove nothing.
      EXPECT_NE(each.shown(second), each.before);
      discard(first);
      EXPECT_EQ(each.shown(second), each.before);
      // A notebook opened after the discard reads the shared object anew and must not find the
      // withdrawn search in it.
      EXPECT_EQ(each.shown(invoke(dbd)), each.before);
      // Neither way may ask or store anything: the notebook closes at once, and the DBD's row is
      // as it was.
      ok ? second.ok() : second.cancel();
      EXPECT_FALSE(second.isOpen());
      EXPECT_EQ(storedTarget(each.name), before);
    }
  }
}

// The combo takes its choice at once, and the other notebook's writes nothing back unless it has
// made the same choice.
TEST_F(Indexes, ATargetChosenInOneOfTwoNotebooksOnADbdGoesWithItsDiscardUnlessBothChoseIt) {
  for (const bool both : {false, true}) {
    SCOPED_TRACE(both ? "both" : "the first");
    RynuiDBDdata nameix = dbdData(4);
    const Notebook first = invoke(nameix);
    const Notebook second = invoke(nameix);
    first.page(kIndexTab).choose(kTargetSegment, "HOME");
    EXPECT_EQ(second.page(kIndexTab).text(kTargetSegment), "HOME");
    // The second notebook shows HOME already, but making the choice itself counts as its own edit.
    // This keeps HOME when the first notebook is discarded, and otherwise the target returns to
    // MEMBER.
    if (both) second.page(kIndexTab).choose(kTargetSegment, "HOME");
    discard(first);

    const std::string target = both ? "HOME" : "MEMBER";
    EXPECT_EQ(second.page(kIndexTab).text(kTargetSegment), target);
    second.ok();
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(storedTarget("NAMEIX"), ElementsAre("MEMBERS<MAIN:V1>|" + target + "|0"));
    // The XDFLD has to agree with the INDEX DBD in both cases: it moves to HOME with the second
    // notebook's store or stays at MEMBER.
    EXPECT_THAT(stored("SELECT segment_name FROM xdfld WHERE name = 'BYNAME'"),
                ElementsAre(target));
  }
}
