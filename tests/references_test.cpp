#include "tests/support/colleague.h"
#include "tests/support/desk.h"

using namespace driver;
using testing::Contains;

namespace {

class References : public Desk {
 protected:
  /// The rows of the file that hold the text as a name, or as the beginning of a full name.
  Texts rowsNaming(const std::string& name) const {
    Texts rows = dump();
    std::erase_if(rows, [&](const std::string& row) {
      return row.find('|' + name + '|') == std::string::npos &&
             row.find('|' + name + '<') == std::string::npos && !row.ends_with('|' + name);
    });
    return rows;
  }
};

// Renames -----------------------------------------------------------------------------------------

TEST_F(References, ARenameLeavesTheOldNameNowhere) {
  execute("UPDATE relationship SET pair_segment_id = 6, pair_segment_name = 'COPY'");
  Colleague me(file());
  const auto check = [&](RynugWa& object) {
    const std::string name = object.getGeneralPageDataObject().name;
    const std::size_t mentions = rowsNaming(name).size();
    Colleague::rename(object, "X" + name);
    EXPECT_THAT(rowsNaming(name), IsEmpty());
    EXPECT_EQ(rowsNaming("X" + name).size(), mentions) << name;
  };
  check(Colleague::field(me.segment("MEMBERS", "MEMBER"), "SURNAME"));
  for (const char* name : {"MEMBERS", "BOOKS", "BOOKSIX"}) {
    for (RynuiSEGMdata* segment : me.dbd(name).segments.live()) check(*segment);
    check(me.dbd(name));
  }
  check(me.dbd("NAMEIX"));
}

TEST_F(References, OpenNotebooksShowARenameAndTheirStoresKeepIt) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook member = openSegment(members, "MEMBER");
  const Notebook xdfld = openXdfld(member);
  const Notebook loan = openSegment(members, "LOAN");
  const Notebook index = openDbd("NAMEIX");
  const Notebook reader = openSegment(openDbd("LENDING"), "READER");
  const Notebook book = openSegment(openDbd("BOOKS"), "BOOK");
  loan.page(8057).type(8058, "26");
  xdfld.page(8069).type(8204, "SPARSE");
  index.page(8054).click(8034);
  reader.page(8060).click(8171);

  members.name("PATRONS").apply();
  member.name("PATRON").apply();
  book.name("VOLUME").apply();
  openField(member, "SURNAME").name("FAMILY").ok();

  EXPECT_THAT(members.page(8046).table(8004), Contains("HOME|PATRON|80"));
  EXPECT_EQ(loan.page(8057).text(8148), "PATRON");
  EXPECT_EQ(loan.page(8057).text(8058), "26");
  EXPECT_EQ(loan.page(8066).text(8148), "VOLUME");
  EXPECT_THAT(book.page(8065).table(8003), ElementsAre(HasSubstr("LOAN|PATRONS<MAIN:V1>")));
  for (const auto& [page, dbd, segment] :
       {std::tuple(xdfld.page(8069), 8050, 8070), std::tuple(xdfld.page(8069), 8050, 8155),
        std::tuple(index.page(8054), 8079, 8168), std::tuple(reader.page(8060), 8074, 8155)}) {
    EXPECT_EQ(page.text(dbd), "PATRONS<MAIN:V1>") << dbd;
    EXPECT_EQ(page.text(segment), "PATRON") << segment;
  }
  EXPECT_THAT(xdfld.page(8070).rows(8134), ElementsAre("FAMILY"));

  for (const Notebook& notebook : {xdfld, loan, index, reader, book, member, members})
    notebook.ok();
  for (const char* name : {"MEMBERS", "MEMBER", "BOOK", "SURNAME"}) {
    EXPECT_THAT(rowsNaming(name), IsEmpty());
  }
  EXPECT_THAT(stored("SELECT max_bytes, exit_routine, index_option_a FROM segment, xdfld, dbd "
                     "WHERE segment.id = 3 AND dbd.id = 4"),
              ElementsAre("26|SPARSE|1"));
}

TEST_F(References, AnOpenSegmentFollowsItsRenamedDataSetGroup) {
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook loan = openSegment(dbd, "LOAN");
  dbd.page(8047).select(8005, "LOANGRP").type(8052, "LENTGRP").click(8164);
  dbd.apply();
  EXPECT_EQ(loan.page(8057).text(8028), "LENTGRP");
  loan.name("LENT").ok();
  EXPECT_THAT(stored("SELECT DISTINCT dataset_id, dataset_name FROM segment WHERE id IN (3, 4)"),
              ElementsAre("2|LENTGRP"));
}

// Deletions ---------------------------------------------------------------------------------------

TEST_F(References, ADeletedSegmentTakesItsOwnPartsAndLeavesItsName) {
  Colleague me(file());
  RynuiSEGMdata& reminder = me.segment("MEMBERS", "REMINDER");
  RynuiSEGMdata& borrowed = me.segment("LENDING", "BORROWED");
  RynuiSEGMdata& book = me.segment("BOOKS", "BOOK");
  RynuiDBDdata& index = me.dbd("NAMEIX");
  const std::string counts =
      "SELECT (SELECT count(*) FROM segment), (SELECT count(*) FROM field), (SELECT count(*) FROM "
      "exit_routine), (SELECT count(*) FROM relationship), (SELECT count(*) FROM xdfld)";
  ASSERT_THAT(stored(counts), ElementsAre("19|28|2|1|1"));
  Colleague::remove(me.segment("MEMBERS", "LOAN"));
  Colleague::remove(me.segment("MEMBERS", "MEMBER"));
  EXPECT_THAT(stored(counts), ElementsAre("17|22|1|0|0"));

  EXPECT_EQ(reminder.parentName, "LOAN");
  EXPECT_EQ(reminder.parentSegment, nullptr);
  EXPECT_EQ(borrowed.source1SegmentName, "LOAN");
  EXPECT_EQ(borrowed.sourceSegment, nullptr);
  EXPECT_EQ(book.logicalChildRelation, nullptr);
  EXPECT_THAT(book.logicalChildren.live(), IsEmpty());
  EXPECT_EQ(index.relatedSegmentName, "MEMBER");
  EXPECT_EQ(index.indexXdfld, nullptr);
}

