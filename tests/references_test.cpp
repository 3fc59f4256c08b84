#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <utility>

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

// Every kind of reference -------------------------------------------------------------------------

/// A row of the sample, and the DBD and the segment through which its notebook is reached.
struct Object {
  std::string table;
  int id;
  std::string name;
  std::string dbd = {};
  std::string segment = {};
};

const Object kHome{"segment", 2, "HOME", "MEMBERS"}, kCopy{"segment", 6, "COPY", "BOOKS"};
const Object kBook{"segment", 5, "BOOK", "BOOKS"}, kGenre{"segment", 16, "GENRE", "GENRES"};
const Object kBooks{"dbd", 2, "BOOKS"}, kBranches{"dbd", 6, "BRANCHES"},
    kGenres{"dbd", 9, "GENRES"};

struct Kind {
  const char* name;
  /// The notebook: a DBD's, a segment's, or with "*" that of NAMEIX's XDFLD.
  std::string dbd, segment;
  int tab;
  std::function<void(const Panel&)> choose;
  /// Where the choice is shown, and where it is stored.
  int control;
  std::string table, reference;
  Object chosen;
  /// What takes the choice from a list's entries after the rename.
  int button = 0;
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

auto row(int combo, const char* text) {
  return [=](const Panel& page) { page.choose(combo, text); };
}
auto found(int button, const char* dbd, int combo = 0, const char* segment = "") {
  return [=](const Panel& page) {
    search(page, button, dbd);
    if (combo != 0) page.choose(combo, segment);
  };
}

const Kind kKinds[] = {
    {"Parent", "MEMBERS", "LOAN", 8057, row(8148, "HOME"), 8148, "segment", "parent", kHome},
    {"Group",
     "MEMBERS",
     "LOAN",
     8057,
     row(8028, "MEMBGRP"),
     8028,
     "segment",
     "dataset",
     {"dataset", 1, "MEMBGRP", "MEMBERS"}},
    {"SourceDbd", "LENDING", "READER", 8060, found(8160, "BRANCHES"), 8074, "segment",
     "source1_dbd", kBranches},
    {"OfferedDbd", "LENDING", "READER", 8060, row(8069, "BOOKS<MAIN:V1>"), 8069, "segment",
     "source1_dbd", kBooks},
    {"Source", "LENDING", "READER", 8060, row(8155, "HOME"), 8155, "segment", "source1_segment",
     kHome},
    {"SecondDbd", "LENDING", "READER", 8060, row(8155, "LOAN"), 8075, "segment", "source2_dbd",
     kBooks},
    {"SecondSource", "LENDING", "READER", 8060, row(8155, "LOAN"), 8076, "segment",
     "source2_segment", kBook},
    {"ParentsDbd", "MEMBERS", "LOAN", 8066, found(8187, "BRANCHES", 8148, "STAFF"), 8227,
     "relationship", "parent_dbd", kBranches},
    {"LogicalParent", "MEMBERS", "LOAN", 8066, row(8148, "COPY"), 8148, "relationship",
     "parent_segment", kCopy},
    {"PairAtTheChild", "MEMBERS", "LOAN", 8066, row(8194, "COPY"), 8194, "relationship",
     "pair_segment", kCopy},
    {"PairAtTheParent", "BOOKS", "BOOK", 8065,
     [](const Panel& page) { page.select(8003, "LOAN").choose(8194, "COPY"); }, 8194,
     "relationship", "pair_segment", kCopy, 8322},
    {"ChildsDbd", "BOOKS", "BOOK", 8065, found(8192, "BRANCHES", 8190, "STAFF"), 8228,
     "relationship", "child_dbd", kBranches, 8030},
    {"LogicalChild", "BOOKS", "BOOK", 8065, found(8192, "MEMBERS", 8190, "HOME"), 8190,
     "relationship", "child_segment", kHome, 8030},
    {"PrimaryIndex", "BOOKS", "", 8048, found(8160, "GENRES"), 8061, "dbd", "related_dbd", kGenres},
    {"PrimarySegment", "BOOKS", "", 8048, found(8160, "GENRES"), 8062, "dbd", "related_segment",
     kGenre},
    {"TargetDbd", "NAMEIX", "", 8054, found(8160, "BRANCHES"), 8079, "dbd", "related_dbd",
     kBranches},
    {"Target", "NAMEIX", "", 8054, row(8168, "HOME"), 8168, "dbd", "related_segment", kHome},
    {"XdfldsTarget", "NAMEIX", "", 8054, row(8168, "HOME"), 8168, "xdfld", "segment", kHome},
    {"XdfldsSource", "MEMBERS", "*", 8069, row(8155, "HOME"), 8155, "xdfld", "source_segment",
     kHome},
    {"IndexDbd", "MEMBERS", "*", 8069, found(8106, "GENRES"), 8211, "xdfld", "index_dbd", kGenres},
    {"IndexSegment", "MEMBERS", "*", 8069, found(8106, "GENRES"), 8108, "xdfld", "index_segment",
     kGenre},
    {"Key",
     "MEMBERS",
     "*",
     8070,
     [](const Panel& page) { page.select(8002, "FORENAME").click(8231); },
     8208,
     "xdfld_key",
     "field",
     {"field", 3, "FORENAME", "MEMBERS", "MEMBER"}},
};

class EveryReference : public Desk, public testing::WithParamInterface<Kind> {
 protected:
  Notebook reach(const std::string& dbd, const std::string& segment = "") {
    if (segment == "*") return openXdfld(reach(dbd, "MEMBER"));
    const std::string title = segment.empty() ? dbd + " - DBD" : segment + " - Segment";
    for (QWidget* open : windowsNamed(segment.empty() ? "notebook-8100" : "notebook-8101")) {
      if (Notebook(open).title() == title) return Notebook(open);
    }
    return segment.empty() ? openDbd(dbd) : openSegment(reach(dbd), segment);
  }

