// The field notebook: its name, and where a field's length, start and type come from.

#include "tests/support/desk.h"

using namespace driver;

namespace {

constexpr int kSequence = 8173;
constexpr int kMultiple = 8174;
constexpr int kItem = 8180;
constexpr int kBytes = 8058;
constexpr int kStart = 8176;
constexpr int kType = 8178;
constexpr int kUsesElement = 8197;
constexpr int kElement = 8078;
constexpr int kSearch = 8161;
constexpr int kOpenElement = 8319;

// Keeps the notebooks that a test works on, and the page of the field's notebook that carries the
// length, the start and the type.
class FieldPage : public Desk {
 protected:
  void open(const std::string& segmentName, const std::string& name) {
    segment = openSegment(openDbd("MEMBERS"), segmentName);
    turnTo(openField(segment, name));
  }

  // Notebook and page are replaced together. A test that opens another field has to come through
  // here, or the page would still be that of the former notebook.
  void turnTo(const Notebook& notebook) {
    field = notebook;
    page = field.page(35039);
  }

  /// The length, the start and the type; in brackets when read-only.
  std::string shown() const {
    std::string texts;
    // "[6] 21 [P]" means that length and type are fixed while the start can still be typed.
    for (const int id : {kBytes, kStart, kType}) {
      if (id != kBytes) texts += ' ';
      texts += page.isReadOnly(id) ? '[' + page.text(id) + ']' : page.text(id);
    }
    return texts;
  }

  // The start is counted from 1 on the page and from 0 in the table, so a start of 15 is stored as
  // 14. Missing values leave nothing between the bars. The limit on segment_id keeps out fields of
  // the same name in segments with higher ids.
  std::string storedField(const std::string& name) const {
    return stored(
               "SELECT bytes, byte_offset, type, item_id, element_id, element_name FROM field"
               " WHERE segment_id <= 4 AND name = '" +
               name + "'")
        .at(0);
  }

  Notebook segment{nullptr};
  Notebook field{nullptr};
  Panel page{nullptr};
};

TEST_F(FieldPage, ANewFieldTakesWhatIsTyped) {
  segment = openSegment(openDbd("MEMBERS"), "REMINDER");
  turnTo(newField(segment, "tone"));
  // A length of 0, a start of 1 and no type, which is why the text ends with a space.
  EXPECT_EQ(shown(), "0 1 ");
  EXPECT_THAT(page.rows(kType), ElementsAre("C", "F", "H", "P", "X"));
  // The length takes digits only: "1x2" becomes 12. The name typed as "tone" is stored in
  // capitals.
  page.type(kItem, "Tone of voice").type(kBytes, "1x2").type(kStart, "15").choose(kType, "X");
  field.ok();
  EXPECT_EQ(storedField("TONE"), "12|14|X|||");

  turnTo(openField(segment, "TONE"));
  EXPECT_EQ(shown(), "12 15 X");
  EXPECT_EQ(page.text(kItem), "Tone of voice");
}

TEST_F(FieldPage, OnlyASequenceFieldMayRepeat) {
  open("REMINDER", "FEE");
  EXPECT_FALSE(page.isEnabled(kMultiple));
  page.click(kSequence).click(kMultiple);
  field.apply();
  EXPECT_EQ(segment.table(8002).back(), "FEE|6|9|P|M");

  // Taking the sequence mark off must clear the repeat mark with it, or the field would be stored
  // as repeating without being a sequence field.
  page.click(kSequence);
  EXPECT_FALSE(page.isEnabled(kMultiple) || page.isChecked(kMultiple));
  field.ok();
  EXPECT_THAT(stored("SELECT sequence_field, multiple_sequence FROM field WHERE name = 'FEE'"),
              ElementsAre("0|0"));
}

TEST_F(FieldPage, TheChecksGoByTheNameAsItIsTyped) {
  struct Case {
    std::string name, bytes, start, type;
    Texts messages;
    // 0 means that the focus is not checked, as for the cases that are accepted.
    int focus = 0;
  };
  // An ordinary field has up to 256 bytes and starts at 32767 at most; for a /CK name both limits
  // are 3825. Just one message comes, in a fixed order: first the length limit, then the length
  // that the type demands, then the start. So 257 with 32768 reports only RYN2152E, and a length
  // of 2 with type F is reported before its start of 32768. CK1 without the slash is an ordinary
  // name.
  const std::vector<Case> cases{
      {"A", "256", "32767", "C"},
      {"A", "257", "32768", "F", {"RYN2152E"}, kBytes},
      {"A", "99999999999", "1", "C", {"RYN2152E"}, kBytes},
      {"A", "2", "32768", "F", {"RYN2136E"}, kBytes},
      {"A", "4", "1", "H", {"RYN2136E"}, kBytes},
      {"A", "4", "32768", "F", {"RYN2153E"}, kStart},
      {"A", "2", "0", "H"},
      {"/CK1", "3825", "3825", "C"},
      {"/CK1", "3826", "1", "C", {"RYN2152E"}, kBytes},
      {"/CK1", "1", "3826", "C", {"RYN2153E"}, kStart},
      {"/SX1", "257", "1", "C", {"RYN2152E"}, kBytes},
      {"CK1", "1", "3826", "C"},
  };
  open("REMINDER", "FEE");
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name + ' ' + each.bytes + ' ' + each.start + ' ' + each.type);
    page.type(kBytes, each.bytes).type(kStart, each.start).choose(kType, each.type);
    // The name is typed last, so the values were entered under the former one. The checks must use
    // the name that stands there at the time of Apply.
    field.name(each.name).apply();
    EXPECT_EQ(messages(), each.messages);
    if (each.focus == 0) continue;
    EXPECT_EQ(field.focus(), each.focus);
  }
}

