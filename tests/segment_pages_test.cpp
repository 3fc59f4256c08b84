/*
 * Opens segment notebooks on the sample repository, works the controls of a page by number, and
 * compares what the page shows with what SQL reads from the file. A Place says which page of which
 * segment is meant, and forms() pairs places with the operands to try. A restart between steps
 * drops the host's memory, so what a page shows afterwards comes from the file. The file keeps its
 * changes across restarts within a test, so later loop rounds see what earlier ones stored.
 */
#include "notebooks/segment_notebook.h"
#include "platform/model/dbd_data.h"
#include "platform/repository/settings.h"
#include "tests/support/forms.h"

using namespace driver;

namespace {

/// The segment pages of the access types other than HDAM, HIDAM and LOGICAL, and the routine page.
class SegmentForms : public FormDesk {
 protected:
  // Names a page by texts and a tab number alone, so it stays usable after a restart, when former
  // notebooks and panels refer to closed windows.
  struct Place {
    std::string dbd;
    std::string accessMethod;
    std::string segment;
    int tab;
  };

  const Place hisam{"BRANCHES", "HISAM", "STAFF", 8058};
  const Place hsam{"ARCHIVE", "HSAM", "OLDLOAN", 8059};
  const Place dedb{"FEES", "DEDB", "PAID", 8061};
  // The root of the same DBD as dedb, on the same page; here the subset pointers start read-only.
  const Place dedbRoot{"FEES", "DEDB", "ACCOUNT", 8061};
  const Place index{"BOOKSIX", "INDEX", "BOOKKEY", 8064};
  const Place shsam{"GATELOG", "SHSAM", "VISITS", 8064};
  const Place shisam{"GENRES", "SHISAM", "GENRE", 8064};
  const Place msdb{"DESKS", "MSDB", "DESK", 8067};
  // The same segment as dedb, on another tab of its notebook.
  const Place routine{"FEES", "DEDB", "PAID", 8062};
  const Place exits{"GENRES", "SHISAM", "GENRE", 8063};

  // Pairs a page with its operands: control number, column of the segment table, and two values to
  // store. The list is built anew on a call, and a range-for keeps it alive until the loop ends,
  // so loops may hold references into it.
  std::vector<std::pair<Place, std::vector<Operand>>> forms() const {
    const Operand length{8058, "max_bytes", "400", "32760"};
    const Operand minimum{8059, "min_bytes", "4", "32760"};
    // The tests below see 16777216 and even 16777215.0 refused, so 016777215 sits right at the
    // limit, with a leading zero.
    const Operand frequency{8054, "frequency", "016777215", "0.50"};
    return {
        {hisam,
         {length,
          minimum,
          frequency,
          {8146, "insert_rule", "P", "V"},
          {8144, "delete_rule", "B", ""},
          {8153, "replace_rule", "", "L"},
          {8150, "insert_position", "HERE", ""}}},
        {hsam, {length, frequency}},
        {dedb,
         {{8095, "direct_dependent", "1", "1"},
          {8077, "subset_pointers", "8", "0"},
          {8149, "parent_pointer", "DBLE", "NONE"},
          {8150, "insert_position", "FIRST", "LAST"},
          length,
          minimum}},
        {index, {length, frequency}},
        {shsam, {length, frequency}},
        {shisam, {frequency, length}},
        {msdb, {{8058, "max_bytes", "4", "32000"}}},
        {routine,
         {{8225, "routine_option1", "1", "0"},
          {8226, "routine_option2", "0", "1"},
          {8224, "routine_name", "SQUEEZE", "$ND"}}},
        {exits, {{8186, "exit_option", "0", "1"}}},
    };
  }

  Notebook open(const Place& place) { return openSegment(openDbd(place.dbd), place.segment); }
  // Gives the end of a query, to put after FROM: for hisam, segment WHERE name = 'STAFF'. The name
  // alone picks the row, so a test that stores one name several times must narrow the query
  // itself.
  static std::string rowOf(const Place& place) {
    return "segment WHERE name = '" + place.segment + "'";
  }