  Notebook choose() {
    Notebook notebook = reach(kind.dbd, kind.segment);
    kind.choose(notebook.page(kind.tab));
    return notebook;
  }

  void take(const Notebook& notebook) const {
    if (kind.button != 0) notebook.page(kind.tab).click(kind.button);
    notebook.ok();
  }

  /// Renames the chosen object, which is called `before` by now.
  void renameHere(const std::string& before, const std::string& after) {
    if (chosen.table == "dbd") return reach(before).name(after).apply();
    if (chosen.table == "segment") return reach(chosen.dbd, before).name(after).apply();
    if (chosen.table == "field") {
      return openField(reach(chosen.dbd, chosen.segment), before).name(after).ok();
    }
    reach(chosen.dbd).page(8047).select(8005, before).type(8052, after).click(8164);
    reach(chosen.dbd).apply();
  }

  /// The rows whose reference means the chosen object.
  Texts rowsMeaningIt() const {
    return stored("SELECT id FROM " + kind.table + " WHERE " + kind.reference + "_id = " + id);
  }

  /// The one row that has come to mean it.
  std::string newlyMeaningIt() const {
    Texts rows = rowsMeaningIt();
    std::erase_if(rows, [&](const auto& each) { return std::ranges::count(before, each) > 0; });
    EXPECT_EQ(rows.size(), 1U);
    return " WHERE id = " + (rows.empty() ? "0" : rows.front());
  }

  void expectStoredAsOther() const {
    EXPECT_THAT(stored("SELECT " + kind.reference + "_name FROM " + kind.table + newlyMeaningIt()),
                ElementsAre(testing::StartsWith("OTHER")));
  }

