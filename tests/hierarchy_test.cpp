// Journeys from a DBD to its segments to their fields, and what each level stores or discards.

#include "tests/support/desk.h"

using namespace driver;

namespace {

class Hierarchy : public Desk {
 protected:
  // The rows come from the file and not from a notebook, so edits that are still pending do not
  // show. Sorting by position lets the tests compare the stored order of the segments as well as
  // their names.
  Texts segmentsOf(const std::string& dbd) const {
    return stored("SELECT s.name FROM segment s JOIN dbd ON dbd.id = dbd_id WHERE dbd.name = '" +
                  dbd + "' ORDER BY position");
  }

  // The segment is matched by name alone, in whatever DBD it stands, so the name should occur once
  // in the file or the fields of its namesakes mix. The order is that of the ids, not that of the
  // start positions.
  Texts fieldsOf(const std::string& segment) const {
    return stored(
        "SELECT f.name FROM field f JOIN segment s ON s.id = segment_id WHERE s.name = '" +
        segment + "' ORDER BY f.id");
  }
};

TEST_F(Hierarchy, ADatabaseIsBuiltAndFoundAgainAfterARestart) {
  Notebook dbd = newDbd("shop", "HDAM");
  dbd.page(8047).type(8063, "HASH1");
  // The notebook is returned still open, so that the caller can add fields before OK. Names are
  // typed in small letters but looked up in capitals afterwards: "basket" is chosen as the parent
  // "BASKET".
  const auto add = [&](const std::string& name, const std::string& parent) {
    const Notebook segment = newSegment(dbd, name);
    segment.page(8057).choose(8148, parent).type(8058, "40");
    return segment;
  };

  Notebook segment = add("client", "0");
  Notebook field = newField(segment, "clientno");
  // Of the row CLIENTNO|10|3|C|U that is read back at the end, only the start 3 is typed here.
  search(field.page(35039).click(8173).type(8176, "3").click(8197), 8161, "CARDNO");
  field.ok();
  field = newField(segment, "credit");
  field.page(35039).type(8058, "4").type(8176, "13").choose(8178, "F");
  field.ok();
  segment.ok();

  add("basket", "CLIENT").ok();
  add("article", "BASKET").ok();
  add("spare", "CLIENT").ok();
  segment = add("shipto", "CLIENT");
  // The search raises a question before it returns, so the answer has to be lined up first.
  answer(QMessageBox::Yes);
  search(segment.page(8057).click(8197), 8161, "ADDRESS");
  EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  segment.ok();

  // SPARE was already stored, so this deletes a stored row. SHIPTO is moved up, and only the OK of
  // the DBD makes both changes last.
  dbd.page(8046).select(8004, "SPARE").click(8316).select(8004, "SHIPTO").click(44019).click(44019);
  dbd.ok();
  restart();

  // After the restart everything is read from the file again. SHIPTO was made last but now stands
  // before BASKET, and its typed length of 40 has given way to 80.
  dbd = openDbd("SHOP");
  EXPECT_THAT(dbd.page(8046).table(8004), ElementsAre("CLIENT|0|40", "SHIPTO|CLIENT|80",
                                                      "BASKET|CLIENT|40", "ARTICLE|BASKET|40"));
  segment = openSegment(dbd, "CLIENT");
  EXPECT_THAT(segment.table(8002), ElementsAre("CLIENTNO|10|3|C|U", "CREDIT|4|13|F|N"));
  EXPECT_EQ(openField(segment, "CLIENTNO").page(35039).text(8078), "CARDNO<MAIN:V1>");
  segment = openSegment(dbd, "SHIPTO");
  EXPECT_EQ(segment.page(8057).text(8078), "ADDRESS<MAIN:V1>");
  // The three fields lie end to end: 1 + 40 = 41, 41 + 30 = 71, and 71 + 10 - 1 = 80, the length
  // of the segment.
  EXPECT_THAT(segment.table(8002),
              ElementsAre("STREET|40|1|C|N", "TOWN|30|41|C|N", "POSTCODE|10|71|C|N"));
  // SHIPTO is not offered as a parent for ARTICLE, although it now precedes it in the list.
  EXPECT_THAT(openSegment(dbd, "ARTICLE").page(8057).rows(8148),
              ElementsAre("0", "BASKET", "CLIENT"));
}

// OK in the field has to store three levels, because a field needs its segment's row and a segment
// its DBD's. Both owners start with a value that is refused, so each check stops the chain once.
TEST_F(Hierarchy, AFieldStoresItsNewSegmentAndDbdFirstWithTheirChecks) {
  const Texts before = dump();
  const Notebook dbd = newDbd("1SHOP", "HDAM");
  const Notebook segment = newSegment(dbd, "CLIENT");
  segment.page(8057).type(8058, "32761");
  const Notebook field = newField(segment, "CLIENTNO");

  field.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN2105E"));
  // The focus goes to the faulty entry in the owner's notebook, not in the field's. The segment is
  // checked before the DBD: the bad name 1SHOP is only reported once the length has been
  // corrected.
  EXPECT_EQ(segment.focus(), 8058);
  segment.page(8057).type(8058, "20");
  field.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN2089E"));
  EXPECT_EQ(dbd.focus(), 32148);
  // Two refusals have left nothing behind, not even a part of the chain.
  EXPECT_EQ(dump(), before);

  dbd.name("SHOP");
  field.ok();
  EXPECT_FALSE(field.isOpen());
  EXPECT_THAT(segmentsOf("SHOP"), ElementsAre("CLIENT"));
  EXPECT_THAT(fieldsOf("CLIENT"), ElementsAre("CLIENTNO"));
  // The open notebooks of the owners take in the stored rows at once. The parent column is empty
  // because no parent was ever chosen.
  EXPECT_EQ(segment.selection(8002), "CLIENTNO");
  EXPECT_THAT(dbd.table(8004), ElementsAre("CLIENT||20"));
  dbd.cancel();  // nothing is left to ask about
  EXPECT_FALSE(segment.isOpen());
}

TEST_F(Hierarchy, CancellingANewDbdDropsItsNewSegmentAndField) {
  const Texts before = dump();
  const Notebook dbd = newDbd("SHOP", "HDAM");
  const Notebook field = newField(newSegment(dbd, "CLIENT"), "CLIENTNO");
  // One cancel asks once for each of the three open notebooks, so three answers must be waiting
  // before it starts.
  for (int level = 0; level < 3; ++level) answer(QMessageBox::Discard);
  dbd.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W", "RYN3030W", "RYN3030W"));
  EXPECT_FALSE(field.isOpen() || dbd.isOpen());
  EXPECT_EQ(dump(), before);
}

TEST_F(Hierarchy, ACancelledFieldLeavesNoTraceInItsSegment) {
  const Texts before = dump();
  const Notebook segment = openSegment(openDbd("MEMBERS"), "MEMBER");
  const Texts listed = segment.table(8002);

  Notebook field = openField(segment, "SURNAME").name("LASTNAME");
  // The search changes more than the typed entries, so the discard has to undo its effects too.
  search(field.page(35039).click(8173).type(8176, "5").click(8197), 8161, "MONEY");
  discard(field);
  discard(newField(segment, "EXTRA"));
  EXPECT_EQ(segment.table(8002), listed);

  // Opening the field again shows whether the segment's notebook has kept any of the discarded
  // edits in memory.
  field = openField(segment, "SURNAME");
  const Panel page = field.page(35039);
  EXPECT_THAT((Texts{page.text(8058), page.text(8176), page.text(8178), page.text(8078)}),
              ElementsAre("30", "11", "C", ""));
  EXPECT_FALSE(page.isChecked(8173) || page.isChecked(8197));
  // An OK without changes must write the same contents back. It would also bring to light
  // leftovers that the pages do not show.
  field.ok();
  segment.ok();
  EXPECT_EQ(dump(), before);
}

TEST_F(Hierarchy, ACancelledSegmentKeepsOnlyWhatItsFieldsHaveStored) {
  const Notebook dbd = openDbd("MEMBERS");
  Notebook segment = openSegment(dbd, "MEMBER").name("PATRON");
  // Three kinds of pending change are made: typed values, a choice and a deleted row. None of them
  // may reach the file when the new field is stored.
  segment.page(8057).type(8058, "99").choose(8150, "HERE").select(8002, "FORENAME").click(8316);
  newField(segment, "PHONE").ok();
  // Storing PHONE must not reload the segment's page: the typed 99 stays, and FORENAME stays off
  // the list although the file still has it.
  EXPECT_EQ(segment.page(8057).text(8058), "99");
  EXPECT_THAT(segment.rows(8002), ElementsAre("CARDNO", "SURNAME", "PHONE"));
  discard(segment);
  discard(newSegment(dbd, "EXTRA"));

  segment = openSegment(dbd, "MEMBER");
  EXPECT_EQ(segment.page(8057).text(8058), "60");
  EXPECT_EQ(segment.page(8057).text(8150), "LAST");
  // FORENAME is back because its deletion was never stored. PHONE remains because its own OK had
  // stored it.
  EXPECT_THAT(segment.rows(8002), ElementsAre("CARDNO", "SURNAME", "FORENAME", "PHONE"));
  segment.ok();
  dbd.ok();
  EXPECT_THAT(segmentsOf("MEMBERS"), ElementsAre("MEMBER", "HOME", "LOAN", "REMINDER"));
  EXPECT_THAT(fieldsOf("MEMBER"), ElementsAre("CARDNO", "SURNAME", "FORENAME", "PHONE"));
}

TEST_F(Hierarchy, ACancelledDbdKeepsOnlyWhatItsSegmentsHaveStored) {
  const Notebook dbd = openDbd("MEMBERS");
  const Panel page = dbd.page(8046);
  // A text, a deletion and a move are pending in the DBD while a new segment is stored from it.
  page.type(8056, "Draft").select(8004, "HOME").click(8316).select(8004, "REMINDER").click(44019);
  newSegment(dbd, "FINE").ok();
  EXPECT_EQ(page.text(8056), "Draft");
  discard(dbd);

  // HOME is back and REMINDER is in its old place, while FINE stays, last in the order.
  EXPECT_THAT(segmentsOf("MEMBERS"), ElementsAre("MEMBER", "HOME", "LOAN", "REMINDER", "FINE"));
  EXPECT_EQ(openDbd("MEMBERS").page(8046).text(8056), "Members and their loans");
}

TEST_F(Hierarchy, ANameThatADeletionFreesCanBeUsedAtOnce) {
  const Notebook dbd = openDbd("MEMBERS");
  Notebook segment = newSegment(dbd, "HOME");
  segment.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3024E"));
  // The row is only marked for deletion in the open DBD. The OK of the new segment must carry the
  // deletion out first, or the old HOME would still hold the name.
  dbd.page(8046).select(8004, "HOME").click(8316);
  segment.ok();
  EXPECT_THAT(segmentsOf("MEMBERS"), ElementsAre("MEMBER", "HOME", "LOAN", "REMINDER"));
  // No field of the deleted segment may turn up under the new one of the same name.
  EXPECT_THAT(fieldsOf("HOME"), IsEmpty());

  segment = openSegment(dbd, "REMINDER");
  const Notebook field = newField(segment, "SENT");
  field.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3025E"));
  // The same rule one level down: the segment's pending deletion frees SENT for the new field.
  segment.page(8057).select(8002, "SENT").click(8316);
  field.ok();
  EXPECT_THAT(fieldsOf("REMINDER"), ElementsAre("FEE", "SENT"));
}

TEST_F(Hierarchy, AnOpenNotebookIsNotOpenedTwice) {
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(8046).doubleClick(8004, "LOAN");
  const Panel segment = segmentNotebook("LOAN").page(8057);
  // The 77 and the 5 are typed but never stored. A second notebook, filled from the file, would
  // show the stored values instead.
  segment.type(8058, "77").select(8002, "DUE").press(8002, Qt::Key_Return);
  fieldNotebook("DUE").page(35039).type(8176, "5");

  // LOAN and DUE are opened again by other means than the first time, so each way in has to find
  // the open notebook.
  dbd.page(8046).click(8322);
  segment.doubleClick(8002, "DUE").click(8322);
  EXPECT_EQ(segmentNotebook().page(8057).text(8058), "77");
  EXPECT_EQ(fieldNotebook().page(35039).text(8176), "5");
}

TEST_F(Hierarchy, DeletingARowClosesItsNotebookAndThoseThatItOwns) {
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook segment = openSegment(dbd, "REMINDER");
  const Notebook fee = openField(segment, "FEE");
  // The new name is an unstored change, yet no answer is lined up: deleting the owner's row closes
  // this notebook without a question.
  const Notebook sent = openField(segment, "SENT").name("POSTED");
  segment.page(8057).select(8002, "FEE").click(8316);
  EXPECT_FALSE(fee.isOpen());
  // REMINDER is still the selected row, so no select is needed here.
  dbd.page(8046).click(8316);
  EXPECT_FALSE(segment.isOpen() || sent.isOpen());
  EXPECT_THAT(dbd.rows(8004), ElementsAre("MEMBER", "HOME", "LOAN"));

  dbd.apply();
  // The query goes by id because fieldsOf() joins the segment's row. With that row gone it would
  // return nothing even if fields were left behind.
  EXPECT_THAT(stored("SELECT name FROM field WHERE segment_id = 4"), IsEmpty());
}

TEST_F(Hierarchy, TheMenuDeletesAtOnceWithoutTheChecks) {
  const Notebook dbd = openDbd("MEMBERS");
  // The typed names are ones that OK would have to check. Deleting must neither check nor store
  // them.
  const Notebook segment = openSegment(dbd, "LOAN").name("1");
  const Notebook field = openField(segment, "DUE").name("A/B");
  field.menu(8117);
  EXPECT_FALSE(field.isOpen());
  EXPECT_THAT(fieldsOf("LOAN"), ElementsAre("BOOKNO", "LENT"));
  EXPECT_THAT(segment.rows(8002), ElementsAre("BOOKNO", "LENT"));

  segment.menu(8115);
  EXPECT_FALSE(segment.isOpen());
  // REMINDER still names LOAN as its parent after LOAN is gone.
  EXPECT_THAT(dbd.table(8004), ElementsAre("MEMBER|0|60", "HOME|MEMBER|80", "REMINDER|LOAN|14"));
  // Cancel in the DBD does not bring LOAN back, because the menu had already deleted it from the
  // file.
  dbd.cancel();
  EXPECT_THAT(segmentsOf("MEMBERS"), ElementsAre("MEMBER", "HOME", "REMINDER"));
}

TEST_F(Hierarchy, TheMenuDeletesWhatWasNeverStoredAndStoresNoParent) {
  const Texts before = dump();
  const Notebook segment = newSegment(newDbd("SHOP", "HDAM"), "CLIENT");
  // Storing a new field stores its owners first, but deleting one must not: SHOP and CLIENT may
  // not reach the file.
  newField(segment, "FIRST").menu(8117);
  const Notebook field = newField(segment, "SECOND");
  segment.menu(8115);
  EXPECT_FALSE(segment.isOpen() || field.isOpen());
  EXPECT_EQ(dump(), before);
}

TEST_F(Hierarchy, ARefusedDeletionSucceedsOnceTheFieldIsOpenedAgain) {
  const Notebook segment = openSegment(openDbd("MEMBERS"), "REMINDER");
  Notebook field = openField(segment, "FEE");
  // This stands for a change by somebody else. The notebook still holds the revision it read on
  // opening, so its deletion is refused as out of date.
  execute("UPDATE field SET bytes = 5, revision = 1 WHERE name = 'FEE'");
  field.menu(8117);
  EXPECT_THAT(messages(), ElementsAre("RYN3020E"));
  field.cancel();

  // Opening again reads the 5 bytes together with the new revision, which lets the same deletion
  // through.
  field = openField(segment, "FEE");
  EXPECT_EQ(field.page(35039).text(8058), "5");
  field.menu(8117);
  EXPECT_THAT(fieldsOf("REMINDER"), ElementsAre("SENT"));
}

TEST_F(Hierarchy, ASegmentThatFailsToOpenLeavesNoWindowBehind) {
  // The page reads the source segment's structure, when the window is half built.
  execute("UPDATE segment SET source1_segment_id = 2, source1_segment_name = 'HOME' WHERE id = 9");
  // The DBD is opened while the table is still there, so that only the segment's page meets the
  // failure.
  const Notebook dbd = openDbd("LENDING");
  execute("ALTER TABLE structure_item RENAME TO away");
  dbd.page(8046).select(8004, "READER").click(8322);
  const auto failure = message();
  EXPECT_EQ(failure.title, "RYNUID");
  // The message has no owner, since the half-built window cannot serve as one.
  EXPECT_EQ(failure.owner, "");
  EXPECT_THAT(windowsNamed("notebook-8101"), IsEmpty());

  execute("ALTER TABLE away RENAME TO structure_item");
  EXPECT_EQ(openSegment(dbd, "READER").page(8060).text(8148), "0");
}

TEST_F(Hierarchy, NewChildrenInheritFromTheirOwners) {
  // All DBDs are changed before one is opened, so that its notebook reads the new values.
  execute("UPDATE dbd SET component = 'C', inherited_value1 = '1', inherited_value2 = '2'");
  const Notebook segment = newSegment(openDbd("MEMBERS"), "WORK");
  answer(QMessageBox::Yes);
  search(segment.page(8057).click(8197), 8161, "ADDRESS");
  EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  newField(segment, "EXTRA").ok();

  const std::string inherited = "SELECT DISTINCT component, inherited_value1, inherited_value2 ";
  // The new segment is found by its id, 20, so this number has to follow when segments are added
  // to the sample.
  EXPECT_THAT(stored(inherited + "FROM segment WHERE id = 20"), ElementsAre("C|1|2"));
  // DISTINCT folds equal rows into one. A single result shows that the fields brought in by the
  // search and the typed EXTRA agree.
  EXPECT_THAT(stored(inherited + "FROM field WHERE segment_id = 20"), ElementsAre("C|1|2"));
}

TEST_F(Hierarchy, TheAccessTypeChoosesTheSegmentsPages) {
  // The lists are compared in order: GENRES must show 8064 before 8063.
  const std::vector<std::pair<std::string, std::vector<int>>> cases{
      {"DESKS", {8067, 32269}},
      {"LENDING", {8060, 32269}},
      {"FEES", {8061, 8062, 8063, 32269}},
      {"MEMBERS", {8057, 8062, 8063, 8065, 8066, 8068, 32269}},
      {"BOOKS", {8057, 8062, 8063, 8065, 8066, 8068, 32269}},
      {"BRANCHES", {8058, 8062, 8063, 8065, 8066, 8068, 32269}},
      {"NAMEIX", {8064, 32269}},
      {"ARCHIVE", {8059, 32269}},
      {"GATELOG", {8064, 32269}},
      {"GENRES", {8064, 8063, 32269}},
  };
  for (const auto& [name, tabs] : cases) {
    const Notebook dbd = openDbd(name);
    EXPECT_EQ(openSegment(dbd, dbd.rows(8004).front()).tabs(), tabs) << name;
    // Cancel closes the segment's notebook too, so that the next case starts without leftover
    // windows.
    dbd.cancel();
  }
}

}  // namespace

