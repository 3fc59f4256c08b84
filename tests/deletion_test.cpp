#include "tests/support/desk.h"

using namespace driver;

namespace {

// The INDEX page, and the XDFLD notebook that its Details opens.
constexpr int kIndexTab = 8054, kTargetSegment = 8168, kDetails = 8343;
constexpr int kXdfldTab = 8069, kExit = 8204;
// The logical children page.
constexpr int kChildrenTab = 8065, kChildSearch = 8192, kChild = 8190, kAdd = 8030;
// The DBD's list of segments.
constexpr int kSegmentsTab = 8046, kSegments = 8004, kDelete = 8316;
// The source segment of an XDFLD, whose fields its keys page offers.
constexpr int kSource = 8155;
// A segment's list of XDFLDs, and the HDAM page.
constexpr int kXdfldsTab = 8068, kXdflds = 8006, kHdamTab = 8047, kAnchorPoints = 8045;

class UnderHome : public Desk {
 protected:
  /// On the logical children page of BOOK's notebook, searches MEMBERS and adds HOME.
  static void addHomeAsLogicalChild(const Notebook& book) {
    search(book.page(kChildrenTab), kChildSearch, "MEMBERS");
    book.page(kChildrenTab).choose(kChild, "HOME").click(kAdd);
  }

