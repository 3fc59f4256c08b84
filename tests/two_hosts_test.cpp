/*
 * Plays two users on one repository file: the test works the host's notebooks, while a `Colleague`
 * or a plain SQL statement changes the same objects behind them. The usual course is to open a
 * notebook, edit, let the other store, and press OK. As a rule an object that has changed since it
 * was read is refused with RYN3020E and one that is gone with RYN3021E, and what the other has
 * stored must remain. Storing a new child in between makes a notebook read its lists again, which
 * must not make a conflict disappear. Statements that play a competing store raise `revision`
 * themselves.
 */
#include <map>

#include <QTest>

#include "tests/support/colleague.h"
#include "tests/support/desk.h"

using namespace driver;

namespace {

class TwoHosts : public Desk {
 protected:
  /// The user works in another window, and turns to the host's again.
  void comeBack() const {
    // Hides the colleague of the same name within this method.
    QWidget other;
    other.show();
    for (QWidget* window : {&other, &host().widget()}) {
      window->activateWindow();
      // The wait lets each activation take effect before the next. Without it the host's window
      // might not have been left at all, and would notice no return.
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
  }
  // Tests change the object through one call and store it through the next, so successive calls
  // have to give the same object.
  RynuiXDFLDdata& theirXdfld() { return other.xdfld("MEMBERS", "MEMBER"); }

  /// The notebook of the DBD's segment, or of the DBD itself where no segment is named.
  Notebook openHolder(const std::string& dbd, const char* segment) {
    // The DBD's notebook is opened in both cases, since a segment is opened from there. It stays
    // open behind the segment's.
    const Notebook owner = openDbd(dbd);
    return segment ? openSegment(owner, segment) : owner;
  }
  /// Stores a new child of the notebook's object, which reads its lists again.
  static void listAnew(const Notebook& holder, bool isSegment) {
    (isSegment ? newField(holder, "NOTE") : newSegment(holder, "NOTE")).ok();
  }

  /// A child of MEMBERS, its list, and someone else's move of it to another holder.
  struct MovedChild {
    const char* kind;
    const char* holder;  // none for the DBD's own list
    int page;
    int list;
    const char* child;
    // Gets the holder's notebook and opens the child from it, so the holder must have been opened
    // first.
    std::function<Notebook(const Notebook&)> open;
    const char* theirMove;
    const char* where;  // a query of where the file has it
  };

  static const std::vector<MovedChild>& movedChildren() {
    // The order counts: one test pairs these cases with its expected lists by index. The
    // statements move the row and do not delete it, so `where` can tell whether a later store of
    // the host has taken it back.
    static const std::vector<MovedChild> children{
        {"a segment, moved to another DBD", nullptr, 8046, 8004, "REMINDER",
         [](const Notebook& dbd) { return openSegment(dbd, "REMINDER"); },
         "UPDATE segment SET dbd_id = 2, parent_id = NULL, position = 3, revision = revision + 1 "
         "WHERE id = 4",
         "SELECT dbd_id FROM segment WHERE name = 'REMINDER'"},
        {"a field, moved to another segment", "LOAN", 8057, 8002, "LENT",
         [](const Notebook& loan) { return openField(loan, "LENT"); },
         "UPDATE field SET segment_id = 4, revision = revision + 1 WHERE name = 'LENT'",
         "SELECT segment_id FROM field WHERE name = 'LENT'"},
        {"an XDFLD, moved to another segment", "MEMBER", 8068, 8006, "NAMEKEY",
         [](const Notebook& member) { return openXdfld(member); },
         "UPDATE xdfld SET segment_id = 2, segment_name = 'HOME', revision = revision + 1",
         "SELECT segment_id FROM xdfld"},
    };
    return children;
  }

  // Works on the host's file with objects of its own, so nothing that it changes reaches an open
  // notebook except through the file.
  Colleague other{file()};
  // Open before a test's body runs, and so read before the other changes anything. Tests that
  // restart the host or open MEMBERS anew cancel it first.
  const Notebook members = openDbd("MEMBERS");
};

// The two users change different values of one object, so the refusal goes by the object and not
// by the single value. For SURNAME the host types 44 bytes and the other stores offset 11. The
// host is refused, discards, opens again and repeats its edit, and the file ends with 44|11, which
// loses neither.
TEST_F(TwoHosts, AChangedObjectIsRefusedAndCanBeStoredAfterCancel) {
  const Notebook member = openSegment(members, "MEMBER");
  const struct {
    std::function<Notebook()> open;
    int page;
    int entry;
    std::function<void()> theirStore;
    const char* query;
    const char* both;
  } cases[] = {
      {[&] { return openField(member, "SURNAME"); }, 35039, 8058,
       [&] {
         RynuiFIELDdata& field = Colleague::field(other.segment("MEMBERS", "MEMBER"), "SURNAME");
         field.dataItem->offset = 11;
         field.updateData();
       },
       "SELECT bytes, byte_offset FROM field WHERE id = 2", "44|11"},
      {[&] { return openXdfld(member); }, 8069, 8209,
       [&] {
         theirXdfld().subseqFields.removeAll();
         theirXdfld().updateData();
       },
       "SELECT first_value, list FROM xdfld, xdfld_key", "44|SRCH"},
      {[&] { return openSegment(members, "LOAN"); }, 8057, 8058,
       [&] {
         other.segment("MEMBERS", "LOAN").exits[0]->name = "THEIRS";
         other.segment("MEMBERS", "LOAN").updateData();
       },
       "SELECT max_bytes, e.name FROM segment s, exit_routine e WHERE s.id = e.segment_id",
       "44|THEIRS"},
      {[&] { return openDbd("BRANCHES"); }, 8049, 8064,
       [&] {
         other.dbd("BRANCHES").versionString = "THEIRS";
         other.dbd("BRANCHES").updateData();
       },
       "SELECT record1, version_string FROM dataset, dbd WHERE dbd_id = 6 AND dbd.id = 6",
       "44|THEIRS"},
  };
  for (const auto& [open, page, entry, theirStore, query, both] : cases) {
    SCOPED_TRACE(query);
    const Notebook first = open();
    first.page(page).type(entry, "44");
    theirStore();
    expectRefusal(first, "RYN3020E");
    // Repeated, because the first refusal must not take over the other's revision: the second OK
    // would then overwrite their store without a word.
    expectRefusal(first, "RYN3020E");
    // A refusal leaves the typed text in place, so the user can still read it before discarding.
    EXPECT_EQ(first.page(page).text(entry), "44");
    discard(first);

    // Opened again, the notebook starts from what the other has stored, so the same edit is no
    // conflict any more.
    const Notebook second = open();
    second.page(page).type(entry, "44");
    second.ok();
    EXPECT_THAT(stored(query), ElementsAre(both));
  }
}

// An XDFLD with its index DBD, and a logical child with its parent, are edited from two notebooks.
// In each case the host's edit from one end reaches a row that the other has changed meanwhile,
// although the notebook was opened on another object. After the refusal the same edit, made on a
// fresh notebook, must stand beside theirs.
TEST_F(TwoHosts, EachEndOfAnIndexOrARelationshipRefusesWhatTheOtherHasChangedAtTheOtherEnd) {
  const Notebook member = openSegment(members, "MEMBER");
  const Notebook books = openDbd("BOOKS");
  const auto theirRelationship = [&](const std::string& change) {
    // `change` is copied into the inner function, since the text it refers to is gone by the time
    // the statement runs. Without a WHERE the statement changes each relationship in the file.
    return [&, change] { execute("UPDATE relationship SET revision = revision + 1, " + change); };
  };
  const struct {
    const char* end;
    std::function<Notebook()> open;
    std::function<void(const Notebook&)> edit;
    std::function<void()> theirStore;
    const char* query;
    const char* both;
  } cases[] = {
      {"an XDFLD, which names its index DBD", [&] { return openXdfld(member); },
       [](const Notebook& xdfld) { xdfld.page(8069).type(8202, "BYFAMILY"); },
       [&] {
         other.dbd("NAMEIX").versionString = "THEIRS";
         other.dbd("NAMEIX").updateData();
       },
       "SELECT index_field_name, version_string FROM dbd WHERE id = 4", "BYFAMILY|THEIRS"},
      {"an index DBD, which gives its XDFLD the target", [&] { return openDbd("NAMEIX"); },
       [](const Notebook& index) { index.page(8054).choose(8168, "LOAN"); },
       [&] {
         theirXdfld().exitRoutine = "THEIRS";
         theirXdfld().updateData();
       },
       "SELECT segment_name, exit_routine FROM xdfld", "LOAN|THEIRS"},
      {"the logical parent", [&] { return openSegment(books, "BOOK"); },
       [](const Notebook& book) {
         book.page(8065).select(8003, "LOAN").choose(8151, "DBLE").click(8322);
       },
       theirRelationship("counter = 1"), "SELECT pointer_kind, counter FROM relationship",
       "DBLE|1"},
      {"the logical child", [&] { return openSegment(members, "LOAN"); },
       [](const Notebook& loan) { loan.page(8066).choose(8151, "NONE"); },
       theirRelationship("insert_position = 'FIRST'"),
       "SELECT pointer_kind, insert_position FROM relationship", "NONE|FIRST"},
  };
  for (const auto& [end, open, edit, theirStore, query, both] : cases) {
    SCOPED_TRACE(end);
    const Notebook first = open();
    // The edit comes before their store here, and again in the second round below, where the
    // notebook has already read that store.
    edit(first);
    theirStore();
    expectRefusal(first, "RYN3020E");
    discard(first);

    const Notebook second = open();
    edit(second);
    second.ok();
    EXPECT_THAT(stored(query), ElementsAre(both));
  }
}

// The parent's end adds HOME as a logical child, for which HOME's earlier relationship has to go.
// The other has set its counter to 1 in the meantime, so removing it would lose a change that
// nobody here has seen. Once the host has read that change, the same OK goes through.
TEST_F(TwoHosts, ARelationshipThatGivesWayIsNotRemovedOverWhatTheOtherHasChangedInIt) {
  // HOME's logical parent names BOOKS without a segment, or a segment only by a name that BOOKS
  // does not have yet. A logical child that the parent's end adds takes its place.
  const struct {
    const char* parentName;
    std::function<Notebook()> newParent;
  } cases[] = {
      {"", [&] { return openSegment(openDbd("BRANCHES"), "STAFF"); }},
      {"LATER", [&] { return newSegment(openDbd("BOOKS"), "LATER"); }},
  };
  for (const auto& [parentName, newParent] : cases) {
    SCOPED_TRACE(parentName);
    Notebook home = openSegment(members, "HOME");
    search(home.page(8066), 8187, "BOOKS");
    home.page(8066).type(8148, parentName);
    home.ok();
    // Child segment 2 is HOME. Its relationship now holds a change that the host has not read.
    execute(
        "UPDATE relationship SET counter = 1, revision = revision + 1 WHERE child_segment_id = 2");

    const Notebook parent = newParent();
    search(parent.page(8065), 8192, "MEMBERS");
    parent.page(8065).type(8190, "HOME").click(8030);
    expectRefusal(parent, "RYN3020E");

    home = openSegment(members, "HOME");  // which reads what the other has stored
    // The parent's notebook was neither discarded nor opened again: reading HOME afresh is enough
    // to lift the refusal.
    parent.ok();
    // One row with counter 0: the changed one, with counter 1, is gone, and the one from the
    // parent's end has taken its place.
    EXPECT_THAT(
        stored("SELECT count(*), sum(counter) FROM relationship WHERE child_segment_id = 2"),
        ElementsAre("1|0"));
    // The next case works on the same HOME, so the segment name is emptied before it.
    home.page(8066).type(8148, "");
    home.ok();
  }
}

// Covers a new field in a deleted segment, an edited field that went with it, and the edited
// segment itself. Opening a deleted segment from a list that still shows it is refused as well.
TEST_F(TwoHosts, ADeletedObjectIsNeitherStoredNorOpened) {
  const Notebook loan = openSegment(members, "LOAN").name("LENT");
  const Notebook due = openField(loan, "DUE").name("BACK");
  const Notebook added = newField(loan, "NOTE");
  Colleague::remove(other.segment("MEMBERS", "LOAN"));
  Colleague::remove(other.segment("MEMBERS", "HOME"));
  // From the inside out: the two field notebooks were opened from `loan`, which is therefore
  // discarded last.
  for (const Notebook& notebook : {added, due, loan}) {
    expectRefusal(notebook, "RYN3021E");
    discard(notebook);
  }

  members.page(8046).select(8004, "HOME").click(8322);
  EXPECT_THAT(messages(), ElementsAre("RYN3021E"));
  // The failed opening has brought the list up to date, so LOAN is gone from it as well as HOME,
  // which was clicked.
  EXPECT_THAT(members.rows(8004), ElementsAre("MEMBER", "REMINDER"));
  // Only segments were deleted. The DBD itself is unchanged, so its own edit is stored without a
  // conflict.
  members.name("PATRONS").ok();
  EXPECT_FALSE(members.isOpen());
}

// The deletion waits for the DBD's OK, and the rename falls between the click and that OK. The
// check therefore has to be made when storing, not when the row is marked.
TEST_F(TwoHosts, WhatTheOtherHasChangedIsNotDeletedUnseen) {
  members.page(8046).select(8004, "HOME").click(8316);
  Colleague::rename(other.segment("MEMBERS", "HOME"), "ABODE");
  expectRefusal(members, "RYN3020E");
}

// Deleting a segment takes its fields, XDFLDs and relationships along. Each change adds one of
// these to LOAN, which is segment 3, or alters one, and leaves LOAN's own row alone. The deletion
// must then be refused with a message of its own, RYN3035E.
TEST_F(TwoHosts, ASegmentTakesNothingAlongThatTheOtherHasAddedOrChanged) {
  members.cancel();
  // Runs on through all cases, because the file keeps what they store and names must not repeat:
  // the first case adds the field N1 and the segment S2, the next one the segment S3.
  int count = 0;
  const std::function<void()> changes[] = {
      [&] {
        Colleague::newField(other.segment("MEMBERS", "LOAN"), "N" + std::to_string(++count))
            ->updateData();
      },
      [&] { Colleague::newXdfld(other.segment("MEMBERS", "LOAN"), "BYLOAN")->updateData(); },
      [&] { execute("UPDATE relationship SET counter = 1, revision = revision + 1"); },
      [&] { execute("UPDATE xdfld SET segment_id = 3, revision = revision + 1"); },
      [&] { execute("INSERT INTO relationship (parent_dbd_id, parent_segment_id) VALUES (1, 3)"); },
  };
  for (const auto& change : changes) {
    const Notebook dbd = openDbd("MEMBERS");
    // Falls between the reading of the DBD and the new listing in the next line. That the list has
    // been read again must not make the change count as seen by the user.
    change();
    newSegment(dbd, "S" + std::to_string(++count)).ok();  // which lists the segments anew
    dbd.page(8046).select(8004, "LOAN").click(8316);
    expectRefusal(dbd, "RYN3035E");
    discard(dbd);
  }

  // A field's change counts from when the DBD was read, or from when the segment was opened.
  Notebook dbd = openDbd("MEMBERS");
  // Comes after the DBD was read and before LOAN is opened, so it has not been seen.
  Colleague::rename(Colleague::field(other.segment("MEMBERS", "LOAN"), "DUE"), "BACK");
  dbd.page(8046).select(8004, "LOAN").click(8316);
  expectRefusal(dbd, "RYN3035E");
  discard(dbd);
  dbd = openDbd("MEMBERS");
  const Notebook loan = openSegment(dbd, "LOAN");
  // The first rename was in the file when this DBD was opened and is no obstacle. This second one,
  // from BACK to DUE, comes after the segment's notebook was opened and is what the refusal is
  // about.
  Colleague::rename(Colleague::field(other.segment("MEMBERS", "LOAN"), "BACK"), "DUE");
  loan.menu(8115);
  EXPECT_THAT(messages(), ElementsAre("RYN3035E"));
  loan.cancel();

  // One's own stores are in nobody's way.
  const Notebook again = openSegment(dbd, "LOAN");
  newField(again, "MINE").ok();
  openField(again, "LENT").name("SINCE").ok();
  again.menu(8115);
  // Segment 3 is LOAN. It goes together with all that the rounds above have added to it, since
  // this notebook was opened after those changes.
  EXPECT_THAT(stored("SELECT id FROM segment WHERE id = 3"), IsEmpty());
}

// Three edits are pending on things that the other then deletes: a data set, and a relationship
// seen from its child and from its parent. The stores of new children make the notebooks read
// their lists again, where those rows are missing. The edits must still end in a refusal, not
// vanish with the rows.
TEST_F(TwoHosts, AnEditOfWhatTheOtherHasDeletedIsRefusedAlsoAfterAnotherStore) {
  members.page(8047).select(8005, "LOANGRP").type(8071, "512").click(8164);
  const Notebook loan = openSegment(members, "LOAN");
  loan.page(8066).click(8031);
  const Notebook book = openSegment(openDbd("BOOKS"), "BOOK");
  book.page(8065).select(8003, "LOAN").click(8031).click(8322);

  other.dbd("MEMBERS").datasets[1]->markDeleted();
  other.dbd("MEMBERS").updateData();
  execute("DELETE FROM relationship");
  newSegment(members, "NOTE").ok();
  newField(loan, "NOTE").ok();
  newField(book, "NOTE").ok();
  // A data set is stored as part of its DBD, so its deletion counts as a change of the DBD. The
  // relationships are objects that are gone, hence the other message for the next two.
  expectRefusal(members, "RYN3020E");
  expectRefusal(loan, "RYN3021E");
  expectRefusal(book, "RYN3021E");
}

// The host's list still says SURNAME when the field is opened. The notebook reads the row anew,
// and the list follows with FAMILY. As nothing changes after that, OK stores 29 bytes beside the
// other's name without a conflict.
TEST_F(TwoHosts, AFieldOpensOnWhatIsStored) {
  const Notebook member = openSegment(members, "MEMBER");
  Colleague::rename(Colleague::field(other.segment("MEMBERS", "MEMBER"), "SURNAME"), "FAMILY");
  const Notebook field = openField(member, "SURNAME");
  EXPECT_THAT(member.rows(8002), ElementsAre("CARDNO", "FAMILY", "FORENAME"));
  field.page(35039).type(8058, "29");
  field.ok();
  EXPECT_THAT(stored("SELECT name, bytes FROM field WHERE id = 2"), ElementsAre("FAMILY|29"));
}

// A field can take its length from a data element or from an item of a structure. What counts is
// their value at OK, not at the moment of the choice.
TEST_F(TwoHosts, AFieldIsStoredWithTheValuesThatItsItemOrElementHasByThen) {
  execute(
      "INSERT INTO data_element (name, qualifier, version, bytes) VALUES ('DAY', 'MAIN', 'V1', 8)");
  const Notebook loan = openSegment(members, "LOAN");
  const Notebook home = openSegment(members, "HOME");
  const Notebook due = openField(loan, "DUE"), lent = openField(loan, "LENT");
  const Notebook town = openField(home, "TOWN");
  search(due.page(35039), 8161, "DAY");
  lent.page(35039).click(8197);
  town.page(35039).choose(8180, "POSTCODE");
  // Falls between the choices and the OKs, so a length remembered from the choice would show.
  // POSTCODE grows by 2 to 12, which TOWN must get. DAY keeps its 8 for DUE, and LENT stays at 8
  // although DATE goes to 10.
  execute(
      "UPDATE data_element SET bytes = 10 WHERE name = 'DATE';"
      "UPDATE structure_item SET bytes = bytes + 2");

  for (const Notebook& field : {due, lent, town}) field.ok();
  EXPECT_THAT(
      stored("SELECT name, bytes FROM field WHERE name IN ('LENT', 'DUE', 'TOWN') ORDER BY id"),
      ElementsAre("LENT|8", "DUE|8", "TOWN|12"));
  // STREET is opened for the first time here and shows its length after the change as well.
  EXPECT_EQ(openField(home, "STREET").text(8058), "42");
  EXPECT_THAT(home.table(8002), testing::Contains("TOWN|12|71|C|N"));
}

// Segment and DBD both have an unsaved name when the other renames them. Storing a new child makes
// each notebook read again. If it took over its object's new revision as well, the OK that follows
// would write MINE over THEIRS.
TEST_F(TwoHosts, AStoreOfAChildDoesNotHideAConflictOfItsParent) {
  const Notebook loan = openSegment(members, "LOAN").name("MINE");
  members.name("MINE");
  Colleague::rename(other.segment("MEMBERS", "LOAN"), "THEIRS");
  Colleague::rename(other.dbd("MEMBERS"), "THEIRS");
  newField(loan, "NOTE").ok();
  newSegment(members, "NOTE").ok();
  expectRefusal(loan, "RYN3020E");
  expectRefusal(members, "RYN3020E");
}

// The two users work on neighbouring objects of one DBD: some rename, some add, and no object is
// changed by both. All of it must be stored without a message, although the notebooks were opened
// before the other's changes.
TEST_F(TwoHosts, ChangesToDifferentObjectsDoNotCollide) {
  const Notebook loan = openSegment(members, "LOAN");
  const Notebook due = openField(loan, "DUE");
  const Notebook added = newSegment(members, "MINE");
  members.page(8047).type(8063, "SPREAD9");

  RynuiSEGMdata& theirLoan = other.segment("MEMBERS", "LOAN");
  Colleague::rename(Colleague::field(theirLoan, "LENT"), "SINCE");
  Colleague::newField(theirLoan, "NOTE")->updateData();
  Colleague::rename(other.segment("MEMBERS", "MEMBER"), "PATRON");
  Colleague::newSegment(other.dbd("MEMBERS"), "THEIRS")->updateData();

  due.name("BACK").ok();
  loan.name("LENDING").ok();
  added.ok();
  members.ok();
  // BACK is the host's rename; SINCE and NOTE are the other's, and all stand in one segment.
  EXPECT_THAT(stored("SELECT name FROM field WHERE segment_id = 3 ORDER BY id"),
              ElementsAre("BOOKNO", "SINCE", "BACK", "NOTE"));
  // The parent names follow the renames of both sides: HOME has the other's PATRON, REMINDER the
  // host's LENDING. `id < 5` leaves out the two segments that were added.
  EXPECT_THAT(
      stored("SELECT name, parent_name FROM segment WHERE dbd_id = 1 AND id < 5 ORDER BY id"),
      ElementsAre("PATRON|0", "HOME|PATRON", "LENDING|PATRON", "REMINDER|LENDING"));
  // Both sides have added a segment to lists that did not show the other's, and still each one
  // gets a place of its own.
  EXPECT_THAT(stored("SELECT name FROM segment WHERE dbd_id = 1 ORDER BY position"),
              ElementsAre("PATRON", "HOME", "LENDING", "MINE", "REMINDER", "THEIRS"));
}

// The name was still free when the notebook was opened, so it has to be checked against the file
// at OK.
TEST_F(TwoHosts, ANameThatTheOtherHasJustTakenIsRefused) {
  const Notebook added = newSegment(members, "NOTE");
  Colleague::newSegment(other.dbd("MEMBERS"), "NOTE")->updateData();
  expectRefusal(added, "RYN3024E");
}

TEST_F(TwoHosts, AParentStaysTheSameSegmentWhenTheOtherSwapsNames) {
  // HOME gives up its name first, so that LOAN can take it. From then on HOME means another
  // segment than in the host's list.
  Colleague::rename(other.segment("MEMBERS", "HOME"), "ABODE");
  Colleague::rename(other.segment("MEMBERS", "LOAN"), "HOME");
  openSegment(members, "REMINDER").name("LETTER").ok();
  // REMINDER's parent is segment 3, which was LOAN. The store must keep that id and write the name
  // it has now. A parent looked up by its old name would not be found, and one taken from the old
  // list for "HOME" would be segment 2.
  EXPECT_THAT(stored("SELECT parent_id, parent_name FROM segment WHERE id = 4"),
              ElementsAre("3|HOME"));
}

TEST_F(TwoHosts, OpeningASegmentThatTheOtherHasChangedBringsTheListUpToDate) {
  RynuiSEGMdata& theirs = other.segment("MEMBERS", "LOAN");
  theirs.parentName = "HOME";
  Colleague::rename(theirs, "LENT");
  // Opened by the name in the outdated list; the notebook already shows the new one.
  EXPECT_THAT(openSegment(members, "LOAN").title(), HasSubstr("LENT"));
  // REMINDER was not changed by the other, yet its parent column must read LENT too, since that is
  // its parent's name now.
  EXPECT_THAT(members.table(8004),
              ElementsAre("MEMBER|0|60", "HOME|MEMBER|80", "LENT|HOME|24", "REMINDER|LENT|14"));
}

// The other puts a segment right behind MEMBER, and the host comes across it through an XDFLD
// before it has read its list of segments again. When the DBD is stored afterwards, THEIRS must
// stay second and not be moved to the end as an unknown one.
TEST_F(TwoHosts, ASegmentThatTheOtherHasAddedKeepsItsPlace) {
  const auto theirs = Colleague::newSegment(other.dbd("MEMBERS"), "THEIRS");
  theirs->previousSegment = &other.segment("MEMBERS", "MEMBER");
  theirs->updateData();
  theirXdfld().sourceSegmentName = "THEIRS";
  theirXdfld().updateData();

  // The XDFLD leads to the segment before the list knows of it.
  openXdfld(openSegment(members, "MEMBER"));
  members.ok();
  EXPECT_THAT(stored("SELECT name FROM segment WHERE dbd_id = 1 ORDER BY position"),
              ElementsAre("MEMBER", "THEIRS", "HOME", "LOAN", "REMINDER"));
}

// The other ties LOAN to the structure of BOOK while the host has LOAN open. A rename here then
// stores a field whose tie the host has not set itself, and `item_id` must keep the 5 that came
// with it.
TEST_F(TwoHosts, AFieldKeepsTheTieThatTheOtherHasGivenIt) {
  const Notebook loan = openSegment(members, "LOAN");
  RynuiSEGMdata& theirs = other.segment("MEMBERS", "LOAN");
  theirs.dataStructure = other.segment("BOOKS", "BOOK").dataStructure;
  theirs.dataStructureName = theirs.dataStructure->name;
  theirs.clearDataItems(theirs.dataStructure);
  theirs.updateData();

  newField(loan, "NOTE").ok();  // which lists their fields too
  openField(loan, "TITLE").name("HEADING").ok();
  EXPECT_THAT(stored("SELECT item_id FROM field WHERE name = 'HEADING'"), ElementsAre("5"));
}

// An index DBD holds the names of its target as text, and storing the XDFLD writes to that row.
// The notebook was opened when the target was still MEMBER in MEMBERS, so the names must be taken
// as they are at the store, not as they were at opening.
TEST_F(TwoHosts, AnXdfldsStoreDoesNotBringAnOldNameBackToItsIndex) {
  openXdfld(openSegment(members, "MEMBER"));
  Colleague::rename(other.segment("MEMBERS", "MEMBER"), "PATRON");
  Colleague::rename(other.dbd("MEMBERS"), "PATRONS");
  xdfldNotebook().page(8069).type(8204, "SPARSE");
  xdfldNotebook().ok();
  EXPECT_THAT(stored("SELECT related_dbd_name, related_segment_name FROM dbd WHERE id = 4"),
              ElementsAre("PATRONS<MAIN:V1>|PATRON"));
}

// Its page hands in only what was typed there: that is refused, and the rest is what they stored.
TEST_F(TwoHosts, AnOutdatedIndexDbdDoesNotUndoTheRenameOfItsXdfld) {
  const Notebook index = openDbd("NAMEIX");
  theirXdfld().name = "THEIRS";
  theirXdfld().updateData();
  // Nothing has been typed on the page yet, so the XDFLD opens with the other's name, and its OK
  // has nothing to undo.
  index.page(8054).click(8343);
  EXPECT_EQ(xdfldNotebook().page(8069).text(8202), "THEIRS");
  xdfldNotebook().ok();
  EXPECT_THAT(messages(), IsEmpty());

  // Now the page hands over a typed name. It was typed over the old state that the page still
  // holds, so it appears in the XDFLD's notebook but is refused at OK.
  index.page(8054).type(8057, "MINE").click(8343);
  EXPECT_EQ(xdfldNotebook().page(8069).text(8202), "MINE");
  expectRefusal(xdfldNotebook(), "RYN3020E");
  EXPECT_THAT(stored("SELECT name FROM xdfld"), ElementsAre("THEIRS"));
}

// One change that the other makes to the XDFLD of NAMEIX, and the message that the index DBD's OK
// must then give.
struct TheirXdfldChange {
  // Becomes part of the test's name by way of `PrintTo`, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  const char* statements;
  /// The segment of the index DBD is stored in between, which lists the DBD's children anew.
  bool storesSegmentFirst;
  // RYN3021E where the XDFLD is gone, RYN3020E where it is still there but no longer has this
  // index.
  const char* refusal;
};

// GoogleTest finds it by the argument's type, so it has to stay in the namespace of the struct.
// The test names are built from it.
void PrintTo(const TheirXdfldChange& change, std::ostream* out) { *out << change.name; }

class AnIndexDbdOpenAt : public TwoHosts, public testing::WithParamInterface<TheirXdfldChange> {};

INSTANTIATE_TEST_SUITE_P(
    Their, AnIndexDbdOpenAt,
    testing::Values(TheirXdfldChange{"Deletion", "DELETE FROM xdfld", false, "RYN3021E"},
                    TheirXdfldChange{"DeletionAndAStoreHere", "DELETE FROM xdfld", true,
                                     "RYN3021E"},
                    TheirXdfldChange{"OtherIndexAndAStoreHere",
                                     "UPDATE xdfld SET index_dbd_id = NULL, index_dbd_name = '', "
                                     "revision = revision + 1",
                                     true, "RYN3020E"}),
    testing::PrintToStringParamName());

// The index DBD's page holds a new name for an XDFLD that is no longer its own when OK comes. The
// name must neither be stored in some other way nor be dropped in silence.
TEST_P(AnIndexDbdOpenAt, GivesNothingToAnXdfldThatTheOtherHasDeletedOrTaken) {
  const Notebook index = openDbd("NAMEIX");
  index.page(8054).type(8057, "BYFAMILY");
  execute(GetParam().statements);
  if (GetParam().storesSegmentFirst) {
    // After this store the list of children is read again and no longer leads to the XDFLD. The
    // typed name must still end in the refusal below.
    const Notebook key = openSegment(index, "NAMEKEY");
    key.page(8064).type(8058, "41");
    key.ok();
  }
  expectRefusal(index, GetParam().refusal);
  // The refusal leaves the input on the page.
  EXPECT_EQ(index.page(8054).text(8057), "BYFAMILY");
}

// Each case starts from the file as the one before has left it.
TEST_F(TwoHosts, AnEditOfWhatTheOtherHasMovedIsRefusedAlsoAfterAnotherStore) {
  members.cancel();
  // Each case edits a child below a segment, and the other moves that child to another holder or
  // renames its other end. The third case gives back what the second has moved, from REMINDER to
  // LOAN, so the cases cannot change places.
  const struct {
    const char* dbd;
    const char* segment;
    std::function<void(const Notebook&)> edit;
    std::function<void()> theirMove;
    const char* query;
  } cases[] = {
      {"BOOKS", "BOOK",
       [](const Notebook& book) {
         book.page(8065).select(8003, "LOAN").choose(8151, "DBLE").click(8322);
       },
       [&] {
         RynuiSEGMdata& theirLoan = other.segment("MEMBERS", "LOAN");
         theirLoan.logicalParentRelation->parentSegmentName = "COPY";
         theirLoan.updateData();
       },
       "SELECT parent_segment_name, pointer_kind FROM relationship"},
      {"MEMBERS", "LOAN", [](const Notebook& loan) { loan.page(8066).choose(8151, "DBLE"); },
       [&] {
         execute(
             "UPDATE relationship SET child_segment_id = 4, child_segment_name = 'REMINDER', "
             "revision = revision + 1");
       },
       "SELECT child_segment_name, pointer_kind FROM relationship"},
      {"MEMBERS", "REMINDER", [](const Notebook& reminder) { reminder.page(8066).click(8031); },
       [&] {
         execute(
             "UPDATE relationship SET child_segment_id = 3, child_segment_name = 'LOAN', "
             "revision = revision + 1");
       },
       "SELECT child_segment_name, counter FROM relationship"},
      {"MEMBERS", "MEMBER", [](const Notebook& member) { member.page(8068).click(8316); },
       [&] { execute("UPDATE xdfld SET segment_id = 2, revision = revision + 1"); },
       "SELECT segment_id FROM xdfld"},
  };
  for (const auto& [dbd, segment, edit, theirMove, query] : cases) {
    SCOPED_TRACE(segment);
    const Notebook notebook = openSegment(openDbd(dbd), segment);
    edit(notebook);
    theirMove();
    // Read after their move and before the host's OK, since this is exactly what the refusal must
    // leave.
    const Texts theirs = stored(query);
    newField(notebook, "NOTE").ok();  // which lists the children anew
    expectRefusal(notebook, "RYN3020E");
    EXPECT_EQ(stored(query), theirs);
    discard(notebook);
    // Lets the next case start with a host that has read the file as it is now.
    restart();
  }
}

// The segment's list, read again, no longer has the field; what its notebook shows is still to be
// stored, and is refused.
TEST_F(TwoHosts, AFieldThatTheOtherHasMovedIsRefusedOverWhatItsNotebookHolds) {
  const Notebook loan = openSegment(members, "LOAN");
  const Notebook field = openField(loan, "LENT");
  field.page(35039).type(8176, "19");
  execute("UPDATE field SET segment_id = 4, revision = revision + 1 WHERE name = 'LENT'");
  newField(loan, "NOTE").ok();  // which lists the fields anew
  // Also shows that the edit still belongs to the revision it was made on, not to the one that the
  // new listing has found.
  expectRefusal(field, "RYN3020E");
  discard(field);
}

// A child that a tool has deleted or moved stays listed while its notebook is open, and takes no
// place under its holder's limit. Each case fills the holder up to it; once the tool has made room,
// only the kept child could stand in the way of the last one.
TEST_F(TwoHosts, AChildKeptForItsNotebookTakesNoPlaceUnderItsHoldersLimit) {
  members.cancel();
  // An XDFLD is listed under the name of its index segment, so the row "K1" is X1, the one that
  // the other deletes below.
  const auto xdfldNamed = [](const std::string& name) {
    return [name](const Notebook& segment) {
      const Panel page = segment.page(8068).select(8006, name);
      return openedBy(8102, [&] { page.click(8322); });
    };
  };
  const auto newXdfld = [](const Notebook& segment, const std::string& name) {
    const Notebook xdfld = openedBy(8102, [&] { segment.page(8068).click(8030); });
    xdfld.page(8069).type(8202, name);
    return xdfld;
  };
  // The numbers come out exactly at the limit. LOAN has 3 fields, and n from 4 to 255 adds 252,
  // which makes 255. With DUE moved away 254 remain, and LAST is the 255th. MEMBER has one XDFLD,
  // 31 more make 32, and LAST takes the place of X1. A kept child that was counted would make the
  // last one too many.
  const struct {
    const char* kind;
    const char* dbd;
    const char* holder;  // none for the DBD's own list
    const char* fill;
    std::function<Notebook(const Notebook&)> openChild;
    const char* theirChange;
    std::function<Notebook(const Notebook&)> addLast;
    const char* query;
    const char* full;
  } cases[] = {
      {"a segment of a DBD that has room for one", "GATELOG", nullptr, "",
       [](const Notebook& dbd) { return openSegment(dbd, "VISITS"); },
       "DELETE FROM segment WHERE name = 'VISITS'",
       [](const Notebook& dbd) { return newSegment(dbd, "ENTRY"); },
       "SELECT group_concat(name) FROM segment WHERE dbd_id = 8", "ENTRY"},
      {"a field", "MEMBERS", "LOAN",
       "WITH RECURSIVE n(i) AS (SELECT 4 UNION SELECT i + 1 FROM n WHERE i < 255)"
       "INSERT INTO field (segment_id, name) SELECT 3, 'F' || i FROM n",
       [](const Notebook& loan) { return openField(loan, "DUE"); },
       "UPDATE field SET segment_id = 4, revision = revision + 1 WHERE name = 'DUE'",
       [](const Notebook& loan) { return newField(loan, "LAST"); },
       "SELECT count(*) FROM field WHERE segment_id = 3", "255"},
      {"an XDFLD", "MEMBERS", "MEMBER",
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n WHERE i < 31)"
       "INSERT INTO xdfld (name, dbd_id, dbd_name, segment_id, segment_name, index_segment_name)"
       "  SELECT 'X' || i, 1, 'MEMBERS<MAIN:V1>', 1, 'MEMBER', 'K' || i FROM n",
       xdfldNamed("K1"), "DELETE FROM xdfld WHERE name = 'X1'",
       [&](const Notebook& member) { return newXdfld(member, "LAST"); },
       "SELECT count(*) FROM xdfld WHERE segment_id = 1", "32"},
  };
  for (const auto& [kind, dbd, holder, fill, openChild, theirChange, addLast, query, full] :
       cases) {
    SCOPED_TRACE(kind);
    // Comes before the notebook is opened, so that its list is full from the start.
    execute(fill);
    const Notebook notebook = openHolder(dbd, holder);
    // Has to stay open until the last child is stored, because the open notebook is what keeps the
    // child in the list.
    const Notebook child = openChild(notebook);
    execute(theirChange);
    // Which lists the children anew.
    if (holder) {
      // Gives Apply something to store.
      notebook.page(8057).type(8058, "30");
    } else {
      notebook.page(8046).type(8056, "Visitors by hour");
    }
    notebook.apply();
    addLast(notebook).ok();
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(stored(query), ElementsAre(full));
    restart();
  }
}

// Once its notebook is discarded, the child leaves the list that kept it, which shows the file.
// While it is kept, it is listed last.
TEST_F(TwoHosts, AChildThatTheOtherHasMovedLeavesTheListWhenItsNotebookIsDiscarded) {
  members.cancel();
  // In the order of `movedChildren`. The kept child is the last of each list, which the check
  // after Cancel relies on. NOTE is the child that `listAnew` adds; it is a field in the third
  // case and so does not appear among the XDFLDs.
  const Texts kept[] = {{"MEMBER", "HOME", "LOAN", "NOTE", "REMINDER"},
                        {"BOOKNO", "DUE", "NOTE", "LENT"},
                        {"NAMEKEY"}};
  for (std::size_t i = 0; i < movedChildren().size(); ++i) {
    const MovedChild& moved = movedChildren()[i];
    SCOPED_TRACE(moved.kind);
    const Notebook notebook = openHolder("MEMBERS", moved.holder);
    const Notebook child = moved.open(notebook);
    execute(moved.theirMove);
    listAnew(notebook, moved.holder != nullptr);
    EXPECT_EQ(notebook.page(moved.page).rows(moved.list), kept[i]);
    // Nothing was typed in the child, so it closes without a question.
    child.cancel();
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(notebook.page(moved.page).rows(moved.list),
                testing::Not(testing::Contains(kept[i].back())));
    restart();
  }
}

// A child's notebook reads its row afresh as it opens and as it closes. Where someone else has
// moved the child to another holder since its list was read, it opens no notebook (RYN3021E), and
// leaves the list, so that neither the holder's Delete nor its store can take the row from where it
// is.
class MovedAway : public TwoHosts, public testing::WithParamInterface<bool> {};

// The two values of the parameter are the two moments at which the move can come to light: as the
// child's notebook closes, or as it is about to open. What follows is the same for both.
TEST_P(MovedAway, AChildLeavesTheListThatHasNotReadItAgain) {
  const bool isOpenBefore = GetParam();
  members.cancel();
  for (const auto& [kind, holder, page, list, child, openChild, theirMove, where] :
       movedChildren()) {
    SCOPED_TRACE(kind);
    const Notebook notebook = openHolder("MEMBERS", holder);
    if (isOpenBefore) {
      const Notebook opened = openChild(notebook);
      execute(theirMove);
      opened.cancel();
    } else {
      execute(theirMove);
      // The list still shows the child, so it can be selected; it is the opening that finds the
      // row elsewhere.
      notebook.page(page).select(list, child).click(8322);
      EXPECT_THAT(messages(), ElementsAre("RYN3021E"));
    }
    const Texts now = stored(where);
    EXPECT_THAT(notebook.page(page).rows(list), testing::Not(testing::Contains(child)));
    // A row that is not listed cannot be selected, so no later click can reach the child from
    // here.
    EXPECT_THROW(notebook.page(page).select(list, child), std::exception);
    // The holder's OK stores its own list. It must not write the moved child back, which the
    // comparison with `now` shows.
    notebook.ok();
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(stored(where), now);
    restart();
  }
}

INSTANTIATE_TEST_SUITE_P(OpenBefore, MovedAway, testing::Bool());

// Each case starts from the file as the one before has left it.
TEST_F(TwoHosts, InputBelowAListOutlastsTheOthersMoveOrDeletionOfItsRow) {
  members.cancel();
  // Unlike in the tests above, `enter` ends without the button that hands the input to the
  // selected row. The text is still only in the controls below the list when the list is read
  // again and the row is missing.
  const struct {
    const char* dbd;
    const char* segment;  // none for the DBD's own notebook
    int page;
    std::function<void(const Panel&)> enter;
    int entry;
    std::function<void()> theirChange;
  } cases[] = {
      {"BOOKS", "BOOK", 8065,
       [](const Panel& page) { page.select(8003, "LOAN").choose(8151, "DBLE"); }, 8151,
       [&] {
         // Puts LOAN's relationship under COPY, where the next case finds it and has it deleted.
         // The two must stay in this order.
         execute(
             "UPDATE relationship SET parent_segment_id = 6, parent_segment_name = 'COPY', "
             "revision = revision + 1");
       }},
      {"BOOKS", "COPY", 8065,
       [](const Panel& page) { page.select(8003, "LOAN").choose(8151, "DBLE"); }, 8151,
       [&] { execute("DELETE FROM relationship"); }},
      {"MEMBERS", nullptr, 8047,
       [](const Panel& page) { page.select(8005, "LOANGRP").type(8071, "512"); }, 8071,
       [&] {
         other.dbd("MEMBERS").datasets[1]->markDeleted();
         other.dbd("MEMBERS").updateData();
       }},
      {"FEES", nullptr, 8052,
       [](const Panel& page) { page.select(8000, "FEESOUTH").type(8071, "2048"); }, 8071,
       [&] {
         execute("UPDATE area SET dbd_id = 9, revision = revision + 1 WHERE dd1_name = 'FEESOUTH'");
       }},
  };
  for (const auto& [dbd, segment, page, enter, entry, theirChange] : cases) {
    SCOPED_TRACE(segment ? segment : dbd);
    const Notebook notebook = openHolder(dbd, segment);
    enter(notebook.page(page));
    // Taken from the control itself, so that the comparison below is with what it showed before
    // the list was read again.
    const std::string entered = notebook.page(page).text(entry);
    theirChange();
    listAnew(notebook, segment != nullptr);
    EXPECT_EQ(notebook.page(page).text(entry), entered);
    // The reply is set beforehand, because Cancel brings up the question.
    answer(QMessageBox::Discard);
    notebook.cancel();
    // The question whether to discard shows that the input still counts as unsaved although its
    // row is gone. Without it, Cancel would lose the text unasked.
    EXPECT_THAT(messages(), ElementsAre("RYN3031W"));
    EXPECT_FALSE(notebook.isOpen());
    restart();
  }
}

}  // namespace

