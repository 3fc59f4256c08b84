// An administrator who tries something and takes it back loses nothing.

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/support/colleague.h"
#include "tests/support/forms.h"

using namespace driver;
using testing::Not;

namespace {

constexpr int kSegmentTab = 8057, kIndexSegmentTab = 8064, kFieldTab = 35039;
constexpr int kStructure = 8078, kFields = 8002, kDelete = 8316, kUsesShared = 8197, kSearch = 8161;
constexpr int kItem = 8180, kBytes = 8058, kStart = 8176, kType = 8178, kSequence = 8173;

/// What the user does on a page.
using Input = std::function<void(const Panel&)>;

/// The rows that only one of the two holds, marked with the way that holds them.
Texts difference(const Texts& tried, const Texts& direct) {
  // A row counts as shared when the other list has it at all, so order and repeats make no
  // difference. From tried {a, b} and direct {b, c} come "tried: a" and "direct: c"; an empty
  // result means that neither way holds a row that the other lacks.
  Texts rows;
  for (const std::string& row : tried) {
    if (std::ranges::count(direct, row) == 0) rows.push_back("tried: " + row);
  }
  for (const std::string& row : direct) {
    if (std::ranges::count(tried, row) == 0) rows.push_back("direct: " + row);
  }
  return rows;
}

// The fixture of the tests that try a structure on a segment. Many of them compare two walks from
// one start, one with a detour and one without, and want difference() to be empty.
class ChangeOfMind : public Desk {
 protected:
  /// Gives the segment that structure; "" clears the box.
  void accept(const Notebook& segment, const std::string& structure, int tab = kSegmentTab) {
    const Panel page = segment.page(tab);
    // The box is clicked only when it stands wrong: ticked with no structure wanted, or unticked
    // with one wanted. A box that is already right is left alone, because a click would take the
    // structure off first.
    if (page.isChecked(kUsesShared) == structure.empty()) page.click(kUsesShared);
    // Ticking the box again has taken back the stored structure.
    if (structure.empty() || page.text(kStructure) == structure + "<MAIN:V1>") return;
    // The answer is given in advance, since the search opens a box that waits for it. Each
    // structure searched for has to bring exactly this one warning, so a missing or a doubled
    // question fails the calling test.
    answer(QMessageBox::Yes);
    search(page, kSearch, structure);
    EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  }

  Texts field(const std::string& columns, int id) const {
    // stored() gives one text per row with the columns joined by a bar and a null as nothing, so
    // "9|C||" is a length, a type and two empty columns.
    return stored("SELECT " + columns + " FROM field WHERE id = " + std::to_string(id));
  }
};

// Trying a structure ------------------------------------------------------------------------------

TEST_F(ChangeOfMind, ATriedStructureLeavesNoTrace) {
  // Each case names the detour and the shortest way to the same end. An empty direct list means
  // that the notebook is opened and closed with OK and nothing else, as for BOOK, which ends at
  // its stored BOOKREC; {""} asks only for an unticked box.
  const struct {
    const char* dbd;
    const char* segment;
    Texts tried;
    Texts direct;
  } cases[] = {
      {"BOOKS", "BOOK", {"PAYMENT", "BOOKREC"}, {}},
      {"BOOKS", "BOOK", {"", "ADDRESS", "", "BOOKREC"}, {}},
      {"BOOKS", "BOOK", {"", "PAYMENT"}, {"PAYMENT"}},
      {"BOOKS", "BOOK", {"PAYMENT", ""}, {""}},
      {"MEMBERS", "LOAN", {"BOOKREC", "PAYMENT"}, {"PAYMENT"}},
      {"MEMBERS", "LOAN", {"PAYMENT", "", "BOOKREC", "ADDRESS", "BOOKREC"}, {"BOOKREC"}},
      {"MEMBERS", "LOAN", {"PAYMENT", ""}, {""}},
      {"MEMBERS", "MEMBER", {"ADDRESS", ""}, {""}},
  };
  // The rows first get a name and lengths of their own and lose a field, so that a trial which
  // puts back the structure's values instead of the stored ones shows up. keepStart() follows,
  // which makes these changes part of the start.
  execute(
      "UPDATE segment SET max_bytes = 120 WHERE id = 5; UPDATE field SET bytes = 7 WHERE id = 4;"
      "UPDATE field SET name = 'HEADING' WHERE name = 'TITLE'; DELETE FROM field WHERE item_id = "
      "7");
  keepStart();

  for (const auto& each : cases) {
    const auto storeAfter = [&](const Texts& structures) {
      return resultOf([&] {
        const Notebook segment = openSegment(openDbd(each.dbd), each.segment);
        for (const std::string& structure : structures) accept(segment, structure);
        segment.ok();
      });
    };
    EXPECT_THAT(difference(storeAfter(each.tried), storeAfter(each.direct)), IsEmpty())
        << each.segment << testing::PrintToString(each.tried);
  }
}

TEST_F(ChangeOfMind, ALengthTypedBeforeATrialComesBackWithIt) {
  const std::tuple<const char*, const char*, Texts> cases[] = {
      {"MEMBERS", "LOAN", {"BOOKREC", ""}}, {"BOOKS", "BOOK", {"PAYMENT", "BOOKREC"}}};
  keepStart();
  for (const auto& [dbd, name, tried] : cases) {
    const auto storeAfter = [&](const Texts& structures) {
      return resultOf([&] {
        const Notebook segment = openSegment(openDbd(dbd), name);
        // The 200 is typed before the first trial. LOAN goes to BOOKREC and back to none, BOOK to
        // PAYMENT and back to BOOKREC, and both must store what typing 200 alone stores.
        segment.page(kSegmentTab).type(kBytes, "200");
        for (const std::string& structure : structures) accept(segment, structure);
        segment.ok();
      });
    };
    EXPECT_THAT(difference(storeAfter(tried), storeAfter({})), IsEmpty()) << name;
  }
}

// A length typed over the trial's is the user's last choice: taking the trial back leaves it, and
// what is stored is what typing it alone stores.
TEST_F(ChangeOfMind, ALengthTypedDuringATrialOutlivesIt) {
  const struct {
    const char *dbd, *segment;
    int tab;
    const char *tried, *takenBack;
  } cases[] = {{"MEMBERS", "LOAN", kSegmentTab, "BOOKREC", ""},
               {"NAMEIX", "NAMEKEY", kIndexSegmentTab, "BOOKREC", ""},
               {"BOOKS", "BOOK", kSegmentTab, "PAYMENT", "BOOKREC"}};
  keepStart();
  for (const auto& each : cases) {
    SCOPED_TRACE(each.segment);
    const auto storeAfter = [&](bool byTrial) {
      return resultOf([&] {
        const Notebook segment = openSegment(openDbd(each.dbd), each.segment);
        const Panel page = segment.page(each.tab);
        if (byTrial) accept(segment, each.tried, each.tab);
        // Typed between the trial and the return, unlike in the test above. The page must still
        // show 256 after the structure has gone back, and the walk without a trial types the same
        // number into an untouched page.
        page.type(kBytes, "256");
        if (byTrial) accept(segment, each.takenBack, each.tab);
        EXPECT_EQ(page.text(kBytes), "256");
        // The store goes through the closing question, which also proves that the length counts as
        // an edit.
        answer(QMessageBox::Save);
        segment.cancel();
        EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
      });
    };
    EXPECT_THAT(difference(storeAfter(true), storeAfter(false)), IsEmpty());
  }
}

// A segment that is back at the structure that it is stored with, or at none, has nothing to ask.
TEST_F(ChangeOfMind, AStructureTriedAndTakenBackIsNoEditToAskAbout) {
  const struct {
    const char* dbd;
    const char* segment;
    Texts tried;
  } cases[] = {
      {"MEMBERS", "LOAN", {"BOOKREC", ""}},
      {"MEMBERS", "REMINDER", {"ADDRESS", ""}},
      {"MEMBERS", "HOME", {"PAYMENT", "ADDRESS"}},
      {"BOOKS", "BOOK", {"", "BOOKREC"}},
  };
  for (const auto& [dbd, name, tried] : cases) {
    SCOPED_TRACE(name);
    const Notebook segment = openSegment(openDbd(dbd), name);
    for (const std::string& structure : tried) accept(segment, structure);
    // Cancel on a notebook without edits closes without a question, so an empty list of messages
    // is the proof. If that fails, discard() clears the notebook away, and the next case does not
    // meet it.
    segment.cancel();
    EXPECT_THAT(messages(), IsEmpty());
    if (segment.isOpen()) discard(segment);
    dbdNotebook().cancel();
  }

  // Leaving the stored structure is an edit.
  const Notebook home = openSegment(openDbd("MEMBERS"), "HOME");
  accept(home, "");
  home.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
}

TEST_F(ChangeOfMind, TickingTheStructureBoxAgainTakesBackTheStoredStructure) {
  keepStart();
  for (const char* name : {"HOME", "LOAN"}) {
    // Two clicks are compared with none. HOME is stored with a structure, so they untick and tick
    // its box; LOAN has none, so they tick and untick. The 200 typed before has to survive both.
    const auto storeAfter = [&](int clicks) {
      return resultOf([&] {
        const Notebook segment = openSegment(openDbd("MEMBERS"), name);
        const Panel page = segment.page(kSegmentTab).type(kBytes, "200");
        for (int click = 0; click < clicks; ++click) page.click(kUsesShared);
        segment.ok();
      });
    };
    EXPECT_THAT(difference(storeAfter(2), storeAfter(0)), IsEmpty()) << name;
  }
}

// A field that its own notebook stores while a trial lists new ones comes before them, as in the
// file once the segment is stored.
TEST_F(ChangeOfMind, AFieldStoredDuringATrialIsListedBeforeTheFieldsThatTheTrialAdds) {
  const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
  accept(loan, "BOOKREC");
  newField(loan, "NOTE").ok();
  // The order is taken during the trial, then compared with the list after the segment's store,
  // and once more after a restart.
  const Texts listed = loan.table(kFields);
  loan.ok();
  EXPECT_EQ(openSegment(dbdNotebook(), "LOAN").table(kFields), listed);
  restart();
  EXPECT_EQ(openSegment(openDbd("MEMBERS"), "LOAN").table(kFields), listed);
}

// A new field that no store has listed yet offers the items that a stored one offers.
TEST_F(ChangeOfMind, ANewFieldOffersTheItemsOfTheStructureThatItsSegmentHasNow) {
  // before is null where no structure is tried ahead of the new field. stored names a field that
  // the file holds already; its notebook, opened after the change, gives the list of items to
  // expect.
  const struct {
    const char *dbd, *segment, *before, *after, *stored;
  } cases[] = {{"MEMBERS", "LOAN", nullptr, "BOOKREC", "BOOKNO"},
               {"MEMBERS", "LOAN", "BOOKREC", "", "BOOKNO"},
               {"MEMBERS", "LOAN", "BOOKREC", "ADDRESS", "BOOKNO"},
               {"BOOKS", "BOOK", "PAYMENT", "BOOKREC", "TITLE"}};
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.segment) + " " + each.after);
    restart();
    const Notebook segment = openSegment(openDbd(each.dbd), each.segment);
    if (each.before) accept(segment, each.before);
    // Opened before the second structure is chosen, so the open page has to follow the change
    // instead of keeping the items it began with.
    const Notebook added = newField(segment, "NOTE");
    accept(segment, each.after);
    EXPECT_EQ(added.page(kFieldTab).rows(kItem),
              openField(segment, each.stored).page(kFieldTab).rows(kItem));
  }
}

