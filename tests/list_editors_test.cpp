/*
 * Drives three kinds of list, data set groups, areas and exits, through the same Add, Change and
 * Delete buttons, and compares what the page shows with what the database holds. An Editor
 * describes one list as data: its control, its table, and the operands with a first and a second
 * value. The shared helpers run on any Editor, so a test mostly picks an Editor, a notebook and a
 * page. Add, Change and Delete touch just the open notebook's list; Apply or OK writes it to the
 * file. Tests also write rows by SQL while a notebook is open, to play another tool.
 */
#include "tests/support/forms.h"

using namespace driver;

namespace {

// The three buttons have the same numbers on the pages of all three editors, so the helpers need
// no numbers per page.
constexpr int kAdd = 8030;
constexpr int kChange = 8164;
constexpr int kDelete = 8043;

/// The pages that edit data set groups, areas and exits in entry fields below their list.
class ListEditors : public FormDesk {
 protected:
  // The key operand must stand first: the tests that look for a child by name take
  // operands.front() as its key.
  struct Editor {
    // The number of the list's control, which is the same on a DBD's page and on a segment's.
    int list;
    // Goes into the SQL text as it is, like the operands' columns.
    std::string table;
    /// The operands. The second values name the child after the first has.
    std::vector<Operand> operands;
  };

  // A column may be any SQL expression. The search algorithm is one column behind several buttons,
  // so each button is compared with a test that yields 0 or 1: once 8325 is set, search_algorithm
  // = '2' gives 1 and search_algorithm = '0' stays 0.
  const Editor groups{8005,
                      "dataset",
                      {{8052, "group_name", "GRP1", "GRP2"},
                       {8051, "dd1_name", "DD1", "DD2"},
                       {8145, "device", "DISK10", ""},
                       {8071, "size1", "512", "30720"},
                       {8049, "scan", "007", "255"},
                       {8053, "free_block_frequency", "100", ""},
                       {8055, "free_space_percent", "5", "99"},
                       {8323, "search_algorithm = '0'", "0", "0"},
                       {8325, "search_algorithm = '2'", "0", "1"}}};
  // The order matters, because the operands are changed one at a time and each state in between
  // must be accepted. An overflow has to be below its number, so uow_number goes from 2 to 32767
  // before uow_overflow goes from 1 to 32766; the other way round, 32766 against 2 would be
  // refused.
  const Editor areas{8000,
                     "area",
                     {{8051, "dd1_name", "AREA1", "AREA2"},
                      {8145, "device", "", "DISK01"},
                      {8071, "size", "512", "28672"},
                      {8080, "uow_number", "2", "32767"},
                      {8081, "uow_overflow", "1", "32766"},
                      {8066, "root_number", "30", "40"},
                      {8068, "root_overflow", "3", "4"}}};
  // with_cascade is 1 in both values, since an exit without it has its cascade options disabled,
  // and the three operands after it could not be entered.
  const Editor exits{8001,
                     "exit_routine",
                     {{8213, "name", "EXIT1", "*"},
                      {8214, "with_key", "0", "1"},
                      {8215, "with_data", "1", "0"},
                      {8216, "with_path", "0", "1"},
                      {8222, "with_log", "1", "0"},
                      {8217, "with_cascade", "1", "1"},
                      {8218, "cascade_key", "1", "0"},
                      {8219, "cascade_data", "0", "1"},
                      {8220, "cascade_path", "0", "1"}}};

  /// The editors of a DBD's children, with the DBD and the page that shows them.
  std::vector<std::tuple<const Editor&, const char*, int>> ofDbds() const {
    // The tuples refer to the fixture's own editors and must not outlive it. Areas need a DEDB,
    // hence FEES.
    return {{groups, "MEMBERS", 8047}, {areas, "FEES", 8052}, {exits, "MEMBERS", 8056}};
  }

  /// Renames the DBD's first segment in its own notebook and stores it, which reads the DBD's
  /// lists again.
  static void storeItsFirstSegment(const Notebook& dbd, int tab) {
    // The tab makes the name differ between calls. Groups and exits both use MEMBERS, so its first
    // segment becomes SEG8047 and then SEG8056; with one fixed name the second call would have no
    // change to store.
    const Notebook segment = openedBy(8101, [&] { dbd.page(8046).selectAt(8004, 0).click(8322); });
    segment.name("SEG" + std::to_string(tab)).ok();
  }