// Discarding, after a refusal or without one, takes the file's row: the lists show it, it shows on
// opening again, and the next OK stores. The notebook of the DBD keeps its own edit throughout.
TEST_F(TwoHosts, ANotebookDiscardedOverWhatTheOtherHasStoredShowsThatWhenOpenedAgain) {
  const Notebook index = openDbd("NAMEIX");
  const Notebook member = openSegment(members, "MEMBER");
  members.name("KEPT");
  const struct {
    const char* kind;
    std::function<Notebook(const std::string&)> open;
    int page;
    int entry;
    std::function<ZebPresentor&(Colleague&, const std::string&)> theirs;
    const char* query;
    // Round n opens the object under `names[n - 1]` and has the other rename it to `names[n]`. The
    // two XDFLD cases work on one and the same row and ignore the name they are given, so only the
    // new names matter there: it becomes BYSUR, BYLAST, BYFAMILY and at last BYNAME.
    std::array<std::string, 3> names;  // as stored, and as the other renames it in each round
  } cases[] = {
      {"an XDFLD from its INDEX DBD",
       [&](const std::string&) { return openedBy(8102, [&] { index.page(8054).click(8343); }); },
       8069,
       8209,
       [](Colleague& them, const std::string&) -> ZebPresentor& {
         return them.xdfld("MEMBERS", "MEMBER");
       },
       "SELECT name, first_value FROM xdfld",
       {"BYNAME", "BYSUR", "BYFAMILY"}},
      {"an XDFLD from its target",
       [&](const std::string&) { return openXdfld(member); },
       8069,
       8209,
       [](Colleague& them, const std::string&) -> ZebPresentor& {
         return them.xdfld("MEMBERS", "MEMBER");
       },
       "SELECT name, first_value FROM xdfld",
       {"BYFAMILY", "BYLAST", "BYNAME"}},
      {"a field",
       [&](const std::string& name) { return openField(member, name); },
       35039,
       8058,
       [](Colleague& them, const std::string& name) -> ZebPresentor& {
         return Colleague::field(them.segment("MEMBERS", "MEMBER"), name);
       },
       "SELECT name, bytes FROM field WHERE id = 2",
       {"SURNAME", "FAMILY", "SURNAME"}},
      {"a segment",
       [&](const std::string& name) { return openSegment(members, name); },
       8057,
       8058,
       [](Colleague& them, const std::string& name) -> ZebPresentor& {
         return them.segment("MEMBERS", name);
       },
       "SELECT name, max_bytes FROM segment WHERE id = 2",
       {"HOME", "ABODE", "HOME"}},
      {"a DBD",
       [&](const std::string& name) {
         comeBack();  // so that the host lists the DBDs anew
         return openDbd(name);
       },
       8049,
       8064,
       [](Colleague& them, const std::string& name) -> ZebPresentor& { return them.dbd(name); },
       "SELECT name, record1 FROM dbd, dataset WHERE dbd.id = 6 AND dbd_id = 6",
       {"BRANCHES", "OFFICES", "BRANCHES"}},
  };
  // Ten passes type 41 to 50, so no pass types what an earlier one has stored, and OK has a change
  // to write.
  int count = 40;
  for (const int round : {1, 2}) {
    const bool triesFirst = round == 1;
    for (const auto& [kind, open, page, entry, theirs, query, names] : cases) {
      const std::string typed = std::to_string(++count);
      SCOPED_TRACE(std::string(kind) + (triesFirst ? ", refused" : ", discarded at once"));
      const bool isXdfld = page == 8069;
      const Notebook first = open(names.at(round - 1));
      first.page(page).type(entry, typed);
      // A new colleague in each pass reads the file as the host has just left it; objects from an
      // earlier pass would be outdated themselves.
      Colleague them{file()};
      ZebPresentor& object = theirs(them, names.at(round - 1));
      if (isXdfld) {
        // The page decides the cast, so a case on page 8069 must return an XDFLD from `theirs`,
        // and the others something that `rename` takes.
        static_cast<RynuiXDFLDdata&>(object).name = names.at(round);
        object.updateData();
      } else {
        Colleague::rename(static_cast<RynugWa&>(object), names.at(round));
      }
      // In the second round the notebook is discarded without having met the conflict, so the
      // discard alone has to fetch the other's row.
      if (triesFirst) expectRefusal(first, "RYN3020E");
      discard(first);

      const Notebook second = open(names.at(round));
      EXPECT_EQ(isXdfld ? second.page(page).text(8202) : second.general().text(32148),
                names.at(round));
      // Types the same value again, now over the other's row. The stored pair must then show their
      // name and this value together.
      second.page(page).type(entry, typed);
      second.ok();
      EXPECT_THAT(messages(), IsEmpty());
      EXPECT_THAT(stored(query), ElementsAre(names.at(round) + '|' + typed));
      // Reached with an open notebook only where OK has failed; the next pass then does not find
      // it in its way.
      if (second.isOpen()) discard(second);
    }
  }
  // Typed before the first pass and not stored since. Ten passes of refusals, discards and stores
  // among the DBD's children must not have reset it.
  EXPECT_EQ(members.general().text(32148), "KEPT");
}
