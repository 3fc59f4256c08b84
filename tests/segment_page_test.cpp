// The page of an HDAM or HIDAM segment, with its fields and its shared data structure.

#include "tests/support/desk.h"

using namespace driver;

namespace {

// Numbers on page 8057 of a segment notebook. The list's buttons appear below as 8030 for a new
// field, 8316 to delete and 8322 to open.
constexpr int kFields = 8002;
constexpr int kLength = 8058;
constexpr int kMinimum = 8059;
constexpr int kUsesStructure = 8197;
constexpr int kStructure = 8078;
constexpr int kSearch = 8161;
constexpr int kOpenStructure = 8319;

// Keeps one DBD notebook, one segment notebook and that segment's page as shared state, which
// open() sets. Tests edit through page, store or discard through segment, and then read the tables
// back with storedFields() and storedStructure() or compare whole dumps.
class HdSegment : public Desk {
 protected:
  void open(const std::string& name) {
    // A DBD that is still open is reused, so a test can reopen a segment without losing unsaved
    // edits of the DBD. Only segment and page are replaced, and page must be fetched anew because
    // it belongs to the notebook just opened.
    if (!dbd.isOpen()) dbd = openDbd("MEMBERS");
    segment = openSegment(dbd, name);
    page = segment.page(8057);
  }

  /// Finds a structure that the segment does not have, and answers the question.
  void find(const std::string& structure, QMessageBox::StandardButton button = QMessageBox::Yes) {
    // The search button is disabled until the box is ticked.
    if (!page.isChecked(kUsesStructure)) page.click(kUsesStructure);
    // The answer has to be in place before the search, because the question comes up while the
    // result is being taken over.
    answer(button);
    search(page, kSearch, structure);
    // Exactly one question is expected, so find() fails for the structure that the page already
    // has, where none is asked.
    EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  }

  /// Each field with the item that it is tied to, its length and its offset.
  Texts storedFields(int segmentId) const {
    // An untied field has an empty second cell, as in "LENT||8|8". Offsets count from 0 here,
    // while the page counts from 1: PAYMENT2 is stored with 8 and listed with 9.
    return stored("SELECT name, item_id, bytes, byte_offset FROM field WHERE segment_id = " +
                  std::to_string(segmentId) + " ORDER BY id");
  }

  // A segment without a structure gives two empty cells before its length, as in "||14".
  Texts storedStructure(int segmentId) const {
    return stored("SELECT structure_id, structure_name, max_bytes FROM segment WHERE id = " +
                  std::to_string(segmentId));
  }