  /// A new child is added, and a tool adds one while the list holds it. After `store`, the list
  /// shows the file's order, the new child last, and so does the notebook opened again after OK.
  void expectTheFilesOrderAfter(const std::function<void(const Notebook&, int tab)>& store) {
    // At the time of the INSERT the new child exists just in the notebook, so the file gets the
    // tool's row first and the new child must end up behind it.
    for (const auto& [editor, name, tab] : ofDbds()) {
      SCOPED_TRACE(editor.table);
      const Operand& key = editor.operands.front();
      const Notebook dbd = openDbd(name);
      enterFirstValues(dbd.page(tab), editor);
      dbd.page(tab).click(kAdd);
      execute("INSERT INTO " + editor.table + " (dbd_id, " + key.column +
              ") SELECT id, 'THEIRS' FROM dbd WHERE name = '" + name + "'");

      store(dbd, tab);
      const Texts listed = dbd.table(editor.list);
      // A listed row is its columns joined by bars, so the key is looked for inside the text.
      EXPECT_THAT(listed.back(), HasSubstr(key.first));
      dbd.ok();
      // This notebook reads its list from the file, which makes it the measure for the order that
      // the first one showed.
      const Notebook again = openDbd(name);
      EXPECT_EQ(again.table(editor.list), listed);
      again.cancel();
    }
  }

  // Fills the entries and no more: the list stays as it is until Add or Change is clicked.
  static void enterFirstValues(const Panel& page, const Editor& editor) {
    for (const Operand& operand : editor.operands) enter(page, {{operand.control, operand.first}});
  }

  /// Adds a child and stores it, changes one operand after another, and deletes it after a restart.
  void expectCycle(const Editor& editor, const Notebook& notebook, int tab,
                   const std::function<Notebook()>& reopen) {
    // The child passes through one state per operand, and each is stored and checked by itself, so
    // an operand that Change or the store drops is named in the failure.
    const std::string& table = editor.table;
    const Texts others = stored("SELECT * FROM " + table);
    Panel page = notebook.page(tab);
    // The count before Add is the index of the child that Add appends: MEMBERS lists two groups,
    // so the new one is row 2.
    const int last = static_cast<int>(page.rows(editor.list).size());
    // Expects the second value in the operands before index `changed` and the first value in the
    // rest. With 2 for a group, that is GRP2, DD2, and still DISK10.
    const auto expectKept = [&](std::size_t changed) {
      for (std::size_t i = 0; i < editor.operands.size(); ++i) {
        const auto& [control, column, first, second] = editor.operands[i];
        const std::string& value = i < changed ? second : first;
        // The newest row is taken to be the child under test, so nothing else may be added to the
        // table during a cycle.
        EXPECT_THAT(stored("SELECT " + column + " FROM " + table + " ORDER BY id DESC LIMIT 1"),
                    ElementsAre(value))
            << column;
        EXPECT_EQ(valueOf(page, control), value) << column;
      }
    };

    enterFirstValues(page, editor);
    page.click(kAdd).selectAt(editor.list, last);
    // Apply and the check come before the change, so round i sees i changed operands. The last
    // change is stored by the OK after the loop and checked after the restart.
    for (std::size_t i = 0; i < editor.operands.size(); ++i) {
      notebook.apply();
      expectKept(i);
      enter(page, {{editor.operands[i].control, editor.operands[i].second}});
      page.click(kChange);
    }
    notebook.ok();

    restart();
    const Notebook again = reopen();
    page = again.page(tab).selectAt(editor.list, last);
    expectKept(editor.operands.size());
    page.click(kDelete);
    EXPECT_THAT(page.rows(editor.list), testing::SizeIs(last));
    again.ok();
    // The whole table is compared, so a delete that missed the row or hit a neighbour shows up
    // here.
    EXPECT_EQ(stored("SELECT * FROM " + table), others);
    restart();
  }

  /// The initials of the buttons that are enabled.
  static std::string buttons(const Panel& page) {
    // The letters come in the order A, C, D: "CD" means that Add is disabled, and an empty text
    // that all three are.
    return std::string(page.isEnabled(kAdd) ? "A" : "") + (page.isEnabled(kChange) ? "C" : "") +
           (page.isEnabled(kDelete) ? "D" : "");
  }

