/*
 * Plays a user at the two segment pages that show a logical relationship, the children page of the
 * parent and the parent page of the child, and checks the pages against the stored rows. On either
 * page a search picks the DBD first, then a segment is named. The children page takes an entry
 * into its list with a button and stores it on Apply or OK; the parent page has no such list, so
 * its fields are the input. The first fixture opens segments and reads the rows as links; the
 * second, derived from it, holds both ends of one relationship open, so its tests turn on which
 * end stores first.
 */
#include "tests/support/desk.h"

using namespace driver;

namespace {

constexpr int kChildrenTab = 8065, kParentTab = 8066;
// The logical children page.
constexpr int kList = 8003, kChildDbd = 8228, kChildSearch = 8192, kChild = 8190;
constexpr int kAdd = 8030, kChange = 8322, kRemove = 8316;
// The logical parent page.
constexpr int kParentDbd = 8227, kParentSearch = 8187, kParent = 8148;
// Both.
constexpr int kPair = 8194, kPaired = 8195, kKeyNotStored = 8235, kKeyStored = 8336;
// One id serves both pages, so the helpers below read either panel. Ticking one twin box unticks
// the other, but both may be off.
constexpr int kForwardTwin = 8337, kTwoWayTwin = 8338, kParentPointer = 8196, kCounter = 8031;
constexpr int kPointer = 8151, kPosition = 8150;

using Ids = std::vector<int>;

Panel children(const Notebook& segment) { return segment.page(kChildrenTab); }
Panel parent(const Notebook& segment) { return segment.page(kParentTab); }

/// Those of the controls that pass the test.
Ids those(const Panel& page, bool (Panel::*test)(const Name&) const, Ids controls) {
  // Erasing what fails the test keeps the order of the list passed in. The results therefore come
  // in the helper's order, not in that of the clicks.
  std::erase_if(controls, [&](int control) { return !(page.*test)(control); });
  return controls;
}

// Expectations must list the boxes in this order. A key stored box, the counter and the paired
// box, for instance, come out with the paired box last.
Ids checked(const Panel& page) {
  return those(
      page, &Panel::isChecked,
      {kKeyNotStored, kKeyStored, kForwardTwin, kTwoWayTwin, kParentPointer, kCounter, kPaired});
}

// The segment field itself is left out: the tests use this to see what naming a segment there
// switches on.
Ids enabledOperands(const Panel& page) {
  return those(page, &Panel::isEnabled,
               {kPair, kKeyNotStored, kKeyStored, kForwardTwin, kTwoWayTwin, kParentPointer,
                kCounter, kPaired, kPointer, kPosition});
}

Ids enabledButtons(const Panel& page) {
  return those(page, &Panel::isEnabled, {kAdd, kChange, kRemove});
}

// Both lists are compared with the helper's result by EXPECT_EQ, so they must keep its order.
// Without a pair the paired box is disabled; with one it is enabled, and the two twin boxes are
// disabled instead.
const Ids kWithoutPair{kPair,          kKeyNotStored, kKeyStored, kForwardTwin, kTwoWayTwin,
                       kParentPointer, kCounter,      kPointer,   kPosition};
const Ids kWithPair{kPair,    kKeyNotStored, kKeyStored, kParentPointer,
                    kCounter, kPaired,       kPointer,   kPosition};

// The search must come first, because the name is looked up in the DBD that it sets. Add merely
// puts the entry into the list of this notebook, so the caller still has to apply or OK it.
void addChild(const Notebook& segment, const std::string& dbd, const std::string& child) {
  search(children(segment), kChildSearch, dbd);
  children(segment).type(kChild, child).click(kAdd);
}

// Unlike a child, the parent needs no button after the name: what the page shows is what the next
// Apply or OK of the segment stores.
void chooseParent(const Notebook& segment, const std::string& dbd, const std::string& name) {
  search(parent(segment), kParentSearch, dbd);
  parent(segment).type(kParent, name);
}

/// The sample has one relationship: LOAN of MEMBERS is a logical child of BOOK of BOOKS.
class Relationship : public Desk {
 protected:
  /// Opens the segment, and its DBD unless that is open.
  Notebook open(const std::string& dbd, const std::string& segment) {
    // A notebook kept from an earlier call may have been closed since, by a restart or by its own
    // OK. It is then replaced in the map, as a closed one cannot open a segment.
    auto known = dbds_.find(dbd);
    if (known == dbds_.end() || !known->second.isOpen()) {
      known = dbds_.insert_or_assign(dbd, openDbd(dbd)).first;
    }
    return openSegment(known->second, segment);
  }

  /// Every stored relationship as "child>parent", by identity. A mere name is in brackets.
  Texts links() const {
    // The left joins keep a row whose id is null or matches no segment, and coalesce then falls
    // back on the name in the row: "(KID)>PAR" has a stored parent and a child known by name,
    // "HOME>()" has not even a name for its parent. Sorting by id puts the newest relationship
    // last, which the tests that call back() need.
    return stored(R"(
        SELECT coalesce(child.name, '(' || child_segment_name || ')') || '>' ||
               coalesce(parent.name, '(' || parent_segment_name || ')')
          FROM relationship LEFT JOIN segment AS child ON child.id = child_segment_id
                            LEFT JOIN segment AS parent ON parent.id = parent_segment_id
         ORDER BY relationship.id)");
  }