  const Kind& kind = GetParam();
  const Object& chosen = kind.chosen;
  const std::string id = std::to_string(chosen.id);
  const Texts before = rowsMeaningIt();
};

INSTANTIATE_TEST_SUITE_P(To, EveryReference, testing::ValuesIn(kKinds),
                         testing::PrintToStringParamName());

// A second rename is followed from the name that the first has given.
TEST_P(EveryReference, FollowsEachRenameFromTheMomentOfTheChoice) {
  const Notebook notebook = choose();
  std::string name = chosen.name;
  for (const std::string after : {"ANOTHER", "OTHER"}) {
    renameHere(std::exchange(name, after), after);
    const Panel page = notebook.page(kind.tab);
    if (!page.find(kind.control).inherits("QListWidget")) {
      EXPECT_THAT(page.text(kind.control), testing::StartsWith(after));
    }
    if (!page.find(kind.control).inherits("QLineEdit")) {
      EXPECT_THAT(page.rows(kind.control), Contains(testing::StartsWith(after)));
    }
  }
  take(notebook);
  expectStoredAsOther();
}

TEST_P(EveryReference, FollowsASecondHostsRename) {
  const Notebook notebook = choose();
  execute("UPDATE " + chosen.table + " SET revision = revision + 1, " +
          (chosen.table == "dataset" ? "group_name" : "name") + " = 'OTHER' WHERE id = " + id);
  take(notebook);
  expectStoredAsOther();
}

/// The references that lead out of the notebook's own DBD, to what a search has found.
class EveryFoundReference : public EveryReference {};

std::vector<Kind> foundKinds() {
  const std::set<std::string> ofOwnDbd{"parent", "dataset", "source_segment", "field"};
  std::vector<Kind> found;
  std::ranges::copy_if(kKinds, std::back_inserter(found),
                       [&](const Kind& kind) { return !ofOwnDbd.contains(kind.reference); });
  return found;
}

INSTANTIATE_TEST_SUITE_P(To, EveryFoundReference, testing::ValuesIn(foundKinds()),
                         testing::PrintToStringParamName());

// A tool may delete what a search has found, or a segment of a DBD that it found, after the choice.
TEST_P(EveryFoundReference, ThatHasGoneSinceTheChoiceIsSaidAndStoresNothing) {
  const Notebook notebook = choose();
  execute("DELETE FROM " + chosen.table + " WHERE id = " + id);
  if (kind.button != 0) notebook.page(kind.tab).click(kind.button);
  expectRefusal(notebook, "RYN3010E");
}

// A search that finds what the row holds already is a choice too, and the file's key goes with it.
// Each notebook is edited besides, so that OK has something to store.
class EveryStoredOneFoundAgain : public EveryReference {};

auto foundAgain(int button, const char* dbd, const std::function<void(const Panel&)>& edit) {
  return [=](const Panel& page) {
    search(page, button, dbd);
    edit(page);
  };
}

const Object kMembers{"dbd", 1, "MEMBERS"}, kBooksix{"dbd", 3, "BOOKSIX"},
    kNameix{"dbd", 4, "NAMEIX"};

const Kind kFoundAgain[] = {
    {"PrimaryIndex", "BOOKS", "", 8048,
     foundAgain(
         8160, "BOOKSIX",
         [](const Panel& page) { page.select(8005, "BOOKGRP").type(8051, "BOOKDX").click(8164); }),
     8061, "dbd", "related_dbd", kBooksix},
    {"TargetDbd", "NAMEIX", "", 8054,
     foundAgain(8160, "MEMBERS", [](const Panel& page) { page.click(8034); }), 8079, "dbd",
     "related_dbd", kMembers},
    {"SourceDbd", "LENDING", "READER", 8060,
     foundAgain(8160, "MEMBERS", [](const Panel& page) { page.click(8171); }), 8074, "segment",
     "source1_dbd", kMembers},
    {"IndexDbd", "MEMBERS", "*", 8069,
     foundAgain(8106, "NAMEIX", [](const Panel& page) { page.type(8204, "SPARSE"); }), 8211,
     "xdfld", "index_dbd", kNameix},
};

INSTANTIATE_TEST_SUITE_P(To, EveryStoredOneFoundAgain, testing::ValuesIn(kFoundAgain),
                         testing::PrintToStringParamName());

TEST_P(EveryStoredOneFoundAgain, ThatHasGoneSinceIsSaidAndStoresNothing) {
  const Notebook notebook = choose();
  execute("DELETE FROM " + chosen.table + " WHERE id = " + id);
  expectRefusal(notebook, "RYN3010E");
}

// The pages choose a structure or an element by their own code, and finding the stored one again
// is a choice too. Each case edits something else besides, and a tool deletes the find.
TEST_F(References, AStructureOrElementFoundAgainThatHasGoneIsSaidAndStoresNothing) {
  const auto home = [this](const Texts& searches) {
    const Notebook segment = openSegment(openDbd("MEMBERS"), "HOME");
    const Panel page = segment.page(8057);
    for (const std::string& structure : searches) {
      if (structure != "ADDRESS" || searches.size() > 1) answer(QMessageBox::Yes);
      search(page, 8161, structure);
    }
    page.type(8058, "90");
    return segment;
  };
  const auto due = [this] {
    const Notebook field = openField(openSegment(openDbd("MEMBERS"), "LOAN"), "DUE");
    search(field.page(35039), 8161, "DATE");
    field.page(35039).click(8173);
    return field;
  };
  const struct {
    const char* found;
    std::function<Notebook()> edit;
    std::string table;
    int id;
  } cases[] = {
      {"the stored structure", [&] { return home({"ADDRESS"}); }, "data_structure", 1},
      {"the stored structure after a trial",
       [&] {
         return home({"PAYMENT", "ADDRESS"});
       },
       "data_structure", 1},
      {"the stored element", due, "data_element", 2},
  };
  const std::string start = file() + ".start";
  quit();
  std::filesystem::copy(file(), start, std::filesystem::copy_options::overwrite_existing);
  for (const auto& each : cases) {
    SCOPED_TRACE(each.found);
    quit();
    std::filesystem::copy(start, file(), std::filesystem::copy_options::overwrite_existing);
    restart();
    const Notebook notebook = each.edit();
    messages();
    execute("DELETE FROM " + each.table + " WHERE id = " + std::to_string(each.id));
    expectRefusal(notebook, "RYN3010E");
  }
}

// What a deletion leaves, once an object of that name has been made again.
TEST_P(EveryReference, IsLinkedAgainByOkAndIsNoEdit) {
  take(choose());
  const std::string where = newlyMeaningIt();
  execute("UPDATE " + kind.table + " SET " + kind.reference + "_id = NULL" + where);
  if (kind.reference == "segment") execute("UPDATE dbd SET related_segment_id = NULL WHERE id = 4");
  restart();
  reach(kind.dbd, kind.segment).cancel();
  reach(kind.dbd, kind.segment).ok();
  EXPECT_EQ(newlyMeaningIt(), where);
}

// The segment's own DBD, found by a search, is the one that its notebook edits: a segment deleted
// from its list, which the DBD's store removes, is no source to choose.
TEST_F(References, ASearchThatFindsTheOwnDbdOffersWhatItsListHolds) {
  const Notebook lending = openDbd("LENDING");
  lending.page(8046).select(8004, "BORROWED").click(8316);
  const Notebook reader = openSegment(lending, "READER");
  search(reader.page(8060), 8160, "LENDING");
  EXPECT_EQ(reader.page(8060).text(8069), "LENDING<MAIN:V1>");
  EXPECT_THAT(reader.page(8060).rows(8155), ElementsAre("", "READER"));
  reader.page(8060).choose(8155, "READER");
  reader.ok();
  lending.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT name, source1_segment_name FROM segment WHERE dbd_id = 5"),
              ElementsAre("READER|READER"));
}