  /// Fills a DBD's list up to so many children.
  void fillUp(const std::string& table, int dbd, int count) {
    // The numbering goes on from the rows that exist: with two groups and a count of 9 it adds
    // FILL3 to FILL9. The list must hold fewer than `count` beforehand, because the first row of n
    // is produced without the test on i.
    const std::string id = std::to_string(dbd);
    execute("WITH RECURSIVE n(i) AS (SELECT count(*) + 1 FROM " + table + " WHERE dbd_id = " + id +
            " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) + ") INSERT INTO " +
            table + " (dbd_id, dd1_name) SELECT " + id + ", 'FILL' || i FROM n");
  }
};

TEST_F(ListEditors, KeepEveryOperandOfADbdsChildren) {
  // Groups are run twice because HDAM and HIDAM databases show them on different pages, 8047 and
  // 8048. The access method is used just for the new DBD.
  const std::tuple<const Editor&, std::string, std::string, int> cases[] = {
      {groups, "MEMBERS", "HDAM", 8047},
      {groups, "BOOKS", "HIDAM", 8048},
      {areas, "FEES", "DEDB", 8052},
      {exits, "MEMBERS", "HDAM", 8056}};
  for (const auto& [editor, name, accessMethod, tab] : cases) {
    for (const bool isNew : {false, true}) {
      const std::string dbd = isNew ? "NEW" + std::to_string(tab) : name;
      SCOPED_TRACE(dbd + ' ' + editor.table);
      expectCycle(editor, isNew ? newDbd(dbd, accessMethod) : openDbd(dbd), tab,
                  [&] { return openDbd(dbd); });
    }
  }
}

TEST_F(ListEditors, KeepEveryOperandOfASegmentsExits) {
  const auto loan = [&] { return openSegment(openDbd("MEMBERS"), "LOAN"); };
  // A segment shows its exits on page 8063, a DBD on 8056; the editor is the same.
  expectCycle(exits, loan(), 8063, loan);
  expectCycle(exits, newSegment(openDbd("FEES"), "FRESH"), 8063,
              [&] { return openSegment(openDbd("FEES"), "FRESH"); });
}

TEST_F(ListEditors, DiscardingTakesBackAddChangeAndDelete) {
  // BRANCHES is opened once, while this array is built, and its notebook stays open for the three
  // rounds on STAFF. The other notebooks are opened anew in each round.
  const std::tuple<const Editor&, std::function<Notebook()>, int> cases[] = {
      {groups, [&] { return openDbd("MEMBERS"); }, 8047},
      {areas, [&] { return openDbd("FEES"); }, 8052},
      {exits, [&] { return openDbd("MEMBERS"); }, 8056},
      {exits, [dbd = openDbd("BRANCHES")] { return openSegment(dbd, "STAFF"); }, 8063}};
  // Each round selects row 0, so the segment needs an exit. The row has to be there before the
  // dump that later states are compared with.
  execute("INSERT INTO exit_routine (segment_id, name) VALUES (12, 'ROTA')");
  const Texts before = dump();
  for (const auto& [editor, open, tab] : cases) {
    for (const int button : {kAdd, kChange, kDelete}) {
      SCOPED_TRACE(std::to_string(tab) + ' ' + std::to_string(button));
      Notebook notebook = open();
      const Texts rows = notebook.page(tab).table(editor.list);
      notebook.page(tab).selectAt(editor.list, 0);
      if (button != kDelete) enterFirstValues(notebook.page(tab), editor);
      // Proves that the click did something, without which the discard would have nothing to take
      // back.
      EXPECT_NE(notebook.page(tab).click(button).table(editor.list), rows);
      discard(notebook);

      notebook = open();
      EXPECT_EQ(notebook.page(tab).table(editor.list), rows);
      // OK on an untouched notebook must leave the file as it was, too.
      notebook.ok();
      EXPECT_EQ(dump(), before);
    }
  }
}

// Data set groups ---------------------------------------------------------------------------------

