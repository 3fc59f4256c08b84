// Cancel asks only where something would be lost: where Store would store something, or where
// input that no Add or Change has taken would go.

#include "tests/support/desk.h"

using namespace driver;

namespace {

// Pages and their controls.
constexpr int kSegmentsTab = 8046, kSegments = 8004, kOpenSegment = 8322, kVersionText = 8056;
// Some numbers stand for several controls: 8071 is kSize1 here and kGroupSize on the HDAM page,
// 8160 is kFindTarget and kFindSource, 8161 is kFindElement and kFindStructure. The page decides
// which one is meant, so a number must go with the tab of its own page.
constexpr int kIndexTab = 8054, kFindTarget = 8160, kDd1 = 8051, kSize1 = 8071;
constexpr int kHdamTab = 8047, kGroups = 8005, kHighestBlock = 8048, kGroupSize = 8071;
constexpr int kHisamTab = 8049, kRecord1 = 8064, kBlock1 = 8046, kSize2 = 8072;
constexpr int kSegmentTab = 8057, kLength = 8058;
constexpr int kLogicalTab = 8060, kFindSource = 8160, kFirstData = 8171, kSourceDbd = 8069;
constexpr int kSourceSegment = 8155;
constexpr int kParentTab = 8066, kFindParentDbd = 8187, kKeyNotStored = 8235, kKeyStored = 8336;
constexpr int kPair = 8194;
constexpr int kFieldTab = 35039, kBytes = 8058, kStart = 8176, kFindElement = 8161;
constexpr int kXdfldTab = 8069, kFindIndex = 8106, kExit = 8204, kFirstValue = 8209;
constexpr int kUp = 44019, kDown = 44020, kNew = 8030, kVsam = 8037, kOtherMethod = 8033,
              kGroupDevice = 8145, kAlgorithm0 = 8323, kAlgorithm1 = 8324, kDedbTab = 8052,
              kAreas = 8000, kUow = 8080, kNumericOption = 8045, kExitsTab = 8056, kExits = 8001,
              kExitName = 8213, kExitKey = 8214, kDevice = 8145, kParent = 8148,
              kChildrenTab = 8065, kChildList = 8003, kChild = 8190, kParentSegment = 8148,
              kUsesElement = 8197, kType = 8178, kKeysTab = 8070, kFields = 8002,
              kSearchKeys = 8134, kAddSearchKey = 8229, kRemoveSearchKey = 8232,
              kDuplicateData = 8208, kAddDuplicateData = 8231, kRemoveDuplicateData = 8234,
              kCounter = 8031, kSequence = 8173, kFindStructure = 8161;

// The messages are compared as a whole list, so a case expects exactly one question or none. A
// second box, or the other of the two numbers, fails it.
const Texts kNothing, kEdits{"RYN3030W"}, kEntries{"RYN3031W"};

// The editing is deferred in a function because the program is restarted before each case. What it
// returns is the notebook to cancel, even where it has opened others on the way.
struct Case {
  const char* what;
  std::function<Notebook()> work;
  Texts questions;
};

// The helpers bring a notebook into the state a test needs, and expectQuestions then cancels it
// and checks both the message and whether the notebook is still open.
class ClosingQuestion : public Desk {
 protected:
  /// Presses the search button and closes the dialog without a choice.
  static void dismissSearch(const Panel& page, int button) {
    // The press of the button is what the cases are after: it takes what the page holds into the
    // object, although the dialog is then closed without a choice.
    page.click(button);
    searchDialog().click("dismiss");
  }

  Notebook members() { return openDbd("MEMBERS"); }
  /// Stores the one segment of an INDEX DBD with a new length.
  static void storeSegment(const Notebook& dbd) {
    // The callers want the store rather than the length: it makes the open DBD notebook list its
    // data set groups anew.
    const Notebook segment = openSegment(dbd, "NAMEKEY");
    segment.page(8064).type(kLength, "44");
    segment.ok();
  }
  Notebook memberSegment(const char* name) { return openSegment(members(), name); }