TEST_F(ChangeOfMind, AFieldThatTheUserHasDeletedDoesNotComeBackWithItsStructure) {
  const Notebook home = openSegment(openDbd("MEMBERS"), "HOME");
  // The deletion is not in the file yet, as the segment has not been stored. Going to PAYMENT and
  // back to ADDRESS lists the fields of ADDRESS anew, and TOWN must stay out although the
  // structure has an item for it.
  home.page(kSegmentTab).select(kFields, "TOWN").click(kDelete);
  accept(home, "PAYMENT");
  accept(home, "ADDRESS");
  EXPECT_THAT(home.rows(kFields), ElementsAre("STREET", "POSTCODE"));
}

TEST_F(ChangeOfMind, WhatWasTypedInAFieldSurvivesAStructureThatDoesNotTieIt) {
  const Notebook reminder = openSegment(openDbd("MEMBERS"), "REMINDER");
  const Notebook fee = openField(reminder, "FEE");
  const Notebook sent = openField(reminder, "SENT");
  fee.page(kFieldTab).type(kItem, "Late fee").type(kBytes, "5").type(kStart, "10");
  search(sent.page(kFieldTab).click(kUsesShared), kSearch, "DATE");

  accept(reminder, "PAYMENT");
  // SENT is stored before the segment and FEE after it, with the segment's store between, so the
  // typed values have to survive that store in an open notebook.
  sent.ok();
  reminder.apply();
  EXPECT_THAT(valuesOf(fee, {kItem, kBytes, kStart}), ElementsAre("Late fee", "5", "10"));
  fee.ok();
  // The page counts bytes from 1 and the file from 0: the start typed as 10 is stored as 9.
  EXPECT_THAT(field("item_name, bytes, byte_offset", 8), ElementsAre("Late fee|5|9"));
  EXPECT_THAT(field("element_id", 7), ElementsAre("2"));
}

TEST_F(ChangeOfMind, WhatAnOpenFieldWasGivenOutlastsATieThatIsTakenBack) {
  const Input length = [](const Panel& page) { page.type(kBytes, "9"); };
  const Input element = [](const Panel& page) {
    search(page.click(kUsesShared), kSearch, "MONEY");
  };
  const Input itemName = [](const Panel& page) { page.type(kItem, "BOOKNUM"); };
  const Input noSequence = [](const Panel& page) { page.click(kSequence); };
  const Input postcode = [](const Panel& page) { page.choose(kItem, "POSTCODE"); };
  const struct {
    const char* dbd;
    const char* segment;
    const char* field;
    Input input;
    Texts tried;
    Texts direct;
  } cases[] = {
      {"MEMBERS", "LOAN", "BOOKNO", length, {"BOOKREC", "PAYMENT"}, {"PAYMENT"}},
      {"MEMBERS", "LOAN", "BOOKNO", element, {"BOOKREC", "PAYMENT"}, {"PAYMENT"}},
      {"MEMBERS", "LOAN", "BOOKNO", element, {"BOOKREC", ""}, {}},
      {"MEMBERS", "LOAN", "BOOKNO", itemName, {"BOOKREC", "PAYMENT"}, {"PAYMENT"}},
      {"MEMBERS", "LOAN", "BOOKNO", itemName, {"BOOKREC", ""}, {}},
      {"BOOKS", "BOOK", "BOOKNO", noSequence, {"PAYMENT", "BOOKREC"}, {}},
      {"MEMBERS", "HOME", "TOWN", postcode, {"", "ADDRESS"}, {}},
  };
  keepStart();
  for (const auto& each : cases) {
    const auto storeAfter = [&](const Texts& structures) {
      return resultOf([&] {
        const Notebook segment = openSegment(openDbd(each.dbd), each.segment);
        const Notebook field = openField(segment, each.field);
        each.input(field.page(kFieldTab));
        for (const std::string& structure : structures) accept(segment, structure);
        // Inside a lambda a failed assertion leaves only the lambda, and the code around it goes
        // on.
        ASSERT_TRUE(field.isOpen());
        field.ok();
        segment.ok();
      });
    };
    EXPECT_THAT(difference(storeAfter(each.tried), storeAfter(each.direct)), IsEmpty())
        << each.field << testing::PrintToString(each.tried);
  }
}

// What a tie on trial sets aside is input: Cancel asks about it, and after Go on editing it comes
// back with the trial taken back.
TEST_F(ChangeOfMind, WhatATriedTieSetsAsideIsAskedAboutAndComesBack) {
  using Input = std::function<void(const Panel&)>;
  // stored is the expected row in the order length, type, item name and element name. For the
  // element it is "6|P||MONEY<MAIN:V1>": the length and the type come from MONEY, not from the 8
  // and C that the field had.
  const struct {
    const char* what;
    Input input;
    const char* stored;
  } cases[] = {
      {"length", [](const Panel& page) { page.type(kBytes, "9"); }, "9|C||"},
      {"element", [](const Panel& page) { search(page.click(kUsesShared), kSearch, "MONEY"); },
       "6|P||MONEY<MAIN:V1>"},
      {"item name", [](const Panel& page) { page.type(kItem, "BOOKNUM"); }, "8|C|BOOKNUM|"},
  };
  for (const auto& [what, input, stored] : cases) {
    SCOPED_TRACE(what);
    const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
    const Notebook bookno = openField(loan, "BOOKNO");
    input(bookno.page(kFieldTab));
    accept(loan, "BOOKREC");
    // Cancel is the Qt button behind goOn, see faceOf() in the message box. The notebook stays
    // open with its input set aside, which the next change of structure has to bring back.
    answer(QMessageBox::Cancel);
    bookno.cancel();
    EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
    ASSERT_TRUE(bookno.isOpen());
    accept(loan, "");
    bookno.ok();
    EXPECT_THAT(field("bytes, type, item_name, element_name", 4), ElementsAre(stored));
    loan.ok();
    dbdNotebook().ok();
    // The cases share one file, so the row is put back to the values that the next case expects.
    execute(
        "UPDATE field SET bytes = 8, type = 'C', item_name = '', element_id = NULL,"
        " element_name = '' WHERE id = 4");
  }
}

