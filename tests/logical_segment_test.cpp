/*
 * Drives the page on which a segment of a LOGICAL DBD gets its sources from other DBDs, and checks
 * both what the controls show and what reaches the file. Choosing a source DBD refills the rows of
 * the first segment; choosing a segment with a relationship brings in the second source, which the
 * concatenated box switches on. OK or apply then stores the segment, and sourcesOf reads its row
 * back. Where an edit should cancel itself out, the tests compare whole dumps taken before and
 * after, so a stray write to another row shows too.
 */
#include <functional>

#include <QAbstractButton>

#include "tests/support/desk.h"

using namespace driver;

namespace {

constexpr int kTab = 8060;
// kSourceDbd picks the DBD whose segments kSegment1 offers, while kDbd1 shows the DBD of the first
// source itself. Names ending in 2 belong to the concatenated source.
constexpr int kParent = 8148, kSourceDbd = 8069, kSearch = 8160, kConcatenated = 8035;
constexpr int kSegment1 = 8155, kDbd1 = 8074, kData1 = 8171;
constexpr int kSegment2 = 8076, kDbd2 = 8075, kData2 = 8038;

/// In the sample's LENDING, READER stands for MEMBER, and BORROWED for LOAN with its parent BOOK.
class LogicalSegment : public Desk {
 protected:
  /// Both sources as they are stored. The numbers after the names are their identities.
  std::string sourcesOf(const std::string& segment) const {
    // A missing value leaves nothing between its bars: "|LOAN||1|0||||1" has a segment name but
    // neither DBD nor identity. The name goes into the SQL as it is, so it must hold no quote, and
    // at(0) fails the test if no such segment is stored.
    return stored(R"(
        SELECT source1_dbd_name, source1_segment_name, source1_segment_id, source1_data,
               concatenated, source2_dbd_name, source2_segment_name, source2_segment_id,
               source2_data
          FROM segment WHERE name = ')" +
                  segment + "'")
        .at(0);
  }

