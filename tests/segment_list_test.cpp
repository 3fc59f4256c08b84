// The DBD's first page: its own operands, and the list of its segments.

#include <QAbstractItemView>

#include "tests/support/desk.h"

using namespace driver;

namespace {

// Controls are looked up by number within one page. These belong to page 8046 of a DBD notebook;
// 8030, 8316 and 8322 turn up again on a segment's own page, where they act on fields.
constexpr int kList = 8004;
constexpr int kNew = 8030;
constexpr int kOpen = 8322;
constexpr int kDelete = 8316;
constexpr int kUp = 44019;
constexpr int kDown = 44020;

// The tests edit the list through the notebook and then compare two places: the rows on the page,
// which show an edit at once, and the segment table, which a move does not reach until the DBD is
// stored.
class SegmentList : public Desk {
 protected:
  // Reads the table and not the page, so an unsaved move or deletion does not show here. The id 1
  // is that of MEMBERS; a test on another DBD needs its own query.
  Texts storedOrder() const {
    return stored("SELECT name FROM segment WHERE dbd_id = 1 ORDER BY position");
  }

  /// Adds segments to the DBD until it has so many.
  void fillUp(const std::string& dbd, int count) const {
    // n starts at the number of segments already there and counts up to the wanted one; its lowest
    // row stands for an existing segment and is left out. MEMBERS has 4, so filling it to 100
    // gives i = 4 to 100 and inserts S5 to S100. A DBD that has enough yields a single row in n,
    // and nothing is inserted.
    execute("WITH RECURSIVE own(id) AS (SELECT id FROM dbd WHERE name = '" + dbd +
            "'), n(i) AS (SELECT count(*) FROM segment WHERE dbd_id IN own"
            "             UNION SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) +
            ") INSERT INTO segment (dbd_id, position, name)"
            "  SELECT id, i, 'S' || i FROM own, n WHERE i > (SELECT min(i) FROM n)");
  }

  /// "+" for a button that is selected and "-" for one that is not; in brackets when disabled.
  static std::string choices(const Panel& page) {
    std::string states;
    // The order of the ids is the order of the signs. 8033 and 8037 exclude each other, and 8032
    // is the option that needs 8037, so "+-[-]" means no VSAM and therefore no option.
    for (const int id : {8033, 8037, 8032}) {
      const std::string state = page.isChecked(id) ? "+" : "-";
      states += page.isEnabled(id) ? state : '[' + state + ']';
    }
    return states;
  }