TEST_F(FieldPage, ASlashBeginsOnlyTheSpecialNames) {
  open("REMINDER", "FEE");
  // The third name has its slash in the wrong place, the fourth has a second one, and "/AB" begins
  // like neither /CK nor /SX. The message is the same for all four, but its owner is not.
  const std::map<std::string, std::string> owners{
      {"/", ""}, {"/AB", ""}, {"A/SX", "page-32269"}, {"/CK/", "page-32269"}};
  for (const auto& [name, owner] : owners) {
    field.name(name).ok();
    const auto refusal = message();
    EXPECT_EQ(refusal.id, "RYN2089E") << name;
    EXPECT_EQ(refusal.owner, owner) << name;
  }
  field.name("").ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3022E"));

  field.name("1st").apply();
  EXPECT_EQ(segment.selection(8002), "1ST");
  // The name is put in capitals, loses the hyphen and is cut to eight characters.
  field.name("/sx-abcdefg").apply();
  EXPECT_EQ(segment.selection(8002), "/SXABCDE");
}

TEST_F(FieldPage, AnElementGivesTheLengthAndTheType) {
  open("MEMBER", "SURNAME");
  EXPECT_FALSE(page.isEnabled(kSearch) || page.isEnabled(kOpenElement));
  // The element brings length and type, which become read-only. The start belongs to the field, so
  // the 21 typed before stays and can be edited.
  search(page.type(kStart, "21").click(kUsesElement), kSearch, "MONEY");
  EXPECT_EQ(shown(), "[6] 21 [P]");
  page.click(kOpenElement);
  EXPECT_EQ(windowsNamed("element").size(), 1U);
  field.ok();
  EXPECT_EQ(storedField("SURNAME"), "6|20|P||3|MONEY<MAIN:V1>");

  turnTo(openField(segment, "SURNAME"));
  EXPECT_EQ(shown(), "[6] 21 [P]");
  // Unticking empties the name but does not forget the element: ticking the box again brings it
  // back. The click on the sequence box between them must not enable the search.
  EXPECT_EQ(page.click(kUsesElement).text(kElement), "");
  EXPECT_FALSE(page.click(kSequence).isEnabled(kSearch));
  EXPECT_EQ(page.click(kUsesElement).text(kElement), "MONEY<MAIN:V1>");
  search(page, kSearch, "TALLY");
  field.apply();
  // The new element replaces length, type and id, and the start is kept.
  EXPECT_EQ(storedField("SURNAME"), "2|20|H||4|TALLY<MAIN:V1>");

  // Without the element its values can be edited again, and neither its id nor its name is stored.
  page.click(kUsesElement).type(kBytes, "7").choose(kType, "C");
  field.ok();
  EXPECT_EQ(storedField("SURNAME"), "7|20|C|||");
}

TEST_F(FieldPage, AnItemOfTheStructureIsTakenAsItIs) {
  segment = openSegment(openDbd("MEMBERS"), "HOME");
  turnTo(newField(segment, "CITY"));
  // Under a structure, even a new field cannot be given values by hand; they come from the item
  // chosen.
  EXPECT_EQ(shown(), "[0] [1] []");
  EXPECT_THAT(page.rows(kItem), ElementsAre("STREET", "TOWN", "POSTCODE"));
  // NOWHERE names no item, so TOWN holds and its values stay.
  page.choose(kItem, "TOWN").type(kItem, "NOWHERE");
  EXPECT_EQ(shown(), "[30] [41] [C]");
  EXPECT_FALSE(page.isEnabled(kUsesElement));
  field.apply();
  EXPECT_EQ(storedField("CITY"), "30|40|C|2||");

  page.type(kItem, "POSTCODE");
  field.ok();
  EXPECT_EQ(storedField("CITY"), "10|70|C|3||");
}