TEST_F(ChangeOfMind, AFieldThatAStructureDisplacesStaysOpenUntilTheSegmentIsStored) {
  const Notebook book = openSegment(openDbd("BOOKS"), "BOOK");
  const Notebook bookno = openField(book, "BOOKNO");
  const Notebook title = openField(book, "TITLE");
  // BOOKNO gets an edit and TITLE none, and both stay open when PAYMENT displaces them. That
  // decides what Cancel does with each: the first asks, the second closes.
  bookno.page(kFieldTab).click(kSequence);
  accept(book, "PAYMENT");
  ASSERT_TRUE(bookno.isOpen() && title.isOpen());
  EXPECT_THAT(book.rows(kFields), Not(testing::Contains("BOOKNO")));

  // Its store keeps the row, which the segment's store deletes. Without edits it asks nothing.
  title.cancel();
  EXPECT_FALSE(title.isOpen());
  answer(QMessageBox::Save);
  bookno.cancel();
  // The question must not announce a store of the parent as well: a displaced field is still a row
  // of the file and can be stored without the segment's new structure.
  EXPECT_THAT(message().text, Not(HasSubstr("also stores")));
  EXPECT_FALSE(bookno.isOpen());
  const std::string rows =
      "SELECT structure_id FROM segment WHERE id = 5"
      " UNION ALL SELECT sequence_field FROM field WHERE id = 25";
  // After the field's store the segment still has structure 2 and the field has lost its sequence
  // mark. After the segment's store the query gives one row only: structure 3, and no field 25.
  EXPECT_THAT(stored(rows), ElementsAre("2", "0"));
  book.ok();
  EXPECT_THAT(stored(rows), ElementsAre("3"));
}

// What is entered in a field that a trial displaces is asked about, and a box ticked and unticked,
// or a name typed back, is nothing: whether the field is stored or only a trial made it, and
// whether the trial came in between.
TEST_F(ChangeOfMind, WhatIsTakenBackInADisplacedFieldIsNoEdit) {
  using Step = std::function<void(const Notebook&)>;
  const Step sequence = [](const Notebook& field) { field.page(kFieldTab).click(kSequence); };
  const Step rename = [](const Notebook& field) { field.name("OTHER"); };
  // made is a structure that has to be tried first because it brings the field, and null where the
  // field is stored already. aroundTheTrial puts the change before the displacing structure
  // instead of after it; the change back comes after it in both.
  const struct {
    const char *dbd, *segment, *made, *field, *displacing;
    Step change, changeBack;
    bool aroundTheTrial;
  } cases[] = {
      {"BOOKS", "BOOK", nullptr, "BOOKNO", "PAYMENT", sequence, sequence, false},
      {"BOOKS", "BOOK", nullptr, "BOOKNO", "PAYMENT", sequence, sequence, true},
      {"MEMBERS", "REMINDER", "PAYMENT", "AMOUNT", "", sequence, sequence, false},
      {"MEMBERS", "REMINDER", "PAYMENT", "AMOUNT", "", sequence, sequence, true},
      {"BOOKS", "BOOK", nullptr, "BOOKNO", "PAYMENT", rename,
       [](const Notebook& field) { field.name("BOOKNO"); }, true},
      {"MEMBERS", "REMINDER", "PAYMENT", "AMOUNT", "", rename,
       [](const Notebook& field) { field.name("AMOUNT"); }, true},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.field) + (each.aroundTheTrial ? ", around the trial" : ""));
    restart();
    const Notebook segment = openSegment(openDbd(each.dbd), each.segment);
    if (each.made) accept(segment, each.made);
    const Notebook field = openField(segment, each.field);
    if (each.aroundTheTrial) each.change(field);
    accept(segment, each.displacing);
    ASSERT_TRUE(field.isOpen());
    if (!each.aroundTheTrial) each.change(field);
    field.cancel();
    EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
    ASSERT_TRUE(field.isOpen());

    each.changeBack(field);
    field.cancel();
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(field.isOpen());
  }
}

// Its menu's Delete is the user's own, and stored at once: what was entered in the field is not
// stored, and the field does not come back when the structure is taken back. One that a trial made
// and another choice displaces goes likewise.
TEST_F(ChangeOfMind, AFieldThatAStructureDisplacesIsDeletedByItsMenu) {
  const struct {
    const char *dbd, *segment, *field, *made, *displacing;
    bool takenBack;
  } cases[] = {{"BOOKS", "BOOK", "BOOKNO", nullptr, "PAYMENT", true},
               {"MEMBERS", "REMINDER", "AMOUNT", "PAYMENT", "", false}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.field);
    const std::string fields =
        "SELECT field.name FROM field JOIN segment ON segment.id ="
        " segment_id WHERE segment.name = '" +
        std::string(each.segment) + "' ORDER BY 1";
    // The names that must remain. AMOUNT exists only through the trial, so in that case there is
    // nothing to erase and the stored list itself must stay as it is.
    Texts left = stored(fields);
    std::erase(left, each.field);
    const Notebook dbd = openDbd(each.dbd);
    const Notebook segment = openSegment(dbd, each.segment);
    if (each.made) accept(segment, each.made);
    const Notebook field = openField(segment, each.field);
    field.page(kFieldTab).click(kSequence);
    accept(segment, each.displacing);
    ASSERT_TRUE(field.isOpen());

    field.menu(8117);
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(field.isOpen());
    // Looked up before the segment is stored, which shows that the menu's Delete does not wait for
    // it. The same list is compared again after the segment's OK, where a leftover of the trial
    // could have brought the field back.
    EXPECT_EQ(stored(fields), left);
    if (each.takenBack) accept(segment, "");
    EXPECT_THAT(segment.rows(kFields), Not(testing::Contains(each.field)));
    segment.ok();
    EXPECT_EQ(stored(fields), left);
    dbd.cancel();
  }
}

TEST_F(ChangeOfMind, WhatIsEnteredInADisplacedFieldIsAskedAboutAfterARefusedStore) {
  const Notebook reminder = openSegment(openDbd("MEMBERS"), "REMINDER");
  const Notebook fee = openField(reminder, "FEE");
  accept(reminder, "ADDRESS");
  fee.page(kFieldTab).click(kSequence);
  // The trigger makes the update of the row fail once the input is in the notebook. A failed store
  // must not count that input as stored, so Cancel still has to ask and the box stays ticked.
  execute("CREATE TRIGGER refuse BEFORE UPDATE ON field BEGIN SELECT RAISE(ABORT, 'no'); END");
  fee.apply();
  EXPECT_THAT(messages(), ElementsAre("RYN3008E"));

  fee.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  ASSERT_TRUE(fee.isOpen());
  EXPECT_TRUE(fee.page(kFieldTab).isChecked(kSequence));
}

// The element's search and Open follow the box, also in a new field that a trial displaces and
// that has no item yet: an element searched for with the box unticked would show, and not be
// stored.
TEST_F(ChangeOfMind, TheElementsButtonsFollowTheBoxOfADisplacedNewField) {
  for (const bool displaced : {false, true}) {
    SCOPED_TRACE(displaced ? "displaced" : "no structure");
    restart();
    const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
    const Notebook fresh = newField(loan, "FRESH");
    const Panel page = fresh.page(kFieldTab);
    page.type(kBytes, "4");
    if (displaced) accept(loan, "BOOKREC");
    for (const bool ticked : {true, false}) {
      page.click(kUsesShared);
      ASSERT_EQ(page.isChecked(kUsesShared), ticked);
      EXPECT_EQ(page.isEnabled(kSearch), ticked);
      EXPECT_EQ(page.isEnabled(8319), ticked);
    }
  }
}