  Notebook cardno() { return openField(openSegment(openDbd("MEMBERS"), "MEMBER"), "CARDNO"); }
  Notebook byname() { return openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER")); }

  /// Cancels what each case has done: it must ask those questions, each answered by Esc, and stay
  /// open exactly when it has asked.
  void expectQuestions(const std::vector<Case>& cases) {
    for (const auto& each : cases) {
      SCOPED_TRACE(each.what);
      // A case gets a fresh program but not a fresh file, so what it stores is still there for
      // those after it. A case that stores belongs below the ones that rely on the old value.
      restart();
      const Notebook notebook = each.work();
      // A message that the work has caused and not read fails here, so it cannot be mistaken for
      // Cancel's question.
      EXPECT_THAT(messages(), IsEmpty());
      notebook.cancel();
      EXPECT_EQ(messages(), each.questions);
      EXPECT_EQ(notebook.isOpen(), !each.questions.empty());
    }
  }
};

TEST_F(ClosingQuestion, AsksWhereSomethingWouldBeLostAndOnlyThere) {
  expectQuestions({
      // A value that a command or a search has taken into the object, typed back.
      {"DD name typed back after a search on the INDEX page",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         // The search takes TYPED into the object, so page and object agree again before NAMEIXDD
         // is typed. That nothing is asked means that Cancel compares with the stored name, not
         // with the one the object held last.
         const Panel page = dbd.page(kIndexTab).type(kDd1, "TYPED");
         dismissSearch(page, kFindTarget);
         page.type(kDd1, "NAMEIXDD");
         return dbd;
       },
       kNothing},
      {"DD name typed before a search on the INDEX page",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         // After the search TYPED is in the object and in the control alike. A comparison of these
         // two alone would find no difference and lose the edit without a question.
         dismissSearch(dbd.page(kIndexTab).type(kDd1, "TYPED"), kFindTarget);
         return dbd;
       },
       kEdits},
      {"DD name applied, then typed back to what it was before",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         dbd.page(kIndexTab).type(kDd1, "TYPED");
         // Apply stores TYPED and so moves the value that counts as unchanged, which makes
         // NAMEIXDD an edit. The file keeps TYPED for later cases, so the case that expects
         // NAMEIXDD to be the stored name has to stand above this one.
         dbd.apply();
         dbd.page(kIndexTab).type(kDd1, "NAMEIXDD");
         return dbd;
       },
       kEdits},
      {"version text typed back after Open on the segments page",
       [this] {
         const Notebook dbd = members();
         const Panel page = dbd.page(kSegmentsTab).type(kVersionText, "TYPED");
         // Open takes the typed text into the DBD just as a search does. HOME's own notebook is
         // left untouched, so it adds no question when the DBD is cancelled.
         page.select(kSegments, "HOME").click(kOpenSegment);
         page.type(kVersionText, "Members and their loans");
         return dbd;
       },
       kNothing},
      {"box clicked and clicked back across a search on a logical segment's page",
       [this] {
         const Notebook segment = openSegment(openDbd("LENDING"), "READER");
         const Panel page = segment.page(kLogicalTab).click(kFirstData);
         dismissSearch(page, kFindSource);
         // The box is a toggle, so the second click brings back the stored state, even though the
         // object has taken the other one in between.
         page.click(kFirstData);
         return segment;
       },
       kNothing},
      {"box clicked before a search on a logical segment's page",
       [this] {
         const Notebook segment = openSegment(openDbd("LENDING"), "READER");
         dismissSearch(segment.page(kLogicalTab).click(kFirstData), kFindSource);
         return segment;
       },
       kEdits},
      {"exit typed back after a search on the XDFLD page",
       [this] {
         const Notebook xdfld = openXdfld(memberSegment("MEMBER"));
         const Panel page = xdfld.page(kXdfldTab).type(kExit, "LATER");
         dismissSearch(page, kFindIndex);
         // No exit is stored for this XDFLD, so the empty text is the way back.
         page.type(kExit, "");
         return xdfld;
       },
       kNothing},
      {"value typed after a search on the XDFLD page",
       [this] {
         const Notebook xdfld = openXdfld(memberSegment("MEMBER"));
         // The search comes first this time: having taken the controls once must not keep the page
         // from noticing what is typed afterwards.
         dismissSearch(xdfld.page(kXdfldTab), kFindIndex);
         xdfld.page(kXdfldTab).type(kFirstValue, "A");
         return xdfld;
       },
       kEdits},
      {"key storage of a logical parent clicked and clicked back across a search",
       [this] {
         const Notebook segment = memberSegment("LOAN");
         const Panel page = segment.page(kParentTab).click(kKeyNotStored);
         dismissSearch(page, kFindParentDbd);
         // The way back is the other button of the pair and not a second click on the same one, as
         // these two are a choice and not a toggle.
         page.click(kKeyStored);
         return segment;
       },
       kNothing},
      {"key storage of a logical parent clicked before a search",
       [this] {
         const Notebook segment = memberSegment("LOAN");
         dismissSearch(segment.page(kParentTab).click(kKeyNotStored), kFindParentDbd);
         return segment;
       },
       kEdits},
      {"pair of a logical parent chosen and emptied across a search",
       [this] {
         const Notebook segment = memberSegment("LOAN");
         const Panel page = segment.page(kParentTab).choose(kPair, "COPY");
         dismissSearch(page, kFindParentDbd);
         // LOAN is stored without a pair, so choosing the empty row restores it.
         page.choose(kPair, "");
         return segment;
       },
       kNothing},
      {"pair of a logical parent chosen before a search",
       [this] {
         const Notebook segment = memberSegment("LOAN");
         dismissSearch(segment.page(kParentTab).choose(kPair, "COPY"), kFindParentDbd);
         return segment;
       },
       kEdits},
      {"source DBD of a logical segment searched away and chosen back",
       [this] {
         const Notebook segment = openSegment(openDbd("LENDING"), "READER");
         const Panel page = segment.page(kLogicalTab);
         search(page, kFindSource, "BOOKS");
         // The search has put BOOKS in the place of MEMBERS. Both the DBD and its segment have to
         // be chosen back before the source is the stored one again.
         page.choose(kSourceDbd, "MEMBERS<MAIN:V1>").choose(kSourceSegment, "MEMBER");
         return segment;
       },
       kNothing},