 private:
  // Keyed by the name given to open(), and not updated when a DBD is renamed or closed. A notebook
  // that a test gets from openDbd() itself is not in here.
  std::map<std::string, Notebook> dbds_;
};

// From one end to the other -----------------------------------------------------------------------

TEST_F(Relationship, MadeAtTheParentIsSeenFromTheChild) {
  const Notebook member = open("MEMBERS", "MEMBER");
  const Panel page = children(member);
  EXPECT_THAT(enabledButtons(page), IsEmpty());
  search(page, kChildSearch, "BOOKS");
  // A second search replaces what the first one found: the segments offered are those of BRANCHES,
  // with none of BOOKS left.
  search(page, kChildSearch, "BRANCHES");
  EXPECT_EQ(page.text(kChildDbd), "BRANCHES<MAIN:V1>");
  EXPECT_THAT(page.rows(kChild), ElementsAre("BRANCH", "STAFF"));
  // The pair is chosen from the direct physical children of the logical parent. REMINDER lies
  // below LOAN, so it is not offered for MEMBER.
  EXPECT_THAT(page.rows(kPair), ElementsAre("HOME", "LOAN", ""));
  EXPECT_THAT(enabledOperands(page), IsEmpty());

  // The order matters: the operands are disabled until a child is chosen, and the paired box until
  // there is a pair.
  page.choose(kChild, "STAFF").choose(kPair, "HOME").click(kPaired).click(kKeyStored);
  page.click(kCounter).choose(kPointer, "DBLE").choose(kPosition, "HERE").click(kAdd);
  // A list row reads child, DBD, pointer, position, pair. Add has also emptied the fields below
  // the list, which is why no button is enabled after it.
  EXPECT_THAT(page.table(kList), ElementsAre("STAFF|BRANCHES<MAIN:V1>|DBLE|HERE|HOME"));
  EXPECT_THAT(enabledButtons(page), IsEmpty());
  member.ok();

  restart();
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "STAFF>MEMBER"));
  const Panel seen = parent(open("BRANCHES", "STAFF"));
  EXPECT_EQ(seen.text(kParentDbd), "MEMBERS<MAIN:V1>");
  EXPECT_EQ(seen.text(kParent), "MEMBER");
  EXPECT_EQ(seen.text(kPair), "HOME");
  EXPECT_EQ(seen.text(kPointer), "DBLE");
  EXPECT_EQ(seen.text(kPosition), "HERE");
  EXPECT_THAT(checked(seen), ElementsAre(kKeyStored, kCounter, kPaired));
  EXPECT_THAT(seen.rows(kParent), ElementsAre("", "MEMBER", "HOME", "LOAN", "REMINDER"));
  EXPECT_THAT(seen.rows(kPair), ElementsAre("", "HOME", "LOAN"));
  EXPECT_EQ(enabledOperands(seen), kWithPair);
}

TEST_F(Relationship, MadeAtTheChildIsSeenFromTheParent) {
  const Notebook reminder = open("MEMBERS", "REMINDER");
  const Panel page = parent(reminder);
  search(page, kParentSearch, "MEMBERS");
  EXPECT_THAT(enabledOperands(page), IsEmpty());
  // The second twin box takes the place of the first, so just the two-way one is found ticked
  // after the restart. The key box is never clicked and comes back as not stored.
  page.choose(kParent, "HOME").click(kForwardTwin).click(kTwoWayTwin).click(kParentPointer);
  // The position is typed in lower case and is no entry picked from the list; it has to be stored
  // as it was typed.
  page.choose(kPointer, "NONE").type(kPosition, "first");
  reminder.ok();

  restart();
  const Panel seen = children(open("MEMBERS", "HOME"));
  EXPECT_THAT(seen.table(kList), ElementsAre("REMINDER|MEMBERS<MAIN:V1>|NONE|first|"));
  // Selecting a row fills the fields from the relationship, without a search. The child list then
  // holds that one name, since no DBD's segments have been looked up.
  seen.select(kList, "REMINDER");
  EXPECT_THAT(seen.rows(kChild), ElementsAre("REMINDER"));
  EXPECT_THAT(checked(seen), ElementsAre(kKeyNotStored, kTwoWayTwin, kParentPointer));
  EXPECT_THAT(enabledButtons(seen), ElementsAre(kChange, kRemove));
}

// A parent typed as a new segment of the same DBD chooses it, and the child's OK stores it first.
TEST_F(Relationship, AParentTypedAsANewSegmentIsStoredFirstAndLinked) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook reminder = openSegment(members, "REMINDER");
  const Notebook fresh = newSegment(members, "FRESH");
  // The new segment gets a physical parent so that it can be stored, but neither its OK nor its
  // Apply is pressed here.
  fresh.page(8057).choose(8148, "MEMBER").type(8058, "10");
  search(parent(reminder), kParentSearch, "MEMBERS");
  parent(reminder).type(kParent, "FRESH");
  reminder.ok();
  EXPECT_THAT(messages(), IsEmpty());
  // FRESH without brackets means that its id was known when the relationship was written, so the
  // segment went in before it. Its own notebook stays open all the same.
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "REMINDER>FRESH"));
  EXPECT_TRUE(fresh.isOpen());
}

// An empty name names no segment, not even a new one that has no name yet: it stays empty when that
// one is named and stored, as a physical parent and as a logical one.
TEST_F(Relationship, AnEmptyNameChoosesNoNewSegment) {
  // The id of the parent field is the same on both pages, so one loop covers the physical parent
  // and the logical one.
  for (const int tab : {8057, kParentTab}) {
    SCOPED_TRACE(tab);
    const Notebook members = openDbd("MEMBERS");
    const Notebook reminder = openSegment(members, "REMINDER");
    const Notebook fresh = newSegment(members, "");
    const Panel page = reminder.page(tab);
    if (tab == kParentTab) {
      search(page, kParentSearch, "MEMBERS");
      page.choose(kParent, "");
    } else {
      page.type(kParent, "");
    }
    // The name is given after the other page was left empty. If the empty text had been matched
    // with the nameless segment, the page would now show NEW8057 or NEW8066. The names differ
    // because the first segment is already stored in the second round.
    fresh.name("NEW" + std::to_string(tab)).page(8057).choose(8148, "MEMBER").type(8058, "10");
    fresh.ok();
    EXPECT_EQ(page.text(kParent), "");
    if (tab == kParentTab) {
      reminder.ok();  // with no logical parent, as before
    } else {
      // REMINDER's page now has an empty physical parent, which must not reach the file: the check
      // at the end expects LOAN there still.
      discard(reminder);
    }
    // Closes the DBD, so that the next round can open it afresh.
    members.cancel();
  }
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK"));
  EXPECT_THAT(stored("SELECT parent_name FROM segment WHERE name = 'REMINDER'"),
              ElementsAre("LOAN"));
}