TEST_F(ListEditors, GroupChecks) {
  const Notebook dbd = openDbd("MEMBERS");
  const Panel page = dbd.page(8047);
  // Several entries are wrong at once. Each refusal names one of them, so the table below also
  // fixes the order of the checks.
  enter(page, {{8051, "1A"}, {8052, "2B"}, {8071, "33000"}, {8049, "256"}, {8053, "1"}});
  // A correction may plant the next error: 1A becomes SYSUDUMP, which is refused by name, and then
  // DD, which passes. The last refusal has no correction, because the size of 33000 is to meet a
  // different check after the switch below.
  expectRefusals(dbd, 8047, [&] { page.click(kAdd); },
                 {{"RYN2093E", 8051, {{8051, "SYSUDUMP"}}},
                  {"RYN2122E", 8051, {{8051, "DD"}}, "name SYSUDUMP"},
                  {"RYN2094E", 8052, {{8052, "STEPLIB"}}},
                  {"RYN2108E", 8071, {}}});
  dbd.page(8046).click(8033);  // no longer VSAM
  expectRefusals(dbd, 8047, [&] { page.click(kAdd); },
                 {{"RYN2096E", 8071, {{8071, "1000"}}},
                  {"RYN2095E", 8049, {{8049, "255"}}},
                  {"RYN2099E", 8053, {{8053, "2"}}}});
  EXPECT_THAT(page.click(kAdd).rows(8005), ElementsAre("MEMBGRP", "LOANGRP", "STEPLIB"));
}

TEST_F(ListEditors, ChangeChecksAStoredGroupAndKeepsADeviceThatIsNoRow) {
  // Both values come from a tool, past the page's own checks. Change must refuse the 100 although
  // the user has not touched it, but must let DRUM through as the file's own device.
  execute("UPDATE dataset SET free_space_percent = '100', device = 'DRUM' WHERE id = 2");
  const Notebook dbd = openDbd("MEMBERS");
  const Panel page = dbd.page(8047).select(8005, "LOANGRP");
  EXPECT_THAT(valuesOf(page, {8145, 8326}), ElementsAre("DRUM", "1"));
  expectRefusals(dbd, 8047, [&] { page.click(kChange); },
                 {{"RYN2100E", 8055, {{8055, "99"}, {8323, "1"}}}});
  EXPECT_EQ(page.click(kChange).table(8005).at(1), "LOANGRP|LOANDD|8192|DRUM|3||99|0");
  EXPECT_EQ(page.click(8326).click(kChange).table(8005).at(1), "LOANGRP|LOANDD|8192|DRUM|3||99|");
}

TEST_F(ListEditors, GroupButtons) {
  const Panel page = openDbd("MEMBERS").page(8047);
  EXPECT_EQ(buttons(page), "");
  // KEYLESS has no DD name. Its Add is enabled, yet the group is missing from the table at the
  // end.
  EXPECT_EQ(buttons(page.type(8052, "KEYLESS").click(kAdd)), "A");
  EXPECT_EQ(buttons(page.select(8005, "MEMBGRP")), "ACD");
  EXPECT_EQ(buttons(page.type(8052, "")), "D");
  EXPECT_EQ(buttons(page.doubleClick(8005, "MEMBGRP")), "CD");
  EXPECT_EQ(buttons(page.type(8052, "COPY")), "ACD");
  // Deselecting keeps the entries on this page, so COPY is added with the values of MEMBGRP,
  // including its DD name.
  EXPECT_EQ(buttons(page.deselect(8005).click(kAdd)), "A");
  EXPECT_EQ(buttons(page.select(8005, "LOANGRP").click(kDelete)), "A");
  EXPECT_THAT(page.table(8005), ElementsAre("MEMBGRP|MEMBDD|4096|DISK01|3|10|15|1",
                                            "COPY|MEMBDD|4096|DISK01|3|10|15|1"));
}

TEST_F(ListEditors, TenGroupsAtMost) {
  fillUp("dataset", 1, 9);
  const Notebook dbd = openDbd("MEMBERS");
  const Panel page = dbd.page(8047);
  page.type(8051, "TENTH").click(kAdd);
  page.type(8051, "").type(8052, "1BAD").click(kAdd);  // the limit comes before all else
  EXPECT_THAT(messages(), ElementsAre("RYN2123E"));

  // Selecting LOANGRP replaces the bad entries with its own, and Delete leaves them there. Add
  // therefore puts the same group back as the tenth.
  page.select(8005, "LOANGRP").click(kDelete).click(kAdd);
  dbd.ok();
  EXPECT_THAT(stored("SELECT count(*) FROM dataset WHERE dbd_id = 1"), ElementsAre("10"));
}

// Areas -------------------------------------------------------------------------------------------