// What the field's own notebook stores is its row as it shows it; the segment's store deletes it.
TEST_F(ChangeOfMind, AFieldThatOnlyATrialMadeIsStoredWhenAnotherChoiceDisplacesIt) {
  // next is the choice that displaces AMOUNT, and byCancel stores the field through the closing
  // question instead of OK. changedTables are those whose rows differ from the start once the
  // segment has been stored.
  const struct {
    const char* next;
    bool byCancel;
    Texts fields;
    std::set<std::string> changedTables;
  } cases[] = {
      {"", false, {"SENT", "FEE"}, {"sqlite_sequence"}},
      {"ADDRESS",
       true,
       {"SENT", "FEE", "STREET", "TOWN", "POSTCODE"},
       {"field", "segment", "sqlite_sequence"}},
  };
  const Texts start = dump();
  keepStart();
  for (const auto& each : cases) {
    const Texts after = resultOf([&] {
      const Notebook reminder = openSegment(openDbd("MEMBERS"), "REMINDER");
      accept(reminder, "PAYMENT");
      const Notebook amount = openField(reminder, "AMOUNT");
      amount.page(kFieldTab).click(kSequence);
      accept(reminder, each.next);
      ASSERT_TRUE(amount.isOpen());
      if (each.byCancel) answer(QMessageBox::Save);
      each.byCancel ? amount.cancel() : amount.ok();
      EXPECT_EQ(messages(), each.byCancel ? Texts{"RYN3030W"} : Texts{});
      EXPECT_FALSE(amount.isOpen());
      // The row reads: sequence field, no item, 4 bytes, offset 16, type P. It has what PAYMENT
      // gave the field but no tie to the structure's item, because the segment in the file does
      // not have that structure.
      EXPECT_THAT(stored("SELECT sequence_field, item_id, bytes, byte_offset, type FROM field"
                         " WHERE segment_id = 4 AND name = 'AMOUNT'"),
                  ElementsAre("1||4|16|P"))
          << each.next;
      reminder.ok();
    });
    EXPECT_THAT(stored("SELECT name FROM field WHERE segment_id = 4 ORDER BY id"),
                testing::ElementsAreArray(each.fields))
        << each.next;
    // Strips the mark and the values off a difference: "tried: field:" with what follows becomes
    // "field". sqlite_sequence differs even where the segment ends as it began, since AMOUNT has
    // used up an id before its row was deleted.
    std::set<std::string> changed;
    for (const std::string& row : difference(after, start)) {
      const std::string line = row.substr(row.find(' ') + 1);
      changed.insert(line.substr(0, line.find(':')));
    }
    EXPECT_EQ(changed, each.changedTables) << each.next;
  }
}

// Once the segment is stored, the field's own store takes what it shows; OK on the segment asks.
TEST_F(ChangeOfMind, AFieldThatOnlyATrialOfANewSegmentMadeWaitsForTheSegment) {
  // Both runs store into one file, so each has a segment name of its own. FINE is stored with OK,
  // CHARGE with Apply.
  for (const bool byOk : {false, true}) {
    const Notebook members = openDbd("MEMBERS");
    const std::string name = byOk ? "FINE" : "CHARGE";
    const Notebook fine = newSegment(members, name);
    fine.page(kSegmentTab).type(kBytes, "20");
    accept(fine, "PAYMENT");
    const Notebook amount = openField(fine, "AMOUNT");
    amount.page(kFieldTab).click(kSequence);
    accept(fine, "");
    // The segment is not in the file yet, so the field has no row to belong to and its store is
    // refused.
    expectRefusal(amount, "RYN3028E");

    // OK closes the segment and so has to settle the open field, whose question is answered with
    // Save. Apply leaves both open and asks nothing; the field keeps its tick and is stored by its
    // own OK afterwards. Either way the same row results.
    if (byOk) answer(QMessageBox::Save);
    byOk ? fine.ok() : fine.apply();
    EXPECT_EQ(messages(), byOk ? Texts{"RYN3030W"} : Texts{}) << name;
    ASSERT_EQ(amount.isOpen(), !byOk) << name;
    if (!byOk) {
      EXPECT_TRUE(amount.page(kFieldTab).isChecked(kSequence));
      amount.ok();
      EXPECT_THAT(messages(), IsEmpty());
      EXPECT_FALSE(amount.isOpen());
      fine.ok();
    }
    EXPECT_THAT(stored("SELECT field.name || '|' || sequence_field || '|' || ifnull(item_id, '')"
                       " FROM field JOIN segment ON segment.id = segment_id"
                       " WHERE segment.name = '" +
                       name + "'"),
                ElementsAre("AMOUNT|1|"))
        << name;
    members.cancel();
  }
}

TEST_F(ChangeOfMind, AFieldOnlyATrialMadeKeepsWhatIsEnteredOverTheSegmentsStore) {
  const Notebook key = openSegment(openDbd("NAMEIX"), "NAMEKEY");
  accept(key, "ADDRESS", kIndexSegmentTab);
  const Notebook postcode = openField(key, "POSTCODE");
  postcode.page(kFieldTab).choose(kItem, "POSTCODE").type(kBytes, "7").click(kSequence);
  accept(key, "", kIndexSegmentTab);
  key.apply();
  EXPECT_THAT(messages(), IsEmpty());
  ASSERT_TRUE(postcode.isOpen());
  EXPECT_TRUE(postcode.page(kFieldTab).isChecked(kSequence));
  // Its own store takes what it shows, untied from the structure that the segment has let go.
  postcode.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_FALSE(postcode.isOpen());
  EXPECT_THAT(stored("SELECT sequence_field || '|' || ifnull(item_id, '') FROM field"
                     " WHERE segment_id = 8 AND name = 'POSTCODE'"),
              ElementsAre("1|"));
  EXPECT_THAT(stored("SELECT ifnull(structure_id, '') FROM segment WHERE id = 8"), ElementsAre(""));
}

// Any control -------------------------------------------------------------------------------------

TEST_F(ChangeOfMind, AControlChangedAndChangedBackStoresWhatAnUntouchedNotebookStores) {
  using Steps = std::function<void(const Notebook&)>;
  // Gives back a function instead of a notebook, because the notebook has to be opened inside
  // resultOf(), separately for each of the two walks.
  const auto segmentOf = [this](const char* dbd, const char* name) {
    return [=, this] { return openSegment(openDbd(dbd), name); };
  };
  // Each list of steps ends with the values that the notebook opened with. Controls that depend on
  // one another are chosen again in turn, as 8155 after the DBD in 8069.
  const struct {
    const char* trial;
    std::function<Notebook()> open;
    Steps steps;
  } cases[] = {
      {"source DBD of a logical segment, chosen away and back", segmentOf("LENDING", "READER"),
       [](const Notebook& segment) {
         segment.page(8060).choose(8069, "BOOKS<MAIN:V1>").choose(8069, "MEMBERS<MAIN:V1>");
         segment.page(8060).choose(8155, "MEMBER");
       }},
      {"source DBD of a concatenated segment, searched away and back",
       segmentOf("LENDING", "BORROWED"),
       [](const Notebook& segment) {
         search(segment.page(8060), 8160, "BOOKS");
         search(segment.page(8060), 8160, "MEMBERS");
         segment.page(8060).choose(8155, "LOAN");
       }},
      {"pair of a logical parent, chosen and emptied again", segmentOf("MEMBERS", "LOAN"),
       [](const Notebook& segment) { segment.page(8066).choose(8194, "COPY").choose(8194, ""); }},
      {"pair of a logical parent, chosen paired and emptied again", segmentOf("MEMBERS", "LOAN"),
       [](const Notebook& segment) {
         segment.page(8066).choose(8194, "COPY").click(8195).choose(8194, "");
       }},
      {"pair of a logical parent, left by another parent and back", segmentOf("MEMBERS", "LOAN"),
       [](const Notebook& segment) {
         segment.page(8066).choose(8194, "COPY").choose(8148, "COPY").choose(8148, "BOOK");
       }},
      {"pair of a logical child, changed in, left and emptied again", segmentOf("BOOKS", "BOOK"),
       [](const Notebook& segment) {
         // Button 8322 takes the entries into the selected row here; the LogicalChildren editor
         // below names the same button as its change. The pair is thus taken into the row twice,
         // first COPY, then empty, with a search for another DBD between.
         const Panel page = segment.page(8065);
         page.select(8003, "LOAN").choose(8194, "COPY").click(8322);
         search(page, 8192, "ARCHIVE");
         page.select(8003, "LOAN").choose(8194, "").click(8322);
       }},
      {"pair of a logical child, changed in, row left and emptied again",
       segmentOf("BOOKS", "BOOK"),
       [](const Notebook& segment) {
         const Panel page = segment.page(8065);
         page.select(8003, "LOAN").choose(8194, "COPY").click(8322);
         page.deselect(8003).select(8003, "LOAN").choose(8194, "").click(8322);
       }},
      {"pair of a logical parent, chosen paired, parent emptied and chosen again",
       segmentOf("MEMBERS", "LOAN"),
       [](const Notebook& segment) {
         segment.page(8066).choose(8194, "COPY").click(8195).choose(8148, "").choose(8148, "BOOK");
       }},
      {"pair of a logical child, changed in and emptied again", segmentOf("BOOKS", "BOOK"),
       [](const Notebook& segment) {
         segment.page(8065)
             .select(8003, "LOAN")
             .choose(8194, "COPY")
             .click(8322)
             .choose(8194, "")
             .click(8322);
       }},
      {"DBD of a logical parent, searched away and back", segmentOf("MEMBERS", "LOAN"),
       [](const Notebook& segment) {
         search(segment.page(8066), 8187, "ARCHIVE");
         search(segment.page(8066), 8187, "BOOKS");
         segment.page(8066).choose(8148, "BOOK");
       }},
      {"record format of a new GSAM DBD, chosen and emptied again",
       [this] { return newDbd("EXTRA", "GSAM"); },
       [](const Notebook& dbd) { dbd.page(8053).choose(8152, "F").type(8152, ""); }},
  };
  keepStart();
  for (const auto& each : cases) {
    const auto storeAfter = [&](const Steps& steps) {
      return resultOf([&] {
        const Notebook notebook = each.open();
        steps(notebook);
        notebook.ok();
        EXPECT_FALSE(notebook.isOpen());
      });
    };
    EXPECT_THAT(difference(storeAfter(each.steps), storeAfter([](auto&) {})), IsEmpty())
        << each.trial;
  }
}