// A child that the other end stores while this end's list holds a new one is listed before it, as
// the file will have them.
TEST_F(Relationship, OneStoredAtTheOtherEndIsListedBeforeANewOne) {
  const Notebook member = open("MEMBERS", "MEMBER");
  addChild(member, "BRANCHES", "STAFF");
  const Notebook reminder = open("MEMBERS", "REMINDER");
  chooseParent(reminder, "MEMBERS", "MEMBER");
  // REMINDER gets its row while STAFF is still an unsaved entry in MEMBER's list. STAFF will get
  // the higher id, so the open list has to show it second now and not change its order when it is
  // stored.
  reminder.ok();
  const Texts listed{"REMINDER|MEMBERS<MAIN:V1>|||", "STAFF|BRANCHES<MAIN:V1>|||"};
  EXPECT_EQ(children(member).table(kList), listed);

  member.ok();
  restart();
  EXPECT_EQ(children(open("MEMBERS", "MEMBER")).table(kList), listed);
}

TEST_F(Relationship, TwoDbdsMayReferToEachOther) {
  const Notebook copy = open("BOOKS", "COPY");
  chooseParent(copy, "MEMBERS", "LOAN");
  copy.ok();

  restart();
  const Notebook loan = open("MEMBERS", "LOAN");
  EXPECT_THAT(children(loan).table(kList), ElementsAre("COPY|BOOKS<MAIN:V1>|||"));
  EXPECT_EQ(parent(loan).text(kParent), "BOOK");
  EXPECT_EQ(parent(open("BOOKS", "COPY")).text(kParent), "LOAN");

  // The DBDs now refer to each other, COPY to LOAN and LOAN to BOOK. Storing notebooks in which
  // nothing was edited must leave the file exactly as it was, whichever DBD comes first.
  const Texts before = dump();
  dbdNotebook("BOOKS").ok();
  loan.ok();
  dbdNotebook("MEMBERS").ok();
  EXPECT_EQ(dump(), before);
}

TEST_F(Relationship, NewSegmentOfANewDbdIsStoredWithBothKinds) {
  const Notebook segment = newSegment(newDbd("HOLDS", "HDAM"), "HOLD");
  chooseParent(segment, "BOOKS", "BOOK");
  addChild(segment, "MEMBERS", "LOAN");
  // One refused child refuses the whole Apply: the new segment HOLD is not stored either, although
  // its own parent would be acceptable.
  segment.apply();
  EXPECT_THAT(messages(), ElementsAre("RYN3026E"));  // LOAN has a logical parent
  EXPECT_THAT(stored("SELECT id FROM segment WHERE name = 'HOLD'"), IsEmpty());

  children(segment).select(kList, "LOAN").type(kChild, "HOME").click(kChange);
  segment.ok();
  // The relationships in the segment's list are written before the one with its own parent, so
  // HOME>HOLD gets the lower id, though the parent was entered first.
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "HOME>HOLD", "HOLD>BOOK"));
  EXPECT_EQ(parent(open("MEMBERS", "HOME")).text(kParentDbd), "HOLDS<MAIN:V1>");
  EXPECT_THAT(children(open("BOOKS", "BOOK")).table(kList).back(), HasSubstr("HOLDS<MAIN:V1>"));
}

// The same relationship is entered at both ends, each unaware of the other. The end that stores
// second is refused with the code for a second logical parent and writes no row.
TEST_F(Relationship, OneMadeAtBothEndsIsRefusedAsASecondParentWhicheverIsStoredFirst) {
  // The root of the first DBD is stored and that of the second is not, so the parent names its
  // child only by name.
  const struct {
    const char* parentDbd;
    const char* childDbd;
    bool parentFirst;
    const char* stored;
    Texts listed;  // at the parent, which keeps what it has added
  } cases[] = {{"ALPHA", "BETA", true, "(KID)>PAR", {"KID"}},
               {"GAMMA", "DELTA", false, "KID>PAR", {"KID", "KID"}}};
  for (const auto& [parentDbd, childDbd, parentFirst, stored, listed] : cases) {
    SCOPED_TRACE(parentDbd);
    const Notebook parentSegment = newSegment(newDbd(parentDbd, "HDAM"), "PAR");
    parentSegment.apply();
    const Notebook dbd = newDbd(childDbd, "HDAM");
    // The second DBD is stored while it is still empty, so that the search from the parent's page
    // can find it before KID exists in the file.
    dbd.apply();
    const Notebook childSegment = newSegment(dbd, "KID");
    addChild(parentSegment, childDbd, "KID");
    chooseParent(childSegment, parentDbd, "PAR");

    (parentFirst ? parentSegment : childSegment).apply();
    expectRefusal(parentFirst ? childSegment : parentSegment, "RYN3026E");
    EXPECT_EQ(links().back(), stored);
    // When the parent stores first, its list has the one KID it added. When the child does, its
    // stored relationship joins the parent's own unsaved entry, so KID is listed twice.
    EXPECT_EQ(children(parentSegment).rows(kList), listed);
  }
}

// The operand rules -------------------------------------------------------------------------------

TEST_F(Relationship, ShowingOneAppliesTheSegmentAndPairRules) {
  const Notebook book = open("BOOKS", "BOOK");
  const Panel page = children(book);
  search(page, kChildSearch, "MEMBERS");
  // Choosing a pair unticks the forward twin that was ticked just before, which leaves the key box
  // alone.
  page.choose(kChild, "HOME").click(kForwardTwin).choose(kPair, "COPY");
  EXPECT_THAT(checked(page), ElementsAre(kKeyNotStored));
  page.click(kAdd).select(kList, "HOME");
  EXPECT_EQ(enabledOperands(page), kWithPair);

  page.select(kList, "LOAN");
  EXPECT_EQ(enabledOperands(page), kWithoutPair);
  EXPECT_THAT(checked(page), ElementsAre(kKeyStored, kForwardTwin, kParentPointer));
  EXPECT_THAT(page.rows(kPair), ElementsAre("COPY", ""));
  // Emptying the child disables the operands at once, while the row is still selected.
  page.type(kChild, "");
  EXPECT_THAT(enabledOperands(page), IsEmpty());

  page.deselect(kList);
  // Joining the three texts checks in one go that none of them is left filled.
  EXPECT_EQ(page.text(kChildDbd) + page.text(kPointer) + page.text(kPosition), "");
  EXPECT_THAT(page.rows(kChild), IsEmpty());
  EXPECT_THAT(checked(page), IsEmpty());
  EXPECT_THAT(enabledButtons(page), IsEmpty());
}