  // The tick of the second Data box is not checked, since it differs from case to case: the new
  // PERSON stores 1 there, BORROWED moved to HOME stores 0.
  static void expectNoSecondSource(const Panel& page) {
    EXPECT_FALSE(page.isEnabled(kConcatenated));
    EXPECT_FALSE(page.isChecked(kConcatenated));
    EXPECT_FALSE(page.isEnabled(kData2));
    EXPECT_EQ(page.text(kSegment2) + page.text(kDbd2), "");
  }
};

TEST_F(LogicalSegment, ANewDbdIsBuiltWithAConcatenatedSegment) {
  const Notebook dbd = newDbd("SHELVES", "LOGICAL");
  const Notebook root = newSegment(dbd, "PERSON");
  Panel page = root.page(kTab);
  EXPECT_TRUE(page.isChecked(kData1) && page.isChecked(kData2));
  EXPECT_EQ(page.find<QAbstractButton>(kData1).text(), "Data");
  EXPECT_EQ(page.find<QAbstractButton>(kData2).text(), "Data");
  search(page, kSearch, "MEMBERS");
  // Finding the same DBD a second time must not add it to the rows again.
  search(page, kSearch, "MEMBERS");
  EXPECT_THAT(page.rows(kSourceDbd), ElementsAre("", "MEMBERS<MAIN:V1>"));
  EXPECT_THAT(page.rows(kSegment1), ElementsAre("", "MEMBER", "HOME", "LOAN", "REMINDER"));
  // A parent of "0" makes the segment a root. MEMBER has no relationship that leads to a second
  // source.
  page.choose(kParent, "0").choose(kSegment1, "MEMBER");
  expectNoSecondSource(page);
  root.ok();

  const Notebook child = newSegment(dbd, "HELD");
  page = child.page(kTab);
  EXPECT_EQ(page.text(kSourceDbd), "");
  // The DBD found on the root's page is offered here without a new search, but it is not chosen.
  EXPECT_THAT(page.rows(kSourceDbd), ElementsAre("", "MEMBERS<MAIN:V1>"));
  page.choose(kParent, "PERSON").choose(kSourceDbd, "MEMBERS<MAIN:V1>").choose(kSegment1, "LOAN");
  // BOOK follows from LOAN's relationship, so the entry is filled in and cannot be edited.
  EXPECT_EQ(page.text(kSegment2), "BOOK");
  EXPECT_FALSE(page.isEnabled(kSegment2));
  // Ticking the concatenated box makes BOOKS one of the DBDs in use, and the second click takes
  // the tick from the first Data box. That gives the "3|0|1" stored below: LOAN's identity, no
  // data, concatenated.
  page.click(kConcatenated).click(kData1);
  EXPECT_THAT(page.rows(kSourceDbd), ElementsAre("", "MEMBERS<MAIN:V1>", "BOOKS<MAIN:V1>"));
  child.ok();

  restart();
  EXPECT_EQ(sourcesOf("PERSON"), "MEMBERS<MAIN:V1>|MEMBER|1|1|0||||1");
  EXPECT_EQ(sourcesOf("HELD"), "MEMBERS<MAIN:V1>|LOAN|3|0|1|BOOKS<MAIN:V1>|BOOK|5|1");
  // After the restart the page can only show what was read back from the file.
  page = openSegment(openDbd("SHELVES"), "HELD").page(kTab);
  EXPECT_EQ(page.text(kParent), "PERSON");
  EXPECT_EQ(page.text(kDbd1) + page.text(kSegment1), "MEMBERS<MAIN:V1>LOAN");
  EXPECT_EQ(page.text(kDbd2) + page.text(kSegment2), "BOOKS<MAIN:V1>BOOK");
  EXPECT_TRUE(page.isChecked(kConcatenated) && page.isEnabled(kData2));
  EXPECT_FALSE(page.isChecked(kData1));
}

TEST_F(LogicalSegment, AnotherDbdClearsTheSourcesAndALogicalParentLeadsToItsChildsParent) {
  const Notebook segment = openSegment(openDbd("LENDING"), "BORROWED");
  const Panel page = segment.page(kTab);
  // Choosing the DBD that is already shown must leave both sources alone; a different one, as
  // below, clears them.
  page.choose(kSourceDbd, "MEMBERS<MAIN:V1>");
  EXPECT_EQ(page.text(kSegment1) + page.text(kSegment2), "LOANBOOK");

  page.choose(kSourceDbd, "BOOKS<MAIN:V1>");
  EXPECT_EQ(page.text(kDbd1), "BOOKS<MAIN:V1>");
  EXPECT_EQ(page.text(kSegment1), "");
  EXPECT_THAT(page.rows(kSegment1), ElementsAre("", "BOOK", "COPY"));
  expectNoSecondSource(page);

  // Seen from the logical parent, the way leads from BOOK to its logical child LOAN and on to
  // LOAN's physical parent, so MEMBER becomes the second source.
  page.choose(kSegment1, "BOOK").click(kConcatenated);
  segment.ok();
  EXPECT_EQ(sourcesOf("BORROWED"), "BOOKS<MAIN:V1>|BOOK|5|1|1|MEMBERS<MAIN:V1>|MEMBER|1|1");
}

TEST_F(LogicalSegment, ASourceWithoutARelationshipHasNoSecondOne) {
  const Notebook dbd = openDbd("LENDING");
  Notebook segment = openSegment(dbd, "BORROWED");
  // Unticking the box turns off the concatenation but keeps the second source: the row still names
  // BOOK, with 0 in the concatenated column.
  segment.page(kTab).click(kConcatenated);
  segment.ok();
  EXPECT_EQ(sourcesOf("BORROWED"), "MEMBERS<MAIN:V1>|LOAN|3|1|0|BOOKS<MAIN:V1>|BOOK|5|1");
  EXPECT_FALSE(openSegment(dbd, "READER").isEnabled(kConcatenated));

  segment = openSegment(dbd, "BORROWED");
  // The box was stored unticked, so this click ticks it. HOME has no relationship, and choosing it
  // must take away both the tick and the second source.
  segment.page(kTab).click(kConcatenated).choose(kSegment1, "HOME");
  expectNoSecondSource(segment);
  segment.ok();
  EXPECT_EQ(sourcesOf("BORROWED"), "MEMBERS<MAIN:V1>|HOME|2|1|0||||0");
}

TEST_F(LogicalSegment, TheNameOfADeletedSourceStaysUntilItIsChosenAgain) {
  execute("DELETE FROM segment WHERE name = 'LOAN'");
  // The dump is taken after the deletion, so it already holds the dangling name that storing must
  // not touch.
  const Texts before = dump();
  const Notebook dbd = openDbd("LENDING");
  Notebook segment = openSegment(dbd, "BORROWED");
  EXPECT_EQ(segment.text(kSegment1), "LOAN");
  // The lost name comes last, behind the segments that still exist, so the entry can go on showing
  // it.
  EXPECT_THAT(segment.rows(kSegment1), ElementsAre("", "MEMBER", "HOME", "REMINDER", "LOAN"));
  segment.ok();
  EXPECT_EQ(dump(), before);

  newSegment(openDbd("MEMBERS"), "LOAN").ok();
  segment = openSegment(dbd, "BORROWED");
  // The new LOAN has another identity, 20 instead of 3. The source takes it over when the name is
  // chosen from the rows.
  segment.choose(kSegment1, "LOAN");
  segment.ok();
  EXPECT_THAT(sourcesOf("BORROWED"), HasSubstr("|LOAN|20|"));
}

TEST_F(LogicalSegment, GoingBackToTheStoredSourceLeavesNoTrace) {
  // One detour stays within the source DBD, the other passes through another DBD, which also
  // clears the segment. Both lose the second source on the way and must get it back with LOAN.
  const std::vector<std::function<void(const Panel&)>> detours = {
      [](const Panel& page) { page.choose(kSegment1, "HOME"); },
      [](const Panel& page) {
        search(page, kSearch, "ARCHIVE");
        page.choose(kSegment1, "YEAR");
        search(page, kSearch, "MEMBERS");
      },
  };
  const Texts before = dump();
  const Notebook dbd = openDbd("LENDING");
  for (const auto& detour : detours) {
    const Notebook segment = openSegment(dbd, "BORROWED");
    detour(segment.page(kTab));
    segment.choose(kSegment1, "LOAN");
    // HOME and YEAR had taken these ticks away; they return because the stored source had them.
    EXPECT_TRUE(segment.isChecked(kConcatenated));
    EXPECT_TRUE(segment.isChecked(kData2));
    segment.ok();
    EXPECT_EQ(dump(), before);
  }

  // What the user has unticked stays so, and what is stored is the new start.
  const Notebook segment = openSegment(dbd, "BORROWED");
  const Panel page = segment.page(kTab);
  // The untick comes before the detour, so returning to LOAN must bring back the concatenated box
  // but not the Data box, hence "1|0".
  page.click(kData2).choose(kSegment1, "HOME").choose(kSegment1, "LOAN");
  segment.apply();
  const std::string boxes =
      "SELECT concatenated, source2_data FROM segment WHERE name = 'BORROWED'";
  EXPECT_THAT(stored(boxes), ElementsAre("1|0"));
  page.choose(kSegment1, "HOME");
  // This makes HOME, without a second source, the stored state. LOAN is then a new choice, and the
  // box starts unticked.
  segment.apply();
  page.choose(kSegment1, "LOAN");
  EXPECT_FALSE(page.isChecked(kConcatenated));
}

TEST_F(LogicalSegment, TheConcatenatedBoxTickedAgainLeavesNoTrace) {
  // With 0 stored, a page that simply ticked the Data box along with the concatenated one would
  // write a 1 and change the dump.
  execute("UPDATE segment SET source2_data = 0 WHERE name = 'BORROWED'");
  const Texts before = dump();
  const Notebook dbd = openDbd("LENDING");
  const Notebook segment = openSegment(dbd, "BORROWED");
  segment.page(kTab).click(kConcatenated).click(kConcatenated);
  EXPECT_FALSE(segment.isChecked(kData2));
  segment.ok();
  EXPECT_EQ(dump(), before);

  // Unticked by the user, it stays so across a detour of the source.
  const Notebook again = openSegment(dbd, "BORROWED");
  again.page(kTab).click(kConcatenated).choose(kSegment1, "HOME").choose(kSegment1, "LOAN");
  EXPECT_FALSE(again.isChecked(kConcatenated));
}

// The box, the DBD entry and the segment rows all show the segment's own source.
TEST_F(LogicalSegment, TheSourceDbdBoxShowsWhatTheSegmentHas) {
  const Notebook lending = openDbd("LENDING");
  const Notebook extra = newSegment(lending, "EXTRA");
  Panel page = extra.page(kTab);
  page.choose(kParent, "READER");
  EXPECT_EQ(page.text(kSourceDbd), "");
  // The name is typed without a DBD, so it matches no segment and is stored without an identity.
  page.type(kSegment1, "LOAN");
  extra.ok();
  EXPECT_EQ(sourcesOf("EXTRA"), "|LOAN||1|0||||1");

  const Notebook reader = openSegment(lending, "READER");
  // Another segment of the same DBD now has BOOKS as its source. BORROWED and EXTRA must not pick
  // that up when they are opened next.
  reader.page(kTab).choose(kSourceDbd, "BOOKS<MAIN:V1>").choose(kSegment1, "BOOK");
  reader.ok();
  page = openSegment(lending, "BORROWED").page(kTab);
  EXPECT_EQ(page.text(kSourceDbd) + '|' + page.text(kDbd1), "MEMBERS<MAIN:V1>|MEMBERS<MAIN:V1>");
  EXPECT_THAT(page.rows(kSegment1), ElementsAre("", "MEMBER", "HOME", "LOAN", "REMINDER"));
  page = openSegment(lending, "EXTRA").page(kTab);
  EXPECT_EQ(page.text(kSourceDbd) + '|' + page.text(kDbd1), "|");
}

TEST_F(LogicalSegment, CancelTakesBackAnotherSource) {
  const Notebook dbd = openDbd("LENDING");
  Notebook segment = openSegment(dbd, "BORROWED");
  search(segment.page(kTab), kSearch, "ARCHIVE");
  segment.choose(kSegment1, "YEAR");
  discard(segment);

  const Texts before = dump();
  segment = openSegment(dbd, "BORROWED");
  // The DBD notebook stayed open, so rows left over from ARCHIVE would show here.
  EXPECT_THAT(segment.rows(kSegment1), ElementsAre("", "MEMBER", "HOME", "LOAN", "REMINDER"));
  segment.ok();
  EXPECT_EQ(dump(), before);
}

TEST_F(LogicalSegment, RenamedSourcesShowAndNoEditIsLost) {
  const Notebook lending = openDbd("LENDING");
  const Notebook reader = openSegment(lending, "READER");
  const Notebook borrowed = openSegment(lending, "BORROWED");
  reader.page(kTab).choose(kSegment1, "HOME");
  const Panel page = borrowed.page(kTab);
  // Both notebooks now hold edits that are not stored, READER a real one and BORROWED a detour
  // back to its start, while the sources are renamed beneath them.
  page.choose(kSegment1, "HOME").choose(kSegment1, "LOAN");

  const Notebook members = openDbd("MEMBERS");
  openSegment(members, "LOAN").name("LENT").ok();
  openSegment(members, "HOME").name("HOUSE").ok();
  members.name("PEOPLE").ok();
  EXPECT_EQ(page.text(kDbd1) + page.text(kSegment1), "PEOPLE<MAIN:V1>LENT");
  EXPECT_EQ(page.text(kSourceDbd), "PEOPLE<MAIN:V1>");
  EXPECT_THAT(page.rows(kSourceDbd), ElementsAre("", "PEOPLE<MAIN:V1>", "BOOKS<MAIN:V1>"));

  reader.ok();
  borrowed.ok();
  // The identities 2 and 3 are unchanged: the sources are followed by identity, and the new names
  // are written beside them.
  EXPECT_EQ(sourcesOf("READER"), "PEOPLE<MAIN:V1>|HOUSE|2|1|0||||1");
  EXPECT_EQ(sourcesOf("BORROWED"), "PEOPLE<MAIN:V1>|LENT|3|1|1|BOOKS<MAIN:V1>|BOOK|5|1");
}

}  // namespace