  // The handles start out empty; open() depends on isOpen() being false for such a handle.
  Notebook dbd{nullptr};
  Notebook segment{nullptr};
  Panel page{nullptr};
};

TEST_F(HdSegment, EveryOperandIsStoredAndShownAgain) {
  const std::map<int, std::string> chosen{{8148, "MEMBER"}, {8149, "DBLE"}, {8028, "MEMBGRP"},
                                          {8151, "NOTWIN"}, {8146, "P"},    {8144, "B"},
                                          {8153, "V"},      {8150, "HERE"}};
  open("REMINDER");
  for (const auto& [combo, row] : chosen) page.choose(combo, row);
  // The length fields drop whatever is not a digit, so these are stored as 300 and 20.
  page.type(kLength, "3x00").type(kMinimum, "-20");
  segment.ok();
  EXPECT_THAT(stored("SELECT parent_id, parent_pointer, dataset_id, pointer_options, insert_rule,"
                     "       delete_rule, replace_rule, insert_position, max_bytes, min_bytes"
                     "  FROM segment WHERE id = 4"),
              ElementsAre("1|DBLE|1|NOTWIN|P|B|V|HERE|300|20"));

  // Starts afresh, so that the texts below must come from the database and not from a page still
  // in memory.
  restart();
  open("REMINDER");
  for (const auto& [combo, row] : chosen) EXPECT_EQ(page.text(combo), row);
  EXPECT_EQ(page.text(kMinimum), "20");
}

TEST_F(HdSegment, TheCombosHaveTheirRowsAndTakeAnyTextUpToTheirLimits) {
  struct Case {
    int combo;
    Texts rows;
    std::string typed;
  };
  // Nine letters are typed into each combo, and typed holds what its limit leaves of them, from
  // one letter for the rules to eight for names. A text that matches no row is accepted, stored
  // and shown again without becoming a row.
  const std::vector<Case> cases{
      {8148, {"0", "LOAN", "MEMBER"}, "abcdefgh"},
      {8149, {"SNGL", "DBLE", "NONE", ""}, "abcd"},
      {8028, {"MEMBGRP", "LOANGRP"}, "abcdefgh"},
      {8151, {"HIER", "HIERBWD", "TWIN", "TWINBWD", "NOTWIN", ""}, "abcdefg"},
      {8146, {"L", "P", "V", ""}, "a"},
      {8144, {"L", "P", "V", "B", ""}, "a"},
      {8153, {"L", "P", "V", ""}, "a"},
      {8150, {"FIRST", "LAST", "HERE", ""}, "abcde"},
  };
  open("REMINDER");
  for (const Case& each : cases) page.type(each.combo, "abcdefghi");
  segment.ok();
  open("REMINDER");
  for (const auto& [combo, rows, typed] : cases) {
    EXPECT_EQ(page.rows(combo), rows);
    EXPECT_EQ(page.text(combo), typed);
  }
}

TEST_F(HdSegment, ARenamedParentShowsOnceInAnOpenPage) {
  open("REMINDER");
  openSegment(dbd, "LOAN").name("LENDING").ok();
  EXPECT_EQ(page.text(8148), "LENDING");
  // The new name replaces the old row instead of joining it. HOME is missing although it comes
  // before REMINDER, because it is not on the path from LOAN up to the root.
  EXPECT_THAT(page.rows(8148), ElementsAre("0", "LENDING", "MEMBER"));
}

TEST_F(HdSegment, ParentsAndGroupsAreOfferedAsTheDbdNowHasThem) {
  open("REMINDER");
  // A text typed by hand must outlast the refills of the rows that follow.
  page.type(8148, "TYPED");
  openSegment(dbd, "MEMBER").name("PATRON").ok();
  EXPECT_THAT(page.rows(8148), ElementsAre("0", "LOAN", "PATRON"));
  dbd.page(8046).select(8004, "LOAN").click(8316);
  EXPECT_THAT(page.rows(8148), testing::Not(testing::Contains("LOAN")));

  dbd.page(8047).select(8005, "MEMBGRP").click(8043);
  dbd.apply();
  EXPECT_THAT(page.rows(8028), ElementsAre("LOANGRP"));
  EXPECT_EQ(page.text(8148), "TYPED");
}

TEST_F(HdSegment, AnEmptiedInsertPositionStaysEmptyWhenAFieldIsStored) {
  execute("UPDATE segment SET insert_position = ''");
  open("REMINDER");
  // Going through HERE makes the empty row a change made on the page, and storing the new field
  // must not put another text in its place.
  page.choose(8150, "HERE").choose(8150, "");
  newField(segment, "EXTRA").ok();
  EXPECT_EQ(page.text(8150), "");
}

TEST_F(HdSegment, ANamelessGroupIsOfferedByItsDdNameAndADeletedOneIsNot) {
  execute("UPDATE dataset SET group_name = '' WHERE id = 1");
  open("REMINDER");
  segment.cancel();
  dbd.cancel();  // the name that the group was given is no edit

  dbd = openDbd("MEMBERS");
  dbd.page(8047).select(8005, "LOANGRP").click(8043);
  open("REMINDER");
  // Only the unnamed group is left, listed by its DD name; choosing that row must still store the
  // id of its dataset, 1.
  EXPECT_THAT(page.rows(8028), ElementsAre("MEMBDD"));
  page.choose(8028, "MEMBDD");
  segment.ok();
  EXPECT_THAT(stored("SELECT dataset_id FROM segment WHERE id = 4"), ElementsAre("1"));
}

TEST_F(HdSegment, TheLengthsAreChecked) {
  struct Case {
    std::string maximum, minimum, message;
    int focus;
  };
  open("REMINDER");
  // Each length is held against the limit of 32760 before the two are compared: 32760 with 32761
  // is therefore RYN2105E and not RYN2106E. If both are too large, the maximum is reported first.
  // An empty maximum does not mean unlimited, so a minimum of 1 already exceeds it.
  for (const auto& [maximum, minimum, id, focus] : std::vector<Case>{
           {"32761", "32762", "RYN2105E", kLength},
           {"32760", "32761", "RYN2105E", kMinimum},
           {"100", "101", "RYN2106E", kMinimum},
           {"", "1", "RYN2106E", kMinimum},
       }) {
    page.type(kLength, maximum).type(kMinimum, minimum);
    // Leaves the page with the lengths, so that the refusal has to lead back to it to set the
    // focus.
    segment.general();
    segment.ok();
    const auto refusal = message();
    EXPECT_EQ(refusal.id, id);
    // The limit is quoted only in the message about exceeding it.
    EXPECT_EQ(refusal.text.find("32760") != std::string::npos, id == "RYN2105E");
    EXPECT_EQ(segment.focus(), focus);
  }
  // Equal lengths are allowed, and so is the limit itself.
  page.type(kLength, "32760").type(kMinimum, "32760");
  segment.ok();
  EXPECT_FALSE(segment.isOpen());
}

TEST_F(HdSegment, TheNameIsAnIdentifier) {
  open("REMINDER");
  for (const char* name : {"", "1A"}) {
    segment.name(name).ok();
    EXPECT_THAT(messages(), ElementsAre("RYN2089E"));
    EXPECT_EQ(segment.focus(), 32148);
  }
  // Slash, blank and hyphen are dropped before the name is cut to eight characters and put in
  // capitals. Cutting first would leave only #ABCD.
  segment.name("#a/b c-defghij").ok();
  EXPECT_EQ(dbd.selection(8004), "#ABCDEFG");
}

TEST_F(HdSegment, ASegmentHasRoomFor255Fields) {
  // REMINDER has two fields of its own, so F3 to F255 fill it up to exactly 255.
  execute(
      "WITH RECURSIVE n(i) AS (SELECT 3 UNION SELECT i + 1 FROM n WHERE i < 255)"
      "INSERT INTO field (segment_id, name) SELECT 4, 'F' || i FROM n");
  open("REMINDER");
  EXPECT_EQ(page.table(kFields).back(), "F255|1|1|C|N");
  page.click(8030);
  EXPECT_THAT(messages(), ElementsAre("RYN2124E"));
  page.click(8316);
  newField(segment, "LAST").ok();
  // Still 255, so the deleted field has left the table as well, and not just the list.
  EXPECT_EQ(storedFields(4).size(), 255U);

  // Nor may a structure bring more.
  find("ADDRESS");
  // ADDRESS brings three fields, which makes 258. The refusal must store nothing at all, neither
  // the structure nor its length.
  segment.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN2124E"));
  EXPECT_THAT(storedStructure(4), ElementsAre("||14"));
  // Three deletions make up for the three new fields; after each, the next row is selected, so one
  // selection is enough.
  page.selectAt(kFields, 0).click(8316).click(8316).click(8316);
  segment.ok();
  EXPECT_EQ(storedFields(4).size(), 255U);
  EXPECT_THAT(storedStructure(4), ElementsAre("1|ADDRESS<MAIN:V1>|80"));
}

TEST_F(HdSegment, AStructureFillsAnEmptyListAndEnablesItsButtons) {
  execute("DELETE FROM field WHERE segment_id = 4");
  open("REMINDER");
  for (const int button : {kSearch, kOpenStructure, 8322, 8316}) {
    EXPECT_FALSE(page.isEnabled(button)) << button;
  }
  page.click(kUsesStructure).click(kSearch);
  // With no structure chosen, the mask fits every full name of the form PAYMENT<MAIN:V1>; later it
  // is the name of the chosen one.
  EXPECT_EQ(searchDialog().text("mask"), "%<%:%>");
  searchDialog().click("dismiss");

  find("PAYMENT");
  EXPECT_THAT(page.table(kFields),
              ElementsAre("PAYMENTD|8|1|C|N", "PAYMENT2|8|9|C|N", "AMOUNT|4|17|P|N"));
  // The length comes from the structure: 8 + 8 + 4.
  EXPECT_EQ(page.text(kLength), "20");
  // The name can only be set through the search, so typing has no effect.
  EXPECT_EQ(page.type(kStructure, "X").text(kStructure), "PAYMENT<MAIN:V1>");
  // Deleting PAYMENTD selects PAYMENT2, which is the field that then opens.
  page.click(kOpenStructure).click(8316).click(8322);
  EXPECT_EQ(windowsNamed("structure").size(), 1U);

  // The field needs the structure, so the segment is stored first.
  fieldNotebook("PAYMENT2").page(35039).click(8173);
  fieldNotebook().ok();
  EXPECT_THAT(page.table(kFields), ElementsAre("PAYMENT2|8|9|C|U", "AMOUNT|4|17|P|N"));
  // Storing one field has stored the whole segment, with the structure, the untouched AMOUNT and
  // the deletion of PAYMENTD.
  EXPECT_THAT(storedFields(4), ElementsAre("PAYMENT2|9|8|8", "AMOUNT|10|4|16"));
  EXPECT_THAT(storedStructure(4), ElementsAre("3|PAYMENT<MAIN:V1>|20"));
  segment.cancel();
}

TEST_F(HdSegment, AStructureTiesFieldsOfItsNamesAndReplacesOnlyTheEarlierStructures) {
  open("LOAN");
  find("BOOKREC");
  segment.apply();
  // BOOKNO existed before and is tied to item 4 in place, while TITLE, AUTHOR and PAGES are added.
  // LENT and DUE have no namesake in the structure and stay untied.
  EXPECT_THAT(storedFields(3), ElementsAre("BOOKNO|4|8|0", "LENT||8|8", "DUE||8|16", "TITLE|5|60|8",
                                           "AUTHOR|6|40|68", "PAGES|7|4|108"));
  // Tying leaves the field's own U alone.
  EXPECT_EQ(page.table(kFields).front(), "BOOKNO|8|1|C|U");

  find("PAYMENT");
  find("ADDRESS");
  segment.ok();
  // PAYMENT was never stored and leaves no trace. BOOKNO goes with BOOKREC even though the segment
  // had it first, because it was tied; only the untied LENT and DUE remain.
  EXPECT_THAT(storedFields(3), ElementsAre("LENT||8|8", "DUE||8|16", "STREET|1|40|0",
                                           "TOWN|2|30|40", "POSTCODE|3|10|70"));
}

TEST_F(HdSegment, AResultIsComparedWithTheStructureChosenBeforeIt) {
  open("HOME");
  page.type(kLength, "90").click(kSearch);
  EXPECT_EQ(searchDialog().text("mask"), "ADDRESS<MAIN:V1>");
  searchDialog().click("choose");  // the same structure, so no question
  EXPECT_EQ(page.text(kLength), "90");

  find("PAYMENT");
  for (const auto refusal : {QMessageBox::No, QMessageBox::Cancel}) {
    // ADDRESS is the stored structure, yet it is asked about, since PAYMENT is the current one. No
    // and Cancel must both leave structure, length and fields as they are.
    find(refusal == QMessageBox::No ? "BOOKREC" : "ADDRESS", refusal);
    EXPECT_EQ(page.text(kStructure), "PAYMENT<MAIN:V1>");
    EXPECT_EQ(page.text(kLength), "20");
    EXPECT_THAT(page.rows(kFields), ElementsAre("PAYMENTD", "PAYMENT2", "AMOUNT"));
  }

  find("ADDRESS");  // which brings back the length that was typed before the trial
  segment.ok();
  // 90 and not the structure's own 80: a length typed over the stored structure belongs to it and
  // returns with it.
  EXPECT_THAT(storedStructure(2), ElementsAre("1|ADDRESS<MAIN:V1>|90"));
  EXPECT_THAT(storedFields(2), ElementsAre("STREET|1|40|0", "TOWN|2|30|40", "POSTCODE|3|10|70"));
}

TEST_F(HdSegment, DecliningTheFirstStructureClearsTheCheckBox) {
  const Texts before = dump();
  open("REMINDER");
  // The tick was set only to reach the search, so declining has to take it back and disable both
  // buttons again.
  find("ADDRESS", QMessageBox::No);
  EXPECT_FALSE(page.isChecked(kUsesStructure) || page.isEnabled(kSearch) ||
               page.isEnabled(kOpenStructure));
  segment.ok();
  EXPECT_EQ(dump(), before);
}

TEST_F(HdSegment, ClearingTheCheckBoxUntiesTheStoredFieldsAndDropsTheTriedOnes) {
  open("HOME");
  page.click(kUsesStructure);
  EXPECT_EQ(page.text(kStructure), "");
  segment.ok();
  EXPECT_THAT(storedStructure(2), ElementsAre("||80"));
  // The fields keep the lengths and offsets that their items gave them and lose only the tie.
  EXPECT_THAT(storedFields(2), ElementsAre("STREET||40|0", "TOWN||30|40", "POSTCODE||10|70"));

  // A structure that was only tried takes its fields and its length along.
  open("REMINDER");
  find("PAYMENT");
  page.click(kUsesStructure);
  EXPECT_THAT(segment.rows(kFields), ElementsAre("SENT", "FEE"));
  segment.ok();
  EXPECT_THAT(storedStructure(4), ElementsAre("||14"));
  EXPECT_THAT(storedFields(4), ElementsAre("SENT||8|0", "FEE||6|8"));
}

TEST_F(HdSegment, UntyingKeepsWhatAToolHasGivenTheItemsSinceTheOpening) {
  open("HOME");
  const Notebook field = openField(segment, "POSTCODE");
  // Item 3 is the one behind POSTCODE, changed while the segment and the field are both open.
  execute("UPDATE structure_item SET bytes = 12, byte_offset = 72, type = 'X' WHERE id = 3");
  page.click(kUsesStructure);
  segment.apply();
  // Untying copies the item's present values into the field, also in its open notebook. Had that
  // notebook kept the old 10, its OK would write it back.
  EXPECT_EQ(field.page(35039).text(8058), "12");
  field.ok();
  EXPECT_THAT(stored("SELECT name, item_id, bytes, byte_offset, type FROM field "
                     "WHERE segment_id = 2 ORDER BY id"),
              ElementsAre("STREET||40|0|C", "TOWN||30|40|C", "POSTCODE||12|72|X"));
}

TEST_F(HdSegment, AStructureOrItemThatAToolHasDeletedSinceTheChoiceIsSaid) {
  for (const auto& [deletion, name] :
       {std::pair("DELETE FROM structure_item WHERE id = 9", "PaymentDue"),
        std::pair("DELETE FROM data_structure WHERE id = 3", "PAYMENT<MAIN:V1>")}) {
    open("HOME");
    find("PAYMENT");
    execute(deletion);
    segment.ok();
    EXPECT_THAT(message().text, HasSubstr(name));
    expectRefusal(segment, "RYN3010E");
    discard(segment);
  }
}

TEST_F(HdSegment, DiscardingBringsTheStoredStructureBack) {
  const Texts before = dump();
  open("HOME");
  const Texts listed = page.table(kFields);
  for (const bool replaces : {true, false}) {
    // find() returns nothing, so the click must be cast to void for both branches to have the same
    // type.
    replaces ? find("BOOKREC") : void(page.click(kUsesStructure));
    discard(segment);
    open("HOME");
    EXPECT_EQ(page.table(kFields), listed);
    EXPECT_EQ(page.text(kStructure), "ADDRESS<MAIN:V1>");
    const Notebook field = openField(segment, "TOWN");
    // A tied field takes its length from the item and cannot be edited; this shows that the tie is
    // back, and not just the name of the structure.
    EXPECT_TRUE(field.page(35039).isReadOnly(8058));
    field.ok();
  }
  // Storing after nothing but discarded edits must leave every table as it was.
  segment.ok();
  dbd.ok();
  EXPECT_EQ(dump(), before);
}

TEST_F(HdSegment, TyingAnOpenFieldIsAnEditOfTheSegmentAlone) {
  const Texts before = dump();
  open("LOAN");
  const Notebook field = openField(segment, "BOOKNO");
  find("BOOKREC");
  // The open field notebook follows the new tie at once, but does not count as edited itself, or
  // discarding would have to ask twice.
  EXPECT_TRUE(field.page(35039).isReadOnly(8058));
  discard(segment);  // with one question
  EXPECT_EQ(dump(), before);
}

TEST_F(HdSegment, AStructureThatHasGoneSinceTheSearchChangesNothing) {
  open("HOME");
  page.click(kSearch);
  searchDialog().type("mask", "PAYMENT").click("find");
  // Removed between finding and choosing, so the dialog still lists a structure that can no longer
  // be read.
  execute("DELETE FROM data_structure WHERE name = 'PAYMENT'");
  searchDialog().click("choose");
  EXPECT_THAT(messages(), ElementsAre("RYN3010E"));
  segment.cancel();
}

}  // namespace