TEST_F(References, TheRowsFollowARenameOfWhatIsNotChosen) {
  const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
  const Notebook reader = openSegment(openDbd("LENDING"), "READER");
  const Notebook books = openDbd("BOOKS");
  openSegment(books, "COPY").name("VOLUME").ok();
  books.name("TITLES").apply();
  EXPECT_THAT(loan.page(8066).rows(8148), ElementsAre("", "BOOK", "VOLUME"));
  EXPECT_THAT(loan.page(8066).rows(8194), ElementsAre("", "VOLUME"));
  EXPECT_THAT(reader.page(8060).rows(8069), Contains("TITLES<MAIN:V1>"));
}

// Someone else's change to BOOKS leaves LENDING's copy of it behind the file; a rename stored here
// reaches that copy all the same, in the rows offered and in the choice made of them.
TEST_F(References, TheRowsFollowARenameOfADbdThatSomeoneElseHasChangedSince) {
  const Notebook reader = openSegment(openDbd("LENDING"), "READER");
  execute("UPDATE dbd SET revision = revision + 1 WHERE name = 'BOOKS'");
  openDbd("BOOKS").name("TITLES").ok();
  EXPECT_THAT(reader.page(8060).rows(8069), Contains("TITLES<MAIN:V1>"));
  reader.page(8060).choose(8069, "TITLES<MAIN:V1>");
  EXPECT_EQ(reader.page(8060).text(8074), "TITLES<MAIN:V1>");
}