      // A number in another form.
      {"RECORD 200 typed as 0200",
       [this] {
         const Notebook dbd = openDbd("BRANCHES");
         // Numbers are compared by value and not as text: 0200 is the stored 200, while 201 in the
         // next case is a change.
         dbd.page(kHisamTab).type(kRecord1, "0200");
         return dbd;
       },
       kNothing},
      {"RECORD 200 typed as 201",
       [this] {
         const Notebook dbd = openDbd("BRANCHES");
         dbd.page(kHisamTab).type(kRecord1, "201");
         return dbd;
       },
       kEdits},
      {"BLOCK 0 cleared, SIZE 4096 typed as 04096",
       [this] {
         const Notebook dbd = openDbd("BRANCHES");
         // An empty number counts as 0, which is what BLOCK has stored, and 04096 is 4096, so
         // neither of the two is an edit.
         dbd.page(kHisamTab).type(kBlock1, "").type(kSize2, "04096");
         return dbd;
       },
       kNothing},
      {"a SIZE of 0 typed as 65536, which no size can hold",
       [this] {
         const Notebook dbd = openDbd("LETTERS");
         // 65536 is 2 to the power of 16, so cut to 16 bits it would be 0, the very value that is
         // stored, and the input would go without a question. The case guards against judging the
         // text by such a cut value.
         dbd.page(8053).type(8071, "65536");
         return dbd;
       },
       kEdits},
      {"a SIZE that no size can hold, typed before a search on the INDEX page",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         // 32768 is one more than a signed 16-bit number can hold. The search asks the page for
         // its controls while this text stands there, and the text must still count as input
         // afterwards.
         dismissSearch(dbd.page(kIndexTab).type(kSize1, "32768"), kFindTarget);
         return dbd;
       },
       kEdits},
      {"BLOCK 0 typed as 1",
       [this] {
         const Notebook dbd = openDbd("BRANCHES");
         dbd.page(kHisamTab).type(kBlock1, "1");
         return dbd;
       },
       kEdits},
      {"HDAM's highest block 5000 typed as 05000",
       [this] {
         const Notebook dbd = members();
         dbd.page(kHdamTab).type(kHighestBlock, "05000");
         return dbd;
       },
       kNothing},
      {"a data set group's SIZE typed as 04096 in its entries",
       [this] {
         const Notebook dbd = members();
         // Selecting the group fills the entries from its row, where SIZE is 4096. The text 04096
         // is the same number, so no Change is pending, whereas 4097 in the next case leaves one
         // pending.
         dbd.page(kHdamTab).selectAt(kGroups, 0).type(kGroupSize, "04096");
         return dbd;
       },
       kNothing},
      {"a data set group's SIZE typed as 4097 in its entries",
       [this] {
         const Notebook dbd = members();
         dbd.page(kHdamTab).selectAt(kGroups, 0).type(kGroupSize, "4097");
         return dbd;
       },
       kEntries},
      {"a segment's length typed as 080",
       [this] {
         const Notebook segment = memberSegment("HOME");
         segment.page(kSegmentTab).type(kLength, "080");
         return segment;
       },
       kNothing},
      {"a field's length and start typed as 030 and 011",
       [this] {
         const Notebook field = openField(memberSegment("MEMBER"), "SURNAME");
         // A leading zero does not mean octal: 030 and 011 are the stored 30 and 11, not 24 and 9.
         field.page(kFieldTab).type(kBytes, "030").type(kStart, "011");
         return field;
       },
       kNothing},
      {"a field's start typed back after a search for its element",
       [this] {
         const Notebook field = openField(memberSegment("MEMBER"), "CARDNO");
         const Panel page = field.page(kFieldTab).type(kStart, "5");
         dismissSearch(page, kFindElement);
         // The search has taken the start 5 into the field, so the 1 typed here has to be compared
         // with the stored start and not with the object's.
         page.type(kStart, "1");
         return field;
       },
       kNothing},
      {"a field's start typed as 12",
       [this] {
         const Notebook field = openField(memberSegment("MEMBER"), "SURNAME");
         field.page(kFieldTab).type(kStart, "12");
         return field;
       },
       kEdits},
  });
}

