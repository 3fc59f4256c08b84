/*
 * Drives the pages of the DBD notebook through their controls and compares what they show with the
 * rows behind them. A test opens or creates a DBD, enters texts by control number, then presses
 * OK, applies, cancels or discards, and queries the dbd and dataset tables. The table of sample
 * forms feeds the two round-trip tests, while the check tests start from wrong entries and mend
 * them one refusal at a time. Changes made directly by SQL come before the notebook opens, unless
 * the test is about a row that changes under an open notebook.
 */
#include "notebooks/dbd_notebook.h"
#include "platform/repository/settings.h"
#include "tests/support/forms.h"

using namespace driver;

namespace {

class DbdPages : public FormDesk {
 protected:
  // One page of one DBD, with the operands that the page keeps in a single table. Tabs and
  // controls are numbered separately, so the same number can be both: 8051 is the SHISAM tab and
  // also the control of dd1_name.
  struct Form {
    std::string dbd;
    std::string accessMethod;
    int tab;
    std::string table;
    std::vector<Operand> operands;
  };

  // Both values of an operand have to pass the page's checks together with the other operands'
  // values of the same turn. Options that depend on another are therefore paired with one that
  // stays on: dedb_numeric_option goes from 2 to 1 and not to 0, and vsam stays 1 while
  // vsam_option changes.
  static std::vector<Form> forms() {
    const Operand dd1{8051, "dd1_name", "ONE", "@ONE"};
    const Operand dd2{8052, "dd2_name", "TWO", "#TWO"};
    const Operand disk{8145, "device", "DISK10", "DISK01"};
    // Only for the HSAM and SHSAM forms, whose device list offers tapes; the HISAM and SHISAM
    // forms take the disk operand instead.
    const Operand tape{8145, "device", "DISK02", "TAPE3"};
    const Operand record1{8064, "record1", "100", "110"};
    // 30713 is the greatest length that the HSAM page takes, as HsamChecks has 30714 refused.
    // HISAM has its own pair, 200 and 300, because there the length is multiplied by a block
    // count: 300 * 6 = 1800 stays within the limit.
    const Operand record2{8065, "record2", "200", "30713"};
    const Operand randomizer{8063, "randomizer_name", "MIX1", "$MIX2"};
    // A page whose operands lie in both tables needs a form for each, hence LETTERS twice.
    // BRANCHES swaps sizes for blocks between its two sets of values (512 and 30720 with blocks 0,
    // then sizes 0 with blocks 5 and 6), since HISAM refuses a size beside a block count. GSAM
    // allows both, and also two equal dd names, so its second set has @ONE twice.
    return {
        {"MEMBERS",
         "HDAM",
         8047,
         "dbd",
         {randomizer,
          {8045, "root_anchor_points", "7", "255"},
          {8048, "max_relative_block", "70000", "16777215"},
          {8067, "root_area_bytes", "16777215", "900"}}},
        {"BRANCHES",
         "HISAM",
         8049,
         "dataset",
         {dd1,
          dd2,
          disk,
          record1,
          {8065, "record2", "200", "300"},
          {8071, "size1", "512", "0"},
          {8072, "size2", "30720", "0"},
          {8046, "block1", "0", "5"},
          {8047, "block2", "0", "6"}}},
        {"ARCHIVE", "HSAM", 8050, "dataset", {dd1, dd2, tape, record1, record2}},
        {"GATELOG", "SHSAM", 8050, "dataset", {dd1, dd2, tape, record1, record2}},
        {"GENRES",
         "SHISAM",
         8051,
         "dataset",
         {dd1, disk, record1, {8071, "size1", "2048", "0"}, {8046, "block1", "0", "9"}}},
        {"FEES",
         "DEDB",
         8052,
         "dbd",
         {randomizer,
          {8045, "dedb_numeric_option", "2", "1"},
          {8032, "dedb_flag_option", "0", "1"}}},
        {"LETTERS",
         "GSAM",
         8053,
         "dbd",
         {{8056, "version_string", "first Text", " it's \"this\" "},
          {8037, "vsam", "1", "1"},
          {8032, "vsam_option", "0", "1"}}},
        {"LETTERS",
         "GSAM",
         8053,
         "dataset",
         {dd1,
          {8052, "dd2_name", "TWO", "@ONE"},
          {8152, "record_format", "VB", "U"},
          record1,
          {8065, "record2", "20", "30"},
          {8071, "size1", "512", "10240"},
          {8046, "block1", "3", "4"}}},
        {"DESKS",
         "MSDB",
         8055,
         "dbd",
         {{8147, "rel_keyword", "TERM", "DYNAMIC"}, {8060, "rel_field_name", "KEY1", "KEY2"}}},
    };
  }