TEST_F(ListEditors, AreaChecks) {
  const Notebook dbd = openDbd("FEES");
  const Panel page = dbd.page(8052).type(8051, "1A").type(8071, "10240");
  // The overflows are tested at their border: 2 of 2 is refused and 1 of 2 passes; 32767 of 32767
  // is refused and 32766 passes. The root overflow is refused twice, first while it is still
  // empty.
  expectRefusals(dbd, 8052, [&] { page.click(kAdd); },
                 {{"RYN2093E", 8051, {{8051, "MSDBCP2"}}},
                  {"RYN2122E", 8051, {{8051, "EAST"}}, "name MSDBCP2"},
                  {"RYN2109E", 8071, {{8071, ""}}},
                  {"RYN2096E", 8071, {{8071, "12288"}, {8080, "1"}}},
                  {"RYN2101E", 8080, {{8080, "2"}, {8081, "2"}}},
                  {"RYN2102E", 8081, {{8081, "1"}, {8066, "32768"}}},
                  {"RYN2101E", 8066, {{8066, "32767"}}},
                  {"RYN2103E", 8068, {{8068, "32767"}}},
                  {"RYN2103E", 8068, {{8068, "32766"}}}});
  EXPECT_EQ(page.click(kAdd).table(8000).back(), "EAST|12288|2|1|32767|32766|");
}

TEST_F(ListEditors, AreaButtons) {
  const Panel page = openDbd("FEES").page(8052);
  const std::vector<int> entries{8051, 8145, 8071, 8080, 8081, 8066, 8068};
  EXPECT_EQ(buttons(page), "");
  EXPECT_EQ(buttons(page.type(8051, "A")), "A");
  EXPECT_EQ(buttons(page.select(8000, "FEENORTH")), "CD");
  EXPECT_EQ(buttons(page.type(8051, "COPY")), "ACD");
  // Unlike the groups' page, this one clears its entries after Add, Delete and deselecting.
  // Without a name Add is disabled.
  EXPECT_EQ(buttons(page.click(kAdd)), "");
  EXPECT_EQ(buttons(page.select(8000, "COPY").type(8051, "")), "D");
  EXPECT_EQ(buttons(page.deselect(8000)), "");
  EXPECT_THAT(valuesOf(page, entries), testing::Each(""));
  EXPECT_EQ(buttons(page.select(8000, "FEESOUTH").click(kDelete)), "");
  EXPECT_THAT(valuesOf(page, entries), testing::Each(""));
  EXPECT_THAT(page.rows(8000), ElementsAre("FEENORTH", "COPY"));
}

TEST_F(ListEditors, TwoHundredAndFortyAreasAtMost) {
  fillUp("area", 10, 239);
  const Notebook dbd = openDbd("FEES");
  const Panel page = dbd.page(8052).select(8000, "FEENORTH");
  // The entries still hold the values of FEENORTH, so a new name is enough for a valid 240th area.
  // Add then clears them, and 1BAD stands alone with its other operands empty, yet the limit is
  // the one message.
  page.type(8051, "LAST").click(kAdd);
  page.type(8051, "1BAD").click(kAdd);
  EXPECT_THAT(messages(), ElementsAre("RYN2147E"));

  // Delete has cleared the entries, so LAST is selected to fill them again before INSTEAD takes
  // the free place.
  page.select(8000, "FEENORTH").click(kDelete).select(8000, "LAST");
  page.type(8051, "INSTEAD").click(kAdd);
  dbd.ok();
  EXPECT_THAT(stored("SELECT count(*) FROM area"), ElementsAre("240"));
}

// Exits -------------------------------------------------------------------------------------------