TEST_F(Relationship, DeletedSegmentsAreNotOffered) {
  const Notebook reminder = open("MEMBERS", "REMINDER");
  // No OK or Apply follows the removal, yet the lists opened afterwards must already leave HOME
  // out, as segment, as pair and as child.
  dbdNotebook().page(8046).select(8004, "HOME").click(8316);
  chooseParent(reminder, "MEMBERS", "MEMBER");
  EXPECT_THAT(parent(reminder).rows(kParent), ElementsAre("", "MEMBER", "LOAN", "REMINDER"));
  EXPECT_THAT(parent(reminder).rows(kPair), ElementsAre("", "LOAN"));
  search(children(reminder), kChildSearch, "MEMBERS");
  EXPECT_THAT(children(reminder).rows(kChild), ElementsAre("MEMBER", "LOAN", "REMINDER"));
}

TEST_F(Relationship, AParentHasAtMost255Children) {
  // The 253 rows C1 to C253 and the sample's LOAN make 254 children of BOOK. They are known by
  // name alone, and count all the same.
  execute(R"(
      WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 253)
      INSERT INTO relationship (child_segment_name, parent_dbd_id, parent_dbd_name,
                                parent_segment_id, parent_segment_name)
      SELECT 'C' || i, 2, 'BOOKS<MAIN:V1>', 5, 'BOOK' FROM n)");
  const Notebook book = open("BOOKS", "BOOK");
  addChild(book, "MEMBERS", "HOME");
  // HOME is the 255th child and is accepted. REMINDER would be the 256th, so Add itself refuses it
  // and leaves the name in the field.
  addChild(book, "MEMBERS", "REMINDER");
  EXPECT_THAT(messages(), ElementsAre("RYN2150E"));
  EXPECT_EQ(children(book).text(kChild), "REMINDER");

  // Removing LOAN brings the list down to 254, so REMINDER now fits as the 255th.
  children(book).select(kList, "LOAN").click(kRemove);
  addChild(book, "MEMBERS", "REMINDER");
  book.ok();

  const Notebook staff = open("BRANCHES", "STAFF");
  chooseParent(staff, "BOOKS", "BOOK");
  // From the child's page the limit cannot show until the store: this OK is refused, and the file
  // keeps its 255 rows with REMINDER's as the newest.
  staff.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN2150E"));
  EXPECT_EQ(links().size(), 255U);
  EXPECT_EQ(links().back(), "REMINDER>BOOK");

  // A full parent still lets its children be edited, at either end.
  const Notebook full = open("BOOKS", "BOOK");
  children(full).select(kList, "HOME").choose(kPointer, "DBLE").click(kChange);
  full.ok();
  const Notebook reminder = open("MEMBERS", "REMINDER");
  parent(reminder).choose(kPointer, "DBLE");
  reminder.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT child_segment_name FROM relationship WHERE pointer_kind = 'DBLE'"),
              ElementsAre("HOME", "REMINDER"));
}

// Replacing and removing --------------------------------------------------------------------------

TEST_F(Relationship, TheParentChangesReplacesAndRemovesIt) {
  const Notebook book = open("BOOKS", "BOOK");
  const Panel page = children(book);
  page.select(kList, "LOAN").choose(kPointer, "DBLE").click(kChange);
  book.apply();
  // The id is still 1: changing an operand updates the row and does not replace it.
  EXPECT_THAT(stored("SELECT id, pointer_kind FROM relationship"), ElementsAre("1|DBLE"));

  // Two changes in a row before the store. The row stays selected and takes each new child in
  // turn, so HOME never reaches the file, and the operands, DBLE among them, carry over to
  // REMINDER.
  page.type(kChild, "HOME").click(kChange).type(kChild, "REMINDER").click(kChange);
  EXPECT_EQ(page.selection(kList), "REMINDER");
  EXPECT_THAT(page.rows(kChild), ElementsAre("REMINDER"));
  EXPECT_THAT(page.table(kList), ElementsAre("REMINDER|MEMBERS<MAIN:V1>|DBLE|LAST|"));
  book.apply();
  EXPECT_THAT(links(), ElementsAre("REMINDER>BOOK"));
  EXPECT_EQ(parent(open("MEMBERS", "LOAN")).text(kParentDbd), "");

  // No new selection is needed: Apply has left the row selected.
  page.click(kRemove);
  EXPECT_EQ(page.text(kChild), "");
  EXPECT_THAT(enabledButtons(page), IsEmpty());
  book.ok();
  EXPECT_THAT(links(), IsEmpty());
}

TEST_F(Relationship, TheChildReplacesMovesAndRemovesIt) {
  const Notebook loan = open("MEMBERS", "LOAN");
  const Panel page = parent(loan);
  // Applies, checks that the link is the only one and that the operands came through unchanged,
  // and returns the row's id. The id shows whether the last choice kept the row or put a new one
  // in its place.
  const auto storedAs = [&](const std::string& link) {
    loan.apply();
    EXPECT_THAT(links(), ElementsAre(link));
    EXPECT_THAT(stored("SELECT key_storage, twin_pointers, pointer_kind FROM relationship"),
                ElementsAre("1|0|SNGL"));
    return stored("SELECT id FROM relationship").at(0);
  };

  // The blanks around the name are dropped, or the link would read "(COPY)" or the like instead of
  // naming the stored segment.
  page.type(kParent, " COPY ");
  EXPECT_EQ(storedAs("LOAN>COPY"), "2");
  chooseParent(loan, "BOOKS", "BOOK");  // the same DBD keeps the relationship
  EXPECT_EQ(storedAs("LOAN>BOOK"), "2");
  // Another DBD makes a new relationship, hence id 3, and still with the key storage, twins and
  // pointer of the old one.
  chooseParent(loan, "BRANCHES", "BRANCH");
  EXPECT_EQ(storedAs("LOAN>BRANCH"), "3");
  EXPECT_THAT(children(loan).rows(kList), IsEmpty());

  page.choose(kParent, "");
  loan.apply();
  EXPECT_THAT(links(), IsEmpty());
  EXPECT_EQ(page.text(kParentDbd), "");
  chooseParent(loan, "BOOKS", "BOOK");
  loan.ok();
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK"));
}