// Unticking "uses a shared element" gives the element up: OK stores the field without it. Cancel
// closes the notebook without a question, and the choice is lost.
TEST_F(ClosingQuestion, AFieldsElementGivenUpIsAskedAbout) {
  const Notebook stored = cardno();
  stored.page(kFieldTab).click(kUsesElement);
  stored.ok();
  // this-> reaches the method that the local notebook of the same name hides. In the row 1| the 1
  // says that element_id is null, and the empty rest that no element_name is stored.
  EXPECT_THAT(this->stored("SELECT element_id IS NULL, element_name FROM field WHERE id = 1"),
              ElementsAre("1|"));

  restart();
  const Notebook field = cardno();
  field.page(kFieldTab).click(kUsesElement);
  field.cancel();
  // A click on the element box is an edit like any other on the page, so Cancel asks, and Esc
  // keeps the notebook open.
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  EXPECT_TRUE(field.isOpen());
}

// The key lists are as they were stored, so nothing would be stored.
TEST_F(ClosingQuestion, ASearchKeyRemovedAndAddedBackIsNothing) {
  const Notebook xdfld = byname();
  const Panel page = xdfld.page(kKeysTab);
  // Once removed, SURNAME has to be picked from the list of fields to be added again. What counts
  // is the content of the key lists, not that buttons have been pressed.
  page.select(kSearchKeys, "SURNAME").click(kRemoveSearchKey);
  page.select(kFields, "SURNAME").click(kAddSearchKey);
  xdfld.cancel();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_FALSE(xdfld.isOpen());
}