TEST_F(References, AChosenParentThatWouldNowCloseACircleIsRefused) {
  const Notebook loan = openSegment(openDbd("MEMBERS"), "LOAN");
  loan.page(8057).choose(8148, "HOME");
  execute("UPDATE segment SET parent_id = 4, parent_name = 'REMINDER', revision = 1 WHERE id = 2");
  expectRefusal(loan, "RYN3032E");
}

// A circle that only another notebook's choice would close is that notebook's to refuse: a segment
// whose parent is as the file has it keeps the link when it is stored.
TEST_F(References, AParentAsInTheFileStaysLinkedWhereAnotherNotebookChoseACircle) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook reminder = openSegment(members, "REMINDER");
  openSegment(members, "LOAN").page(8057).choose(8148, "HOME");
  execute("UPDATE segment SET parent_id = 4, parent_name = 'REMINDER', revision = 1 WHERE id = 2");
  reminder.page(8057).type(8058, "20");
  reminder.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT ifnull(parent_id, 'none'), parent_name, max_bytes FROM segment "
                     "WHERE id = 4"),
              ElementsAre("3|LOAN|20"));
}

TEST_F(References, SearchingTheSameIndexAgainReplacesASegmentThatItNoLongerHas) {
  execute(
      "DELETE FROM segment WHERE id IN (7, 8);"
      "INSERT INTO segment (dbd_id, name) VALUES (3, 'NEWKEY'), (4, 'NEWKEY')");
  const Panel books = openDbd("BOOKS").page(8048);
  search(books, 8160, "BOOKSIX");
  EXPECT_EQ(books.text(8062), "NEWKEY");
  const Panel xdfld = openXdfld(openSegment(openDbd("MEMBERS"), "MEMBER")).page(8069);
  search(xdfld, 8106, "NAMEIX");
  EXPECT_EQ(xdfld.text(8108), "NEWKEY");
}

TEST_F(References, TheNameOfAStructureOrElementStaysUntilThereIsOneAgain) {
  execute("DELETE FROM data_structure WHERE id = 1; DELETE FROM data_element WHERE id = 2");
  const Notebook dbd = openDbd("MEMBERS");
  const auto pressOk = [&] {
    openSegment(dbd, "HOME").ok();
    const Notebook loan = openSegment(dbd, "LOAN");
    openField(loan, "DUE").ok();
    loan.ok();
  };
  const Texts before = dump();
  pressOk();
  EXPECT_EQ(dump(), before);

  execute(
      "INSERT INTO data_structure (name, qualifier, version) VALUES ('ADDRESS', 'MAIN', 'V1');"
      "INSERT INTO data_element (name, qualifier, version, bytes) VALUES ('DATE', 'MAIN', 'V1', "
      "8)");
  pressOk();
  EXPECT_THAT(
      stored("SELECT structure_id, element_id FROM segment s, field f WHERE s.id = 2 AND f.id = 6"),
      ElementsAre("4|5"));

  // Values of its own end that for a field.
  const Notebook lent = openField(openSegment(dbd, "LOAN"), "LENT");
  lent.page(35039).type(8058, "6");
  lent.ok();
  EXPECT_THAT(stored("SELECT bytes, element_id, element_name FROM field WHERE id = 5"),
              ElementsAre("6||"));
}