// Once the parent is emptied, opening the search and dismissing it must not bring back BOOKS or
// its segments.
TEST_F(Relationship, ARemovedOneOffersNoParentToChoose) {
  const Panel page = parent(open("MEMBERS", "LOAN"));
  page.choose(kParent, "").click(kParentSearch);
  searchDialog().click("dismiss");
  EXPECT_EQ(page.text(kParentDbd), "");
  EXPECT_THAT(page.rows(kParent), IsEmpty());
}

TEST_F(Relationship, OneWithoutASegmentAtItsFarEndIsKept) {
  Notebook home = open("MEMBERS", "HOME");
  // A search alone, with no segment named after it, already makes a relationship that knows just
  // its parent's DBD.
  search(parent(home), kParentSearch, "BOOKS");
  addChild(home, "BRANCHES", "");
  addChild(home, "BRANCHES", "NOSUCH");
  home.ok();
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "()>HOME", "(NOSUCH)>HOME", "HOME>()"));

  restart();
  home = open("MEMBERS", "HOME");
  parent(home).choose(kParent, "COPY");
  // The row without a child is found by its empty text. Its link keeps its place before NOSUCH in
  // the check below, so Change has filled in the same row.
  children(home).select(kList, "").choose(kChild, "STAFF").click(kChange);
  home.ok();
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "STAFF>HOME", "(NOSUCH)>HOME", "HOME>COPY"));
}

// HOME refers to LATER as its parent and as a child, and to TAKEN as a child, before either
// exists. LATER is joined at both ends. TAKEN has got COPY as its logical parent meanwhile, and
// joining it to HOME would give it a second one, so it remains a mere name.
TEST_F(Relationship, ANameWhoseSegmentComesLaterIsJoinedUnlessThatWouldBeRefused) {
  const Notebook home = open("MEMBERS", "HOME");
  chooseParent(home, "MEMBERS", "LATER");
  addChild(home, "MEMBERS", "LATER");
  addChild(home, "MEMBERS", "TAKEN");
  home.ok();
  newSegment(dbdNotebook(), "LATER").ok();
  const Notebook taken = newSegment(dbdNotebook(), "TAKEN");
  chooseParent(taken, "BOOKS", "COPY");
  taken.ok();

  open("MEMBERS", "HOME").ok();
  EXPECT_THAT(links(),
              ElementsAre("LOAN>BOOK", "LATER>HOME", "(TAKEN)>HOME", "HOME>LATER", "TAKEN>COPY"));
}

TEST_F(Relationship, OneThatNamesNoParentSegmentCanBeRemovedAndGivesWay) {
  const Notebook home = open("MEMBERS", "HOME");
  search(parent(home), kParentSearch, "BOOKS");
  home.apply();
  parent(home).choose(kParent, "");
  home.apply();
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK"));

  const Notebook staff = open("BRANCHES", "STAFF");
  // Once the parent without a segment is in the file, once it is merely on the page. Either way
  // STAFF's new child takes its place, and HOME's next Apply must not put the old one back.
  for (const bool isStored : {true, false}) {
    search(parent(home), kParentSearch, "BOOKS");
    if (isStored) home.apply();
    addChild(staff, "MEMBERS", "HOME");
    staff.apply();
    EXPECT_EQ(parent(home).text(kParent), "STAFF");
    home.apply();
    EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "HOME>STAFF"));
    // Leaves HOME without a logical parent again, for the next round and for the part after the
    // loop.
    children(staff).select(kList, "HOME").click(kRemove);
    staff.apply();
  }

  // Also to one that a second host has added.
  search(parent(home), kParentSearch, "BOOKS");
  // No WHERE is needed: LOAN>BOOK is the one row left, and this makes it HOME's behind the open
  // notebook. HOME's page still has BOOKS with no segment, which must yield to BOOK when the
  // renamed segment is stored.
  execute("UPDATE relationship SET child_segment_id = 2, child_segment_name = 'HOME'");
  home.name("HOUSE").ok();
  EXPECT_THAT(links(), ElementsAre("HOUSE>BOOK"));
}

// A tool gives HOME a logical parent in BOOKS that names no segment. What loads MEMBERS and reads
// HOME without showing its logical parent has not seen that relationship, so the child that STAFF
// adds does not take the place of it unsaid; once HOME's notebook has shown it, it does.
TEST_F(Relationship, OneThatGivesWayIsNotRemovedUnseen) {
  const struct {
    const char* reading;
    std::function<void()> read;
  } cases[] = {
      {"a search for the child", [] {}},
      {"a logical parent tried on the page of another child",
       [this] { chooseParent(open("BOOKS", "COPY"), "MEMBERS", "HOME"); }},
      {"an index DBD's details on HOME",
       [this] {
         const Notebook index = openDbd("NAMEIX");
         search(index.page(8054), 8160, "MEMBERS");
         index.page(8054).choose(8168, "HOME");
         openedBy(8102, [&] { index.page(8054).click(8343); });
       }},
  };
  execute(R"(
      INSERT INTO relationship (child_dbd_id, child_dbd_name, child_segment_id, child_segment_name,
                                parent_dbd_id, parent_dbd_name)
      SELECT child.dbd_id, dbd.full_name, child.id, child.name, parent.id, parent.full_name
        FROM segment AS child JOIN dbd ON dbd.id = child.dbd_id, dbd AS parent
       WHERE child.name = 'HOME' AND parent.name = 'BOOKS')");
  const Texts theirs = links();
  // The INSERT takes its values from a SELECT and would add nothing if a name did not match; the
  // rounds below would then prove nothing.
  ASSERT_EQ(theirs.size(), 2);
  keepStart();
  for (const auto& each : cases) {
    SCOPED_TRACE(each.reading);
    // The round before has replaced the tool's relationship, so each one has to begin again from
    // the state kept above.
    startAgain();
    each.read();
    const Notebook staff = open("BRANCHES", "STAFF");
    addChild(staff, "MEMBERS", "HOME");
    expectRefusal(staff, "RYN3020E");
    ASSERT_EQ(links(), theirs);

    // Opening the notebook is enough to have shown the relationship; the same OK that was refused
    // now goes through and replaces it.
    open("MEMBERS", "HOME");
    staff.ok();
    EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "HOME>STAFF"));
  }
}