// The box names the item that is stored: under a structure only an item's name chooses, and any
// other text gives way to the name of the item that holds. A beginning is completed.
TEST_F(FieldPage, TheItemNameShownIsTheOneStored) {
  struct Case {
    std::string segment, field, typed, shown;
    bool isNew = false;
  };
  // The cases share one database, so their order counts: TOWN must be tried with NOWHERE before
  // the third case ties it to POSTCODE.
  const std::vector<Case> cases{
      {"HOME", "TOWN", "NOWHERE", "TOWN"},       {"HOME", "STREET", "", "STREET"},
      {"HOME", "TOWN", "POST", "POSTCODE"},      {"HOME", "POSTCODE", "STREET", "STREET"},
      {"HOME", "CITY", "NOWHERE", "", true},     {"HOME", "AREA", "TOWN", "TOWN", true},
      {"REMINDER", "FEE", "Fee due", "Fee due"},
  };
  const Notebook dbd = openDbd("MEMBERS");
  for (const Case& each : cases) {
    SCOPED_TRACE(each.field + ' ' + each.typed);
    segment = openSegment(dbd, each.segment);
    turnTo(each.isNew ? newField(segment, each.field) : openField(segment, each.field));
    page.type(kItem, each.typed);
    EXPECT_EQ(page.text(kItem), each.shown);
    field.ok();
    EXPECT_THAT(stored("SELECT item_name FROM field WHERE name = '" + each.field + "'"),
                ElementsAre(each.shown));
    // The field's OK has already stored it, so cancelling the segment loses nothing and lets the
    // next case open it afresh.
    segment.cancel();
  }
}

// The segment's unstored choice unties its fields: what is typed over the item is the field's own.
TEST_F(FieldPage, WhatIsTypedOverAnUntiedItemIsStoredAsShown) {
  struct Case {
    std::string field;
    int control;
    std::string typed, stored;
  };
  // The column left empty at the end is the item's id, since the tie is gone. The last case builds
  // on the one before: its 71 is the start of 72 stored there.
  const std::vector<Case> cases{
      {"TOWN", kItem, "Town name", "Town name|30|40|C|"},
      {"STREET", kBytes, "41", "STREET|41|0|C|"},
      {"POSTCODE", kStart, "72", "POSTCODE|10|71|C|"},
      {"POSTCODE", kType, "X", "POSTCODE|10|71|X|"},
  };
  const Notebook dbd = openDbd("MEMBERS");
  for (const Case& each : cases) {
    SCOPED_TRACE(each.field + ' ' + each.typed);
    segment = openSegment(dbd, "HOME");
    // The choice is made in the segment's notebook and left unstored; the discard below drops it,
    // so the next case finds the structure again.
    segment.page(8057).click(8197);
    turnTo(openField(segment, each.field));
    if (each.control == kType) {
      page.choose(kType, each.typed);
    } else {
      page.type(each.control, each.typed);
    }
    field.ok();
    EXPECT_THAT(stored("SELECT item_name, bytes, byte_offset, type, item_id FROM field"
                       " WHERE name = '" +
                       each.field + "'"),
                ElementsAre(each.stored));
    discard(segment);
  }
}

TEST_F(FieldPage, AnElementOrItemThatAToolHasDeletedSinceTheChoiceIsSaid) {
  open("LOAN", "DUE");
  search(page, kSearch, "MONEY");
  // Deleted behind the open notebook, after the choice was made. The OK has to notice that, as the
  // page still shows the element.
  execute("DELETE FROM data_element WHERE name = 'MONEY'");
  expectRefusal(field, "RYN3010E");

  segment = openSegment(dbdNotebook(), "HOME");
  turnTo(newField(segment, "CITY"));
  page.choose(kItem, "TOWN");
  execute("DELETE FROM structure_item WHERE name = 'TOWN'");
  expectRefusal(field, "RYN3010E");
}