// An INDEX DBD's target that has stayed a name is linked by the next store of the DBD, also where
// someone else has deleted its XDFLD meanwhile: the link gives that XDFLD nothing.
TEST_F(References, AnIndexDbdsTargetNameIsLinkedAlsoWithoutItsXdfld) {
  execute("UPDATE dbd SET related_segment_id = NULL, related_segment_name = 'LATER' WHERE id = 4");
  const Notebook index = openDbd("NAMEIX");
  execute("DELETE FROM xdfld");
  const Notebook members = openDbd("MEMBERS");
  newSegment(members, "LATER").ok();
  index.page(8046).type(8056, "Names by their segment");
  index.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT s.name FROM dbd d JOIN segment s ON s.id = d.related_segment_id "
                     "WHERE d.id = 4"),
              ElementsAre("LATER"));
}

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

TEST_F(References, AGroupThatChangeRenamesShowsAtOnceInItsSegments) {
  for (const auto& [access, tab] : {std::pair("HDAM", 8047), {"HIDAM", 8048}}) {
    const Notebook dbd = newDbd(std::string("S") + access, access);
    const Panel groups = dbd.page(tab);
    groups.type(8051, "DDA").type(8052, "GRPA").click(8030);
    groups.type(8051, "DDB").type(8052, "GRPB").click(8030);
    const Notebook client = newSegment(dbd, "CLIENT");
    client.page(8057).choose(8028, "GRPB");

    groups.select(8005, "GRPB").type(8052, "GRPC").click(8164);
    EXPECT_EQ(client.page(8057).text(8028), "GRPC") << access;
    groups.type(8051, "DDD").type(8052, "GRPD").click(8030);
    EXPECT_THAT(client.page(8057).rows(8028), ElementsAre("GRPA", "GRPC", "GRPD")) << access;
    client.ok();
    dbd.ok();
  }
  EXPECT_THAT(stored("SELECT dataset_name FROM segment WHERE name = 'CLIENT'"),
              ElementsAre("GRPC", "GRPC"));
}

// A segment stored with no group that chooses one its DBD has not stored yet has an edit: Cancel
// asks, and Store stores the DBD first, so that the segment names the new group.
TEST_F(References, ANewGroupChosenBySegmentStoredWithoutOneIsAnEditToAskAbout) {
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(8047).type(8051, "NEWDD").type(8052, "NEWGRP").click(8030);
  const Notebook client = newSegment(dbd, "CLIENT");
  client.apply();
  ASSERT_THAT(stored("SELECT count(*) FROM segment WHERE name = 'CLIENT' AND dataset_id IS NULL"),
              ElementsAre("1"));
  client.page(8057).choose(8028, "NEWGRP");
  answer(QMessageBox::Save);
  client.cancel();
  EXPECT_THAT(messages(), ElementsAre("RYN3030W"));
  EXPECT_FALSE(client.isOpen());
  EXPECT_THAT(stored("SELECT d.dd1_name, s.dataset_name FROM segment s JOIN dataset d "
                     "ON d.id = s.dataset_id WHERE s.name = 'CLIENT'"),
              ElementsAre("NEWDD|NEWGRP"));
}