// Some choices are given to the object at once, for the controls that depend on them. A store of
// another notebook in between leaves a choice input while it stands, and nothing once taken back.
TEST_F(ChangeOfMind, AChoiceTakenBackAcrossAnotherStoreIsNoInput) {
  const struct {
    const char* trial;
    std::function<Notebook(bool takesBack)> steps;
  } cases[] = {
      {"VSAM, across a store of a segment",
       [this](bool takesBack) {
         const Notebook books = openDbd("BOOKS");
         const Notebook book = openSegment(books, "BOOK");
         books.page(8046).click(8033);
         book.page(kSegmentTab).type(8059, "77");
         book.ok();
         if (takesBack) books.page(8046).click(8037);
         return books;
       }},
      {"keyword of an MSDB, across a store of a segment",
       [this](bool takesBack) {
         const Notebook desks = openDbd("DESKS");
         const Notebook desk = openSegment(desks, "DESK");
         desks.page(8055).choose(8147, "NO");
         desk.name("COUNTER").ok();
         if (takesBack) desks.page(8055).choose(8147, "FIXED");
         return desks;
       }},
      {"sequence field, across a tried structure",
       [this](bool takesBack) {
         const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
         const Notebook bookno = openField(loan, "BOOKNO");
         bookno.page(kFieldTab).click(kSequence);
         accept(loan, "BOOKREC");
         if (takesBack) bookno.page(kFieldTab).click(kSequence);
         return bookno;
       }},
  };
  keepStart();
  for (const auto& each : cases) {
    for (const bool takesBack : {true, false}) {
      SCOPED_TRACE(std::string(each.trial) + (takesBack ? ", taken back" : ""));
      startAgain();
      const Notebook notebook = each.steps(takesBack);
      notebook.cancel();
      // Both directions are tested: taken back, Cancel is silent and closes; left standing, it
      // asks and the notebook stays open.
      EXPECT_EQ(messages(), takesBack ? Texts{} : Texts{"RYN3030W"});
      EXPECT_NE(notebook.isOpen(), takesBack);
    }
  }
}

// Storing a parent first --------------------------------------------------------------------------

TEST_F(ChangeOfMind, AChildThatIsRefusedStoresNoParent) {
  const Notebook book = openSegment(openDbd("BOOKS"), "BOOK");
  accept(book, "PAYMENT");
  // An empty name gives RYN3022E, and AMOUNT gives RYN3025E because the tried PAYMENT already
  // brings a field of that name. The segment holds an unstored structure meanwhile, which a
  // refused child must not carry into the file.
  const Notebook added = newField(book, "");
  added.page(kFieldTab).choose(kItem, "Amount");
  expectRefusal(added, "RYN3022E");
  expectRefusal(added.name("AMOUNT"), "RYN3025E");

  const Notebook segment = newSegment(newDbd("SHOP", "HDAM"), "CLIENT");
  expectRefusal(newField(segment, ""), "RYN3022E");
  const Notebook xdfld = openedBy(8102, [&] { segment.page(8068).click(8030); });
  search(xdfld.page(8069).type(8202, "BYNO"), 8106, "NAMEIX");
  expectRefusal(xdfld, "RYN3027E");

  // The new index DBD's store would hand its XDFLD the name that its page now leaves empty.
  const Notebook index = newDbd("LOANIX", "INDEX");
  search(index.page(8054), 8160, "MEMBERS");
  index.page(8054).choose(8168, "LOAN").type(8057, "BYDUE");
  const Notebook details = openedBy(8102, [&] { index.page(8054).click(8343); });
  index.page(8054).type(8057, "");
  expectRefusal(details, "RYN3022E");
}

TEST_F(ChangeOfMind, AFieldThatATriedStructureDeletesOrTiesIsStoredAgainstTheFile) {
  // afterField is the state once the field alone is stored, afterSegment once the segment is. The
  // first text of each is the segment's structure, since digits and an empty text sort before
  // letters, and the others are fields with their items. For LOAN, BOOKID goes from no item to
  // item 4; for BOOK its row with item 4 disappears.
  const struct {
    const char *dbd, *segment, *structure;
    Texts afterField, afterSegment;
  } cases[] = {
      // The first structure deletes the field, the second ties it to an item.
      {"BOOKS",
       "BOOK",
       "PAYMENT",
       {"2", "AUTHOR|6", "BOOKID|4", "PAGES|7", "TITLE|5"},
       {"3", "AMOUNT|10", "PAYMENT2|9", "PAYMENTD|8"}},
      {"MEMBERS",
       "LOAN",
       "BOOKREC",
       {"", "BOOKID|", "DUE|", "LENT|"},
       {"2", "AUTHOR|6", "BOOKID|4", "DUE|", "LENT|", "PAGES|7", "TITLE|5"}},
  };
  for (const auto& each : cases) {
    const std::string ofSegment = "segment WHERE name = '" + std::string(each.segment) + "'";
    const std::string rows = "SELECT ifnull(structure_id, '') FROM " + ofSegment +
                             " UNION ALL SELECT name || '|' || ifnull(item_id, '') FROM field"
                             "  WHERE segment_id = (SELECT id FROM " +
                             ofSegment + ") ORDER BY 1";
    const Notebook segment = openSegment(openDbd(each.dbd), each.segment);
    const Notebook field = openField(segment, "BOOKNO");
    field.name("BOOKID");
    accept(segment, each.structure);
    field.ok();
    EXPECT_FALSE(field.isOpen());
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(stored(rows), each.afterField) << each.segment;

    // The structure is still the segment's to store.
    segment.ok();
    EXPECT_EQ(stored(rows), each.afterSegment) << each.segment;
  }
}