TEST_F(ListEditors, ExitButtonsAndDefaults) {
  const Notebook dbd = openDbd("MEMBERS");
  // The log option, 8222, is left out because it does not go back to its default with the others;
  // it is checked separately.
  const std::vector<int> entries{8213, 8214, 8215, 8216, 8217, 8218, 8219, 8220};
  const Texts defaults{"", "1", "1", "0", "1", "1", "1", "0"};
  for (const auto& [notebook, tab] : {std::pair(dbd, 8056), {openSegment(dbd, "LOAN"), 8063}}) {
    SCOPED_TRACE(tab);
    const Panel page = notebook.page(tab);
    EXPECT_EQ(buttons(page), "");
    EXPECT_EQ(valuesOf(page, entries), defaults);
    EXPECT_FALSE(page.isChecked(8222));

    page.type(8213, "*A");
    expectRefusals(notebook, tab, [&] { page.click(kAdd); },
                   {{"RYN2089E", 8213, {{8213, "TWICE"}, {8222, "1"}, {8216, "1"}}}});
    // Exits may share a name, and Add keeps the entries, so two clicks give two exits called
    // TWICE.
    EXPECT_EQ(buttons(page.click(kAdd).click(kAdd)), "A");
    EXPECT_EQ(buttons(page.selectAt(8001, 1)), "CD");
    // Both buttons stay enabled without a selection, but clicking them then does nothing: the list
    // still has its three rows below.
    EXPECT_EQ(buttons(page.deselect(8001)), "CD");
    EXPECT_EQ(valuesOf(page, entries), defaults);
    EXPECT_TRUE(page.isChecked(8222));
    EXPECT_THAT(page.click(kChange).click(kDelete).rows(8001),
                ElementsAre(testing::_, "TWICE", "TWICE"));

    // Only the segment's page clears the entries with the exit.
    EXPECT_EQ(page.selectAt(8001, 1).click(kDelete).text(8213), tab == 8056 ? "TWICE" : "");
    // An empty name disables Delete as well here, whereas groups and areas keep it enabled.
    EXPECT_EQ(buttons(page.selectAt(8001, 1).type(8213, "")), "");
    notebook.apply();
  }
  // An exit belongs to a DBD or to a segment, and the other column stays empty. One TWICE of each
  // pair was deleted, which leaves one row per owner.
  EXPECT_THAT(stored("SELECT dbd_id, segment_id FROM exit_routine WHERE name = 'TWICE'"),
              ElementsAre("1|", "|3"));
}

TEST_F(ListEditors, AStoredExitShowsWhatChangeHasMadeOfIt) {
  const Notebook dbd = openDbd("MEMBERS");
  for (const auto& [notebook, tab] : {std::pair(dbd, 8056), {openSegment(dbd, "LOAN"), 8063}}) {
    const Panel page = notebook.page(tab);
    page.selectAt(8001, 0).type(8213, "RENAMED").click(8216).click(kChange);
    // Selecting the exit again must show the first Change, not the file's row. Otherwise this
    // second Change would write the old name and path back over it.
    page.deselect(8001).selectAt(8001, 0).click(8214).click(kChange);
    notebook.apply();
  }
  EXPECT_THAT(stored("SELECT name, with_path, with_key FROM exit_routine"),
              ElementsAre("RENAMED|1|0", "RENAMED|1|0"));
}

TEST_F(ListEditors, TheOptionsOfCascadeAreClearedOnlyWhenAnExitWithoutItIsShown) {
  const std::string query =
      "SELECT with_cascade, cascade_key, cascade_data FROM exit_routine WHERE name = 'AUDIT'";
  const Notebook dbd = openDbd("MEMBERS");
  const Panel page = dbd.page(8056).select(8001, "AUDIT").click(8217).click(kChange);
  EXPECT_FALSE(page.isEnabled(8218));
  dbd.apply();
  // Change has stored the missing cascade but left its two options at 1, as they were when the
  // exit was shown.
  EXPECT_THAT(stored(query), ElementsAre("0|1|1"));

  // With no exit selected the page shows its defaults, which have cascade on, so the options are
  // enabled again.
  EXPECT_TRUE(page.deselect(8001).isEnabled(8219));
  // Showing the exit without cascade clears the options in the entries, and this Change carries
  // the zeros into the exit.
  EXPECT_FALSE(page.select(8001, "AUDIT").click(kChange).isEnabled(8220));
  dbd.apply();
  EXPECT_THAT(stored(query), ElementsAre("0|0|0"));
}

// A child that a tool stores while the list holds a new one is listed before it, as the file will
// have them.
TEST_F(ListEditors, WhatAToolHasAddedIsListedBeforeANewChild) {
  expectTheFilesOrderAfter(storeItsFirstSegment);
}

// A new child that the DBD's store writes after a tool's comes after it in the file, and so in the
// list that the store leaves.
TEST_F(ListEditors, AfterAStoreTheListShowsTheFilesOrder) {
  expectTheFilesOrderAfter([](const Notebook& dbd, int /*tab*/) { dbd.apply(); });
}