  // Enters the wrong values together before OK, so the order of the refusals shows the order in
  // which the page checks. The restart closes the notebooks before the next place is opened.
  void expectChecks(const Place& place, const Entries& wrong, const std::vector<Refusal>& order) {
    SCOPED_TRACE(place.accessMethod);
    const Notebook segment = open(place);
    enter(segment.page(place.tab), wrong);
    expectRefusalsOfOk(segment, place.tab, order);
    restart();
  }
};

TEST_F(SegmentForms, KeepEveryOperandOfAStoredSegment) {
  for (const auto& [place, operands] : forms()) {
    SCOPED_TRACE(place.accessMethod);
    // The binding reaches the lambda through an init-capture, because C++17 does not let a lambda
    // capture a structured binding by name.
    expectRoundTrip(open(place), place.tab, rowOf(place), operands,
                    [&, &at = place] { return open(at); });
    restart();
  }
}

TEST_F(SegmentForms, KeepEveryOperandOfANewSegmentInANewDbd) {
  int count = 0;
  for (const auto& [like, operands] : forms()) {
    SCOPED_TRACE(like.accessMethod);
    // The counter gives the DBD and its segment a name of their own in each round, NEW1, NEW2 and
    // so on, so rowOf() finds one row although the file is not reset.
    const std::string name = "NEW" + std::to_string(++count);
    const Place place{name, like.accessMethod, name, like.tab};
    expectRoundTrip(newSegment(newDbd(name, place.accessMethod), name), place.tab, rowOf(place),
                    operands, [&] { return open(place); });
  }
}

TEST_F(SegmentForms, ASegmentOfADbdWithoutAccessTypeHasThePageOfAnMsdb) {
  execute("UPDATE dbd SET access_method = '', access_type = 0 WHERE name = 'GATELOG'");
  // The 8 must denote GATELOG, because the row checked at the end is its segment VISITS.
  RynuiDBDdata dbd(*DSCorvelObject::find(DSGUI::current()->repository(), ryn::dbdTypeName, 8));
  dbd.fillDBDdata();
  RynuiwsWin::invoke(nullptr, dbd.segments.first());
  segmentNotebook().page(8067).type(8058, "20");
  segmentNotebook().ok();
  // 365 was not typed here: OK must leave alone a column that is not among the operands of the
  // MSDB page.
  EXPECT_THAT(stored("SELECT max_bytes, frequency FROM " + rowOf(shsam)), ElementsAre("20|365"));
}

TEST_F(SegmentForms, EachPageChecksInItsOwnOrder) {
  // A minimum of 1 is refused by RYN2106E while the maximum is empty, and emptying the minimum
  // settles it. The frequency comes last.
  expectChecks(hisam, {{8058, "32761"}, {8059, "32761"}, {8054, "1.2.3"}},
               {{"RYN2105E", 8058, {{8058, ""}}, "32760"},
                {"RYN2105E", 8059, {{8059, "1"}}, "32760"},
                {"RYN2106E", 8059, {{8059, ""}}},
                {"RYN2104E", 8054, {{8054, "16777214.9"}}}});
  // HSAM checks the frequency before the length, the reverse of HISAM and INDEX.
  expectChecks(hsam, {{8058, "32761"}, {8054, "16777216"}},
               {{"RYN2104E", 8054, {{8054, ""}}}, {"RYN2105E", 8058, {{8058, "32760"}}, "32760"}});
  // DEDB refuses a minimum of 3 but not 4 by RYN2151E. RYN2106E then stands until the maximum is
  // filled, and a maximum equal to the minimum, 4 and 4, passes.
  expectChecks(dedb, {{8058, "32761"}, {8059, "32761"}, {8077, "9"}},
               {{"RYN2105E", 8058, {{8058, ""}}, "32760"},
                {"RYN2151E", 8059, {{8059, "3"}}},
                {"RYN2151E", 8059, {{8059, "4"}}},
                {"RYN2106E", 8059, {{8058, "4"}}},
                {"RYN2107E", 8077, {{8077, "8"}}}});
  expectChecks(index, {{8058, "32761"}, {8054, "16777215.0"}},
               {{"RYN2105E", 8058, {{8058, "7"}}, "32760"}, {"RYN2104E", 8054, {{8054, ".5"}}}});
  // 6 is far below the limit and still refused, while the lengths that these tests store through
  // this page, 4, 20, 80, 84 and 32000, are multiples of 4.
  expectChecks(msdb, {{8058, "32001"}},
               {{"RYN2105E", 8058, {{8058, "6"}}, "32000"}, {"RYN2134E", 8058, {{8058, ""}}}});
  expectChecks(routine, {{8224, "1A"}},
               {{"RYN2089E", 8224, {{8224, "rdmvtab"}}},
                {"RYN2135E", 8224, {{8224, "$ndx1"}}},
                {"RYN2135E", 8224, {{8224, ""}}}});
}

TEST_F(SegmentForms, EntriesTakeTheirOwnCharactersUpToTheirLimits) {
  // From the one typed text, a length keeps the first eight digits, a frequency also the point and
  // 15 characters in all, and a routine name drops blank, sign and point and turns the letter into
  // a capital.
  const std::tuple<Place, int, const char*> cases[] = {{hisam, 8058, "12345678"},
                                                       {hisam, 8059, "12345678"},
                                                       {hisam, 8054, "1.2345678901234"},
                                                       {dedb, 8077, "1"},
                                                       {routine, 8224, "A1234567"}};
  for (const auto& [place, control, shown] : cases) {
    EXPECT_EQ(open(place).page(place.tab).type(control, "a -1.234567890123456").text(control),
              shown);
    restart();
  }
}

TEST_F(SegmentForms, TheParentIsChosenAmongTheLiveSegmentsAboveAndListedOnce) {
  // The first pair spells out its type, from which the type of the braced ones is deduced.
  for (const auto& [place, root] :
       {std::pair(hisam, "BRANCH"), {hsam, "YEAR"}, {dedb, "ACCOUNT"}}) {
    SCOPED_TRACE(place.accessMethod);
    const Notebook dbd = openDbd(place.dbd);
    // After 8316 the chosen segment must no longer be offered as a parent, so the list below holds
    // just "0" and the root.
    dbd.page(8046).select(8004, place.segment).click(8316);
    const Notebook segment = newSegment(dbd, "BELOW");
    const Panel page = segment.page(place.tab).click(8197);
    // The answer must be queued before the search, because the box is answered as soon as it
    // opens.
    answer(QMessageBox::No);
    search(page.choose(8148, root), 8161, "PAYMENT");  // which shows some controls again
    EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
    EXPECT_THAT(page.rows(8148), ElementsAre("0", root));
    segment.ok();
    // The rounds share one file and store a BELOW each, so the highest id picks the one from this
    // round.
    EXPECT_THAT(stored("SELECT parent.name FROM segment JOIN segment AS parent "
                       "ON parent.id = segment.parent_id WHERE segment.name = 'BELOW' "
                       "ORDER BY segment.id DESC LIMIT 1"),
                ElementsAre(root));
  }
}

TEST_F(SegmentForms, AStructureIsTakenKeptAndGivenUpOnEveryPage) {
  for (const Place& place : {hisam, hsam, dedb, shsam, msdb}) {
    SCOPED_TRACE(place.accessMethod);
    const std::string query = "SELECT structure_id, structure_name, max_bytes FROM " + rowOf(place);
    Notebook segment = open(place);
    Panel page = segment.page(place.tab);
    EXPECT_FALSE(page.isEnabled(8161));
    answer(QMessageBox::Yes);
    search(page.click(8197), 8161, "ADDRESS");
    EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
    // A superset, since the segment may have fields of its own besides those of the structure.
    EXPECT_THAT(page.rows(8002), testing::IsSupersetOf({"STREET", "TOWN", "POSTCODE"}));
    segment.apply();
    EXPECT_THAT(stored(query), ElementsAre("1|ADDRESS<MAIN:V1>|80"));
    // A length typed over the structure's 80 must hold without loosening the tie to the structure.
    page.type(8058, "84");
    segment.ok();
    EXPECT_THAT(stored(query), ElementsAre("1|ADDRESS<MAIN:V1>|84"));

    restart();
    segment = open(place);
    page = segment.page(place.tab);
    EXPECT_THAT(valuesOf(page, {8197, 8078}), ElementsAre("1", "ADDRESS<MAIN:V1>"));
    const Texts fields = page.table(8002);
    page.click(8197);
    segment.apply();
    EXPECT_THAT(valuesOf(page, {8197, 8078}), ElementsAre("0", ""));
    segment.ok();
    // Giving up the structure empties its two columns but keeps the length of 84; the fields must
    // survive too, as the last comparison shows after another restart.
    EXPECT_THAT(stored(query), ElementsAre("||84"));
    restart();
    EXPECT_EQ(open(place).page(place.tab).table(8002), fields);
  }
}

TEST_F(SegmentForms, HisamStoresNoRuleThatItOnlyOffers) {
  // The id must be that of STAFF, which the last query reads by name. Two columns become empty and
  // one gets a value that must be shown and kept as it is.
  execute(
      "UPDATE segment SET insert_rule = '', delete_rule = 'X', insert_position = '' WHERE id = 12");
  const Texts before = dump();
  const Notebook segment = open(hisam);
  const Panel page = segment.page(8058);
  // Tab moves the focus into a combo box and out again, which must not turn the row it offers into
  // a stored value.
  for (const int combo : {8146, 8144, 8150}) page.press(combo, Qt::Key_Tab);
  EXPECT_THAT(valuesOf(page, {8146, 8144, 8150}), ElementsAre("", "X", ""));
  segment.apply();
  EXPECT_EQ(dump(), before);

  page.choose(8150, "LAST");  // the row that was selected under the empty text
  segment.ok();
  EXPECT_THAT(stored("SELECT insert_position FROM " + rowOf(hisam)), ElementsAre("LAST"));
}

TEST_F(SegmentForms, ADedbRootShowsAndKeepsItsSubsetPointers) {
  Notebook segment = open(dedbRoot);
  EXPECT_TRUE(segment.page(8061).isReadOnly(8077));
  segment.page(8061).click(8095).type(8077, "3");
  segment.ok();
  // The first round shows that the value was stored, the second that an OK without edits does not
  // lose it.
  for (int time = 0; time < 2; ++time) {
    restart();
    segment = open(dedbRoot);
    EXPECT_THAT(valuesOf(segment.page(8061), {8095, 8077}), ElementsAre("1", "3"));
    segment.ok();
  }
}

TEST_F(SegmentForms, SubsetPointersGoWithTheDirectDependent) {
  const std::string query = "SELECT direct_dependent, subset_pointers FROM " + rowOf(dedb);
  const Notebook segment = open(dedb);
  const Panel page = segment.page(8061).type(8077, "5").click(8095);
  // The click has switched the direct dependent off. type() throws on a disabled control, so the
  // field must be enabled and yet take no text.
  EXPECT_EQ(page.type(8077, "6").text(8077), "");
  // Switching it on again brings back neither 5 nor 6 but 2, a value that was not typed here.
  EXPECT_EQ(page.click(8095).text(8077), "2");

  page.type(8077, "7");
  segment.apply();
  // After an apply, off and on again returns the applied 7. Once the empty state has been applied,
  // as below, there is nothing to bring back.
  EXPECT_EQ(page.click(8095).click(8095).text(8077), "7");
  page.click(8095);
  segment.apply();
  EXPECT_THAT(stored(query), ElementsAre("0|"));
  page.click(8095);
  segment.ok();
  EXPECT_THAT(stored(query), ElementsAre("1|"));
}

TEST_F(SegmentForms, CancelTakesBackWhatAClickWritesAtOnce) {
  const Texts before = dump();
  const Notebook dbd = openDbd("FEES");
  // 8095 is on for PAID and off for ACCOUNT, so the click is tried in both directions.
  for (const char* name : {"PAID", "ACCOUNT"}) {
    Notebook segment = openSegment(dbd, name);
    const Texts shown = valuesOf(segment.page(8061), {8095, 8077, 8150});
    segment.page(8061).click(8095).choose(8150, "HERE");
    discard(segment);
    // Storing the DBD would carry along whatever the discarded notebook had left in the shared
    // data, and the dump at the end would differ.
    dbd.apply();

    segment = openSegment(dbd, name);
    EXPECT_EQ(valuesOf(segment.page(8061), {8095, 8077, 8150}), shown);
    segment.ok();
  }
  EXPECT_EQ(dump(), before);
}

}  // namespace