TEST_F(ClosingQuestion, AsksAlsoOnTheseAndOnlyThere) {
  expectQuestions({
      {"an area's UOW number 20 typed as 020",
       [this] {
         const Notebook dbd = openDbd("FEES");
         dbd.page(kDedbTab).selectAt(kAreas, 0).type(kUow, "020");
         return dbd;
       },
       kNothing},
      {"a group's algorithm clicked away and back",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         // The group is stored with the second algorithm, so the click on it is the way back and
         // the entries equal their row again.
         dbd.page(kHdamTab).selectAt(kGroups, 0).click(kAlgorithm0).click(kAlgorithm1);
         return dbd;
       },
       kNothing},
      {"a group's device typed as a text that is no row",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         // A text that is no row is still input. Here it sits in the entries of a list and gives
         // RYN3031W, while the HISAM device further down is on the page itself and gives RYN3030W.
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
         // Down undoes Up. The order is compared with the stored one, so two commands that cancel
         // each other out leave nothing to store.
         dbd.page(kSegmentsTab).select(kSegments, "LOAN").click(kUp).click(kDown);
         return dbd;
       },
       kNothing},
      {"Up on the segments page",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         dbd.page(kSegmentsTab).select(kSegments, "LOAN").click(kUp);
         return dbd;
       },
       kEdits},
      {"version text typed back after Up and Down",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         const Panel page = dbd.page(kSegmentsTab).type(kVersionText, "TYPED");
         // The two moves leave the order as it was but take TYPED into the DBD, so the text typed
         // back below has to be compared with the stored one.
         page.select(kSegments, "LOAN").click(kUp).click(kDown);
         page.type(kVersionText, "Members and their loans");
         return dbd;
       },
       kNothing},
      {"version text typed back after New, whose notebook is cancelled",
       [this] {
         const Notebook dbd = openDbd("MEMBERS");
         dbd.page(kSegmentsTab).type(kVersionText, "TYPED");
         // openedBy performs the click and returns the notebook that comes up. It is cancelled
         // before the DBD's text is typed back, and as nothing was entered in it, it must close
         // without a message.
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
         // The name leads to no segment, but the text would be lost all the same, so it is asked
         // about as an edit.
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
         // A selected row does not turn the typed child into an edit: the list is as stored until
         // Change is pressed, so the question is about the entries.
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
         // FORENAME is not among the stored duplicate data, so adding it and taking it out again
         // ends at the stored list.
         page.select(kFields, "FORENAME").click(kAddDuplicateData);
         page.select(kDuplicateData, "FORENAME").click(kRemoveDuplicateData);
         return xdfld;
       },
       kNothing},
      {"a search key removed",
       [this] {
         const Notebook xdfld = byname();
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
      {"a logical parent's DBD searched away, and the DBD and segment chosen back",
       [this] {
         const Notebook segment = openSegment(openDbd("MEMBERS"), "LOAN");
         const Panel page = segment.page(kParentTab);
         // The first search leads away to FEES and this one back to BOOKS. The segment still has
         // to be chosen again before the logical parent is the stored one.
         search(page, kFindParentDbd, "FEES");
         search(page, kFindParentDbd, "BOOKS");
         page.choose(kParentSegment, "BOOK");
         return segment;
       },
       kNothing},
      {"the same, and then the counter clicked",
       [this] {
         const Notebook segment = openSegment(openDbd("MEMBERS"), "LOAN");
         const Panel page = segment.page(kParentTab);
         search(page, kFindParentDbd, "FEES");
         search(page, kFindParentDbd, "BOOKS");
         // The counter is now the one difference from what is stored. The question shows that the
         // detour through another DBD does not hide a later edit.
         page.choose(kParentSegment, "BOOK").click(kCounter);
         return segment;
       },
       kEdits},
  });
}

