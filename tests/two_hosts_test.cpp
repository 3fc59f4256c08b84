#include "tests/support/colleague.h"
#include "tests/support/desk.h"

using namespace driver;

namespace {

class TwoHosts : public Desk {
 protected:
  RynuiXDFLDdata& theirXdfld() { return other.xdfld("MEMBERS", "MEMBER"); }

  Colleague other{file()};
  const Notebook members = openDbd("MEMBERS");
};

TEST_F(TwoHosts, AChangedObjectIsRefusedAndCanBeStoredAfterCancel) {
  const Notebook member = openSegment(members, "MEMBER");
  const struct {
    std::function<Notebook()> open;
    int page;
    int entry;
    std::function<void()> theirStore;
    const char* query;
    const char* both;
  } cases[] = {
      {[&] { return openField(member, "SURNAME"); }, 35039, 8058,
       [&] {
         RynuiFIELDdata& field = Colleague::field(other.segment("MEMBERS", "MEMBER"), "SURNAME");
         field.dataItem->offset = 11;
         field.updateData();
       },
       "SELECT bytes, byte_offset FROM field WHERE id = 2", "44|11"},
      {[&] { return openXdfld(member); }, 8069, 8209,
       [&] {
         theirXdfld().subseqFields.removeAll();
         theirXdfld().updateData();
       },
       "SELECT first_value, list FROM xdfld, xdfld_key", "44|SRCH"},
      {[&] { return openSegment(members, "LOAN"); }, 8057, 8058,
       [&] {
         other.segment("MEMBERS", "LOAN").exits[0]->name = "THEIRS";
         other.segment("MEMBERS", "LOAN").updateData();
       },
       "SELECT max_bytes, e.name FROM segment s, exit_routine e WHERE s.id = e.segment_id",
       "44|THEIRS"},
      {[&] { return openDbd("BRANCHES"); }, 8049, 8064,
       [&] {
         other.dbd("BRANCHES").versionString = "THEIRS";
         other.dbd("BRANCHES").updateData();
       },
       "SELECT record1, version_string FROM dataset, dbd WHERE dbd_id = 6 AND dbd.id = 6",
       "44|THEIRS"},
  };
  for (const auto& [open, page, entry, theirStore, query, both] : cases) {
    SCOPED_TRACE(query);
    const Notebook first = open();
    first.page(page).type(entry, "44");
    theirStore();
    expectRefusal(first, "RYN3020E");
    expectRefusal(first, "RYN3020E");
    EXPECT_EQ(first.page(page).text(entry), "44");
    discard(first);

    const Notebook second = open();
    second.page(page).type(entry, "44");
    second.ok();
    EXPECT_THAT(stored(query), ElementsAre(both));
  }
}

TEST_F(TwoHosts, ADeletedObjectIsNeitherStoredNorOpened) {
  const Notebook loan = openSegment(members, "LOAN").name("LENT");
  const Notebook due = openField(loan, "DUE").name("BACK");
  const Notebook added = newField(loan, "NOTE");
  Colleague::remove(other.segment("MEMBERS", "LOAN"));
  Colleague::remove(other.segment("MEMBERS", "HOME"));
  for (const Notebook& notebook : {added, due, loan}) {
    expectRefusal(notebook, "RYN3021E");
    discard(notebook);
  }

  members.page(8046).select(8004, "HOME").click(8322);
  EXPECT_THAT(messages(), ElementsAre("RYN3021E"));
  EXPECT_THAT(members.rows(8004), ElementsAre("MEMBER", "REMINDER"));
  members.name("PATRONS").ok();
  EXPECT_FALSE(members.isOpen());
}

TEST_F(TwoHosts, WhatTheOtherHasChangedIsNotDeletedUnseen) {
  members.page(8046).select(8004, "HOME").click(8316);
  Colleague::rename(other.segment("MEMBERS", "HOME"), "ABODE");
  expectRefusal(members, "RYN3020E");
}

TEST_F(TwoHosts, AStoreOfAChildDoesNotHideAConflictOfItsParent) {
  const Notebook loan = openSegment(members, "LOAN").name("MINE");
  members.name("MINE");
  Colleague::rename(other.segment("MEMBERS", "LOAN"), "THEIRS");
  Colleague::rename(other.dbd("MEMBERS"), "THEIRS");
  newField(loan, "NOTE").ok();
  newSegment(members, "NOTE").ok();
  expectRefusal(loan, "RYN3020E");
  expectRefusal(members, "RYN3020E");
}

TEST_F(TwoHosts, ChangesToDifferentObjectsDoNotCollide) {
  const Notebook loan = openSegment(members, "LOAN");
  const Notebook due = openField(loan, "DUE");
  const Notebook added = newSegment(members, "MINE");
  members.page(8047).type(8063, "SPREAD9");

  RynuiSEGMdata& theirLoan = other.segment("MEMBERS", "LOAN");
  Colleague::rename(Colleague::field(theirLoan, "LENT"), "SINCE");
  Colleague::newField(theirLoan, "NOTE")->updateData();
  Colleague::rename(other.segment("MEMBERS", "MEMBER"), "PATRON");
  Colleague::newSegment(other.dbd("MEMBERS"), "THEIRS")->updateData();

  due.name("BACK").ok();
  loan.name("LENDING").ok();
  added.ok();
  members.ok();
  EXPECT_THAT(stored("SELECT name FROM field WHERE segment_id = 3 ORDER BY id"),
              ElementsAre("BOOKNO", "SINCE", "BACK", "NOTE"));
  EXPECT_THAT(
      stored("SELECT name, parent_name FROM segment WHERE dbd_id = 1 AND id < 5 ORDER BY id"),
      ElementsAre("PATRON|0", "HOME|PATRON", "LENDING|PATRON", "REMINDER|LENDING"));
  EXPECT_THAT(stored("SELECT name FROM segment WHERE dbd_id = 1 ORDER BY position"),
              ElementsAre("PATRON", "HOME", "LENDING", "MINE", "REMINDER", "THEIRS"));
}

TEST_F(TwoHosts, ANameThatTheOtherHasJustTakenIsRefused) {
  const Notebook added = newSegment(members, "NOTE");
  Colleague::newSegment(other.dbd("MEMBERS"), "NOTE")->updateData();
  expectRefusal(added, "RYN3024E");
}

TEST_F(TwoHosts, AParentStaysTheSameSegmentWhenTheOtherSwapsNames) {
  Colleague::rename(other.segment("MEMBERS", "HOME"), "ABODE");
  Colleague::rename(other.segment("MEMBERS", "LOAN"), "HOME");
  openSegment(members, "REMINDER").name("LETTER").ok();
  EXPECT_THAT(stored("SELECT parent_id, parent_name FROM segment WHERE id = 4"),
              ElementsAre("3|HOME"));
}

TEST_F(TwoHosts, OpeningASegmentThatTheOtherHasChangedBringsTheListUpToDate) {
  RynuiSEGMdata& theirs = other.segment("MEMBERS", "LOAN");
  theirs.parentName = "HOME";
  Colleague::rename(theirs, "LENT");
  EXPECT_THAT(openSegment(members, "LOAN").title(), HasSubstr("LENT"));
  EXPECT_THAT(members.table(8004),
              ElementsAre("MEMBER|0|60", "HOME|MEMBER|80", "LENT|HOME|24", "REMINDER|LENT|14"));
}

TEST_F(TwoHosts, ASegmentThatTheOtherHasAddedKeepsItsPlace) {
  const auto theirs = Colleague::newSegment(other.dbd("MEMBERS"), "THEIRS");
  theirs->previousSegment = &other.segment("MEMBERS", "MEMBER");
  theirs->updateData();
  theirXdfld().sourceSegmentName = "THEIRS";
  theirXdfld().updateData();

  // The XDFLD leads to the segment before the list knows of it.
  openXdfld(openSegment(members, "MEMBER"));
  members.ok();
  EXPECT_THAT(stored("SELECT name FROM segment WHERE dbd_id = 1 ORDER BY position"),
              ElementsAre("MEMBER", "THEIRS", "HOME", "LOAN", "REMINDER"));
}

TEST_F(TwoHosts, AFieldKeepsTheTieThatTheOtherHasGivenIt) {
  const Notebook loan = openSegment(members, "LOAN");
  RynuiSEGMdata& theirs = other.segment("MEMBERS", "LOAN");
  theirs.dataStructure = other.segment("BOOKS", "BOOK").dataStructure;
  theirs.dataStructureName = theirs.dataStructure->name;
  theirs.clearDataItems(theirs.dataStructure);
  theirs.updateData();

  newField(loan, "NOTE").ok();  // which lists their fields too
  openField(loan, "TITLE").name("HEADING").ok();
  EXPECT_THAT(stored("SELECT item_id FROM field WHERE name = 'HEADING'"), ElementsAre("5"));
}

TEST_F(TwoHosts, AnXdfldsStoreDoesNotBringAnOldNameBackToItsIndex) {
  openXdfld(openSegment(members, "MEMBER"));
  Colleague::rename(other.segment("MEMBERS", "MEMBER"), "PATRON");
  Colleague::rename(other.dbd("MEMBERS"), "PATRONS");
  xdfldNotebook().page(8069).type(8204, "SPARSE");
  xdfldNotebook().ok();
  EXPECT_THAT(stored("SELECT related_dbd_name, related_segment_name FROM dbd WHERE id = 4"),
              ElementsAre("PATRONS<MAIN:V1>|PATRON"));
}

TEST_F(TwoHosts, AnOutdatedIndexDbdDoesNotUndoTheRenameOfItsXdfld) {
  const Notebook index = openDbd("NAMEIX");
  theirXdfld().name = "THEIRS";
  theirXdfld().updateData();
  index.page(8054).click(8343);
  expectRefusal(xdfldNotebook(), "RYN3020E");
}

}  // namespace