  /// What the file holds under HOME, of each kind that goes with it.
  Texts underHome() const {
    return stored(
        "SELECT 'xdfld ' || name FROM xdfld WHERE segment_id = 2 UNION ALL "
        "SELECT 'relationship ' || child_segment_name || ' - ' || parent_segment_name"
        "  FROM relationship WHERE 2 IN (child_segment_id, parent_segment_id) UNION ALL "
        "SELECT 'exit ' || name FROM exit_routine WHERE segment_id = 2 UNION ALL "
        "SELECT 'field ' || name FROM field WHERE segment_id = 2 ORDER BY 1");
  }
};

/// The parameter: which of the stores below, and whether HOME's Delete comes first.
class ADeletion : public UnderHome, public testing::WithParamInterface<std::tuple<int, bool>> {};

using ADeletionOfARead = UnderHome;

// Another notebook of this host, or a tool, stores something under HOME while the notebook of
// MEMBERS shows HOME, before or after its Delete. The store that deletes HOME says so first.
INSTANTIATE_TEST_SUITE_P(Of, ADeletion, testing::Combine(testing::Range(0, 4), testing::Bool()));

TEST_P(ADeletion, SaysWhatWasStoredUnderTheSegmentSinceItsNotebookReadIt) {
  const struct {
    const char* what;
    std::function<void()> storeUnderHome;
    const char* named;
  } cases[] = {
      {"an XDFLD that its index DBD moves there",
       [&] {
         const Notebook index = openDbd("NAMEIX");
         index.page(kIndexTab).choose(kTargetSegment, "HOME");
         const Notebook xdfld = openedBy(8102, [&] { index.page(kIndexTab).click(kDetails); });
         xdfld.page(kXdfldTab).type(kExit, "XEXIT");
         xdfld.ok();
         index.ok();
       },
       "xdfld BYNAME"},
      {"a relationship that the other end adds",
       [&] {
         const Notebook book = openSegment(openDbd("BOOKS"), "BOOK");
         addHomeAsLogicalChild(book);
         book.ok();
       },
       "relationship HOME - BOOK"},
      {"an exit that a tool adds",
       [&] { execute("INSERT INTO exit_routine (segment_id, name) VALUES (2, 'THEIRS')"); },
       "exit THEIRS"},
      {"a field that a tool changes and leaves its revision",
       [&] {
         execute("UPDATE field SET bytes = bytes + 1 WHERE segment_id = 2 AND name = 'TOWN'");
       },
       "field TOWN"},
  };
  const auto [which, deletesFirst] = GetParam();
  const auto& [what, storeUnderHome, named] = cases[which];
  {
    {
      SCOPED_TRACE(std::string(what) + (deletesFirst ? ", after the Delete" : ", before it"));
      const Notebook members = openDbd("MEMBERS");
      const auto deleteHome = [&] {
        members.page(kSegmentsTab).select(kSegments, "HOME").click(kDelete);
      };
      if (deletesFirst) deleteHome();
      storeUnderHome();
      if (!deletesFirst) deleteHome();
      const Texts before = underHome();
      ASSERT_THAT(before, testing::Contains(named));

      members.ok();
      const MessageReader::Message refusal = message();
      EXPECT_EQ(refusal.id, "RYN3035E");
      EXPECT_THAT(refusal.text, HasSubstr(std::string(named).substr(std::string(named).find(' '))));
      EXPECT_EQ(underHome(), before);

      // Said once, it goes with HOME.
      members.ok();
      EXPECT_FALSE(members.isOpen());
      EXPECT_THAT(underHome(), IsEmpty());
      EXPECT_THAT(
          stored("SELECT count(*) FROM xdfld_key WHERE xdfld_id NOT IN (SELECT id FROM xdfld)"),
          ElementsAre("0"));
    }
  }
}

// A new name of what a row refers to changes what the row shows, and nothing of the row itself.
TEST_F(UnderHome, ASegmentTakesAlongARowThatOnlyANewNameElsewhereHasChanged) {
  const struct {
    const char* what;
    std::function<void()> rename;
  } cases[] = {
      {"its other end, in this host",
       [&] {
         const Notebook book = openSegment(openDbd("BOOKS"), "BOOK");
         book.name("VOLUME").ok();
       }},
      {"the DBD of its other end, by a tool",
       [&] { execute("UPDATE dbd SET name = 'CATALOG', revision = revision + 1 WHERE id = 2"); }},
  };
  keepStart();
  for (const auto& [what, rename] : cases) {
    SCOPED_TRACE(what);
    startAgain();
    const Notebook members = openDbd("MEMBERS");
    rename();
    ASSERT_THAT(stored("SELECT count(*) FROM relationship WHERE child_segment_id = 3"),
                ElementsAre("1"));
    members.page(kSegmentsTab).select(kSegments, "LOAN").click(kDelete);
    members.ok();
    EXPECT_FALSE(members.isOpen());
    EXPECT_THAT(stored("SELECT count(*) FROM relationship WHERE child_segment_id = 3"),
                ElementsAre("0"));
  }
}

// Nor does the null that a deletion leaves in a reference change the row that has it.
TEST_F(UnderHome, ASegmentTakesAlongARowWhosePairTheSameStoreHasDeleted) {
  execute(
      "UPDATE relationship SET pair_segment_id = 2, pair_segment_name = 'HOME',"
      " revision = revision + 1 WHERE child_segment_id = 3");
  const Notebook members = openDbd("MEMBERS");
  for (const char* segment : {"HOME", "LOAN"}) {
    members.page(kSegmentsTab).select(kSegments, segment).click(kDelete);
  }
  members.ok();
  EXPECT_FALSE(members.isOpen());
  EXPECT_THAT(stored("SELECT count(*) FROM relationship"), ElementsAre("0"));
}

// A segment that a page reads only to offer its fields has shown nothing else of it.
TEST_F(ADeletionOfARead, SegmentSaysWhatWasStoredUnderItSince) {
  const Notebook members = openDbd("MEMBERS");
  execute("INSERT INTO exit_routine (segment_id, name) VALUES (2, 'THEIRS')");
  const Notebook xdfld = openXdfld(openSegment(members, "MEMBER"));
  xdfld.page(kXdfldTab).choose(kSource, "HOME");
  discard(xdfld);
  members.page(kSegmentsTab).select(kSegments, "HOME").click(kDelete);
  const Texts before = underHome();

  members.ok();
  EXPECT_THAT(message().text, HasSubstr("THEIRS has been stored under the segment HOME"));
  EXPECT_EQ(underHome(), before);

  // Opening the segment's notebook shows all of it.
  discard(members);
  const Notebook again = openDbd("MEMBERS");
  openSegment(again, "HOME").cancel();
  again.page(kSegmentsTab).select(kSegments, "HOME").click(kDelete);
  again.ok();
  EXPECT_THAT(underHome(), IsEmpty());
}

// A rehearsal of MEMBERS's store, before REMINDER takes the name of HOME, finds THEIRS under HOME
// and is refused for another reason. What it found is still said by the store that would take it.
TEST_F(UnderHome, ADryRunSeesNothing) {
  const Notebook members = openDbd("MEMBERS");
  members.page(kSegmentsTab).select(kSegments, "HOME").click(kDelete);
  execute("INSERT INTO exit_routine (segment_id, name) VALUES (2, 'THEIRS')");
  members.page(kHdamTab).type(kAnchorPoints, "300");
  const Notebook reminder = openSegment(members, "REMINDER").name("HOME");
  reminder.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN2090E"));

  members.page(kHdamTab).type(kAnchorPoints, "2");
  reminder.ok();
  EXPECT_THAT(message().text, HasSubstr("THEIRS has been stored under the segment HOME"));
  EXPECT_THAT(underHome(), testing::Contains("exit THEIRS"));
}

// Once the user has deleted a row, its copy takes nothing that is read or told after: neither when
// its notebook closes over a tool's change, nor the news of another notebook's store. The store of
// the deletion is refused.
TEST_F(UnderHome, ADeletedCopyTakesNothingReadOrToldAfter) {
  const struct {
    const char* what;
    /// Returns the notebook that stores the deletion.
    std::function<Notebook(const Notebook& members)> deleteAndChange;
    const char* query;
  } cases[] = {
      {"a segment that a tool changes",
       [&](const Notebook& members) {
         const Notebook home = openSegment(members, "HOME");
         execute("UPDATE segment SET max_bytes = 99, revision = revision + 1 WHERE id = 2");
         members.page(kSegmentsTab).select(kSegments, "HOME").click(kDelete);
         EXPECT_FALSE(home.isOpen());
         return members;
       },
       "SELECT max_bytes FROM segment WHERE id = 2"},
      {"an XDFLD that its index DBD stores",
       [&](const Notebook& members) {
         const Notebook member = openSegment(members, "MEMBER");
         member.page(kXdfldsTab).selectAt(kXdflds, 0).click(kDelete);
         const Notebook index = openDbd("NAMEIX");
         const Notebook xdfld = openedBy(8102, [&] { index.page(kIndexTab).click(kDetails); });
         xdfld.page(kXdfldTab).type(kExit, "EXITONE");
         xdfld.ok();
         index.ok();
         return member;
       },
       "SELECT name, exit_routine FROM xdfld"},
  };
  keepStart();
  for (const auto& [what, deleteAndChange, query] : cases) {
    SCOPED_TRACE(what);
    startAgain();
    const Notebook notebook = deleteAndChange(openDbd("MEMBERS"));
    const Texts before = stored(query);
    expectRefusal(notebook, "RYN3020E");
    EXPECT_EQ(stored(query), before);
  }
}

// A logical parent that a tool has stored for HOME, which no notebook here has read, does not give
// way unsaid to the logical child that BOOK adds.
TEST_F(UnderHome, ARelationshipThatNoNotebookHasReadDoesNotGiveWay) {
  const Notebook book = openSegment(openDbd("BOOKS"), "BOOK");
  execute(
      "INSERT INTO relationship (child_dbd_id, child_dbd_name, child_segment_id, "
      "  child_segment_name, parent_dbd_id, parent_dbd_name, parent_segment_name, counter, "
      "  pointer_kind)"
      "  VALUES (1, 'MEMBERS<MAIN:V1>', 2, 'HOME', 2, 'BOOKS<MAIN:V1>', '', 1, 'DBLE')");
  const Texts before = underHome();
  addHomeAsLogicalChild(book);
  expectRefusal(book, "RYN3020E");
  EXPECT_EQ(underHome(), before);
}

// What this host stores under HOME after its Delete was pressed is said, also once HOME's
// notebook has shown all that it had.
TEST_F(UnderHome, WhatIsStoredHereAfterTheDeleteIsSaid) {
  const struct {
    const char* what;
    std::function<void()> storeUnderHome;
  } cases[] = {
      {"a logical child",
       [&] {
         const Notebook book = openSegment(openDbd("BOOKS"), "BOOK");
         addHomeAsLogicalChild(book);
         book.ok();
       }},
      {"a retargeted XDFLD",
       [&] {
         const Notebook index = openDbd("NAMEIX");
         index.page(kIndexTab).choose(kTargetSegment, "HOME");
         index.ok();
       }},
  };
  keepStart();
  for (const auto& [what, storeUnderHome] : cases) {
    SCOPED_TRACE(what);
    startAgain();
    const Notebook members = openDbd("MEMBERS");
    openSegment(members, "HOME").cancel();
    members.page(kSegmentsTab).select(kSegments, "HOME").click(kDelete);
    storeUnderHome();
    const Texts before = underHome();
    members.ok();
    EXPECT_THAT(messages(), ElementsAre("RYN3035E"));
    EXPECT_EQ(underHome(), before);
  }
}

}  // namespace