namespace {

/// How the two new segments B and C, C typed as B's child, are stored.
enum class Order { childFirst, parentFirst, byTheDbd };

// Runs once for each Order, with the helpers of Hierarchy.
class ATypedParent : public Hierarchy, public testing::WithParamInterface<Order> {};

std::string nameOf(const testing::TestParamInfo<Order>& test) {
  // The value of the enum is the index, so the names must stay in the order in which Order lists
  // its members.
  const char* const names[] = {"ChildFirst", "ParentFirst", "ByTheDbd"};
  return names[static_cast<int>(test.param)];
}

INSTANTIATE_TEST_SUITE_P(Stored, ATypedParent,
                         testing::Values(Order::childFirst, Order::parentFirst, Order::byTheDbd),
                         nameOf);

// A name typed for a new segment that is not stored yet chooses that segment, and the two are
// linked whichever is stored first.
TEST_P(ATypedParent, ThatNamesANewSegmentChoosesIt) {
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(8046).select(8004, "MEMBER");
  const Notebook b = newSegment(dbd, "B");
  b.page(8057).choose(8148, "MEMBER").type(8058, "10");
  dbd.page(8046).select(8004, "MEMBER");
  const Notebook c = newSegment(dbd, "C");
  // The name is typed, not chosen from the rows, while B exists only as an open notebook.
  c.page(8057).type(8148, "B").type(8058, "10");
  switch (GetParam()) {
    case Order::childFirst:
      // B has no id yet when C is stored, so the link can only be completed once B is stored.
      c.ok();
      b.ok();
      break;
    case Order::parentFirst:
      b.ok();
      c.ok();
      break;
    case Order::byTheDbd:
      // The question of C says that its Store stores B too, and B then has nothing to ask.
      answer(QMessageBox::Save);
      dbd.ok();
      EXPECT_THAT(message().text, HasSubstr("also stores \"B - Segment\""));
      break;
  }
  EXPECT_THAT(messages(), IsEmpty());
  // Comparing the ids inside the query gives 1 for a true link. A parent_id of null would give
  // null, so a matching name alone does not pass.
  const std::string parentOfC =
      "SELECT c.parent_name, c.parent_id = b.id FROM segment c, segment b"
      " WHERE c.name = 'C' AND b.name = ";
  EXPECT_THAT(stored(parentOfC + "'B'"), ElementsAre("B|1"));

  // The OK of the DBD has closed its notebook, while in the other two orders it is still open.
  const Notebook members = GetParam() == Order::byTheDbd ? openDbd("MEMBERS") : dbd;
  // Renaming the parent must also renew the name that C keeps of it: B|1 becomes BB|1.
  openSegment(members, "B").name("BB").ok();
  EXPECT_THAT(stored(parentOfC + "'BB'"), ElementsAre("BB|1"));
}

}  // namespace

namespace {

// The row "0" of a parent box stands for no parent, also while a new segment is called so.
TEST_F(Hierarchy, TheRowOfNoParentChoosesNoNewSegmentOfThatName) {
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook fresh = newSegment(dbd, "0");
  const Notebook loan = openSegment(dbd, "LOAN");
  loan.page(8057).choose(8148, "0");
  // Had LOAN been linked to the new segment, its parent would follow this renaming and read FRESH.
  fresh.name("FRESH");
  fresh.page(8057).choose(8148, "MEMBER").type(8058, "10");
  fresh.ok();
  EXPECT_EQ(loan.page(8057).text(8148), "0");
  loan.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(
      stored("SELECT parent_name, ifnull(parent_id, 'none') FROM segment WHERE name = 'LOAN'"),
      ElementsAre("0|none"));
}

}  // namespace