// A stored segment means its group by identity too: whether it was open before the Change or opens
// after it, it shows the new name at once. The rename is the DBD's edit and none of the segment's:
// the segment's OK keeps its group and asks for no store of the DBD, its Cancel asks nothing, and
// the DBD's store names the group anew in the segments' rows.
TEST_F(References, AStoredGroupThatChangeRenamesShowsAtOnceInItsSegments) {
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook loan = openSegment(dbd, "LOAN");
  dbd.page(8047).select(8005, "LOANGRP").type(8052, "LENTGRP").click(8164);
  const Notebook reminder = openSegment(dbd, "REMINDER");
  for (const Notebook& segment : {loan, reminder}) {
    EXPECT_EQ(segment.page(8057).text(8028), "LENTGRP") << segment.title();
    EXPECT_THAT(segment.page(8057).rows(8028), ElementsAre("MEMBGRP", "LENTGRP"));
  }
  loan.page(8057).type(8058, "26");
  loan.ok();
  reminder.cancel();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT s.dataset_id, s.dataset_name, d.group_name, s.max_bytes FROM segment s"
                     " JOIN dataset d ON d.id = s.dataset_id WHERE s.id = 3"),
              ElementsAre("2|LOANGRP|LOANGRP|26"));

  const Notebook again = openSegment(dbd, "LOAN");
  dbd.apply();
  EXPECT_EQ(again.page(8057).text(8028), "LENTGRP");
  again.cancel();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT dataset_id, dataset_name FROM segment WHERE id IN (3, 4)"),
              ElementsAre("2|LENTGRP", "2|LENTGRP"));
}

// A group that Change renames and Delete then takes leaves the name that its segments showed last,
// also in the row of one whose notebook is not open, and a new group of the old name takes none.
TEST_F(References, AGroupRenamedAndDeletedInOneStoreLeavesTheNameThatItsSegmentsShowed) {
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook loan = openSegment(dbd, "LOAN");
  const Panel groups = dbd.page(8047);
  groups.select(8005, "LOANGRP").type(8052, "LENTGRP").click(8164);
  EXPECT_EQ(loan.page(8057).text(8028), "LENTGRP");
  groups.select(8005, "LENTGRP").click(8043);
  groups.type(8051, "NEWDD").type(8052, "LOANGRP").click(8030);
  loan.page(8057).type(8058, "26");
  loan.ok();
  dbd.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT dataset_id, dataset_name FROM segment WHERE id IN (3, 4)"),
              ElementsAre("|LENTGRP", "|LENTGRP"));

  const Notebook again = openDbd("MEMBERS");
  for (const char* name : {"LOAN", "REMINDER"}) {
    const Notebook segment = openSegment(again, name);
    EXPECT_EQ(segment.page(8057).text(8028), "LENTGRP");
    segment.ok();
  }
  EXPECT_THAT(stored("SELECT dataset_id, dataset_name FROM segment WHERE id IN (3, 4)"),
              ElementsAre("|LENTGRP", "|LENTGRP"));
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

// A segment is not its own parent, so the name of its deleted parent stays a text.
TEST_F(References, ASegmentRenamedAfterItsDeletedParentKeepsItsParentAsText) {
  const Notebook members = openDbd("MEMBERS");
  members.page(8046).select(8004, "MEMBER").click(8316);
  members.apply();
  openSegment(members, "HOME").name("MEMBER").ok();
  members.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT name, parent_id IS NULL, parent_name FROM segment WHERE id = 2"),
              ElementsAre("MEMBER|1|MEMBER"));
}

// A new segment whose notebook discards it was never there: a choice of it keeps its name, and OK
// stores that name.
TEST_F(References, ANewObjectThatIsDiscardedLeavesItsNameInTheChoicesOfIt) {
  const struct {
    const char* segment;
    bool ofXdfld;
    int tab, control;
    const char* stored;
  } cases[] = {
      {"LOAN", false, 8057, 8148,
       "SELECT parent_id IS NULL, parent_name FROM segment WHERE id = 3"},
      {"MEMBER", true, 8069, 8155,
       "SELECT source_segment_id IS NULL, source_segment_name FROM xdfld WHERE segment_id = 1"}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.segment);
    const Notebook members = openDbd("MEMBERS");
    const Notebook segment = openSegment(members, each.segment);
    const Notebook chooser = each.ofXdfld ? openXdfld(segment) : segment;
    const Notebook made = newSegment(members, "EXTRA");
    chooser.page(each.tab).type(each.control, "EXTRA");
    discard(made);
    EXPECT_EQ(chooser.page(each.tab).text(each.control), "EXTRA");
    EXPECT_THAT(members.rows(8004), testing::Not(Contains("EXTRA")));
    chooser.ok();
    EXPECT_THAT(stored(each.stored), ElementsAre("1|EXTRA"));
    members.cancel();
  }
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