TEST_F(Relationship, ThePairedFlagGoesWithThePairThatASearchDrops) {
  const Notebook loan = open("MEMBERS", "LOAN");
  // COPY is a pair below BOOK. The search in another DBD empties it, and the flag must not be
  // stored without it, so the row ends with an empty name and 0.
  parent(loan).choose(kPair, "COPY").click(kPaired);
  chooseParent(loan, "BRANCHES", "STAFF");
  loan.ok();
  EXPECT_THAT(stored("SELECT pair_segment_name, paired FROM relationship"), ElementsAre("|0"));
}

// Also when the name typed back has blanks around it.
TEST_F(Relationship, GoingBackToTheStoredParentLeavesNoTrace) {
  // The whole dump is compared, so that a replaced row or a raised revision would show, even if
  // the link read the same.
  const Texts before = dump();
  for (const char* name : {"BOOK", " BOOK "}) {
    // The quotes make the blanks around the name visible in a failure message.
    SCOPED_TRACE('"' + std::string(name) + '"');
    const Notebook loan = open("MEMBERS", "LOAN");
    chooseParent(loan, "BRANCHES", "STAFF");
    parent(loan).choose(kParent, "");
    chooseParent(loan, "BOOKS", name);
    loan.ok();
    EXPECT_EQ(dump(), before);
  }
}

// Emptying the parent is the last choice, also after searches have replaced the stored one, and
// also when the question of the segment's DBD stores it.
TEST_F(Relationship, AnEmptiedParentRemovesOneThatSearchesHaveReplaced) {
  const Notebook loan = open("MEMBERS", "LOAN");
  for (const char* dbd : {"BRANCHES", "DESKS"}) {
    search(parent(loan), kParentSearch, dbd);
    parent(loan).choose(kParent, "");
  }
  // The answer is set up beforehand, because the question comes up while cancel() is running.
  answer(QMessageBox::Save);
  dbdNotebook().cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  EXPECT_THAT(links(), IsEmpty());
  EXPECT_EQ(parent(open("MEMBERS", "LOAN")).text(kParentDbd), "");
}

// A parent segment of blanks is no name: typing it empties the parent as much as clearing does.
TEST_F(Relationship, BlanksTypedAsTheParentRemoveIt) {
  for (const char* blanks : {"", " ", "   "}) {
    SCOPED_TRACE('"' + std::string(blanks) + '"');
    const Notebook home = open("MEMBERS", "HOME");
    chooseParent(home, "BRANCHES", "STAFF");
    home.apply();
    // By now HOME>STAFF is stored. The search replaces it on the page with a DBD that has no
    // segment yet, so the blanks must clear that DBD and remove the stored row too.
    search(parent(home), kParentSearch, "BOOKS");
    parent(home).choose(kParent, "").type(kParent, blanks);
    home.apply();
    EXPECT_EQ(parent(home).text(kParentDbd), "");
    home.ok();
    EXPECT_THAT(links(), ElementsAre("LOAN>BOOK"));
  }
}

// HOME is its own logical parent, so both of its pages show the one relationship. The children
// page removes it while the parent page picks MEMBER; the removal must hit the old relationship
// and not the new one, with or without a search in between.
TEST_F(Relationship, RemovingItselfAsAChildDoesNotTakeASegmentsNewParent) {
  const Notebook home = open("MEMBERS", "HOME");
  for (const bool searches : {true, false}) {
    chooseParent(home, "MEMBERS", "HOME");
    home.apply();
    children(home).select(kList, "HOME").click(kRemove);
    if (searches) search(parent(home), kParentSearch, "MEMBERS");
    parent(home).choose(kParent, "MEMBER");
    home.apply();
    EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "HOME>MEMBER"));
  }
}

TEST_F(Relationship, CancelTakesBackEveryEdit) {
  const Texts before = dump();
  Notebook loan = open("MEMBERS", "LOAN");
  parent(loan).choose(kPointer, "DBLE");
  chooseParent(loan, "BRANCHES", "STAFF");
  addChild(loan, "BOOKS", "COPY");
  discard(loan);
  Notebook book = open("BOOKS", "BOOK");
  children(book).select(kList, "LOAN").type(kChild, "HOME").click(kChange);
  discard(book);

  loan = open("MEMBERS", "LOAN");
  EXPECT_EQ(parent(loan).text(kParent), "BOOK");
  EXPECT_EQ(parent(loan).text(kPointer), "SNGL");
  EXPECT_THAT(children(loan).rows(kList), IsEmpty());
  book = open("BOOKS", "BOOK");
  EXPECT_THAT(children(book).rows(kList), ElementsAre("LOAN"));
  // Pressing OK on the reopened notebooks shows that no discarded edit lingers: it must write
  // nothing.
  loan.ok();
  book.ok();
  EXPECT_EQ(dump(), before);
}