TEST_F(ListEditors, AChangedChildOutlastsAStoreOfASegment) {
  for (const auto& [editor, name, tab] : ofDbds()) {
    SCOPED_TRACE(editor.table);
    const Operand& key = editor.operands.front();
    // Row 1 of each table is taken to be the child that its list shows first.
    const std::string query = "SELECT " + key.column + " FROM " + editor.table + " WHERE id = 1";
    const Texts before = stored(query);
    const Notebook dbd = openDbd(name);
    dbd.page(tab).selectAt(editor.list, 0).type(key.control, key.first).click(kChange);
    const Texts changed = dbd.table(editor.list);

    storeItsFirstSegment(dbd, tab);
    EXPECT_EQ(dbd.table(editor.list), changed);
    // The segment's store must not write the DBD's pending change along with its own; that waits
    // for the DBD's OK.
    EXPECT_EQ(stored(query), before);
    dbd.ok();
    EXPECT_THAT(stored(query), ElementsAre(key.first));
  }
}

// Children that leave their lists ---------------------------------------------------------------

// A tool moves the selected exit to another DBD, and a segment's store reads the DBD's lists again.
// The exit leaves the selection and the entries, and what the user has typed there stays.
TEST_F(ListEditors, AChildThatAToolMovesAwayLeavesTheSelectionAndTheEntries) {
  for (const bool typesOverIt : {false, true}) {
    SCOPED_TRACE(typesOverIt);
    const Notebook dbd = openDbd("MEMBERS");
    // MINE is not stored yet, so it also shows that reading the lists again keeps a new child.
    const Panel page = dbd.page(8056).type(8213, "MINE").click(kAdd).select(8001, "AUDIT");
    if (typesOverIt) page.type(8213, "TYPED");
    execute("UPDATE exit_routine SET dbd_id = 6, revision = revision + 1 WHERE name = 'AUDIT'");
    const Notebook home = openSegment(dbd, "HOME");
    // The name differs per round, because the file keeps RTN1 from the first one and storing it
    // again would change nothing.
    home.page(8062).type(8224, typesOverIt ? "RTN2" : "RTN1");
    home.ok();

    EXPECT_THAT(dbd.page(8056).rows(8001), ElementsAre("MINE"));
    EXPECT_EQ(page.selection(8001), "");
    EXPECT_EQ(page.text(8213), typesOverIt ? "TYPED" : "");
    EXPECT_EQ(buttons(page), typesOverIt ? "A" : "");
    if (typesOverIt) page.click(kAdd);
    dbd.ok();
    Texts kept{"AUDIT|6", "MINE|1"};
    if (typesOverIt) kept.emplace_back("TYPED|1");
    // Exits of segments have a segment_id and are left out.
    EXPECT_EQ(stored("SELECT name, dbd_id FROM exit_routine WHERE segment_id IS NULL"), kept);
    // Puts the file back for the second round: the exits made here go, and AUDIT returns to
    // MEMBERS.
    execute(
        "DELETE FROM exit_routine WHERE name IN ('MINE', 'TYPED');"
        "UPDATE exit_routine SET dbd_id = 1, revision = revision + 1 WHERE name = 'AUDIT'");
    restart();
  }
}

// Change takes a device that is a row, chosen or typed. A text that is no row, typed over the
// device or written there by a tool, leaves the device as the file has it, and the entry shows
// that.
TEST_F(ListEditors, ADeviceThatIsNoRowLeavesTheFilesOwn) {
  const struct {
    const char* dbd;
    int tab, list;
    std::string table, key, child;
  } cases[] = {{"MEMBERS", 8047, 8005, "dataset", "group_name", "LOANGRP"},
               {"FEES", 8052, 8000, "area", "dd1_name", "FEENORTH"}};
  for (const auto& each : cases) {
    const std::string where = " WHERE " + each.key + " = '" + each.child + "'";
    const std::string device = "SELECT device FROM " + each.table + where;
    // The typed case runs first, while the file still has the sample's device; the tool's DRUM
    // stays in the file afterwards.
    for (const bool byTool : {false, true}) {
      SCOPED_TRACE(each.table + (byTool ? " by a tool" : " typed"));
      if (byTool) execute("UPDATE " + each.table + " SET device = 'DRUM'" + where);
      // Read after the tool's write, so the expected device is DRUM in that round.
      const std::string before = stored(device).at(0);
      const Notebook dbd = openDbd(each.dbd);
      const Panel page = dbd.page(each.tab).select(each.list, each.child);
      if (!byTool) page.type(8145, "DISK77");
      page.type(8071, "2048").click(kChange);

      EXPECT_EQ(page.text(8145), before);
      EXPECT_THAT(page.table(each.list), testing::Contains(HasSubstr("|" + before)));
      dbd.ok();
      EXPECT_THAT(stored(device), ElementsAre(before));
    }
  }
}

}  // namespace
