// Cancel asks only where something would be lost: where Store would store something, or where
// input that no Add or Change has taken would go.

#include "tests/support/desk.h"

using namespace driver;

namespace {

// Pages and their controls.
constexpr int kSegmentsTab = 8046, kSegments = 8004, kOpenSegment = 8322, kVersionText = 8056;
constexpr int kIndexTab = 8054, kFindTarget = 8160, kDd1 = 8051;
constexpr int kHdamTab = 8047, kGroups = 8005, kHighestBlock = 8048, kGroupSize = 8071;
constexpr int kHisamTab = 8049, kRecord1 = 8064, kBlock1 = 8046, kSize2 = 8072;
constexpr int kSegmentTab = 8057, kLength = 8058;
constexpr int kLogicalTab = 8060, kFindSource = 8160, kFirstData = 8171, kSourceDbd = 8069;
constexpr int kSourceSegment = 8155;
constexpr int kParentTab = 8066, kFindParentDbd = 8187, kKeyNotStored = 8235, kKeyStored = 8336;
constexpr int kPair = 8194;
constexpr int kFieldTab = 35039, kBytes = 8058, kStart = 8176, kFindElement = 8161;
constexpr int kXdfldTab = 8069, kFindIndex = 8106, kExit = 8204, kFirstValue = 8209;

const Texts kNothing, kEdits{"RYN3030W"}, kEntries{"RYN3031W"};

class ClosingQuestion : public Desk {
 protected:
  /// Presses the search button and closes the dialog without a choice.
  static void dismissSearch(const Panel& page, int button) {
    page.click(button);
    searchDialog().click("dismiss");
  }

  Notebook members() { return openDbd("MEMBERS"); }
  Notebook memberSegment(const char* name) { return openSegment(members(), name); }
};

TEST_F(ClosingQuestion, AsksWhereSomethingWouldBeLostAndOnlyThere) {
  const struct {
    const char* what;
    std::function<Notebook()> work;
    Texts questions;
  } cases[] = {
      // A value that a command or a search has taken into the object, typed back.
      {"DD name typed back after a search on the INDEX page",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         const Panel page = dbd.page(kIndexTab).type(kDd1, "TYPED");
         dismissSearch(page, kFindTarget);
         page.type(kDd1, "NAMEIXDD");
         return dbd;
       },
       kNothing},
      {"DD name typed before a search on the INDEX page",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         dismissSearch(dbd.page(kIndexTab).type(kDd1, "TYPED"), kFindTarget);
         return dbd;
       },
       kEdits},
      {"DD name applied, then typed back to what it was before",
       [this] {
         const Notebook dbd = openDbd("NAMEIX");
         dbd.page(kIndexTab).type(kDd1, "TYPED");
         dbd.apply();
         dbd.page(kIndexTab).type(kDd1, "NAMEIXDD");
         return dbd;
       },
       kEdits},
      {"version text typed back after Open on the segments page",
       [this] {
         const Notebook dbd = members();
         const Panel page = dbd.page(kSegmentsTab).type(kVersionText, "TYPED");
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
         page.type(kExit, "");
         return xdfld;
       },
       kNothing},
      {"value typed after a search on the XDFLD page",
       [this] {
         const Notebook xdfld = openXdfld(memberSegment("MEMBER"));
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
         page.choose(kSourceDbd, "MEMBERS<MAIN:V1>").choose(kSourceSegment, "MEMBER");
         return segment;
       },
       kNothing},

      // A number in another form.
      {"RECORD 200 typed as 0200",
       [this] {
         const Notebook dbd = openDbd("BRANCHES");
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
         dbd.page(kHisamTab).type(kBlock1, "").type(kSize2, "04096");
         return dbd;
       },
       kNothing},
      {"a SIZE of 0 typed as 65536, which no size can hold",
       [this] {
         const Notebook dbd = openDbd("LETTERS");
         dbd.page(8053).type(8071, "65536");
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
         field.page(kFieldTab).type(kBytes, "030").type(kStart, "011");
         return field;
       },
       kNothing},
      {"a field's start typed back after a search for its element",
       [this] {
         const Notebook field = openField(memberSegment("MEMBER"), "CARDNO");
         const Panel page = field.page(kFieldTab).type(kStart, "5");
         dismissSearch(page, kFindElement);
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
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    restart();
    const Notebook notebook = each.work();
    EXPECT_THAT(messages(), IsEmpty());
    notebook.cancel();
    EXPECT_EQ(messages(), each.questions);
    EXPECT_EQ(notebook.isOpen(), !each.questions.empty());
  }
}

}  // namespace