// The name of an element that has gone stays for as long as the field has the element's length and
// type, and the page shows at once what OK stores: no name once one of them changes, and the name
// again once it is typed back.
TEST_F(FieldPage, TheNameOfAnElementThatHasGoneShowsWhileItsValuesHold) {
  // Deleted before the field is opened, so the name shown can only come from what the field itself
  // has stored.
  execute("DELETE FROM data_element WHERE name = 'DATE'");
  open("LOAN", "LENT");
  EXPECT_EQ(page.text(kElement), "DATE<MAIN:V1>");
  page.type(kType, "P");
  EXPECT_EQ(page.text(kElement), "");
  page.type(kType, "C");
  EXPECT_EQ(page.text(kElement), "DATE<MAIN:V1>");
  page.type(kBytes, "9");
  EXPECT_EQ(page.text(kElement), "");
  field.ok();
  EXPECT_EQ(storedField("LENT"), "9|8|C|||");
}

TEST_F(FieldPage, AnOwnItemIsReadOnlyWhileTheSegmentHasAStructure) {
  execute(
      "INSERT INTO field (segment_id, name, bytes, byte_offset, type) VALUES (2, 'OWN', 5, 80, "
      "'C')");
  open("HOME", "OWN");
  EXPECT_EQ(shown(), "[5] [81] [C]");
  // Ticking and unticking the element box must not unlock the values while the structure is in
  // force.
  page.click(kSequence).click(kUsesElement).click(kUsesElement);
  EXPECT_EQ(shown(), "[5] [81] [C]");

  // The field's notebook is open during this change in the segment's, and has to unlock its values
  // at once.
  segment.page(8057).click(8197);
  EXPECT_EQ(shown(), "5 81 C");
  page.type(kBytes, "6");
  field.ok();
  EXPECT_EQ(storedField("OWN"), "6|80|C|||");
}

TEST_F(FieldPage, UnderAStructureOnlyAnItemTakesThePlaceOfAnElement) {
  execute(
      "INSERT INTO field (segment_id, name, bytes, byte_offset, type, element_id, element_name)"
      "  VALUES (2, 'OWN', 8, 80, 'C', 2, 'DATE<MAIN:V1>')");
  open("HOME", "OWN");
  EXPECT_TRUE(page.click(kUsesElement).isChecked(kUsesElement)) << "The store would keep it";
  page.choose(kItem, "TOWN");
  EXPECT_FALSE(page.isChecked(kUsesElement));
  EXPECT_EQ(page.text(kElement), "");
}

TEST_F(FieldPage, ASpecialFieldIsNeverTiedToTheStructure) {
  open("HOME", "TOWN");
  // The new name alone cuts the tie on Apply: length, start and type stay, the item's id goes, and
  // the values can be edited.
  field.name("/CKTOWN").apply();
  EXPECT_EQ(storedField("/CKTOWN"), "30|40|C|||");
  EXPECT_EQ(shown(), "30 41 C");
  field.cancel();

  segment.page(8057).doubleClick(8002, "/CKTOWN");
  turnTo(fieldNotebook());
  EXPECT_THAT(page.rows(kItem), IsEmpty());
  // A length of 300 is beyond the 256 of an ordinary field, so it also shows that the limits of
  // the /CK names apply.
  page.type(kBytes, "300");
  field.ok();
  EXPECT_EQ(storedField("/CKTOWN"), "300|40|C|||");
}

TEST_F(FieldPage, AnElementDoesNotOverwriteAnItemThatWasTiedDuringTheSearch) {
  open("LOAN", "BOOKNO");
  page.click(kUsesElement).click(kSearch);
  // Kept so that this search can be told from the segment's, which is opened while it is still
  // waiting.
  const Panel elements = searchDialog();
  // The segment takes a structure while the element search is open, which ties BOOKNO to an item.
  segment.page(8057).click(8197).click(kSearch);
  for (QWidget* dialog : windowsNamed("search")) {
    if (dialog == &elements.widget()) continue;
    answer(QMessageBox::Yes);
    Panel(dialog).select("results", "BOOKREC").click("choose");
  }
  EXPECT_THAT(messages(), ElementsAre("RYN2496W"));

  // This choice comes too late and must do nothing. MONEY would have made the field 6 bytes of
  // type P, but it stays 8 of type C.
  elements.select("results", "MONEY").click("choose");
  field.ok();
  EXPECT_EQ(segment.table(8002).front(), "BOOKNO|8|1|C|U");
  // The tie is the segment's to store.
  EXPECT_EQ(storedField("BOOKNO"), "8|0|C|||");
  segment.ok();
  EXPECT_EQ(storedField("BOOKNO"), "8|0|C|4||");
}

}  // namespace