// The segment's trial sets the field's items aside, but a box clicked back is still nothing.
TEST_F(ClosingQuestion, AFieldsBoxClickedBackIsNothingWhileItsSegmentTriesAStructure) {
  const Notebook segment = memberSegment("HOME");
  const Notebook field = openField(segment, "TOWN");
  field.page(kFieldTab).click(kSequence).click(kSequence);
  // The answer has to be ready before the search, which brings up RYN2496W while it runs. That
  // message is read before the field is cancelled, so that the last check sees Cancel's messages
  // alone.
  answer(QMessageBox::Yes);
  search(segment.page(kSegmentTab), kFindStructure, "PAYMENT");
  EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  field.cancel();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_FALSE(field.isOpen());
}

// Each case starts from the file as the one before has left it. A list that is read again no
// longer has the child that a tool has deleted or moved, but its notebook still holds what was
// typed there.
TEST_F(ClosingQuestion, AsksAboutInputWhoseObjectAToolHasDeletedOrMovedSince) {
  expectQuestions({
      {"a segment's length, the segment deleted",
       [this] {
         const Notebook dbd = members();
         const Notebook segment = openSegment(dbd, "HOME");
         segment.page(kSegmentTab).type(kLength, "81");
         // execute changes the file behind the open notebooks, as another tool would. The length
         // 81 is typed before that, so the notebook already holds input when its segment goes.
         execute("DELETE FROM segment WHERE name = 'HOME'");
         newSegment(dbd, "FRESH").ok();  // which lists the segments anew
         return segment;
       },
       kEdits},
      {"a field's start, the field deleted",
       [this] {
         const Notebook segment = memberSegment("LOAN");
         const Notebook field = openField(segment, "DUE");
         field.page(kFieldTab).type(kStart, "27");
         execute("DELETE FROM field WHERE name = 'DUE'");
         newField(segment, "NOTE").ok();  // which lists the fields anew
         return field;
       },
       kEdits},
      {"a field's start, the field moved to another segment",
       [this] {
         const Notebook segment = memberSegment("LOAN");
         const Notebook field = openField(segment, "LENT");
         field.page(kFieldTab).type(kStart, "19");
         // Unlike the deleted field above, this one is still in the file, but under another
         // segment. LOAN's list loses it once MEMO has been stored.
         execute("UPDATE field SET segment_id = 4, revision = revision + 1 WHERE name = 'LENT'");
         newField(segment, "MEMO").ok();
         return field;
       },
       kEdits},
      // The INDEX DBD holds its target as a copy, which the key page of its XDFLD shows; a
      // search for the target reads that copy again.
      {"a field of an INDEX DBD's target, the field moved and the target searched for again",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         const Notebook xdfld = openedBy(8102, [&] { dbd.page(kIndexTab).click(8343); });
         // The field is opened from the key page of the XDFLD, so its notebook works on the INDEX
         // DBD's copy of the target and not on one reached through MEMBERS.
         const Notebook field =
             openedBy(8133, [&] { xdfld.page(kKeysTab).doubleClick(kFields, "SURNAME"); });
         field.page(kFieldTab).click(kSequence);
         execute("UPDATE field SET segment_id = 4, revision = revision + 1 WHERE name = 'SURNAME'");
         // Searches for the DBD that is the target already. The aim is to have the copy read again
         // while the field's notebook is open with its box clicked.
         search(dbd.page(kIndexTab), kFindTarget, "MEMBERS");
         return field;
       },
       kEdits},
      {"an XDFLD's value, the XDFLD deleted",
       [this] {
         const Notebook segment = memberSegment("MEMBER");
         const Notebook xdfld = openXdfld(segment);
         xdfld.page(kXdfldTab).type(kFirstValue, "A");
         // This empties the whole table, and the file is not put back between cases. A case that
         // needs an XDFLD, such as the one above, has to come earlier.
         execute("DELETE FROM xdfld");
         newField(segment, "NOTE").ok();
         return xdfld;
       },
       kEdits},
      // The INDEX page edits the DBD's one data set group. What is typed there after someone else
      // has taken the group away, and a store has listed the groups anew, would go with it.
      {"an INDEX DBD's DD name, its group moved to another DBD",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         execute(
             "UPDATE dataset SET dbd_id = 1, revision = revision + 1 WHERE dd1_name = 'NAMEIXDD'");
         storeSegment(dbd);  // which lists the groups anew
         // Typed when the DBD no longer lists the group that the page edits. The input must count
         // as an edit all the same.
         dbd.page(kIndexTab).type(kDd1, "TYPED");
         return dbd;
       },
       kEdits},
      {"an INDEX DBD's size, its group deleted",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         execute("DELETE FROM dataset WHERE dd1_name = 'NAMEIXDD'");
         storeSegment(dbd);
         dbd.page(kIndexTab).type(kSize1, "4096");
         return dbd;
       },
       kEdits},
  });
}

