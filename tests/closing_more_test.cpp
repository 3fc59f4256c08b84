// More of what Cancel, Esc and the close button ask about, and that a question answered "go on
// editing" leaves no trace.

#include <filesystem>

#include "tests/support/desk.h"

using namespace driver;

namespace {

// A number names a control only together with its page: 8056 is both the version text and the
// exits tab, 8145 the device of a group and of the HISAM page, 8148 a segment's parent and a
// logical parent's segment. Reach each control through page() with its own tab, and expect no
// conflict where two constants share a value.
constexpr int kSegmentsTab = 8046, kSegments = 8004, kUp = 44019, kDown = 44020, kNew = 8030;
constexpr int kVersionText = 8056, kVsam = 8037, kOtherMethod = 8033;
constexpr int kHdamTab = 8047, kGroups = 8005, kScan = 8049, kFrequency = 8053, kPercent = 8055;
constexpr int kGroupDevice = 8145, kAlgorithm0 = 8323, kAlgorithm1 = 8324;
constexpr int kDedbTab = 8052, kAreas = 8000, kUow = 8080, kNumericOption = 8045;
constexpr int kExitsTab = 8056, kExits = 8001, kExitName = 8213, kExitKey = 8214;
constexpr int kHisamTab = 8049, kRecord1 = 8064, kDevice = 8145;
constexpr int kIndexTab = 8054, kDd1 = 8051;
constexpr int kSegmentTab = 8057, kLength = 8058, kParent = 8148;
constexpr int kLogicalTab = 8060, kFindSource = 8160, kSourceSegment = 8155;
constexpr int kChildrenTab = 8065, kChildList = 8003, kChild = 8190;
constexpr int kParentTab = 8066, kParentSegment = 8148, kPair = 8194;
constexpr int kFieldTab = 35039, kUsesElement = 8197, kType = 8178;
constexpr int kXdfldTab = 8069, kFirstValue = 8209;
constexpr int kKeysTab = 8070, kFields = 8002, kSearchKeys = 8134, kAddSearchKey = 8229;
constexpr int kRemoveSearchKey = 8232, kDuplicateData = 8208, kAddDuplicateData = 8231;
constexpr int kRemoveDuplicateData = 8234;

// What a Cancel is expected to ask: nothing, RYN3030W where OK would have an edit to store, or
// RYN3031W where entries have been filled in but not taken over by Add or Change.
const Texts kNothing, kEdits{"RYN3030W"}, kEntries{"RYN3031W"};

// The work is a function rather than a finished notebook because the program is restarted before
// each case. It must return the one notebook that is to be cancelled and leave no unread message
// behind.
struct Case {
  const char* what;
  std::function<Notebook()> work;
  Texts questions;
};

class ClosingProbe : public Desk {
 protected:
  Notebook cardno() { return openField(openSegment(openDbd("MEMBERS"), "MEMBER"), "CARDNO"); }
  Notebook byname() { return openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER")); }

  /// Cancels what each case has done: it must ask those questions, each answered by Esc, and stay
  /// open exactly when it has asked.
  void expectQuestions(const std::vector<Case>& cases) {
    for (const auto& each : cases) {
      SCOPED_TRACE(each.what);
      // Esc leaves a notebook open with its input, so without a fresh start it would still be
      // there for the next case, which may open the same DBD.
      restart();
      const Notebook notebook = each.work();
      // messages() gives what has come since it was last read. Reading it here shows that the work
      // itself asked nothing, and keeps such a message from being counted as Cancel's.
      EXPECT_THAT(messages(), IsEmpty());
      notebook.cancel();
      EXPECT_EQ(messages(), each.questions);
      EXPECT_EQ(notebook.isOpen(), !each.questions.empty());
    }
  }
};

// Unticking "uses a shared element" gives the element up: OK stores the field without it. Cancel
// closes the notebook without a question, and the choice is lost.
TEST_F(ClosingProbe, AFieldsElementGivenUpIsAskedAbout) {
  const Notebook stored = cardno();
  stored.page(kFieldTab).click(kUsesElement);
  stored.ok();
  // this-> is needed because the local notebook hides the method of the same name. In the row 1|
  // the 1 says that element_id is null, and nothing stands after the bar for element_name.
  EXPECT_THAT(this->stored("SELECT element_id IS NULL, element_name FROM field WHERE id = 1"),
              ElementsAre("1|"));

  restart();
  const Notebook field = cardno();
  field.page(kFieldTab).click(kUsesElement);
  field.cancel();
  // The click on the element box counts as an edit, so Cancel asks and, with Esc as the answer,
  // the notebook stays open.
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  EXPECT_TRUE(field.isOpen());
}

// The key lists are as they were stored, so nothing would be stored.
TEST_F(ClosingProbe, ASearchKeyRemovedAndAddedBackIsNothing) {
  const Notebook xdfld = byname();
  const Panel page = xdfld.page(kKeysTab);
  page.select(kSearchKeys, "SURNAME").click(kRemoveSearchKey);
  page.select(kFields, "SURNAME").click(kAddSearchKey);
  xdfld.cancel();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_FALSE(xdfld.isOpen());
}

TEST_F(ClosingProbe, AsksWhereSomethingWouldBeLostAndOnlyThere) {
  expectQuestions({
      {"an area's UOW number 20 typed as 020",
       [this] {
         const Notebook dbd = openDbd("FEES");
         // The area holds 20 and the entry 020 is the same number, so the entries still match the
         // selected row and nothing waits for Change.
         dbd.page(kDedbTab).selectAt(kAreas, 0).type(kUow, "020");
         return dbd;
       },
       kNothing},
      {"a group's algorithm clicked away and back",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         dbd.page(kHdamTab).selectAt(kGroups, 0).click(kAlgorithm0).click(kAlgorithm1);
         return dbd;
       },
       kNothing},
      {"a group's device typed as a text that is no row",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         // The entries of a selected group reach the DBD through Change, so a differing device is
         // asked about with RYN3031W. The same text typed straight into the HISAM page further
         // down gives RYN3030W.
         dbd.page(kHdamTab).selectAt(kGroups, 0).type(kGroupDevice, "NOROW");
         return dbd;
       },
       kEntries},
      {"an exit's key box clicked in the entries",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         dbd.page(kExitsTab).selectAt(kExits, 0).click(kExitKey);
         return dbd;
       },
       kEntries},
      {"an exit's name typed without Add",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         dbd.page(kExitsTab).type(kExitName, "NEWEXIT");
         return dbd;
       },
       kEntries},
      {"Up and Down on the segments page",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         dbd.page(kSegmentsTab).select(kSegments, "LOAN").click(kUp).click(kDown);
         return dbd;
       },
       kNothing},
      {"Up on the segments page",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         // LOAN is not the first segment, so Up really changes the order. On a first row this case
         // would have nothing to lose.
         dbd.page(kSegmentsTab).select(kSegments, "LOAN").click(kUp);
         return dbd;
       },
       kEdits},
      {"version text typed back after Up and Down",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         // Up and Down take the typed text into the object, which then holds TYPED when the old
         // text comes back. Cancel has to compare with what is stored, not with what the object
         // held last.
         const Panel page = dbd.page(kSegmentsTab).type(kVersionText, "TYPED");
         page.select(kSegments, "LOAN").click(kUp).click(kDown);
         page.type(kVersionText, "Members and their loans");
         return dbd;
       },
       kNothing},
      {"version text typed back after New, whose notebook is cancelled",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         dbd.page(kSegmentsTab).type(kVersionText, "TYPED");
         // openedBy runs the click and gives the notebook that it opens. Cancelling that one
         // untouched must ask nothing either, or the check for messages before the DBD's own
         // Cancel would fail.
         const Notebook fresh = openedBy(8101, [&] { dbd.page(kSegmentsTab).click(kNew); });
         fresh.cancel();
         dbd.page(kSegmentsTab).type(kVersionText, "Members and their loans");
         return dbd;
       },
       kNothing},
      {"VSAM clicked away and back",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         dbd.page(kSegmentsTab).click(kOtherMethod).click(kVsam);
         return dbd;
       },
       kNothing},
      {"DEDB numeric option stepped up and down",
       [this] {
         const Notebook dbd = openDbd("FEES");
         dbd.page(kDedbTab).type(kNumericOption, "2").type(kNumericOption, "1");
         return dbd;
       },
       kNothing},
      {"DEDB numeric option typed as 01",
       [this] {
         const Notebook dbd = openDbd("FEES");
         dbd.page(kDedbTab).type(kNumericOption, "01");
         return dbd;
       },
       kNothing},
      {"a segment's parent typed as a name that is no segment",
       [this] {
         const Notebook segment = openSegment(openDbd("MEMBERS"), "REMINDER");
         segment.page(kSegmentTab).type(kParent, "NOSUCH");
         return segment;
       },
       kEdits},
      {"a logical child typed without Add",
       [this] {
         const Notebook segment = openSegment(openDbd("BOOKS"), "BOOK");
         segment.page(kChildrenTab).type(kChild, "HOME");
         return segment;
       },
       kEntries},
      {"a logical child's row selected and its segment typed over",
       [this] {
         const Notebook segment = openSegment(openDbd("BOOKS"), "BOOK");
         // Selecting the row fills the entries, and HOME typed over the segment makes them differ
         // from it. The list itself is unchanged, so the question is about entries and not about
         // an edit.
         segment.page(kChildrenTab).selectAt(kChildList, 0).type(kChild, "HOME");
         return segment;
       },
       kEntries},
      {"a logical parent's segment typed away and back",
       [this] {
         const Notebook segment = openSegment(openDbd("MEMBERS"), "LOAN");
         segment.page(kParentTab).type(kParentSegment, "COPY").type(kParentSegment, "BOOK");
         return segment;
       },
       kNothing},
      {"a field's element box ticked and unticked",
       [this] {
         const Notebook field = openField(openSegment(openDbd("MEMBERS"), "MEMBER"), "SURNAME");
         field.page(kFieldTab).click(kUsesElement).click(kUsesElement);
         return field;
       },
       kNothing},
      {"a duplicate data field added and removed",
       [this] {
         const Notebook xdfld = byname();
         const Panel page = xdfld.page(kKeysTab);
         page.select(kFields, "FORENAME").click(kAddDuplicateData);
         page.select(kDuplicateData, "FORENAME").click(kRemoveDuplicateData);
         return xdfld;
       },
       kNothing},
      {"a search key removed",
       [this] {
         const Notebook xdfld = byname();
         // SURNAME is a stored search key, so its removal alone is something OK would store.
         xdfld.page(kKeysTab).select(kSearchKeys, "SURNAME").click(kRemoveSearchKey);
         return xdfld;
       },
       kEdits},
      {"a HISAM device typed as a text that is no row",
       [this] {
         const Notebook dbd = openDbd("BRANCHES");
         dbd.page(kHisamTab).type(kDevice, "NOROW");
         return dbd;
       },
       kEdits},
      {"a field's type typed as a text that is no row",
       [this] {
         const Notebook field = openField(openSegment(openDbd("MEMBERS"), "MEMBER"), "SURNAME");
         field.page(kFieldTab).type(kType, "Z");
         return field;
       },
       kEdits},
  });
}