// A field that a tool has deleted or moved stays listed while its notebook is open, and is no
// longer the structure's to tie: the structure brings a field of its own, and the segment's store
// leaves the row where the tool has put it.
TEST_F(ChangeOfMind, ATriedStructureTiesNoFieldThatIsListedOnlyForItsNotebook) {
  const std::string fields = "SELECT name || '|' || ifnull(item_id, '') FROM field WHERE ";
  const struct {
    const char* theirChange;
    Texts elsewhere;
  } cases[] = {
      {"DELETE FROM field WHERE id = 4", {}},
      {"UPDATE field SET segment_id = 4, revision = revision + 1 WHERE id = 4", {"BOOKNO|"}},
  };
  keepStart();
  for (const auto& [theirChange, elsewhere] : cases) {
    SCOPED_TRACE(theirChange);
    startAgain();
    const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
    const Notebook bookno = openField(loan, "BOOKNO");
    execute(theirChange);
    newField(loan, "NOTE").ok();  // which lists the fields anew
    accept(loan, "BOOKREC");
    loan.ok();
    EXPECT_THAT(messages(), IsEmpty());
    // In the order of the ids BOOKNO comes after NOTE, which shows that it is a new row and not
    // the old row 4.
    EXPECT_THAT(
        stored(fields + "segment_id = 3 ORDER BY id"),
        ElementsAre("LENT|", "DUE|", "NOTE|", "BOOKNO|4", "TITLE|5", "AUTHOR|6", "PAGES|7"));
    EXPECT_EQ(stored(fields + "id = 4"), elsewhere);
  }
}

// The field's store takes its own edits and leaves the tie that its page shows, with the item's
// name, to the segment's store, which then writes what the page has shown.
TEST_F(ChangeOfMind, AFieldThatATrialTiesShowsWhatTheSegmentsStoreWrites) {
  const Input noSequence = [](const Panel& page) { page.click(kSequence); };
  const Input emptyElementBox = [](const Panel& page) { page.click(kUsesShared); };
  // file is what the row is set to beforehand, so that it differs from the item that BOOKREC ties
  // it to. afterField is the row after the field's own store: its edit is in, while item and type
  // are still those of the file.
  const struct {
    const char* file;
    Input input;
    const char* afterField;
  } cases[] = {
      {"type = 'X'", emptyElementBox, "1|||X|"},
      {"type = 'X'", noSequence, "0|||X|"},
      {"bytes = 6, type = 'P', element_id = 3, element_name = 'MONEY<MAIN:V1>'", noSequence,
       "0|||P|MONEY<MAIN:V1>"},
  };
  const std::vector<int> item{kItem, kBytes, kStart, kType};
  const std::string row = "sequence_field, item_id, item_name, type, element_name";
  keepStart();
  for (const auto& each : cases) {
    SCOPED_TRACE(each.afterField);
    resultOf([&] {
      execute("UPDATE field SET " + std::string(each.file) + " WHERE id = 4");
      const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
      const Notebook bookNo = openField(loan, "BOOKNO");
      each.input(bookNo.page(kFieldTab));
      accept(loan, "BOOKREC");
      const Texts shown = valuesOf(bookNo.page(kFieldTab), item);
      // These are the item's values, shown although the row holds type X, or 6 bytes of type P.
      EXPECT_THAT(shown, ElementsAre("BOOKNO", "8", "1", "C"));

      bookNo.ok();
      EXPECT_THAT(field(row, 4), ElementsAre(std::string(each.afterField)));
      loan.ok();
      restart();
      const Notebook reopened = openField(openSegment(openDbd("MEMBERS"), "LOAN"), "BOOKNO");
      EXPECT_EQ(valuesOf(reopened.page(kFieldTab), item), shown);
      // The first two characters of afterField, such as "0|", carry the sequence box over; the
      // rest now comes from the item, which gives "0|4|BOOKNO|C|".
      EXPECT_THAT(field(row, 4), ElementsAre(std::string(each.afterField, 2) + "4|BOOKNO|C|"));
    });
  }
}

TEST_F(ChangeOfMind, AFieldThatNeedsADeletionStoresNoStructureThatDeletesOrTiesIt) {
  // The field takes the name of one that the segment's list deletes. The first structure deletes
  // the field, the second ties it to an item.
  const struct {
    // freed is the name that the field takes over from a field deleted in the segment's list.
    // outlivesTheSegmentsStore tells whether the field's row is still there afterwards: PAYMENT
    // deletes BOOKNO, BOOKREC ties it.
    const char *dbd, *segment, *structure, *freed;
    bool outlivesTheSegmentsStore;
  } cases[] = {{"BOOKS", "BOOK", "PAYMENT", "TITLE", false},
               {"MEMBERS", "LOAN", "BOOKREC", "LENT", true}};
  for (const auto& [dbd, name, structure, freed, outlives] : cases) {
    SCOPED_TRACE(name);
    const Notebook segment = openSegment(openDbd(dbd), name);
    const Notebook field = openField(segment, "BOOKNO");
    field.name(freed);
    segment.page(kSegmentTab).select(kFields, freed).click(kDelete);
    accept(segment, structure);
    // In the file the name is taken until the segment is stored. Storing the deletion along with
    // the field would mean storing the tried structure too, so the field is refused for now.
    expectRefusal(field, "RYN3025E");

    // The segment's store frees the name. For LOAN the field can then be stored and reads
    // "LENT|4", with its new name and the item of BOOKREC.
    segment.apply();
    ASSERT_EQ(field.isOpen(), outlives);
    if (!outlives) continue;
    field.ok();
    EXPECT_THAT(stored("SELECT name, item_id FROM field WHERE id = 4"), ElementsAre("LENT|4"));
  }
}

TEST_F(ChangeOfMind, AFieldThatIsTiedToNoItemOfAnUnstoredStructureIsStoredAlone) {
  const Notebook members = openDbd("MEMBERS");
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"LOAN", "LENT", "DUE", "PAYMENT"}, {"HOME", "TOWN", "STREET", ""}};
  for (const auto& [name, renamed, deleted, structure] : cases) {
    // Lists fields and segments without the fields' names. The rename does not show in it, while a
    // deletion or a new structure would, so equal results mean that neither of those has been
    // stored.
    const std::string rest =
        "SELECT f.id, item_id, s.* FROM segment s, field f WHERE segment_id = s.id";
    const Texts before = stored(rest);
    const Notebook segment = openSegment(members, name);
    openField(segment, renamed).name("OTHER");
    segment.page(kSegmentTab).select(kFields, deleted).click(kDelete);
    accept(segment, structure);

    // The answers are used in order: Save for the field's question, Discard for the segment's.
    answer(QMessageBox::Save);
    answer(QMessageBox::Discard);
    segment.cancel();
    EXPECT_THAT(messages(), ElementsAre("RYN3030W", "RYN3030W"));
    EXPECT_EQ(stored(rest), before);
  }
  EXPECT_THAT(stored("SELECT count(*) FROM field WHERE name = 'OTHER'"), ElementsAre("2"));
}

TEST_F(ChangeOfMind, NoFieldStaysTiedToAStructureThatItsSegmentHasLeft) {
  const Notebook home = openSegment(openDbd("MEMBERS"), "HOME");
  const Notebook city = newField(home, "CITY");
  // CITY is new and tied to an item of ADDRESS, the structure that HOME is stored with. The tried
  // PAYMENT has no such item, yet the field is stored while the file still has the old structure.
  city.page(kFieldTab).choose(kItem, "TOWN");
  accept(home, "PAYMENT");
  city.ok();
  EXPECT_THAT(stored("SELECT structure_id FROM segment WHERE id = 2"), ElementsAre("1"));
  home.ok();
  // With the structure gone the item is null, and the length of 30 stays behind as the field's
  // own.
  EXPECT_THAT(stored("SELECT item_id, bytes FROM field WHERE name = 'CITY'"), ElementsAre("|30"));
}

TEST_F(ChangeOfMind, TheClosingQuestionSaysWhenStoreWouldStoreTheParentToo) {
  const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
  accept(loan, "PAYMENT");
  // AMOUNT comes from the tried structure and is not in the file, so storing it needs the
  // segment's store; LENT is a stored field and can go alone. The two questions differ
  // accordingly.
  openField(loan, "AMOUNT").name("PAID").cancel();
  EXPECT_THAT(message().text, HasSubstr("also stores \"LOAN - Segment\""));
  openField(loan, "LENT").name("SINCE").cancel();
  EXPECT_THAT(message().text, Not(HasSubstr("LOAN")));
}

// List editors ------------------------------------------------------------------------------------

struct Editor {
  // What the tests need to know of one list editor. segment is null where the list is on a page of
  // the DBD itself. change and remove are the buttons that work on the selected row.
  const char* name;
  const char* dbd;
  const char* segment;
  int tab, list, change, remove;
  /// What makes a new child of the first row's entries.
  std::function<void(const Panel&)> rename;
  /// One input for each kind of control.
  Entries inputs;
};

// GoogleTest finds this by the argument's type, and PrintToStringParamName() makes the test names
// from it, so a name may hold only letters, digits and underscores.
void PrintTo(const Editor& editor, std::ostream* out) { *out << editor.name; }