namespace {

constexpr int kSegmentTab = 8057, kParent = 8148, kLength = 8058;

class TypedNames : public References {
 protected:
  /// A new segment of MEMBERS, ten bytes long, whose parent is typed.
  static Notebook newChild(const Notebook& members, const std::string& name,
                           const std::string& parent) {
    const Notebook segment = newSegment(members, name);
    segment.page(kSegmentTab).type(kLength, "10").type(kParent, parent);
    return segment;
  }
};

}  // namespace

// A typed name that chooses a new segment closes a circle as a pick would: over the new segments
// and the stored ones together, the store is refused and the file stays as it was.
TEST_F(TypedNames, ACircleOfNewSegmentsIsRefused) {
  const struct {
    const char* circle;
    /// Returns the notebook that is stored.
    std::function<Notebook(const Notebook&)> make;
  } cases[] = {
      {"A and B",
       [](const Notebook& members) {
         const Notebook a = newChild(members, "A", "MEMBER");
         newChild(members, "B", "A");
         a.page(kSegmentTab).type(kParent, "B");
         return a;
       }},
      {"A alone", [](const Notebook& members) { return newChild(members, "A", "A"); }},
      {"A and LOAN",
       [this](const Notebook& members) {
         const Notebook a = newChild(members, "A", "LOAN");
         openSegment(members, "LOAN").page(kSegmentTab).type(kParent, "A");
         return a;
       }},
      // A parent typed before any segment had that name means the new segment that has it by the
      // store, and closes a circle alike.
      {"A, and Z made after A typed it",
       [](const Notebook& members) {
         const Notebook a = newChild(members, "A", "Z");
         newChild(members, "Z", "A");
         return a;
       }},
      {"A, and B renamed Z after A typed it",
       [](const Notebook& members) {
         newChild(members, "A", "Z");
         const Notebook b = newChild(members, "B", "A");
         b.name("Z");
         return b;
       }},
  };
  keepStart();
  for (const auto& [circle, make] : cases) {
    SCOPED_TRACE(circle);
    startAgain();
    const Notebook members = openDbd("MEMBERS");
    const Notebook stores = make(members);
    const Texts before = dump();
    stores.ok();
    EXPECT_THAT(messages(), ElementsAre("RYN3032E"));
    EXPECT_TRUE(stores.isOpen());
    EXPECT_EQ(dump(), before);
  }
}

// A new segment chosen by its typed name shows the name that is typed for it, and the store links
// it under whatever name it has then.
TEST_F(TypedNames, ARenameOfAChosenNewSegmentShowsAtOnce) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook b = newChild(members, "B", "MEMBER");
  const Notebook c = newChild(members, "C", "B");
  b.name("BB");
  EXPECT_EQ(c.page(kSegmentTab).text(kParent), "BB");
  b.name("HOME");
  EXPECT_EQ(c.page(kSegmentTab).text(kParent), "HOME");
  c.ok();
  EXPECT_THAT(message().text, HasSubstr("HOME"));
  b.name("BB");
  c.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT p.name FROM segment AS c JOIN segment AS p ON p.id = c.parent_id"
                     " WHERE c.name = 'C'"),
              ElementsAre("BB"));
}

// Without a circle, the store links the new segment under the name that it has then.
TEST_F(TypedNames, AParentNamedBeforeANewSegmentHadTheNameLinksIt) {
  const Notebook members = openDbd("MEMBERS");
  const Notebook a = newChild(members, "A", "Z");
  newChild(members, "Q", "MEMBER").name("Z");
  a.ok();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(stored("SELECT p.name FROM segment AS c JOIN segment AS p ON p.id = c.parent_id"
                     " WHERE c.name = 'A'"),
              ElementsAre("Z"));
}