TEST_F(Relationship, ASegmentMayBeItsOwnLogicalParent) {
  const Notebook home = open("MEMBERS", "HOME");
  addChild(home, "MEMBERS", "HOME");
  // The child was entered as HOME, before the rename. It is the segment that is meant, not its
  // name, so both ends of the link read HOUSE.
  home.name("HOUSE").apply();
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "HOUSE>HOUSE"));
  EXPECT_EQ(parent(home).text(kParent), "HOUSE");

  // The two pages edit different operands of the same relationship, and one Apply has to merge
  // them: DBLE from the parent page and HERE from the children page.
  parent(home).choose(kPointer, "DBLE");
  children(home).select(kList, "HOUSE").choose(kPosition, "HERE").click(kChange);
  home.apply();
  EXPECT_THAT(children(home).table(kList), ElementsAre("HOUSE|MEMBERS<MAIN:V1>|DBLE|HERE|"));
  EXPECT_EQ(parent(home).text(kPosition), "HERE");

  // What one page removes goes, whatever the other has edited in it.
  parent(home).click(kCounter);
  children(home).click(kRemove);
  home.apply();
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK"));
  EXPECT_EQ(parent(home).text(kParent), "");

  chooseParent(home, "MEMBERS", "HOUSE");
  home.apply();
  children(home).select(kList, "HOUSE").click(kCounter).click(kChange);
  // Here the parent page wins: the relationship moves to MEMBER, so it leaves HOUSE's own list
  // together with the counter that was changed there.
  parent(home).choose(kParent, "MEMBER");
  home.apply();
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "HOUSE>MEMBER"));
  EXPECT_THAT(children(home).rows(kList), IsEmpty());
}

// Both ends open at once --------------------------------------------------------------------------

/// LOAN is the logical child of BOOK, which lies in the DBD that the parameter names.
class BothEnds : public Relationship, public testing::WithParamInterface<std::string> {
 protected:
  // These members are initialized in the order they are declared, while the fixture is being
  // constructed. The DBD's name must come before the book, and both notebooks before the panels
  // taken from them.
  const std::string& parentDbd = GetParam();
  const Notebook book = [this] {
    if (parentDbd == "MEMBERS") {
      // Runs before a notebook is opened, so that both load the moved segments. The relationship's
      // child is in MEMBERS, so the child's DBD name is also the right one for the parent.
      execute(R"(UPDATE segment SET dbd_id = 1, position = id, dataset_id = 1,
                                    dataset_name = 'MEMBGRP' WHERE dbd_id = 2;
                 UPDATE relationship SET parent_dbd_id = 1, parent_dbd_name = child_dbd_name)");
    }
    return open(parentDbd, "BOOK");
  }();
  const Notebook loan = open("MEMBERS", "LOAN");
  const Panel atParent = children(book).select(kList, "LOAN");
  const Panel atChild = parent(loan);
};

// The parameter is used as the test's name, so a value added here must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ParentIn, BothEnds, testing::Values("BOOKS", "MEMBERS"),
                         [](const auto& test) { return test.param; });

TEST_P(BothEnds, EachShowsWhatTheOtherStoresAndKeepsWhatIsTyped) {
  atParent.choose(kPosition, "HERE");
  atChild.choose(kPointer, "DBLE").click(kKeyNotStored).click(kTwoWayTwin);
  // The position at the parent is typed but not taken by Change. The store from the other end must
  // fill in the pointer and the boxes around it and leave HERE alone.
  loan.apply();
  EXPECT_EQ(atParent.text(kPointer), "DBLE");
  EXPECT_EQ(atParent.text(kPosition), "HERE");
  EXPECT_THAT(checked(atParent), ElementsAre(kKeyNotStored, kTwoWayTwin, kParentPointer));

  atParent.click(kKeyStored).click(kTwoWayTwin);
  atChild.click(kCounter);
  loan.apply();
  EXPECT_THAT(checked(atParent), ElementsAre(kKeyStored, kParentPointer, kCounter));

  atChild.click(kParentPointer);
  // The parent stores its typed key, twin and position along with the pair, while the child has
  // unticked its parent pointer and not stored it. The child then shows the new pair and its own
  // unticked box, and its OK adds the last 0 of the row below, where 6 is COPY.
  atParent.choose(kPair, "COPY").click(kPaired).click(kChange);
  book.ok();
  EXPECT_THAT(checked(atChild), ElementsAre(kKeyStored, kCounter, kPaired));
  EXPECT_EQ(enabledOperands(atChild), kWithPair);
  loan.ok();
  EXPECT_THAT(stored("SELECT pointer_kind, insert_position, pair_segment_id, counter, "
                     "logical_parent_pointer FROM relationship"),
              ElementsAre("DBLE|HERE|6|1|0"));
}

// A box that the user has ticked, which the other end's store then ticks too, is input again when
// it is unticked: the file has it ticked.
TEST_P(BothEnds, WhatTheOtherEndStoresIsNoLongerWhatATakenBackEditGoesBackTo) {
  // The counter starts unticked. This end ticks it, the other end ticks and stores it, and the
  // second click here unticks it. That is the value it began with but no longer the one in the
  // file, so Cancel has to ask, and Save writes 0.
  atChild.click(kCounter);
  atParent.click(kCounter).click(kChange);
  book.ok();
  atChild.click(kCounter);
  answer(QMessageBox::Save);
  loan.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  EXPECT_THAT(stored("SELECT counter FROM relationship"), ElementsAre("0"));
}

// The same below the parent's list, where the entries are input that no Change has taken.
TEST_P(BothEnds, WhatTheOtherEndStoresIsNoLongerWhatTakenBackEntriesGoBackTo) {
  atParent.click(kCounter);
  atChild.click(kCounter);
  loan.ok();
  atParent.click(kCounter);
  // The box looks as it did at the start, but the file now has it ticked, so the entry counts as
  // input and keeps the notebook from closing.
  book.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3031W"));
  EXPECT_TRUE(book.isOpen());
}

TEST_P(BothEnds, UnstoredEditsStayAtTheirOwnEnd) {
  atParent.choose(kPosition, "HERE").click(kChange);
  atChild.click(kCounter);
  // Stores the child's counter alone. The position that Change took into the parent's list is not
  // yet stored, and goes with the discard.
  loan.ok();
  discard(book);
  EXPECT_THAT(stored("SELECT insert_position, counter FROM relationship"), ElementsAre("LAST|1"));
}