auto typing(int key) {
  return [key](const Panel& page) { page.type(key, "FRESH"); };
}

// Runs each test below against every editor in the list. open() has to be called before page is
// used, and calling it again moves page to a fresh notebook.
class EveryListEditor : public Desk, public testing::WithParamInterface<Editor> {
 protected:
  static constexpr int kAdd = 8030;

  Notebook open() {
    restart();
    const Notebook dbd = openDbd(editor.dbd);
    Notebook opened = editor.segment ? openSegment(dbd, editor.segment) : dbd;
    page = opened.page(editor.tab).selectAt(editor.list, 0);
    return opened;
  }

  const Editor& editor = GetParam();
  Panel page{nullptr};
};

const Entries kOfGroups{{8071, "8192"}, {8145, "DISK05"}, {8323, "1"}};
const Entries kOfExits{{8213, "OTHER"}, {8216, "1"}};
INSTANTIATE_TEST_SUITE_P(
    Of, EveryListEditor,
    testing::Values(
        Editor{"Hdam", "MEMBERS", nullptr, 8047, 8005, 8164, 8043, typing(8052), kOfGroups},
        Editor{"Hidam", "BOOKS", nullptr, 8048, 8005, 8164, 8043, typing(8052), kOfGroups},
        Editor{"Areas", "FEES", nullptr, 8052, 8000, 8164, 8043, typing(8051), {{8145, "DISK05"}}},
        Editor{"DbdExits", "MEMBERS", nullptr, 8056, 8001, 8164, 8043, typing(8213), kOfExits},
        Editor{"SegmentExits", "MEMBERS", "LOAN", 8063, 8001, 8164, 8043, typing(8213), kOfExits},
        Editor{"LogicalChildren",
               "BOOKS",
               "BOOK",
               8065,
               8003,
               8322,
               8316,
               [](const Panel& page) {
                 // Searching for another DBD must leave the row: nothing is selected and Delete is
                 // off, so the entries make a new child instead of changing the first one.
                 search(page, 8192, "MEMBERS");
                 EXPECT_EQ(page.selection(8003), "");
                 EXPECT_FALSE(page.isEnabled(8316));
                 page.choose(8190, "HOME");
               },
               {{8151, "DBLE"}, {8235, "1"}, {8338, "1"}, {8194, "COPY"}}}),
    testing::PrintToStringParamName());

TEST_P(EveryListEditor, AddLeavesNoRowToChangeOrDelete) {
  const Notebook notebook = open();
  // The entries come from the first row, which is selected, and get a name of their own. Add must
  // then leave no row selected, or a further click on Change or Delete would hit one that the user
  // has not picked.
  editor.rename(page);
  page.click(kAdd);
  EXPECT_EQ(page.selection(editor.list), "");
  EXPECT_FALSE(page.isEnabled(editor.change) || page.isEnabled(editor.remove));
  notebook.ok();
  EXPECT_FALSE(notebook.isOpen());
}

TEST_P(EveryListEditor, NoButtonClosesOverEntriesThatWereNotTaken) {
  const Texts before = dump();
  for (const Entry& input : editor.inputs) {
    SCOPED_TRACE(input.control);
    const Notebook notebook = open();
    // After each question the editor's tab must be in front again with the entry unchanged. The
    // last line goes back to the general tab, so that the next button has to bring the editor
    // forward anew.
    const auto expectAsked = [&](const Texts& questions) {
      EXPECT_EQ(messages(), questions);
      ASSERT_TRUE(notebook.isOpen());
      EXPECT_EQ(notebook.currentTab(), editor.tab);
      EXPECT_EQ(valueOf(page, input.control), input.value);
      notebook.general();
    };
    enter(page, {input});
    notebook.general();

    notebook.cancel();
    // An ASSERT in the lambda ends only the lambda; this macro ends the test as well.
    ASSERT_NO_FATAL_FAILURE(expectAsked({"RYN3031W"}));
    // Apply and OK together must bring the question once, which the single message in the list
    // checks.
    notebook.apply();
    notebook.ok();
    ASSERT_NO_FATAL_FAILURE(expectAsked({"RYN3031W"}));
    notebook.cancel();
    ASSERT_NO_FATAL_FAILURE(expectAsked({"RYN3031W"}));

    // With the answer Discard, OK closes and the entry is dropped, so the file equals its first
    // dump.
    answer(QMessageBox::Discard);
    notebook.ok();
    EXPECT_THAT(messages(), ElementsAre("RYN3031W"));
    EXPECT_FALSE(notebook.isOpen());
    EXPECT_EQ(dump(), before);
  }
}

TEST_P(EveryListEditor, AStoreFromTheQuestionStoresTheRestAndAsksAboutTheEntries) {
  const Notebook notebook = open();
  const Entry& input = editor.inputs.front();
  enter(page, {input});
  notebook.name("RENAMED");
  // Save answers the first question, about the new name, which is then stored. The entry still has
  // not been taken into the list, so a second question follows and the notebook stays open.
  answer(QMessageBox::Save);
  notebook.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W", "RYN3031W"));
  ASSERT_TRUE(notebook.isOpen());
  EXPECT_EQ(valueOf(page, input.control), input.value);
  const std::string table = editor.segment ? "segment" : "dbd";
  EXPECT_THAT(stored("SELECT count(*) FROM " + table + " WHERE name = 'RENAMED'"),
              ElementsAre("1"));
}