// A number that its member cannot hold stays input, also when the store of another notebook has
// asked the page for its controls: here the XDFLD's store, answered at the INDEX DBD's Cancel.
TEST_F(ClosingQuestion, AsksAboutANumberTooLargeAfterAnotherNotebookHasTakenTheControls) {
  // RECORD cannot hold 99999, so the number stays in the control as text and does not reach the
  // data set.
  const Notebook dbd = openDbd("NAMEIX");
  dbd.page(kIndexTab).type(kRecord1, "99999");
  const Notebook xdfld = openedBy(8102, [&] { dbd.page(kIndexTab).click(8343); });
  xdfld.page(kXdfldTab).type(kExit, "LATER");
  // The answers are used in this order: Save for the XDFLD opened from the page, then Cancel for
  // the DBD itself. The XDFLD's store thus takes the page's controls before the DBD's own question
  // is decided.
  answer(QMessageBox::Save);
  answer(QMessageBox::Cancel);
  dbd.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W", "RYN3030W"));
  EXPECT_FALSE(xdfld.isOpen());
  // The text can be read sensibly only while the notebook is open, hence ASSERT. That it is still
  // 99999 shows that the other store has neither cut nor replaced it.
  ASSERT_TRUE(dbd.isOpen());
  EXPECT_EQ(dbd.page(kIndexTab).text(kRecord1), "99999");
}

/// After Cancel is answered "go on editing", OK stores what OK alone would have stored.
class ClosingTrial : public ClosingQuestion {};

TEST_F(ClosingTrial, GoingOnEditingLeavesNoTrace) {
  // Each case makes an edit that OK can store and returns the notebook still open, since the two
  // ways below finish it themselves.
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
         // FRESH is left unstored in its own notebook and OK is pressed for REMINDER alone, so
         // both ways have to handle a parent that the file does not hold yet.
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
         // Search and choice have changed the source by the time Cancel asks, so the question
         // meets an object that is no longer as stored.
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
  // Has to run before the first case stores anything, as both ways of each case are to start from
  // the same file.
  keepStart();
  for (const auto& [what, work] : cases) {
    SCOPED_TRACE(what);
    // Nothing is written down as the expected result: what OK alone leaves is the measure for the
    // way through Cancel.
    const Texts direct = resultOf([&] { work().ok(); });
    const Texts tried = resultOf([&] {
      const Notebook notebook = work();
      // Set before cancel(), because the question comes up within that call. The notebook then
      // gets OK, so a trace left by the question would make the two results differ.
      answer(QMessageBox::Cancel);
      notebook.cancel();
      EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
      notebook.ok();
    });
    EXPECT_EQ(tried, direct);
  }
}

}  // namespace