  // The name is passed separately because a newly made DBD doesn't bear the name in the form.
  // Operands are looked up in the DBD's own row or, for the dataset table, through a subselect on
  // its id, so this works before the test knows what id a new DBD has got.
  void expectRoundTripOf(const Form& form, const Notebook& notebook, const std::string& name) {
    SCOPED_TRACE(form.accessMethod);
    const std::string dbd = "dbd WHERE name = '" + name + "'";
    const std::string dataset = "dataset WHERE dbd_id = (SELECT id FROM " + dbd + ")";
    // The lambda lets the round trip open the DBD again by name, apart from the notebook that was
    // passed in.
    expectRoundTrip(notebook, form.tab, form.table == "dbd" ? dbd : dataset, form.operands,
                    [&] { return openDbd(name); });
  }

  /// Opens a DBD of the sample and fills in a page.
  Notebook filledIn(const std::string& name, int tab, const Entries& entries) {
    // Nothing is stored here; the caller decides the fate of the entries with ok(), apply() or
    // discard().
    Notebook dbd = openDbd(name);
    enter(dbd.page(tab), entries);
    return dbd;
  }
};

// Round trips -------------------------------------------------------------------------------------

TEST_F(DbdPages, KeepEveryOperandOfAStoredDbd) {
  for (const Form& form : forms()) expectRoundTripOf(form, openDbd(form.dbd), form.dbd);
}

// Here the pages are filled in right after the access method has been set on a new DBD, without
// closing and opening it in between.
TEST_F(DbdPages, KeepEveryOperandJustAfterSet) {
  int count = 0;
  for (const Form& form : forms()) {
    // The counter keeps names apart where two forms share a DBD: the LETTERS forms become NEW7 and
    // NEW8.
    const std::string name = "NEW" + std::to_string(++count);
    expectRoundTripOf(form, newDbd(name, form.accessMethod), name);
  }
}

TEST_F(DbdPages, SetShowsTheDataSetThatTheDbdHasAlready) {
  // Takes the access method away but leaves the dataset row, so that Set meets a DBD that already
  // has one.
  execute("UPDATE dbd SET access_method = '', access_type = 0 WHERE name = 'BRANCHES'");
  const Texts before = stored("SELECT * FROM dataset");
  restart();
  const Notebook dbd = openDbd("BRANCHES");
  dbd.general().choose(8044, "HISAM").click(8030);
  EXPECT_EQ(dbd.page(8049).text(8051), "BRANCHDD");
  dbd.ok();
  // The whole table is compared, so a second row for BRANCHES would show as well as a changed one.
  EXPECT_EQ(stored("SELECT * FROM dataset"), before);
}

// Opening a DBD without a dataset row shows an empty one, but looking at it and cancelling must
// not store it.
TEST_F(DbdPages, AMissingDataSetIsMadeOnceAndIsNoEdit) {
  execute("DELETE FROM dataset WHERE dbd_id = 9");
  openDbd("GENRES").cancel();
  EXPECT_THAT(stored("SELECT id FROM dataset WHERE dbd_id = 9"), IsEmpty());

  const Notebook dbd = openDbd("GENRES");
  EXPECT_THAT(valuesOf(dbd.page(8051), {8051, 8145, 8071}), ElementsAre("", "", "0"));
  dbd.apply();
  dbd.page(8051).type(8051, "MADE");
  dbd.ok();
  // A single element also proves that the apply() and the ok() have not made a row each.
  EXPECT_THAT(stored("SELECT dd1_name FROM dataset WHERE dbd_id = 9"), ElementsAre("MADE"));
}

TEST_F(DbdPages, EditsOfADataSetThatSomeoneHasDeletedAreNotPassedOffAsStored) {
  const Notebook dbd = openDbd("ARCHIVE");
  execute("DELETE FROM dataset WHERE dbd_id = 7");
  // An edit on another page gives apply() something to store. Without it the notebook would have
  // no occasion to notice that the dataset row is gone before the dd name is typed.
  dbd.page(8046).type(8056, "The DBD learns of it by this store");
  dbd.apply();
  dbd.page(8050).type(8051, "TYPED");
  dbd.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN3020E"));
  // The refused OK leaves the notebook open with the typed name, so the user loses nothing.
  EXPECT_EQ(dbd.page(8050).text(8051), "TYPED");
}

TEST_F(DbdPages, ChoicesThatAreWrittenAtOnceAreDiscardedToo) {
  const std::tuple<const char*, int, Entry> choices[] = {{"BRANCHES", 8049, {8145, "DISK09"}},
                                                         {"LETTERS", 8053, {8152, "U"}},
                                                         {"LETTERS", 8053, {8033, "1"}},
                                                         {"DESKS", 8055, {8147, "NO"}}};
  const Texts before = dump();
  for (const auto& [name, tab, entry] : choices) {
    discard(filledIn(name, tab, {entry}));
    // Opening the DBD again and pressing OK would store a choice that had survived the discard in
    // memory; comparing the dump only after that catches it.
    openDbd(name).ok();
    EXPECT_EQ(dump(), before) << entry.control;
  }
}

// The order of the checks -------------------------------------------------------------------------

TEST_F(DbdPages, HdamChecks) {
  // Each value is one past its limit: 256, 16777216 and 16777216 are refused, and 255, 16777215
  // and 16777215 mend them. The dd name 1UNADDED is typed but never added to the list, so it draws
  // no refusal of its own, only the warning once all else is right.
  const Notebook dbd = filledIn(
      "MEMBERS", 8047,
      {{8063, "1A"}, {8045, "256"}, {8048, "16777216"}, {8067, "16777216"}, {8051, "1UNADDED"}});
  // The answer has to be ready beforehand, because the warning comes up within the OK that follows
  // the last mended entry.
  answer(QMessageBox::Discard);
  expectRefusalsOfOk(dbd, 8047,
                     {{"RYN2089E", 8063, {{8063, ""}}},
                      {"RYN2090E", 8045, {{8045, "255"}}},
                      {"RYN2091E", 8048, {{8048, "16777215"}}},
                      {"RYN2092E", 8067, {{8067, "16777215"}}}});
  EXPECT_THAT(messages(), ElementsAre("RYN3031W"));
  EXPECT_THAT(stored("SELECT dd1_name FROM dataset WHERE dbd_id = 1"),
              ElementsAre("MEMBDD", "LOANDD"));
}

// The rows are in the order in which the page checks, and each one's entries lead to the next
// refusal. Moving a check in the page therefore means moving its row here.
TEST_F(DbdPages, HisamChecks) {
  const Notebook dbd = filledIn("BRANCHES", 8049, {{8051, "1A"}, {8052, "2B"}});
  // 99999 is too great for each of these six controls, so that each one's own range check gets its
  // turn.
  for (const int number : {8071, 8072, 8046, 8047, 8064, 8065})
    dbd.page(8049).type(number, "99999");
  // RYN2121E forbids a size beside a block count, and the four rows go through the pairs: size1
  // with block1, size2 with block1, size2 with block2, size1 with block2. With blocks of 8 and 7
  // left, record2 may not be below record1 (4095 against 4096). Then the products count: 4096 * 8
  // = 32768 and 4681 * 7 = 32767 are refused, while 4095 * 8 and 4680 * 7, both 32760, pass.
  expectRefusalsOfOk(dbd, 8049,
                     {{"RYN2093E", 8051, {{8051, "QBLKS"}}},
                      {"RYN2122E", 8051, {{8051, "SAME"}}, "name QBLKS"},
                      {"RYN2093E", 8052, {{8052, "SHMSG"}}},
                      {"RYN2122E", 8052, {{8052, "SAME"}}, "name SHMSG"},
                      {"RYN2149E", 8052, {{8052, "OTHER"}}, "SAME"},
                      {"RYN2108E", 8071, {{8071, "32768"}}},
                      {"RYN2096E", 8071, {{8071, "512"}}},
                      {"RYN2108E", 8072, {{8072, "0"}}},
                      {"RYN2098E", 8046, {{8046, "8"}}},
                      {"RYN2098E", 8047, {{8047, "7"}}},
                      {"RYN2121E", 8046, {{8071, "0"}, {8072, "512"}}},
                      {"RYN2121E", 8046, {{8046, "0"}}},
                      {"RYN2121E", 8047, {{8071, "512"}, {8072, "0"}}},
                      {"RYN2121E", 8047, {{8071, "0"}, {8046, "8"}}},
                      {"RYN2120E", 8064, {{8064, "4096"}}},
                      {"RYN2120E", 8065, {{8065, "4095"}}},
                      {"RYN2133E", 8065, {{8065, "4681"}}},
                      {"RYN2119E", 8064, {{8064, "4095"}}, "32768"},
                      {"RYN2119E", 8065, {{8065, "4680"}}, "32767"}});
}

TEST_F(DbdPages, HsamChecks) {
  const Notebook dbd =
      filledIn("ARCHIVE", 8050, {{8051, "1A"}, {8052, "2B"}, {8064, "30714"}, {8065, "30714"}});
  // An empty second dd name settles the clash of the two equal names. In the last row 79 is
  // refused for being less than 80, yet 0 passes, so a zero length is exempt from that comparison.
  expectRefusalsOfOk(dbd, 8050,
                     {{"RYN2093E", 8051, {{8051, "LGMSG"}}},
                      {"RYN2122E", 8051, {{8051, "SAME"}}},
                      {"RYN2093E", 8052, {{8052, "LGMSG"}}},
                      {"RYN2122E", 8052, {{8052, "SAME"}}},
                      {"RYN2149E", 8052, {{8052, ""}}},
                      {"RYN2120E", 8064, {{8064, "80"}}},
                      {"RYN2120E", 8065, {{8065, "79"}}},
                      {"RYN2133E", 8065, {{8065, "0"}}}});
}

// The page keeps lower case, and the refusal of STEPLIB depends on case: steplib goes through.
TEST_F(DbdPages, ShisamChecks) {
  const Notebook dbd =
      filledIn("GENRES", 8051, {{8051, "1A"}, {8071, "8704"}, {8046, "32768"}, {8064, "30714"}});
  // An emptied size counts as none, which settles its conflict with the block count. After that
  // 16381 * 2 = 32762 is refused and 16380 * 2 = 32760 passes.
  expectRefusalsOfOk(dbd, 8051,
                     {{"RYN2093E", 8051, {{8051, "STEPLIB"}}},
                      {"RYN2122E", 8051, {{8051, "steplib"}}},
                      {"RYN2108E", 8071, {{8071, "4096"}}},
                      {"RYN2098E", 8046, {{8046, "2"}}},
                      {"RYN2121E", 8046, {{8071, ""}}},
                      {"RYN2120E", 8064, {{8064, "16381"}}},
                      {"RYN2119E", 8064, {{8064, "16380"}}, "32762"}});
}

TEST_F(DbdPages, GsamChecks) {
  const Notebook dbd = filledIn("LETTERS", 8053, {{8051, "1A"}, {8052, "2B"}});
  for (const int number : {8071, 8046, 8064, 8065}) dbd.page(8053).type(number, "99999");
  // Choosing 8033 turns VSAM off, and the same size of 99999 then falls under another rule with
  // another message. A size of 8704 stays beside 10 blocks without RYN2121E. With 10 blocks a
  // length of 3275 is refused and 3274 passes. The last rows show that the record format decides
  // how record2 relates to record1: 81 against 80 is refused with RYN2132E, then under V with
  // RYN2131E, until it is 50.
  expectRefusalsOfOk(dbd, 8053,
                     {{"RYN2093E", 8051, {{8051, "QVRACB"}}},
                      {"RYN2122E", 8051, {{8051, "SAME"}}},
                      {"RYN2093E", 8052, {{8052, "QVRSPA"}}},
                      {"RYN2122E", 8052, {{8052, "SAME"}}},
                      {"RYN2108E", 8071, {{8033, "1"}}},
                      {"RYN2096E", 8071, {{8071, "8704"}}},
                      {"RYN2098E", 8046, {{8046, "10"}, {8064, "3275"}}},
                      {"RYN2097E", 8064, {{8064, "3274"}}},
                      {"RYN2097E", 8065, {{8064, "80"}, {8065, "81"}}},
                      {"RYN2132E", 8065, {{8152, "V"}}},
                      {"RYN2131E", 8065, {{8065, "50"}}}});
}

TEST_F(DbdPages, DedbChecksOnlyItsRandomizer) {
  // As on the HDAM page, a dd name that was typed but not added brings only the warning, after the
  // randomizer has been mended.
  const Notebook dbd = filledIn("FEES", 8052, {{8063, "9"}, {8051, "1UNADDED"}});
  answer(QMessageBox::Discard);
  expectRefusalsOfOk(dbd, 8052, {{"RYN2089E", 8063, {{8063, ""}}}});
  EXPECT_THAT(messages(), ElementsAre("RYN3031W"));
}

TEST_F(DbdPages, CheckingOneControlStillRunsTheRulesThatRelateSeveral) {
  RynuiDBDdata genres(*DSCorvelObject::find(DSGUI::current()->repository(), ryn::dbdTypeName, 9));
  RynuiwdWin* window = RynuiwdWin::invoke(nullptr, &genres);
  // No size, so that the rule against a size beside a block count stays out of the way. The
  // product 40000 * 1 is beyond the limit on record length times blocks.
  enter(dbdNotebook().page(8051), {{8071, "0"}, {8046, "40000"}, {8064, "1"}});

  // Asks for the check of the dd name alone. The block count of 40000 is out of its own range too,
  // but that control isn't being checked, so the one message is that of the rule on the product.
  // The result names the control at fault, 8064, and not the one that was asked about.
  IEvent event(ryn::validateControlsEvent, 8051);
  window->notebook().pages().at(1)->sendEvent(event);
  EXPECT_THAT(messages(), ElementsAre("RYN2119E"));
  EXPECT_EQ(event.result(), 8064);
}

// What is particular to a page --------------------------------------------------------------------

TEST_F(DbdPages, EntriesTakeTheirOwnCharactersUpToTheirLimits) {
  // Every control gets the same keys, "a *-123456789", and the text shown tells its filter and its
  // length. Number entries drop all but digits, and are cut to between 8 and 2 of them. Name
  // entries drop the blank, the star and the hyphen, and most make capitals; 8213 keeps the star.
  // Controls that show a stored text unchanged, such as 8061 and 8062 of BOOKS, take no typing.
  const struct {
    const char* dbd;
    int tab;
    std::vector<int> controls;
    const char* shown;
  } cases[] = {
      {"MEMBERS", 8047, {8063, 8051, 8052}, "A1234567"},
      {"MEMBERS", 8047, {8048, 8067}, "12345678"},
      {"MEMBERS", 8047, {8071}, "12345"},
      {"MEMBERS", 8047, {8045, 8049, 8053}, "123"},
      {"MEMBERS", 8047, {8055}, "12"},
      {"MEMBERS", 8056, {8213}, "A*123456"},
      {"BOOKS", 8048, {8062}, "BOOKKEY"},
      {"BOOKS", 8048, {8061}, "BOOKSIX<MAIN:V1>"},
      {"BRANCHES", 8049, {8051, 8052}, "A1234567"},
      {"BRANCHES", 8049, {8071, 8072, 8064, 8065, 8046, 8047}, "12345"},
      {"ARCHIVE", 8050, {8051, 8052}, "A1234567"},
      {"GENRES", 8051, {8051}, "a1234567"},
      {"FEES", 8052, {8063}, "a1234567"},
      {"FEES", 8052, {8051}, "A1234567"},
      {"FEES", 8052, {8071, 8080, 8081, 8066, 8068}, "12345"},
      {"LETTERS", 8053, {8051, 8052}, "A1234567"},
      {"LETTERS", 8053, {8044}, "GSAM"},
      {"DESKS", 8055, {8060}, "A1234567"},
  };
  for (const auto& [name, tab, controls, shown] : cases) {
    const Panel page = openDbd(name).page(tab);
    for (const int control : controls) {
      EXPECT_EQ(page.type(control, "a *-123456789").text(control), shown) << name << control;
    }
    // The typed texts are never stored, and several cases open the same DBD again, so each starts
    // afresh.
    restart();
  }
}

TEST_F(DbdPages, OnlySequentialDataSetsMayLieOnTape) {
  const Texts disks{"DISK01", "DISK02", "DISK03", "DISK04", "DISK05",
                    "DISK06", "DISK07", "DISK08", "DISK09", "DISK10"};
  // What follows the ten disks in the list: an empty row where the device may be left out of the
  // choice, nothing more for HISAM and SHISAM, and the tapes for HSAM.
  const std::tuple<const char*, int, Texts> furtherRows[] = {
      {"MEMBERS", 8047, {""}},
      {"FEES", 8052, {""}},
      {"BRANCHES", 8049, {}},
      {"GENRES", 8051, {}},
      {"ARCHIVE", 8050, {"TAPE1", "TAPE2", "TAPE3"}}};
  for (const auto& [name, tab, further] : furtherRows) {
    Texts rows = disks;
    rows.insert(rows.end(), further.begin(), further.end());
    EXPECT_EQ(openDbd(name).page(tab).rows(8145), rows) << name;
  }
}

TEST_F(DbdPages, AComboKeepsAStoredTextThatIsNoRowButTakesNoneThatIsTyped) {
  // Stores texts that are in none of the lists, for BRANCHES (6), LETTERS (11) and DESKS (12).
  execute(
      "UPDATE dataset SET device = 'DRUM', record_format = 'X' WHERE dbd_id IN (6, 11);"
      "UPDATE dbd SET rel_keyword = 'OTHER' WHERE id = 12");
  const struct {
    const char* dbd;
    int tab;
    int combo;
    const char* stored;
    const char* afterTyping;
  } cases[] = {{"BRANCHES", 8049, 8145, "DRUM", ""},
               {"LETTERS", 8053, 8152, "X", "X"},
               {"DESKS", 8055, 8147, "OTHER", ""}};
  const Texts before = dump();
  for (const auto& [name, tab, combo, text, afterTyping] : cases) {
    const Notebook dbd = openDbd(name);
    // An apply() without an edit must leave the foreign text alone, both in the combo and in the
    // table; the dump at the end covers the table.
    dbd.apply();
    EXPECT_EQ(dbd.page(tab).text(combo), text);
    EXPECT_EQ(dbd.page(tab).type(combo, "Q").text(combo), afterTyping);
  }
  EXPECT_EQ(dump(), before);
}

TEST_F(DbdPages, AComboThatEmptiesOtherTextsStillTakesARowThatIsTyped) {
  const Notebook hisam = openDbd("BRANCHES");
  // DISK0 is the start of several rows but is none itself, so nothing of it remains. In the next
  // line the leading X and D fall away, and the keys that follow still make up DISK07.
  EXPECT_EQ(hisam.page(8049).type(8145, "DISK0").text(8145), "");
  EXPECT_EQ(hisam.page(8049).type(8145, "XDDISK07").text(8145), "DISK07");
  hisam.ok();
  EXPECT_THAT(stored("SELECT device FROM dataset WHERE dbd_id = 6"), ElementsAre("DISK07"));
  EXPECT_EQ(openDbd("DESKS").page(8055).type(8147, "DYNAMIC").text(8147), "DYNAMIC");
}

TEST_F(DbdPages, HdamShowsAZeroAsOne) {
  const std::string query =
      "SELECT root_anchor_points, max_relative_block, root_area_bytes FROM dbd WHERE id = 1";
  // An empty entry is stored as 0, just like a typed one.
  filledIn("MEMBERS", 8047, {{8045, "0"}, {8048, ""}, {8067, "0"}}).ok();
  EXPECT_THAT(stored(query), ElementsAre("0|0|0"));

  const Notebook dbd = openDbd("MEMBERS");
  EXPECT_THAT(valuesOf(dbd.page(8047), {8045, 8048, 8067}), ElementsAre("1", "1", "1"));
  // No entry has been touched since opening, yet OK stores the ones: the page's display of 1 for 0
  // becomes the stored value.
  dbd.ok();
  EXPECT_THAT(stored(query), ElementsAre("1|1|1"));
}

TEST_F(DbdPages, AnOptionGoesWithWhatItDependsOn) {
  // Sets both dependent options in both rows, so that the 0 expected below can only come from the
  // page clearing them.
  execute("UPDATE dbd SET vsam_option = 1, dedb_flag_option = 1 WHERE id IN (10, 11)");
  const std::tuple<const char*, int, Entry, Entry, std::string> cases[] = {
      {"FEES", 8052, {8045, "0"}, {8045, "2"}, "dedb_numeric_option, dedb_flag_option"},
      {"LETTERS", 8053, {8033, "1"}, {8037, "1"}, "vsam, vsam_option"}};
  for (const auto& [name, tab, off, on, columns] : cases) {
    const Notebook dbd = filledIn(name, tab, {off});
    const Panel page = dbd.page(tab);
    EXPECT_FALSE(page.isEnabled(8032));
    dbd.apply();
    EXPECT_THAT(stored("SELECT " + columns + " FROM dbd WHERE name = '" + name + "'"),
                ElementsAre("0|0"));
    enter(page, {on});
    EXPECT_TRUE(page.isEnabled(8032));
    // Turning the governing option on again frees the dependent one but doesn't bring back its
    // former tick.
    EXPECT_FALSE(page.isChecked(8032));
  }
}

TEST_F(DbdPages, AnOptionOpensAsWhatItDependsOnStands) {
  execute("UPDATE dbd SET dedb_numeric_option = 0, vsam = 0 WHERE id IN (10, 11)");
  // Functions rather than notebooks, so that each DBD is opened only when its turn comes in the
  // loop.
  const std::pair<std::function<Notebook()>, int> cases[] = {
      {[this] { return newDbd("TOLLS", "DEDB"); }, 8052},
      {[this] { return openDbd("FEES"); }, 8052},
      {[this] { return openDbd("LETTERS"); }, 8053}};
  for (const auto& [open, tab] : cases) {
    const Notebook dbd = open();
    const Panel page = dbd.page(tab);
    EXPECT_FALSE(page.isEnabled(8032)) << dbd.title();
    EXPECT_FALSE(page.isChecked(8032)) << dbd.title();
  }
}

TEST_F(DbdPages, MsdbLocksAndKeepsItsFieldUnderNo) {
  Notebook dbd = filledIn("DESKS", 8055, {{8147, "NO"}});
  EXPECT_TRUE(dbd.page(8055).isReadOnly(8060));
  dbd.ok();

  dbd = openDbd("DESKS");
  // The locked entry ignores the X and still shows the stored name; NO locks the field without
  // clearing it.
  EXPECT_EQ(dbd.page(8055).type(8060, "X").text(8060), "DESKNO");
  EXPECT_FALSE(dbd.page(8055).choose(8147, "TERM").isReadOnly(8060));
}

// An index DBD serves one DBD only: these serve none, so that any HIDAM DBD may take them.
constexpr const char* kFreeIndexes =
    "UPDATE dbd SET related_dbd_id = NULL WHERE id IN (3, 4);"
    "UPDATE xdfld SET index_dbd_id = NULL";

// BOOKS takes the second segment of its index BOOKSIX.
constexpr const char* kSecondSegment =
    "INSERT INTO segment (id, dbd_id, position, name) VALUES (90, 3, 2, 'SECOND');"
    "UPDATE dbd SET related_segment_id = 90, related_segment_name = 'SECOND' WHERE id = 2";

TEST_F(DbdPages, HidamTakesTheFirstSegmentOfAnotherIndexOnly) {
  const std::string query =
      "SELECT related_dbd_id, related_dbd_name, related_segment_id, related_segment_name FROM dbd ";
  execute(kSecondSegment);
  execute(kFreeIndexes);
  const Notebook dbd = openDbd("BOOKS");
  const Panel page = dbd.page(8048);
  // BOOKSIX is the index that BOOKS already has, so choosing it again keeps the second segment
  // instead of falling back to the first.
  search(page, 8160, "BOOKSIX");
  EXPECT_EQ(page.text(8062), "SECOND");

  search(page, 8160, "NAMEIX");
  EXPECT_THAT(valuesOf(page, {8061, 8062}), ElementsAre("NAMEIX<MAIN:V1>", "NAMEKEY"));
  dbd.apply();
  EXPECT_THAT(stored(query + "WHERE id = 2"), ElementsAre("4|NAMEIX<MAIN:V1>|8|NAMEKEY"));
  dbd.ok();

  // BOOKS has moved to NAMEIX by now, which leaves BOOKSIX free. FRESH has no stored index, so it
  // gets the first segment, 7, although BOOKS had the second.
  const Notebook fresh = newDbd("FRESH", "HIDAM");
  search(fresh.page(8048), 8160, "BOOKSIX");
  fresh.ok();
  EXPECT_THAT(stored(query + "WHERE name = 'FRESH'"), ElementsAre("3|BOOKSIX<MAIN:V1>|7|BOOKKEY"));
  restart();
  EXPECT_THAT(valuesOf(openDbd("FRESH").page(8048), {8061, 8062}),
              ElementsAre("BOOKSIX<MAIN:V1>", "BOOKKEY"));
}

// The page has to remember the stored segment while another index is shown. Taking the first
// segment on the way back would give 7 and BOOKKEY instead of 90 and SECOND.
TEST_F(DbdPages, HidamGoingBackToTheStoredIndexTakesTheStoredSegmentAgain) {
  execute(kSecondSegment);
  execute(kFreeIndexes);
  const Notebook dbd = openDbd("BOOKS");
  const Panel page = dbd.page(8048);
  search(page, 8160, "NAMEIX");
  search(page, 8160, "BOOKSIX");
  EXPECT_EQ(page.text(8062), "SECOND");
  dbd.ok();
  EXPECT_THAT(stored("SELECT related_segment_id, related_segment_name FROM dbd WHERE id = 2"),
              ElementsAre("90|SECOND"));
}

TEST_F(DbdPages, HidamLinksToTheNewIndexsSegmentEvenWhenItsNameIsTheOldOne) {
  // Gives the first segment of NAMEIX the name that BOOKS already shows for its segment in
  // BOOKSIX. A page that took an unchanged name for an unchanged segment would keep the old id
  // rather than store 8.
  execute("UPDATE segment SET name = 'BOOKKEY' WHERE id = 8");
  execute(kFreeIndexes);
  const Notebook dbd = openDbd("BOOKS");
  search(dbd.page(8048), 8160, "NAMEIX");
  dbd.ok();
  EXPECT_THAT(stored("SELECT related_segment_id FROM dbd WHERE id = 2"), ElementsAre("8"));
}

TEST_F(DbdPages, HsamTracesWhatItStores) {
  const Notebook dbd = newDbd("TRACED", "HSAM");
  DSTrace::setPattern("Rynuipd4Pnl::queryControls");
  // Capturing starts after the notebook exists, so only the two applies are recorded. The first
  // finds no dataset data and traces all five operands; the second finds the data that is there by
  // then.
  testing::internal::CaptureStderr();
  dbd.apply();
  dbd.apply();
  DSTrace::setPattern("");
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::ContainsRegex("datasetData == NULL\n.*: list == NULL\n.*: dd1\n.*: dd2\n"
                                     ".*: device\n.*: reclen1\n.*: reclen2\n"
                                     ".*datasetData != NULL\n.*: dd1\n"));
}

}  // namespace