// A box ticked and unticked is tried on every page of the sample.
TEST_P(EveryListEditor, EntriesTypedBackAreNoInput) {
  for (const Entry& input : editor.inputs) {
    for (const bool highlighted : {true, false}) {
      SCOPED_TRACE(std::to_string(input.control) + (highlighted ? " in a row" : " in no row"));
      const Notebook notebook = open();
      // Ends the inner loop only: boxes and radio buttons are left out, and the next input is
      // still tried.
      if (page.find(input.control).inherits("QAbstractButton")) break;
      if (!highlighted) page.deselect(editor.list);
      // Both entries are built before enter() runs, so the second holds the value shown at first
      // and types it back.
      enter(page, {input, {input.control, valueOf(page, input.control)}});
      notebook.cancel();
      EXPECT_FALSE(notebook.isOpen());
    }
  }
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_P(EveryListEditor, NothingIsAskedAfterALookAChangeOrADelete) {
  open().ok();
  Notebook notebook = open();
  page.deselect(editor.list);
  notebook.cancel();
  for (const int button : {editor.change, editor.remove}) {
    notebook = open();
    enter(page, {editor.inputs.front()});
    page.click(button);
    notebook.ok();
  }
  EXPECT_THAT(messages(), IsEmpty());
}

// A click on the selected row, and Change or Delete while no row is selected, take nothing: what is
// entered before them is still input, and it is nothing once it is taken back.
TEST_P(EveryListEditor, WhatTakesNothingLeavesTheInputAsItWas) {
  constexpr int kTwoWayTwin = 8338;  // it excludes the forward twin box, as a radio button does
  // Each way gets the input as a function and decides when to call it: the first clicks the
  // selected row after the input, the second deletes the row first and then presses Change and
  // Delete where they are enabled.
  const std::vector<std::pair<std::string, std::function<void(const std::function<void()>&)>>> ways{
      {"around the selected row",
       [&](const auto& enterInput) {
         enterInput();
         page.selectAt(editor.list, 0);
       }},
      {"after a Delete", [&](const auto& enterInput) {
         page.click(editor.remove);
         enterInput();
         for (const int button : {editor.change, editor.remove}) {
           if (page.isEnabled(button)) page.click(button);
         }
       }}};
  // The start is copied after quit() and put back before each round, because the OK of one round
  // may store its deletion, and the next round needs that row again.
  const std::string start = file() + ".start";
  quit();
  std::filesystem::copy(file(), start);
  for (const auto& [way, walk] : ways) {
    for (const Entry& input : editor.inputs) {
      for (const bool takenBack : {false, true}) {
        SCOPED_TRACE(way + ' ' + std::to_string(input.control) + (takenBack ? " taken back" : ""));
        quit();
        std::filesystem::copy(start, file(), std::filesystem::copy_options::overwrite_existing);
        const Notebook notebook = open();
        // Leaves out both rounds of this input. Such a control switches another one off, so
        // putting its own value back would not restore what was shown.
        if (page.find(input.control).inherits("QRadioButton") || input.control == kTwoWayTwin) {
          break;
        }
        std::string shown;
        walk([&] {
          // Read inside the walk, after the Delete if there is one, since the entry may show
          // something else by then.
          shown = valueOf(page, input.control);
          enter(page, {input});
        });
        if (takenBack) enter(page, {{input.control, shown}});
        notebook.ok();
        EXPECT_EQ(messages(), takenBack ? Texts{} : Texts{"RYN3031W"});
        EXPECT_EQ(notebook.isOpen(), !takenBack);
        if (!takenBack) {
          EXPECT_EQ(valueOf(page, input.control), input.value);
        }
      }
    }
  }
}

// Notebooks that are open together ----------------------------------------------------------------

class OpenedFromAKey : public ChangeOfMind {
 protected:
  // The body runs after the members below have been set in the order of their declaration, each
  // one opened from the one before. fee can only follow here, as it needs the choice of REMINDER
  // first.
  OpenedFromAKey() {
    xdfld.page(8069).choose(8155, "REMINDER");
    fee = openedBy(8133, [&] { xdfld.page(8070).doubleClick(kFields, "FEE"); });
    fee.page(kFieldTab).type(kBytes, "5");
  }

  const Notebook members = openDbd("MEMBERS");
  const Notebook member = openSegment(members, "MEMBER");
  const Notebook xdfld = openXdfld(member);
  Notebook fee{nullptr};
};

TEST_F(OpenedFromAKey, AFieldOutlivesTheXdfldAndItsTargetAndStillClosesWithItsDbd) {
  // FEE was opened through the XDFLD but belongs to REMINDER. What happens to the XDFLD and to
  // MEMBER must therefore not close it, while the OK of the whole DBD has to find it and ask about
  // the 5 typed in it.
  member.page(8068).click(kDelete);
  ASSERT_TRUE(fee.isOpen());
  member.menu(8115);
  ASSERT_TRUE(fee.isOpen());
  answer(QMessageBox::Save);
  members.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  EXPECT_THAT(field("bytes", 8), ElementsAre("5"));
}

TEST_F(OpenedFromAKey, AFieldIsNotResetWhenItsSegmentOpens) {
  Colleague other(file());
  // Renamed in the file after FEE has been opened and edited. Opening REMINDER below must not
  // refresh FEE's notebook, or its store would pass over the colleague's change instead of being
  // refused with RYN3020E.
  Colleague::rename(Colleague::field(other.segment("MEMBERS", "REMINDER"), "FEE"), "THEIRS");

  xdfld.page(8069).choose(8155, "HOME");
  const Notebook town = openedBy(8133, [&] { xdfld.page(8070).doubleClick(kFields, "TOWN"); });
  town.page(kFieldTab).choose(kItem, "POSTCODE");
  openSegment(members, "REMINDER");
  openSegment(members, "HOME");

  expectRefusal(fee, "RYN3020E");
  town.ok();
  EXPECT_THAT(stored("SELECT item_name, bytes FROM field WHERE name = 'TOWN'"),
              ElementsAre("POSTCODE|10"));
}

// A field and its item or element -----------------------------------------------------------------

TEST_F(ChangeOfMind, TickingTheElementBoxAgainBringsTheElementsValuesBack) {
  const Texts before = dump();
  const Notebook cardno = openField(openSegment(openDbd("MEMBERS"), "MEMBER"), "CARDNO");
  const Panel page = cardno.page(kFieldTab);
  // Unticks the box, types over both values and ticks it again: the element's 10 and C must
  // replace the 77 and P.
  page.click(kUsesShared).type(kBytes, "77").choose(kType, "P").click(kUsesShared);
  EXPECT_THAT(valuesOf(page, {kBytes, kType}), ElementsAre("10", "C"));

  // Also after a refused store has taken what was typed.
  page.click(kUsesShared).type(kBytes, "77");
  expectRefusal(cardno.name("SURNAME"), "RYN3025E");
  page.click(kUsesShared);
  cardno.name("CARDNO").ok();
  EXPECT_EQ(dump(), before);
}

TEST_F(ChangeOfMind, AnElementTriedAndUntickedLeavesNoValuesBehind) {
  const std::tuple<const char*, const char*> cases[] = {{"MEMBER", "SURNAME"}, {"LOAN", "LENT"}};
  keepStart();
  for (const auto& [segment, name] : cases) {
    // Both walks end with the box unticked, one after a search for MONEY and one without. The
    // clicks depend on how the box stands, so that the same steps fit a field stored with an
    // element and one without.
    const auto storeAfter = [&](bool triesMoney) {
      return resultOf([&] {
        const Notebook field = openField(openSegment(openDbd("MEMBERS"), segment), name);
        const Panel page = field.page(kFieldTab);
        if (triesMoney) {
          if (!page.isChecked(kUsesShared)) page.click(kUsesShared);
          search(page, kSearch, "MONEY");
        }
        if (page.isChecked(kUsesShared)) page.click(kUsesShared);
        field.ok();
      });
    };
    EXPECT_THAT(difference(storeAfter(true), storeAfter(false)), IsEmpty()) << name;
  }
}

TEST_F(ChangeOfMind, AnElementTriedBeforeAStructureDetourLeavesNoValuesWhenUnticked) {
  keepStart();
  for (const char* typed : {"", "9"}) {
    const auto storeAfter = [&](bool detours) {
      return resultOf([&] {
        const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
        const Notebook bookno = openField(loan, "BOOKNO");
        const Panel page = bookno.page(kFieldTab);
        if (*typed) page.type(kBytes, typed);
        search(page.click(kUsesShared), kSearch, "MONEY");
        if (detours) {
          accept(loan, "BOOKREC");
          accept(loan, "");
        }
        page.click(kUsesShared);
        // Without typed input the stored "8C" must return, with it "9C". MONEY's own "6P" would
        // show that the element has left its values behind.
        EXPECT_EQ(page.text(kBytes) + page.text(kType), (*typed ? typed : "8") + std::string("C"));
        bookno.ok();
        loan.ok();
      });
    };
    EXPECT_THAT(difference(storeAfter(true), storeAfter(false)), IsEmpty()) << typed;
  }
}

TEST_F(ChangeOfMind, AfterApplyUntickingAnElementIsAsInAFreshNotebook) {
  keepStart();
  const auto storeAfter = [&](bool opensAgain) {
    return resultOf([&] {
      const Notebook member = openSegment(openDbd("MEMBERS"), "MEMBER");
      Notebook surname = openField(member, "SURNAME");
      search(surname.page(kFieldTab).click(kUsesShared), kSearch, "MONEY");
      if (opensAgain) {
        // OK and a new notebook start from what is stored; Apply keeps the old notebook with
        // whatever it remembers from before MONEY. Unticking must store the same in both, so that
        // memory may not outlast an Apply.
        surname.ok();
        surname = openField(member, "SURNAME");
      } else {
        surname.apply();
      }
      surname.page(kFieldTab).click(kUsesShared);
      surname.ok();
    });
  };
  EXPECT_THAT(difference(storeAfter(false), storeAfter(true)), IsEmpty());
}

TEST_F(ChangeOfMind, OfTwoItemsWithOneNameTheChosenRowDecides) {
  execute("UPDATE structure_item SET name = 'FILLER' WHERE id IN (1, 3)");
  const Notebook home = openSegment(openDbd("MEMBERS"), "HOME");
  const Notebook town = openField(home, "TOWN");
  // TOWN is item 2 and lies between the two rows called FILLER, so Key_Down reaches item 3. A
  // lookup by name would find item 1 first.
  town.page(kFieldTab).press(kItem, Qt::Key_Down);
  town.ok();
  EXPECT_THAT(stored("SELECT item_id FROM field WHERE name = 'TOWN'"), ElementsAre("3"));
  // Going up from item 3 leads to TOWN, which proves that the reopened page stands on the second
  // FILLER; from item 1 it would not.
  EXPECT_EQ(openField(home, "TOWN").page(kFieldTab).press(kItem, Qt::Key_Up).text(kItem), "TOWN");
}

TEST_F(ChangeOfMind, ATypeThatIsNoRowStays) {
  execute("UPDATE field SET type = 'Z' WHERE id = 2");
  const Notebook surname = openField(openSegment(openDbd("MEMBERS"), "MEMBER"), "SURNAME");
  // The page has to show the stored Z although its list has no such row, and an OK without edits
  // must not replace it.
  EXPECT_EQ(surname.page(kFieldTab).text(kType), "Z");
  surname.ok();
  EXPECT_THAT(field("type", 2), ElementsAre("Z"));
}

}  // namespace