/// After Cancel is answered "go on editing", OK stores what OK alone would have stored.
class ClosingTrial : public ClosingProbe {
 protected:
  // Quits first so that the copy is not taken while the program is running on the file. The copy
  // is the common start of both ways of each case, and overwrite_existing replaces one that is
  // already there instead of raising an error.
  void keepStart() {
    quit();
    std::filesystem::copy(file(), start_, std::filesystem::copy_options::overwrite_existing);
  }
  // Runs one way from the kept start and returns the dump of what it has left. The order matters:
  // quit before the file is replaced, restart after it so that the program reads the restored
  // file, and dump once the way has stored.
  Texts resultOf(const std::function<void()>& way) {
    quit();
    std::filesystem::copy(start_, file(), std::filesystem::copy_options::overwrite_existing);
    restart();
    way();
    // The way must have read its own messages by now. One that remains, such as a refusal of OK,
    // would make two equal dumps say little.
    EXPECT_THAT(messages(), IsEmpty());
    return dump();
  }

 private:
  std::string start_ = file() + ".start";
};

TEST_F(ClosingTrial, GoingOnEditingLeavesNoTrace) {
  const std::pair<const char*, std::function<Notebook()>> cases[] = {
      {"pair of a logical parent chosen",
       [this] {
         const Notebook segment = openSegment(openDbd("MEMBERS"), "LOAN");
         segment.page(kParentTab).choose(kPair, "COPY");
         return segment;
       }},
      {"logical parent's segment typed",
       [this] {
         const Notebook segment = openSegment(openDbd("MEMBERS"), "LOAN");
         segment.page(kParentTab).type(kParentSegment, "COPY");
         return segment;
       }},
      {"segment's parent typed as a new segment of another notebook",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         const Notebook fresh = newSegment(dbd, "FRESH");
         // FRESH has not been stored when REMINDER names it as its parent, so Cancel and OK both
         // have to deal with a parent that exists in an open notebook only.
         fresh.page(kSegmentTab).choose(kParent, "MEMBER").type(kLength, "10");
         const Notebook segment = openSegment(dbd, "REMINDER");
         segment.page(kSegmentTab).type(kParent, "FRESH");
         return segment;
       }},
      {"XDFLD value typed",
       [this] {
         const Notebook xdfld = byname();
         xdfld.page(kXdfldTab).type(kFirstValue, "A");
         return xdfld;
       }},
      {"INDEX DD name typed",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         dbd.page(kIndexTab).type(kDd1, "TYPED");
         return dbd;
       }},
      {"logical segment's source searched and chosen",
       [this] {
         const Notebook segment = openSegment(openDbd("LENDING"), "READER");
         search(segment.page(kLogicalTab), kFindSource, "BOOKS");
         segment.page(kLogicalTab).choose(kSourceSegment, "BOOK");
         return segment;
       }},
      {"HISAM record typed",
       [this] {
         const Notebook dbd = openDbd("BRANCHES");
         dbd.page(kHisamTab).type(kRecord1, "201");
         return dbd;
       }},
  };
  keepStart();
  for (const auto& [what, work] : cases) {
    SCOPED_TRACE(what);
    // The expected result is measured, not written down: OK alone gives the dump that the way
    // through Cancel must match.
    const Texts direct = resultOf([&] { work().ok(); });
    const Texts tried = resultOf([&] {
      const Notebook notebook = work();
      // The answer is set beforehand because the question comes up within cancel(). The same
      // notebook then gets OK, so anything the question had left behind in the object would reach
      // the file and show in the dump.
      answer(QMessageBox::Cancel);
      notebook.cancel();
      EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
      notebook.ok();
    });
    EXPECT_EQ(tried, direct);
  }
}

}  // namespace