TEST_P(BothEnds, RemovingAndAddingShowAtTheOtherEnd) {
  atChild.choose(kParent, "");
  loan.apply();
  EXPECT_THAT(atParent.rows(kList), IsEmpty());
  EXPECT_EQ(atParent.text(kChild), "");
  EXPECT_THAT(enabledButtons(atParent), IsEmpty());

  addChild(book, "MEMBERS", "LOAN");
  book.apply();
  EXPECT_EQ(atChild.text(kParent), "BOOK");

  // The child has unsaved input when the parent removes the relationship. That input goes too, and
  // the child's OK must not make the relationship again.
  atChild.choose(kPair, "COPY").click(kPaired);
  atParent.select(kList, "LOAN").click(kRemove);
  book.ok();
  EXPECT_EQ(atChild.text(kParentDbd), "");
  EXPECT_THAT(checked(atChild), IsEmpty());
  loan.ok();
  EXPECT_THAT(links(), IsEmpty());
}

// The removal takes along what Change has given the relationship, but not what is typed below the
// list.
TEST_P(BothEnds, ARemovalAtTheChildTakesWhatTheParentHasChangedAndLeavesItsInput) {
  atParent.choose(kPointer, "DBLE").click(kChange).choose(kPosition, "HERE");
  atChild.choose(kParent, "");
  loan.ok();
  EXPECT_EQ(atParent.text(kPosition), "HERE");
  // DBLE was taken by Change and goes with the relationship. HERE is still typed below the list,
  // so OK asks about it, and the answer lets the notebook close without it.
  answer(QMessageBox::Discard);
  book.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3031W"));
  EXPECT_FALSE(book.isOpen());
  EXPECT_THAT(links(), IsEmpty());
}

// The child has chosen COPY but not stored it when BOOK's removal is stored. The removal empties
// the child's page just when it still shows the old parent, so COPY survives.
TEST_P(BothEnds, ANewParentOutlivesTheRemovalAtTheOldOne) {
  atChild.choose(kParent, "COPY");
  atParent.click(kRemove);
  book.ok();
  loan.ok();
  EXPECT_THAT(links(), ElementsAre("LOAN>COPY"));
}

// The reverse order: the child's move is stored first, so BOOK's pending removal finds a
// relationship that is no longer its own and must leave it alone.
TEST_P(BothEnds, TheOldParentCannotRemoveOneThatHasMoved) {
  atParent.click(kRemove);
  chooseParent(loan, parentDbd, "COPY");
  loan.ok();
  book.ok();
  EXPECT_THAT(links(), ElementsAre("LOAN>COPY"));
}

TEST_P(BothEnds, AReplacementKeepsItsOperandsThroughTheOtherEndsStore) {
  atChild.choose(kPair, "COPY");
  search(atChild, kParentSearch, "BRANCHES");
  EXPECT_EQ(atChild.text(kPair), "");
  atParent.click(kCounter).click(kChange);
  // This store comes while the child's page has a new DBD but no segment yet. It must not disturb
  // the replacement, which keeps the pointer and key storage taken over from the old relationship.
  book.ok();
  atChild.choose(kParent, "STAFF");
  loan.ok();
  EXPECT_THAT(stored("SELECT parent_segment_name, pointer_kind, key_storage FROM relationship"),
              ElementsAre("STAFF|SNGL|1"));
}

TEST_P(BothEnds, ASecondLogicalParentIsRefused) {
  const Notebook home = open("MEMBERS", "HOME");
  chooseParent(home, "BRANCHES", "STAFF");
  addChild(book, "MEMBERS", "HOME");
  book.ok();
  home.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3026E"));

  // Emptying the parent now drops the unsaved choice of STAFF. It does not remove HOME>BOOK, which
  // the other end has stored in the meantime and which the page shows afterwards.
  parent(home).choose(kParent, "");
  home.apply();
  EXPECT_EQ(parent(home).text(kParent), "BOOK");
  EXPECT_THAT(links(), ElementsAre("LOAN>BOOK", "HOME>BOOK"));
}

TEST_P(BothEnds, RenamesShowAndReplaceNothing) {
  loan.name("LENT").apply();
  book.name("TITLE").apply();
  dbdNotebook("MEMBERS").name("PEOPLE").apply();
  EXPECT_EQ(atParent.text(kChild), "LENT");
  EXPECT_EQ(atParent.text(kChildDbd), "PEOPLE<MAIN:V1>");
  EXPECT_EQ(atChild.text(kParent), "TITLE");

  // Change with no edit made must count as none: both OKs leave the row with id 1 and revision 0,
  // even though the segments at both ends and the DBD have new names.
  atParent.click(kChange);
  book.ok();
  loan.ok();
  EXPECT_THAT(links(), ElementsAre("LENT>TITLE"));
  EXPECT_THAT(stored("SELECT id, revision FROM relationship"), ElementsAre("1|0"));
}

TEST_P(BothEnds, ASegmentThatIsRenamedAfterItWasChosenIsStillMeant) {
  addChild(book, "MEMBERS", "HOME");
  atChild.choose(kParent, "COPY");
  // Both segments are renamed and stored while the open notebooks still hold their old names as
  // unsaved choices. The stores below must follow the segments; going by name would leave "(HOME)"
  // and "(COPY)".
  open("MEMBERS", "HOME").name("HOUSE").ok();
  open(parentDbd, "COPY").name("VOLUME").ok();
  book.ok();
  loan.ok();
  EXPECT_THAT(links(), ElementsAre("HOUSE>BOOK", "LOAN>VOLUME"));
}

TEST_P(BothEnds, DeletingASegmentTakesItsRelationshipsAndLeavesAPairsName) {
  atChild.choose(kPair, "COPY");
  loan.apply();
  // The pair is no end of the relationship, so deleting its segment clears the id and keeps the
  // row and the name.
  open(parentDbd, "COPY").menu(8115);
  EXPECT_THAT(stored("SELECT pair_segment_id, pair_segment_name FROM relationship"),
              ElementsAre("|COPY"));

  atChild.click(kCounter);
  book.menu(8115);
  // The parent is an end, so its deletion takes the relationship away from the open page too,
  // along with the counter clicked just before, and the child's OK does not write it again.
  EXPECT_EQ(atChild.text(kParent), "");
  loan.ok();
  EXPECT_THAT(links(), IsEmpty());
}

}  // namespace