  static std::vector<bool> rowButtons(const Panel& page) {
    return {page.isEnabled(kOpen), page.isEnabled(kDelete), page.isEnabled(kUp),
            page.isEnabled(kDown)};
  }
};

TEST_F(SegmentList, TheAccessTypeDecidesAboutVsam) {
  const std::map<std::string, std::string> cases{
      {"MEMBERS", "-+-"},       {"BOOKS", "-+-"},         {"BRANCHES", "[-][+]-"},
      {"NAMEIX", "[-][+]-"},    {"GENRES", "[-][+]-"},    {"FEES", "[+][-][-]"},
      {"DESKS", "[+][-][-]"},   {"LENDING", "[+][-][-]"}, {"ARCHIVE", "[+][-][-]"},
      {"GATELOG", "[+][-][-]"},
  };
  for (const auto& [name, expected] : cases) {
    const Notebook dbd = openDbd(name);
    EXPECT_EQ(choices(dbd.page(8046)), expected) << name;
    dbd.cancel();
  }
}

TEST_F(SegmentList, OnlyVsamHasTheOption) {
  const std::string query =
      "SELECT vsam, vsam_option, length(version_string) FROM dbd WHERE id = 1";
  const Notebook dbd = openDbd("MEMBERS");
  const Panel page = dbd.page(8046);
  // Of the 300 pasted characters 256 are kept, and the X typed into 8044 leaves HDAM as it was.
  page.click(8032).paste(8056, std::string(300, 'x')).type(8044, "X");
  EXPECT_EQ(page.text(8044), "HDAM");
  dbd.apply();
  EXPECT_THAT(stored(query), ElementsAre("1|1|256"));

  EXPECT_EQ(choices(page.click(8033)), "+-[-]");
  // The option comes back ticked: leaving VSAM only hides the choice while the page is open.
  EXPECT_EQ(choices(page.click(8037)), "-++");
  page.click(8033);
  dbd.apply();
  // Stored without VSAM, the option is written as 0 and not as the tick that the page remembered.
  EXPECT_THAT(stored(query), ElementsAre("0|0|256"));
}

TEST_F(SegmentList, AMovedSegmentStaysSelectedAndStopsAtTheEnds) {
  const Notebook dbd = openDbd("MEMBERS");
  const Panel page = dbd.page(8046);
  // LOAN starts third, so two clicks take it to the top and the third must do nothing.
  page.select(kList, "LOAN").click(kUp).click(kUp).click(kUp);
  EXPECT_THAT(page.rows(kList), ElementsAre("LOAN", "MEMBER", "HOME", "REMINDER"));
  page.select(kList, "HOME").click(kDown).click(kDown);
  EXPECT_EQ(page.selection(kList), "HOME");
  EXPECT_THAT(storedOrder(), ElementsAre("MEMBER", "HOME", "LOAN", "REMINDER"));

  // Parents are offered from the order on the page, not the stored one: LOAN now comes first, so
  // it can only be a root.
  EXPECT_THAT(openSegment(dbd, "LOAN").page(8057).rows(8148), ElementsAre("0"));
  // The offer climbs from the segment just before: REMINDER, then its parent LOAN, then LOAN's
  // parent MEMBER.
  EXPECT_THAT(openSegment(dbd, "HOME").page(8057).rows(8148),
              ElementsAre("0", "REMINDER", "LOAN", "MEMBER"));
  dbd.ok();
  EXPECT_THAT(storedOrder(), ElementsAre("LOAN", "MEMBER", "REMINDER", "HOME"));
}

TEST_F(SegmentList, AMoveSurvivesEveryRefill) {
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook renamed = openSegment(dbd, "MEMBER").name("PATRON");
  const Notebook deleted = openSegment(dbd, "REMINDER");
  dbd.page(8046).select(kList, "LOAN");
  // FINE is opened while LOAN is selected, which fixes its place behind LOAN wherever LOAN is
  // moved afterwards.
  const Notebook added = newSegment(dbd, "FINE");
  dbd.page(8046).select(kList, "LOAN").click(kUp);

  // A rename, a deletion and an addition each change the list after the unsaved move; LOAN must
  // stay ahead of HOME through all three.
  renamed.ok();
  deleted.menu(8115);
  added.ok();
  EXPECT_THAT(dbd.table(kList),
              ElementsAre("PATRON|0|60", "LOAN|PATRON|24", "FINE||0", "HOME|PATRON|80"));
  dbd.ok();
  EXPECT_THAT(storedOrder(), ElementsAre("PATRON", "LOAN", "FINE", "HOME"));
}

TEST_F(SegmentList, AMoveKeepsASegmentThatTheListDoesNotShow) {
  const Notebook dbd = openDbd("MEMBERS");
  // Inserted behind the open notebook's back, so its list has four rows while the table has five.
  // Storing the new order must neither drop THEIRS nor push it from the end.
  execute("INSERT INTO segment (dbd_id, position, name) VALUES (1, 5, 'THEIRS')");
  dbd.page(8046).select(kList, "HOME").click(kDown);
  dbd.ok();
  EXPECT_THAT(storedOrder(), ElementsAre("MEMBER", "LOAN", "HOME", "REMINDER", "THEIRS"));
}

TEST_F(SegmentList, ANewSegmentFollowsTheSelectedOneOrElseComesLast) {
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(8046).select(kList, "HOME");
  newSegment(dbd, "WORK").ok();
  EXPECT_EQ(dbd.selection(kList), "WORK");

  const Notebook orphan = newSegment(dbd, "LAST");
  // Deletes WORK, which LAST was to follow. The selection moves on to another row, but LAST does
  // not attach itself to that one and goes to the end.
  dbd.page(8046).click(kDelete);
  orphan.ok();
  EXPECT_THAT(dbd.rows(kList), ElementsAre("MEMBER", "HOME", "LOAN", "REMINDER", "LAST"));
  // WORK is still in the table because its deletion waits for the DBD to be stored, whereas LAST
  // was written by its own OK.
  EXPECT_THAT(storedOrder(), ElementsAre("MEMBER", "HOME", "WORK", "LOAN", "REMINDER", "LAST"));
}

TEST_F(SegmentList, TheButtonsFollowTheSelection) {
  const Notebook dbd = newDbd("SHOP", "HDAM");
  const Panel page = dbd.page(8046);
  EXPECT_THAT(rowButtons(page), testing::Each(false));
  newSegment(dbd, "CLIENT").ok();
  // The list refuses to be left without a selection, so CLIENT stays selected. Up and Down are
  // enabled even for a single row, where they have nowhere to move it.
  EXPECT_THAT(rowButtons(page.deselect(kList)), testing::Each(true));
  EXPECT_EQ(page.selection(kList), "CLIENT");
  EXPECT_THAT(rowButtons(page.click(kDelete)), testing::Each(false));
}

TEST_F(SegmentList, ADeletedSegmentIsNotOfferedAsAParent) {
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(8046).select(kList, "LOAN").click(kDelete);
  EXPECT_EQ(dbd.selection(kList), "REMINDER");
  // REMINDER's parent LOAN is deleted, so the climb passes over it and goes on to MEMBER.
  EXPECT_THAT(newSegment(dbd, "FINE").page(8057).rows(8148),
              ElementsAre("0", "REMINDER", "MEMBER"));
  EXPECT_THAT(openSegment(dbd, "REMINDER").page(8057).rows(8148),
              testing::Not(testing::Contains("LOAN")));
}

TEST_F(SegmentList, TheAccessMethodLimitsTheSegments) {
  const std::map<std::string, int> limits{
      {"MEMBERS", 255}, {"BOOKS", 255}, {"BRANCHES", 255}, {"ARCHIVE", 255}, {"LENDING", 255},
      {"FEES", 127},    {"DESKS", 1},   {"NAMEIX", 1},     {"GATELOG", 1},   {"GENRES", 1}};
  for (const auto& [name, limit] : limits) {
    SCOPED_TRACE(name);
    fillUp(name, limit);
    const Notebook dbd = openDbd(name);
    dbd.page(8046).click(kNew);
    EXPECT_THAT(messages(), ElementsAre("RYN2126E"));

    // A deletion makes room for one, even when two notebooks want it.
    dbd.page(8046).selectAt(kList, limit - 1).click(kDelete);
    const Notebook first = newSegment(dbd, "FIRST");
    const Notebook second = newSegment(dbd, "SECOND");
    first.ok();
    second.ok();
    EXPECT_THAT(messages(), ElementsAre("RYN2126E"));
    discard(second);
    EXPECT_EQ(dbd.rows(kList).size(), limit);
    dbd.cancel();
  }
}

TEST_F(SegmentList, ALongListStaysWhereItIsScrolledTo) {
  fillUp("MEMBERS", 100);
  const Panel page = openDbd("MEMBERS").page(8046);
  const auto& view = page.find<QAbstractItemView>(kList);
  const auto topRow = [&] { return view.indexAt({5, 5}).data().toString().toStdString(); };
  // The two steps up leave S58 current with S59 and S60 just passed, so moving it down by one
  // keeps it among rows that were already in view.
  page.select(kList, "S60").press(kList, Qt::Key_Up).press(kList, Qt::Key_Up);
  const std::string before = topRow();
  // Without a scrolled list the comparison below would hold trivially.
  ASSERT_NE(before, "MEMBER");
  page.click(kDown).click(kDelete);
  EXPECT_EQ(topRow(), before);
}

}  // namespace