TEST_F(References, NotebooksShowTheNamesOfWhatIsGoneAndOkKeepsThem) {
  execute(
      "DELETE FROM dbd WHERE name IN ('BOOKSIX', 'NAMEIX'); DELETE FROM segment WHERE id = 3;"
      "DELETE FROM dataset WHERE id = 2; DELETE FROM field WHERE name = 'SURNAME'");
  restart();
  const Texts before = dump();
  const Notebook members = openDbd("MEMBERS");
  const Notebook reminder = openSegment(members, "REMINDER");
  const Notebook xdfld = openXdfld(openSegment(members, "MEMBER"));
  const Notebook books = openDbd("BOOKS");
  const Notebook borrowed = openSegment(openDbd("LENDING"), "BORROWED");

  EXPECT_EQ(reminder.page(8057).text(8148), "LOAN");
  EXPECT_EQ(reminder.page(8057).text(8028), "LOANGRP");
  EXPECT_EQ(xdfld.page(8069).text(8211), "NAMEIX<MAIN:V1>");
  EXPECT_THAT(xdfld.page(8070).rows(8134), ElementsAre("SURNAME"));
  EXPECT_EQ(books.page(8048).text(8061), "BOOKSIX<MAIN:V1>");
  EXPECT_EQ(borrowed.page(8060).text(8155), "LOAN");
  for (const Notebook& notebook : {reminder, xdfld, books, borrowed}) notebook.ok();
  EXPECT_EQ(dump(), before);
}

TEST_F(References, AFieldKeepsItsValuesWhenItsStructureOrElementGoes) {
  execute("DELETE FROM data_structure; DELETE FROM data_element");
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook town = openField(openSegment(dbd, "HOME"), "TOWN");
  const Notebook due = openField(openSegment(dbd, "LOAN"), "DUE");
  EXPECT_EQ(town.text(8058) + '|' + town.text(8176), "30|41");
  EXPECT_EQ(due.text(8058) + '|' + due.text(8078), "8|DATE<MAIN:V1>");
}

// Files that were filled without foreign keys can hold such identities.
TEST_F(References, IdentitiesOfNothingOpenAndCanBeStored) {
  execute(
      "PRAGMA foreign_keys = OFF; DELETE FROM dbd WHERE id IN (2, 4); DELETE FROM dataset WHERE "
      "id = 2; DELETE FROM segment WHERE id IN (5, 8); DELETE FROM data_structure; DELETE FROM "
      "data_element; DELETE FROM field WHERE id = 2; UPDATE segment SET parent_id = 999 WHERE id = "
      "3");
  restart();
  const Notebook members = openDbd("MEMBERS");
  const Notebook xdfld = openXdfld(openSegment(members, "MEMBER"));
  xdfld.page(8069).type(8204, "SPARSE");
  xdfld.ok();
  for (const std::string name : {"HOME", "LOAN"}) {
    const Notebook segment = openSegment(members, name);
    openField(segment, segment.rows(8002).back()).name("LAST").ok();
    segment.name("X" + name).ok();
  }
  openDbd("BOOKSIX").name("ORPHAN").ok();
  openSegment(openDbd("LENDING"), "BORROWED").name("ORPHAN").ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT name, parent_id, dataset_id, dataset_name FROM segment WHERE id = 3"),
              ElementsAre("XLOAN|1||LOANGRP"));
}

TEST_F(References, ChoosingASuccessorOfTheSameNameIsStored) {
  execute(
      "DELETE FROM dbd WHERE id = 3; DELETE FROM dataset WHERE id = 2;"
      "INSERT INTO dbd (id, name, qualifier, version) VALUES (30, 'BOOKSIX', 'MAIN', 'V1');"
      "INSERT INTO segment (id, dbd_id, name) VALUES (70, 30, 'BOOKKEY');"
      "INSERT INTO dataset (id, dbd_id, group_name) VALUES (20, 1, 'LOANGRP')");
  const Notebook books = openDbd("BOOKS");
  search(books.page(8048), 8160, "BOOKSIX");
  books.ok();
  EXPECT_THAT(stored("SELECT related_dbd_id, related_segment_id FROM dbd WHERE id = 2"),
              ElementsAre("30|70"));

  const Notebook members = openDbd("MEMBERS");
  openSegment(members, "LOAN").ok();
  EXPECT_THAT(stored("SELECT dataset_id FROM segment WHERE id = 3"), ElementsAre("20"));

  members.page(8046).select(8004, "MEMBER").click(8316);
  newSegment(members, "MEMBER").ok();
  openSegment(members, "HOME").cancel();
  openSegment(members, "HOME").ok();
  openSegment(members, "MEMBER").name("PATRON").ok();
  EXPECT_THAT(members.page(8046).table(8004), Contains("HOME|PATRON|80"));
}

}  // namespace