// A tool moves NAMEIX's data set to another DBD, and the deletion of its segment lists the DBD's
// children anew. What is typed on the page of that data set, before or after, is asked about, also
// after OK has been refused over it; nothing typed there is nothing.
TEST_F(ClosingQuestion, AsksAboutInputOnADataSetThatAToolHasMovedAway) {
  // Plays the other tool and then makes the open notebook notice: the update gives the data set to
  // DBD 7, and deleting NAMEKEY lists NAMEIX's children anew, now without it.
  const auto moveAway = [this](const Notebook& index) {
    execute("UPDATE dataset SET dbd_id = 7, revision = revision + 1 WHERE dbd_id = 4");
    openSegment(index, "NAMEKEY").menu(8115);
  };
  const char* const query = "SELECT dbd_id, size2 FROM dataset WHERE dd1_name = 'NAMEIXDD'";
  keepStart();
  // The two orders differ in what the input meets: typed before the move, it belongs to a data set
  // that then drops off the list; typed after it, the list no longer has a data set for it.
  for (const bool typesFirst : {true, false}) {
    SCOPED_TRACE(typesFirst ? "typed before the move" : "typed after it");
    startAgain();
    const Notebook index = openDbd("NAMEIX");
    const Panel page = index.page(kIndexTab);
    if (typesFirst) page.type(kSize2, "4096");
    moveAway(index);
    if (!typesFirst) page.type(kSize2, "4096");
    index.cancel();
    EXPECT_EQ(messages(), kEdits);
    // OK cannot store into a data set that now belongs to another DBD. The refusal must change
    // nothing in the file: 7|2048 is the new owner with the old size, not the typed 4096.
    expectRefusal(index, "RYN3020E");
    EXPECT_THAT(stored(query), ElementsAre("7|2048"));
    // Cancel is tried again because a refused OK must not count the input as stored. The question
    // has to come back, with 4096 still on the page.
    index.cancel();
    EXPECT_EQ(messages(), kEdits);
    EXPECT_EQ(page.text(kSize2), "4096");
  }

  startAgain();
  const Notebook index = openDbd("NAMEIX");
  moveAway(index);
  // The stored size is 2048, as the query above has shown, so the second text is the way back and
  // Cancel closes the notebook, even though its data set is gone.
  index.page(kIndexTab).type(kSize2, "4096").type(kSize2, "2048");
  index.cancel();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_FALSE(index.isOpen());
}

// What is typed for a group that someone else has moved to another DBD stays, also where it is
// what the group held, when the notebook of that DBD stores the group.
TEST_F(ClosingQuestion, KeepsWhatIsTypedForAMovedGroupWhenItsNewDbdStoresIt) {
  const Notebook nameix = openDbd("NAMEIX");
  // Takes BOOKSIX's own group away first, so that NAMEIXDD, which the next update gives to DBD 3,
  // is the one its INDEX page shows. The check of the DD name below relies on this.
  execute("UPDATE dataset SET dbd_id = 7, revision = revision + 1 WHERE dd1_name = 'BOOKIXDD'");
  execute("UPDATE dataset SET dbd_id = 3, revision = revision + 1 WHERE dd1_name = 'NAMEIXDD'");
  nameix.page(kIndexTab).type(kSize1, "4096");
  // RECORD stays changed to the end. When SIZE is typed back to 2048, the group thus still has an
  // edit, and OK is still refused.
  nameix.page(kIndexTab).type(kRecord1, "40");
  expectRefusal(nameix, "RYN3020E");  // but the group holds what is typed
  storeSegment(nameix);  // which lists the groups anew, and keeps this one for its edits
  nameix.page(kIndexTab).type(kSize1, "2048");  // back to what the group held
  expectRefusal(nameix, "RYN3020E");
  const Notebook booksix = openDbd("BOOKSIX");
  ASSERT_EQ(booksix.page(kIndexTab).text(kDd1), "NAMEIXDD");
  // BOOKSIX now has the group and stores 512 for it. NAMEIX's 2048 equals what the group held
  // before, so it could pass for untouched and be replaced by 512; the last check demands that the
  // typed number stays.
  booksix.page(kIndexTab).type(kSize1, "512");
  booksix.apply();
  EXPECT_EQ(nameix.page(kIndexTab).text(kSize1), "2048");
}
