// A user who works at random, in sittings that each start from the sample. RYNUID_ACTIONS is the
// number of actions in all, RYNUID_SITTING that of one sitting (1,000 unless set), and RYNUID_SEED
// the seed of the first sitting. Long sittings reach states that short ones do not. A colleague and
// a tool share the file, unless RYNUID_COMPANY is 0. For a long run:
//
//   RYNUID_ACTIONS=200000 ctest --preset sanitize -R RandomUser -j4 --timeout 86400
//   RYNUID_ACTIONS=200000 RYNUID_SITTING=5000 ctest --preset sanitize -R RandomUser -j4 --timeout
//   86400

#include <iostream>

#include <QApplication>
#include <QTemporaryDir>
#include <SQLiteCpp/Transaction.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/host_window.h"
#include "tests/random_user/ids.h"
#include "tests/random_user/read_back.h"
#include "tests/random_user/references.h"
#include "tests/random_user/user.h"

using namespace random_user;

namespace {

/// The sittings are dealt out to so many tests, which can run side by side.
constexpr int kShares = 4;

int setting(const char* variable, int otherwise) {
  return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariableIntValue(variable) : otherwise;
}

int actionsOfASitting() { return std::max(1, setting("RYNUID_SITTING", 1000)); }

void sit(int seed) {
  const QTemporaryDir folder;
  const std::string file = folder.filePath("repository.db").toStdString();
  const auto repository = ryn::Repository::open(file, ryn::Repository::Contents::sample);
  HostWindow host(repository, "repository.db");
  host.show();

  Dice dice(seed);
  Screen screen(dice);
  Auditor auditor(file, repository, screen);
  std::optional<Company> company;
  if (setting("RYNUID_COMPANY", 1) != 0) company.emplace(file, repository, screen, dice);
  User(host, screen, auditor, dice, company ? &*company : nullptr).work(actionsOfASitting());

  std::cout << "Seed " << seed << ", stores read back:";
  for (const auto& [table, count] : auditor.storesChecked())
    std::cout << ' ' << count << ' ' << table;
  if (company) {
    std::cout << "; the others changed:";
    for (const auto& [change, count] : company->changes())
      std::cout << ' ' << count << ' ' << change;
  }
  std::cout << std::endl;
  if (auditor.storesChecked().empty()) throw std::runtime_error("The user has stored nothing");
}

/// A sitting has a process of its own, so that its steps are shown after a crash, a hang or a leak
/// as after any other failure.
[[noreturn]] void sitAndExit(int seed) {
  try {
    sit(seed);
    driver::settle();
    if (!QApplication::topLevelWidgets().isEmpty()) {
      throw std::runtime_error("A window has outlived the host");
    }
  } catch (const std::exception& failure) {
    std::cerr << "FAULT: " << failure.what() << '\n';
    std::_Exit(EXIT_FAILURE);
  }
  std::exit(EXIT_SUCCESS);
}

class RandomUser : public testing::TestWithParam<int> {};

TEST_P(RandomUser, BreaksNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int length = actionsOfASitting();
  const int actions = setting("RYNUID_ACTIONS", kShares * 1000);
  for (int sitting = GetParam(); sitting * length < actions; sitting += kShares) {
    const int seed = setting("RYNUID_SEED", 1) + sitting;
    EXPECT_EXIT(sitAndExit(seed), testing::ExitedWithCode(EXIT_SUCCESS), "")
        << "To repeat it: RYNUID_SEED=" << seed << " RYNUID_ACTIONS=" << length
        << " RYNUID_SITTING=" << length << " RYNUID_COMPANY=" << setting("RYNUID_COMPANY", 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Share, RandomUser, testing::Range(0, kShares));

// The auditor ---------------------------------------------------------------------------------

/// A host on a sample of its own, whose every action the auditor watches.
class Audited {
 public:
  /// `statements` change the sample as a tool would, before the auditor first reads it.
  explicit Audited(const std::string& statements = "")
      : repository_(sampleWith(file_, statements)), host_(repository_, "repository.db") {
    host_.show();
  }

  void act(QWidget& target, Intent intent, const Action& action) {
    auditor_.watch(target, intent, action);
  }
  /// What the auditor finds at fault in the action; empty where it finds nothing.
  std::string faultOf(QWidget& target, Intent intent, const Action& action) {
    try {
      act(target, intent, action);
    } catch (const std::runtime_error& failure) {
      return failure.what();
    }
    return "";
  }
  driver::Notebook openDbd(const std::string& name) {
    act(host_, Intent::edit, [&] { driver::Panel(&host_).select("dbds", name).click("open"); });
    return driver::dbdNotebook(name + " - ");
  }
  driver::Notebook newDbd() {
    act(host_, Intent::edit, [&] { driver::Panel(&host_).click("new"); });
    return driver::dbdNotebook("(unnamed) - ");
  }
  /// Clicks a control of the page.
  void click(const driver::Panel& page, int control) {
    act(page.find(control), Intent::edit, [&] { page.click(control); });
  }
  /// Opens the row of the page's list.
  driver::Notebook open(const driver::Panel& page, int list, const std::string& row, int windowId) {
    page.select(list, row);
    return driver::openedBy(windowId, [&] { click(page, 8322); });
  }
  void answer(QMessageBox::StandardButton button) { screen_.answers.push_back(button); }
  /// A tool's change of the file, which no action of the user's makes.
  void execute(const std::string& sql) const {
    SQLite::Database database(file_, SQLite::OPEN_READWRITE);
    database.exec("PRAGMA foreign_keys = ON");
    database.exec(sql);
  }
  /// A number that the file holds now.
  std::int64_t number(const std::string& query) const {
    return SQLite::Database(file_, SQLite::OPEN_READONLY).execAndGet(query).getInt64();
  }
  /// The same change, made by someone else between the user's actions.
  void others(const std::string& sql) {
    auditor_.admit([&] { execute(sql); });
  }

 private:
  static std::shared_ptr<ryn::Repository> sampleWith(const std::string& file,
                                                     const std::string& statements) {
    auto repository = ryn::Repository::open(file, ryn::Repository::Contents::sample);
    if (!statements.empty()) SQLite::Database(file, SQLite::OPEN_READWRITE).exec(statements);
    return repository;
  }

  const QTemporaryDir folder_;
  const std::string file_ = folder_.filePath("repository.db").toStdString();
  std::shared_ptr<ryn::Repository> repository_;
  HostWindow host_;
  Dice dice_{1};
  Screen screen_{dice_};
  Auditor auditor_{file_, repository_, screen_};
};

// A click on a radio button changes its group, whose other buttons are the user's doing too: a
// choice clicked away and back is nothing to lose, and one clicked away is.
TEST(Auditor, TakesARadioGroupForTheChoiceThatItShows) {
  const struct {
    const char* dbd;
    int tab;
    const char* list;  // whose first row the group belongs to, if any
    int away, back;
  } cases[] = {{"BOOKS", 8046, nullptr, 8033, 8037}, {"MEMBERS", 8047, "8005", 8323, 8324}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.dbd);
    for (const bool takenBack : {true, false}) {
      Audited desk;
      const driver::Notebook dbd = desk.openDbd(each.dbd);
      const driver::Panel page = dbd.page(each.tab);
      if (each.list) page.selectAt(each.list, 0);
      ASSERT_TRUE(page.isChecked(each.back));
      const auto click = [&](int button) {
        desk.act(page.find(button), Intent::edit, [&] { page.click(button); });
      };
      click(each.away);
      if (takenBack) {
        click(each.back);
        EXPECT_NO_THROW(desk.act(dbd.widget(), Intent::cancel, [&] { dbd.cancel(); }));
        EXPECT_FALSE(dbd.isOpen());
      } else {
        QWidget& window = dbd.widget();
        const std::string fault = desk.faultOf(window, Intent::edit, [&] { window.hide(); });
        const std::string lost = std::to_string(each.tab) + '/' + std::to_string(each.back);
        EXPECT_THAT(fault, testing::HasSubstr(lost + " has closed over 'off' unasked"));
      }
    }
  }
}

// A search changes more than the DBD that it finds: the source segment that it clears is the user's
// doing too. Chosen again, that segment is nothing to lose, and left cleared it is.
TEST(Auditor, TakesWhatASearchClearsForTheUsersDoing) {
  for (const bool takenBack : {true, false}) {
    SCOPED_TRACE(takenBack);
    Audited desk;
    const driver::Notebook dbd = desk.openDbd("LENDING");
    desk.act(dbd.widget(), Intent::edit,
             [&] { dbd.page(8046).select(8004, "BORROWED").click(8322); });
    const driver::Notebook segment = driver::segmentNotebook("BORROWED");
    const driver::Panel page = segment.page(8060);
    const std::string source = page.text(8155);
    const auto search = [&](const std::string& name) {
      desk.act(page.find(8160), Intent::edit, [&] { page.click(8160); });
      const driver::Panel dialog = driver::searchDialog();
      desk.act(dialog.widget(), Intent::edit, [&] {
        dialog.type("mask", name).click("find").select("results", name).click("choose");
      });
    };
    search("BRANCHES");
    search("MEMBERS");
    ASSERT_EQ(page.text(8155), "");
    desk.act(page.find(8155), Intent::edit, [&] { page.choose(8155, takenBack ? source : ""); });
    QWidget& window = segment.widget();
    const std::string fault = desk.faultOf(window, Intent::edit, [&] { window.hide(); });
    if (takenBack) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_THAT(fault, testing::HasSubstr("8060/8155 has closed over '' unasked"));
    }
  }
}

// What a search fills in follows the object found, also where an earlier search has cleared it: the
// index segment that an XDFLD shows for its index DBD follows that DBD's store.
TEST(Auditor, TakesWhatASearchFillsInForTheObjectFound) {
  for (const bool clearedFirst : {true, false}) {
    SCOPED_TRACE(clearedFirst);
    Audited desk;
    const driver::Notebook index = desk.openDbd("NAMEIX");
    const driver::Notebook xdfld = driver::openedBy(8102, [&] {
      desk.act(index.widget(), Intent::edit, [&] { index.page(8054).click(8343); });
    });
    const driver::Panel page = xdfld.page(8069);
    const auto search = [&](const std::string& name) {
      desk.act(page.find(8106), Intent::edit, [&] { page.click(8106); });
      const driver::Panel dialog = driver::searchDialog();
      desk.act(dialog.widget(), Intent::edit, [&] {
        dialog.type("mask", name).click("find").select("results", name).click("choose");
      });
    };
    if (clearedFirst) {
      search("LETTERS");
      ASSERT_EQ(page.text(8108), "");
    }
    search("BOOKS");
    ASSERT_EQ(page.text(8108), "BOOK");

    const driver::Notebook books = desk.openDbd("BOOKS");
    const driver::Panel segments = books.page(8046);
    desk.act(segments.find(8004), Intent::edit, [&] { segments.select(8004, "BOOK"); });
    desk.act(segments.find(8316), Intent::edit, [&] { segments.click(8316); });
    EXPECT_NO_THROW(desk.act(books.widget(), Intent::ok, [&] { books.ok(); }));
    EXPECT_EQ(page.text(8108), "COPY");
  }
}

// What a control that the user cannot change shows follows from other choices, also when a search
// has cleared it: no store that changes it loses anything.
TEST(Auditor, TakesNothingThatADisplayShowsForTheUsersEntry) {
  Audited desk(
      "PRAGMA foreign_keys = ON;"
      "DELETE FROM segment WHERE dbd_id = (SELECT id FROM dbd WHERE name = 'ARCHIVE')");
  const driver::Notebook index = desk.openDbd("NAMEIX");
  const driver::Notebook xdfld = driver::openedBy(
      8102, [&] { desk.act(index.widget(), Intent::edit, [&] { index.page(8054).click(8343); }); });
  const driver::Panel page = xdfld.page(8069);
  desk.act(page.find(8106), Intent::edit, [&] { page.click(8106); });
  const driver::Panel dialog = driver::searchDialog();
  desk.act(dialog.widget(), Intent::edit, [&] {
    dialog.type("mask", "ARCHIVE").click("find").select("results", "ARCHIVE").click("choose");
  });
  ASSERT_EQ(page.text(8108), "");

  const driver::Panel segments = desk.openDbd("ARCHIVE").page(8046);
  const driver::Notebook segment = driver::openedBy(8101, [&] { desk.click(segments, 8030); });
  desk.act(segment.page(32269).find(32148), Intent::edit, [&] { segment.name("FIRST"); });
  EXPECT_NO_THROW(desk.act(segment.widget(), Intent::ok, [&] { segment.ok(); }));
  ASSERT_EQ(page.text(8108), "FIRST");
  const driver::Notebook again = desk.open(segments, 8004, "FIRST", 8101);
  EXPECT_NO_THROW(desk.act(again.widget(), Intent::remove, [&] { again.menu(8115); }));
  EXPECT_EQ(page.text(8108), "");
}

// A key of an XDFLD that names a source names a field of that source, and of nothing else once the
// source has gone. Only an XDFLD without a source has the keys of its target.
TEST(Auditor, TakesTheKeysOfAnXdfldForThoseOfItsSource) {
  const QTemporaryDir folder;
  const std::string file = folder.filePath("repository.db").toStdString();
  ryn::Repository::open(file, ryn::Repository::Contents::sample);
  SQLite::Database database(file, SQLite::OPEN_READWRITE);
  database.exec("UPDATE xdfld_key SET field_id = NULL WHERE field_name = 'SURNAME'");
  const std::set<RowId> written{{"xdfld_key", 1}};
  for (const auto& [source, fault] :
       {std::pair("source_segment_id = NULL", ""),
        {"source_segment_id = NULL, source_segment_name = ''",
         "'SURNAME' is stored as a text, and such an object is there"},
        {"source_segment_id = 1", "such an object is there"}}) {
    SCOPED_TRACE(source);
    database.exec(std::string("UPDATE xdfld SET ") + source);
    const Rows rows = rowsOf(database);
    const std::string found = misreferences(rows, rows, written);
    if (*fault == 0) {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_THAT(found, testing::HasSubstr(fault));
    }
  }
}

// A reference whose object a store deletes keeps the name that it showed, also when a new object of
// that name is stored at once: the new one was chosen by nobody. A name that was a text before is
// no such keepsake.
TEST(Auditor, TakesTheNameOfADeletedObjectForNoChoiceOfItsSuccessor) {
  const QTemporaryDir folder;
  const std::string file = folder.filePath("repository.db").toStdString();
  ryn::Repository::open(file, ryn::Repository::Contents::sample);
  SQLite::Database database(file, SQLite::OPEN_READWRITE);
  database.exec("PRAGMA foreign_keys = ON");
  const std::string index =
      database.execAndGet("SELECT index_segment_id FROM xdfld WHERE name = 'BYNAME'").getString();
  for (const auto& [linked, fault] :
       {std::pair(true, ""), {false, "index_segment 'NAMESEG' is stored as a text"}}) {
    SCOPED_TRACE(linked);
    SQLite::Transaction undo(database);
    database.exec("UPDATE segment SET name = 'NAMESEG' WHERE id = " + index);
    if (!linked) database.exec("UPDATE xdfld SET index_segment_id = NULL WHERE name = 'BYNAME'");
    const Rows before = rowsOf(database);
    database.exec(
        "INSERT INTO segment (dbd_id, name) SELECT dbd_id, 'NEWSEG' FROM segment"
        " WHERE id = " +
        index);
    database.exec("DELETE FROM segment WHERE id = " + index);
    database.exec("UPDATE segment SET name = 'NAMESEG' WHERE name = 'NEWSEG'");
    database.exec("UPDATE xdfld SET revision = revision + 1 WHERE name = 'BYNAME'");
    const Rows after = rowsOf(database);
    const std::string found = misreferences(before, after, writtenSince(before, after));
    if (*fault == 0) {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_THAT(found, testing::HasSubstr(fault));
    }
  }
}

/// An INDEX DBD of its own segments, whose target segment has gone and left its name.
constexpr const char* kSelfIndex =
    "INSERT INTO dbd (id, name, qualifier, version, access_method, access_type, related_dbd_id,"
    " related_dbd_name, related_segment_name)"
    " VALUES (13, 'SELFIX', 'MAIN', 'V1', 'INDEX', 7, 13, 'SELFIX<MAIN:V1>', 'NEWKEY');"
    "INSERT INTO segment (dbd_id, position, name, max_bytes) VALUES (13, 1, 'OLDKEY', 8)";

// A DBD that is stored before its new segment links no name to that segment, which is not in the
// file yet: the name stays a text till the DBD's own store. So it is when the segment's store needs
// the DBD first, and when the DBD's OK closes the segment's notebook, which is stored when asked.
TEST(Auditor, TakesADbdStoredBeforeItsNewSegmentForNoLinkToIt) {
  for (const bool isStoredFirst : {true, false}) {
    SCOPED_TRACE(isStoredFirst);
    Audited desk(kSelfIndex);
    const driver::Notebook index = desk.openDbd("SELFIX");
    const driver::Panel segments = index.page(kSegmentsPage);
    desk.act(segments.find(8316), Intent::edit,
             [&] { segments.select(8004, "OLDKEY").click(8316); });
    const driver::Notebook key = driver::openedBy(8101, [&] { desk.click(segments, 8030); });
    const driver::Panel general = key.page(kGeneralPage);
    desk.act(general.find(kName), Intent::edit, [&] { general.type(kName, "NEWKEY"); });

    const driver::Notebook& stored = isStoredFirst ? key : index;
    if (!isStoredFirst) desk.answer(QMessageBox::Save);
    EXPECT_NO_THROW(desk.act(stored.widget(), Intent::ok, [&] { stored.ok(); }));
    EXPECT_FALSE(key.isOpen());
  }
}

// A row is judged by the file as its last store left it, where that has been seen: only an object
// that came after that store may have the name that the row holds as a text.
TEST(Auditor, TakesARowForWhatTheFileHeldWhenItWasWritten) {
  const QTemporaryDir folder;
  const std::string file = folder.filePath("repository.db").toStdString();
  ryn::Repository::open(file, ryn::Repository::Contents::sample);
  SQLite::Database database(file, SQLite::OPEN_READWRITE);
  database.exec(kSelfIndex);
  const Rows before = rowsOf(database);
  database.exec("UPDATE dbd SET revision = revision + 1 WHERE id = 13");
  const Rows dbdStored = rowsOf(database);
  database.exec("INSERT INTO segment (dbd_id, position, name) VALUES (13, 2, 'NEWKEY')");
  const Rows after = rowsOf(database);
  const std::string fault = "related_segment 'NEWKEY' is stored as a text";
  const struct {
    const char* seen;
    std::vector<Rows> between;
    std::string expected;
  } cases[] = {
      {"the DBD stored, then the segment", {dbdStored, after}, ""},
      {"both at once", {after}, fault},
      {"the DBD as it was before", {before}, fault},
      {"nothing between", {}, fault},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.seen);
    const std::string found =
        misreferences(before, after, writtenSince(before, after), each.between);
    if (each.expected.empty()) {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_THAT(found, testing::HasSubstr(each.expected));
    }
  }
}

// A field stored while its segment's unstored structure ties it leaves the tie to the segment's
// store, unless its own notebook has chosen its item or element. A search that the user has
// dismissed has chosen nothing.
TEST(Auditor, TakesADismissedSearchForNoChoiceOfTheElement) {
  Audited desk;
  const driver::Notebook loan = desk.open(desk.openDbd("MEMBERS").page(8046), 8004, "LOAN", 8101);
  const driver::Notebook bookNo = desk.open(loan.page(8057), 8002, "BOOKNO", 8133);
  const driver::Panel field = bookNo.page(kFieldPage);
  desk.click(field, kUsesSharedObject);
  desk.click(field, 8161);
  QWidget& dialog = driver::searchDialog().widget();
  desk.act(dialog, Intent::edit, [&] { driver::Panel(&dialog).click("dismiss"); });

  const driver::Panel segment = loan.page(8057);
  desk.click(segment, kUsesSharedObject);
  desk.click(segment, 8161);
  QWidget& search = driver::searchDialog().widget();
  desk.answer(QMessageBox::Yes);
  desk.act(search, Intent::edit, [&] {
    driver::Panel(&search).type("mask", "BOOKREC").click("find");
    driver::Panel(&search).select("results", "BOOKREC").click("choose");
  });
  ASSERT_EQ(field.text(8180), "BOOKNO");

  EXPECT_NO_THROW(desk.act(bookNo.widget(), Intent::ok, [&] { bookNo.ok(); }));
  EXPECT_FALSE(bookNo.isOpen());
}

/// What the user does on a field's page.
using FieldStep = std::function<void(Audited&, const driver::Panel&)>;

FieldStep typing(int control, const char* text) {
  return [=](Audited& desk, const driver::Panel& field) {
    desk.act(field.find(control), Intent::edit, [&] { field.type(control, text); });
  };
}

FieldStep pressing(int control, Qt::Key key) {
  return [=](Audited& desk, const driver::Panel& field) {
    desk.act(field.find(control), Intent::edit, [&] { field.press(control, key); });
  };
}

FieldStep choosing(int control, const std::vector<std::string>& rows) {
  return [=](Audited& desk, const driver::Panel& field) {
    for (const std::string& row : rows) {
      desk.act(field.find(control), Intent::edit, [&] { field.choose(control, row); });
    }
  };
}

/// Has the segment's page try the structure, and answers that its items may become the fields.
void tryStructure(Audited& desk, const driver::Panel& segment, const std::string& name) {
  desk.click(segment, kUsesSharedObject);
  desk.click(segment, 8161);
  QWidget& search = driver::searchDialog().widget();
  desk.answer(QMessageBox::Yes);
  desk.act(search, Intent::edit, [&] {
    driver::Panel(&search).type("mask", name).click("find");
    driver::Panel(&search).select("results", name).click("choose");
  });
}

// A field's notebook chooses its item only while its page shows that choice: a structure that its
// segment tries then sets the choice aside, and its item takes the place of it, and an item chosen
// away and back under the structure is the one that the structure gives. The field's store then
// leaves the tie to the segment's.
TEST(Auditor, TakesAnItemThatTheSegmentsTrialShowsForNoChoiceOfTheField) {
  const FieldStep nothing = [](Audited& /*desk*/, const driver::Panel& /*field*/) {};
  const struct {
    const char* choice;
    FieldStep before, after;
  } cases[] = {
      {"a type before the structure", pressing(8178, Qt::Key_Down), nothing},
      {"a length before the structure", typing(8058, "6"), nothing},
      {"an item name before the structure", typing(8180, "OWN"), nothing},
      {"the item away and back under the structure", nothing, choosing(8180, {"TITLE", "BOOKNO"})}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.choice);
    Audited desk;
    const driver::Notebook loan =
        desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "LOAN", 8101);
    const driver::Notebook bookNo = desk.open(loan.page(kSegmentPage), 8002, "BOOKNO", 8133);
    const driver::Panel field = bookNo.page(kFieldPage);
    each.before(desk, field);
    tryStructure(desk, loan.page(kSegmentPage), "BOOKREC");
    each.after(desk, field);
    ASSERT_EQ(field.text(8180), "BOOKNO");

    EXPECT_EQ(desk.faultOf(bookNo.widget(), Intent::ok, [&] { bookNo.ok(); }), "");
    EXPECT_FALSE(bookNo.isOpen());
  }
}

// A segment that the new one's store needs its DBD's waiting deletion for goes by that store: what
// was chosen of it is said, and nothing is stored. Only that store may take what was chosen.
TEST(Auditor, TakesAChoiceThatAWaitingDeletionTakesForGoneByTheStore) {
  const struct {
    const char* gone;
    std::string deletion;  // a tool's, or none for the DBD's Delete
    testing::Matcher<std::string> fault;
  } cases[] = {
      {"by the DBD's deletion", "", testing::IsEmpty()},
      {"by a tool", "PRAGMA foreign_keys = ON; DELETE FROM segment WHERE name = 'COPY'",
       testing::HasSubstr("The program has shown RYN3010E")},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.gone);
    Audited desk;
    const driver::Notebook books = desk.openDbd("BOOKS");
    const driver::Panel segments = books.page(kSegmentsPage);
    const driver::Notebook copy = driver::openedBy(8101, [&] { desk.click(segments, 8030); });
    const driver::Panel general = copy.page(kGeneralPage);
    desk.act(general.find(kName), Intent::edit, [&] { general.type(kName, "COPY"); });
    const driver::Panel children = copy.page(kLogicalChildrenPage);
    desk.click(children, 8192);
    QWidget& search = driver::searchDialog().widget();
    desk.act(search, Intent::edit,
             [&] { driver::Panel(&search).select("results", "BOOKS").click("choose"); });
    desk.act(children.find(8190), Intent::edit, [&] { children.choose(8190, "COPY"); });
    desk.click(children, 8030);
    desk.act(segments.find(8004), Intent::edit, [&] { segments.select(8004, "COPY"); });
    each.deletion.empty() ? desk.click(segments, 8316) : desk.execute(each.deletion);

    EXPECT_THAT(desk.faultOf(copy.widget(), Intent::ok, [&] { copy.ok(); }), each.fault);
    EXPECT_TRUE(copy.isOpen());
  }
}

// A logical parent of blanks names no segment, so no relationship holds what the page shows.
TEST(Auditor, TakesAParentOfBlanksForNone) {
  Audited desk;
  const driver::Notebook home =
      desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "HOME", 8101);
  const driver::Panel parent = home.page(kLogicalParentPage);
  desk.click(parent, 8187);
  QWidget& search = driver::searchDialog().widget();
  desk.act(search, Intent::edit,
           [&] { driver::Panel(&search).select("results", "BRANCHES").click("choose"); });
  desk.act(parent.find(8148), Intent::edit, [&] { parent.type(8148, "  "); });

  EXPECT_NO_THROW(desk.act(home.widget(), Intent::ok, [&] { home.ok(); }));
  EXPECT_FALSE(home.isOpen());
}

// Nothing is lost where the file holds what an entry shows, also when another control has changed
// that entry before the user did: here the source DBD, chosen away and back.
TEST(Auditor, TakesAnEntryThatShowsWhatTheFileHoldsForNoLoss) {
  Audited desk;
  const driver::Notebook reader =
      desk.open(desk.openDbd("LENDING").page(kSegmentsPage), 8004, "READER", 8101);
  const driver::Panel page = reader.page(kLogicalSegmentPage);
  for (const char* dbd : {"BOOKS<MAIN:V1>", "MEMBERS<MAIN:V1>"}) {
    desk.act(page.find(8069), Intent::edit, [&] { page.choose(8069, dbd); });
  }
  desk.act(page.find(8155), Intent::edit, [&] { page.choose(8155, "MEMBER"); });

  EXPECT_NO_THROW(desk.act(reader.widget(), Intent::cancel, [&] { reader.cancel(); }));
  EXPECT_FALSE(reader.isOpen());
}

// A number written in another form is the same number, also in the entries below a list: a 0
// typed where nothing was shown takes nothing that Add would not take.
// A row of the access methods that is only chosen is no store's to take, but Set's: it stays
// input across a store while Set is not pressed, and chosen away to none it is nothing.
TEST(Auditor, TakesAnAccessMethodThatNoSetHasTakenForInputAcrossAStore) {
  const struct {
    bool isSet;
    const char* typed;  // over the chosen row, after the store
    bool isLost;
  } cases[] = {{false, "", false}, {false, nullptr, true}, {true, nullptr, false}};
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << each.isSet << (each.typed ? each.typed : "-"));
    Audited desk;
    const driver::Notebook dbd = desk.newDbd();
    const driver::Panel page = dbd.general();
    desk.act(page.find(kName), Intent::edit, [&] { page.type(kName, "OAK0"); });
    desk.act(page.find(kAccessMethod), Intent::edit, [&] { page.choose(kAccessMethod, "HSAM"); });
    if (each.isSet) desk.click(page, 8030);
    desk.act(dbd.widget(), Intent::apply, [&] { dbd.apply(); });
    if (each.typed) {
      desk.act(page.find(kAccessMethod), Intent::edit,
               [&] { page.type(kAccessMethod, each.typed); });
    }

    QWidget& window = dbd.widget();
    const std::string fault = desk.faultOf(window, Intent::edit, [&] { window.hide(); });
    if (each.isLost) {
      EXPECT_THAT(fault, testing::HasSubstr("32269/8044 has closed over 'HSAM' unasked"));
    } else {
      EXPECT_EQ(fault, "");
    }
  }
}

TEST(Auditor, TakesANumberInAnotherFormBelowAListForNoInput) {
  Audited desk;
  const driver::Notebook fees = desk.openDbd("FEES");
  const driver::Panel page = fees.page(kDedbPage);
  for (const int entry : {8066, 8068, 8080, 8081}) {
    desk.act(page.find(entry), Intent::edit, [&] { page.type(entry, "0"); });
  }

  EXPECT_NO_THROW(desk.act(fees.widget(), Intent::cancel, [&] { fees.cancel(); }));
  EXPECT_FALSE(fees.isOpen());
}

// The entries below a list that hold what the selected row held, typed away and back, hold nothing
// entered: when someone else moves that row away and the store of a new child reads the list again,
// they may go with it. What was typed there and not taken back may not.
TEST(Auditor, TakesEntriesTypedBackBelowARowThatOthersMovedAwayForNoInput) {
  const struct {
    std::vector<const char*> typed;
    bool isCleared;  // by the other notebook's action, as a fault of the program's would
    const char* fault;
  } cases[] = {
      {{"2048", "4096"}, false, ""},
      {{"2048"}, false, ""},
      {{"2048"}, true, "8052/8071 has gone from '2048' to ''"},
  };
  for (const auto& [typed, isCleared, fault] : cases) {
    SCOPED_TRACE(testing::Message() << typed.size() << isCleared);
    Audited desk;
    const driver::Notebook fees = desk.openDbd("FEES");
    const driver::Panel areas = fees.page(kDedbPage);
    desk.act(areas.find(8000), Intent::edit, [&] { areas.select(8000, "FEESOUTH"); });
    for (const char* size : typed) {
      desk.act(areas.find(8071), Intent::edit, [&] { areas.type(8071, size); });
    }
    desk.others("UPDATE area SET dbd_id = 9, revision = revision + 1 WHERE dd1_name = 'FEESOUTH'");
    const driver::Notebook note =
        driver::openedBy(8101, [&] { desk.click(fees.page(kSegmentsPage), 8030); });
    desk.act(note.widget(), Intent::edit, [&] { note.name("NOTE"); });

    const std::string found = desk.faultOf(note.widget(), Intent::ok, [&] {
      note.ok();
      if (isCleared) areas.type(8071, "");
    });
    EXPECT_THAT(found, testing::HasSubstr(fault));
    EXPECT_EQ(found.empty(), *fault == '\0');
    EXPECT_EQ(areas.text(8071).empty(), typed.size() > 1 || isCleared);
  }
}

// An XDFLD's keys belong to its source while it names one, also when that has gone: a key then
// stays a name, though the target has a field of that name.
TEST(Auditor, TakesTheKeysOfASourceThatHasGoneForNames) {
  Audited desk;
  const driver::Notebook members = desk.openDbd("MEMBERS");
  const driver::Panel segments = members.page(kSegmentsPage);
  const driver::Notebook member = desk.open(segments, 8004, "MEMBER", 8101);
  const driver::Notebook xdfld = desk.open(member.page(kXdfldListPage), 8006, "NAMEKEY", 8102);
  const driver::Panel source = xdfld.page(kXdfldPage);
  desk.act(source.find(8155), Intent::edit, [&] { source.choose(8155, "REMINDER"); });
  segments.select(8004, "REMINDER");
  desk.click(segments, 8316);
  desk.act(members.widget(), Intent::apply, [&] { members.apply(); });
  ASSERT_EQ(source.text(8155), "REMINDER");

  EXPECT_NO_THROW(desk.act(xdfld.widget(), Intent::ok, [&] { xdfld.ok(); }));
  EXPECT_FALSE(xdfld.isOpen());
}

// A stored segment may show the name that its DBD's notebook has given its group and not stored
// yet. The group is the one of that identity: another that keeps the old name is no fault, and a
// file that gives the segment that other group is one.
TEST(Auditor, TakesTheGroupOfASegmentByIdentity) {
  for (const bool isItsGroup : {true, false}) {
    SCOPED_TRACE(isItsGroup);
    Audited desk;
    const driver::Notebook dbd = desk.openDbd("BOOKS");
    const driver::Panel groups = dbd.page(8048);
    const auto edit = [&](const Action& action) { desk.act(dbd.widget(), Intent::edit, action); };
    // A second group of the same names, as Add makes it from the entries of the first.
    edit([&] { groups.select(8005, "BOOKGRP").type(8052, "BOOKGRP").click(8030); });
    desk.act(dbd.widget(), Intent::apply, [&] { dbd.apply(); });
    ASSERT_EQ(groups.rows(8005).size(), 2U);
    edit([&] { groups.selectAt(8005, 0).type(8052, "BOOKNO").click(8164); });
    edit([&] { dbd.page(8046).select(8004, "BOOK").click(8322); });
    const driver::Notebook segment = driver::segmentNotebook("BOOK");
    ASSERT_EQ(segment.page(8057).text(8028), "BOOKNO");
    if (!isItsGroup) {
      desk.execute(
          "UPDATE segment SET dataset_id = (SELECT max(id) FROM dataset) WHERE name = 'BOOK'");
    }

    const std::string fault = desk.faultOf(segment.widget(), Intent::ok, [&] { segment.ok(); });
    if (isItsGroup) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_THAT(fault, testing::HasSubstr("8057/8028 showed 'BOOKNO', and holds 'BOOKGRP'"));
    }
  }
}

// A group that the DBD's Change renames shows its new name at once in the segment that chose it:
// the choice stays the user's, and nothing is lost. That holds also in a DBD that someone else has
// deleted meanwhile, whose notebook stays open.
TEST(Auditor, TakesAGroupThatChangeRenamesForTheSameChoice) {
  for (const bool isDeletedByOthers : {false, true}) {
    SCOPED_TRACE(isDeletedByOthers);
    Audited desk;
    const driver::Notebook dbd = desk.openDbd("MEMBERS");
    desk.act(dbd.widget(), Intent::edit, [&] { dbd.page(8046).select(8004, "LOAN").click(8322); });
    const driver::Panel loan = driver::segmentNotebook("LOAN").page(8057);
    desk.act(loan.find(8028), Intent::edit, [&] { loan.choose(8028, "MEMBGRP"); });
    if (isDeletedByOthers) desk.others("DELETE FROM dbd WHERE id = 1");
    const driver::Panel groups = dbd.page(8047);
    EXPECT_NO_THROW(desk.act(groups.find(8164), Intent::edit, [&] {
      groups.select(8005, "MEMBGRP").type(8052, "NEWGRP").click(8164);
    }));
    EXPECT_EQ(loan.text(8028), "NEWGRP");
  }
}

// A new segment that another new one has chosen as its parent, by typing its name, shows its name
// there as it is typed: the choice stays the user's, and nothing is lost.
TEST(Auditor, TakesTheTypedNameOfANewObjectForTheSameChoice) {
  Audited desk;
  const driver::Panel segments = desk.openDbd("MEMBERS").page(kSegmentsPage);
  const auto newSegment = [&] {
    return driver::openedBy(8101, [&] { desk.click(segments, 8030); });
  };
  const driver::Panel parent = newSegment().page(kGeneralPage);
  const auto name = [&](const char* text) {
    desk.act(parent.find(kName), Intent::edit, [&] { parent.type(kName, text); });
  };
  name("NEWA");
  const driver::Panel child = newSegment().page(kSegmentPage);
  desk.act(child.find(8148), Intent::edit, [&] { child.type(8148, "NEWA"); });

  EXPECT_NO_THROW(name("NEWB"));
  EXPECT_EQ(child.text(8148), "NEWB");
}

// Someone else's work ---------------------------------------------------------------------------

/// LOAN of MEMBERS, whose fields are BOOKNO, LENT and DUE.
constexpr const char* kLoan = "3";

// What someone else has written stands until this host has seen it. A store that takes their new
// field along with its segment unsaid is at fault, unless the DBD's notebook had read the field:
// here the store is a tool's deletion, which the file cascades.
TEST(Auditor, TakesARowOfOthersThatAStoreRemovesUnsaidForAFault) {
  for (const bool isSeen : {true, false}) {
    SCOPED_TRACE(isSeen);
    Audited desk;
    const std::string theirField =
        "INSERT INTO field (segment_id, name, bytes, byte_offset) VALUES (3, 'THEIRS', 4, 24)";
    if (isSeen) desk.others(theirField);
    const driver::Notebook dbd = desk.openDbd("MEMBERS");
    if (!isSeen) desk.others(theirField);
    const driver::Panel segments = dbd.page(kSegmentsPage);
    desk.act(segments.find(8316), Intent::edit, [&] { segments.select(8004, "LOAN").click(8316); });

    const std::string fault = desk.faultOf(dbd.widget(), Intent::apply, [&] {
      desk.execute(std::string("DELETE FROM segment WHERE id = ") + kLoan);
    });
    if (isSeen) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_THAT(fault, testing::HasSubstr("lost unsaid what someone else wrote:\n  field"));
      EXPECT_THAT(fault, testing::HasSubstr("'THEIRS' has been removed"));
    }
  }
}

// A change of theirs that a list shows once it has read the row again is seen: here REMINDER's new
// parent, which its DBD's list shows after REMINDER's notebook has closed. The same list, not read
// again, still shows the old parent, and a store that removes the row is at fault.
TEST(Auditor, TakesARowOfOthersThatAListShowsAnewForSeen) {
  for (const bool isSeen : {true, false}) {
    SCOPED_TRACE(isSeen);
    Audited desk;
    const driver::Notebook dbd = desk.openDbd("MEMBERS");
    const driver::Panel segments = dbd.page(kSegmentsPage);
    const driver::Notebook reminder = desk.open(segments, 8004, "REMINDER", 8101);
    desk.others(
        "UPDATE segment SET parent_id = 2, parent_name = 'HOME', revision = revision + 1 "
        "WHERE id = 4");
    if (isSeen) desk.act(reminder.widget(), Intent::cancel, [&] { reminder.cancel(); });
    desk.act(segments.find(8316), Intent::edit,
             [&] { segments.select(8004, "REMINDER").click(8316); });

    const std::string fault = desk.faultOf(
        dbd.widget(), Intent::apply, [&] { desk.execute("DELETE FROM segment WHERE id = 4"); });
    if (isSeen) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_THAT(fault, testing::HasSubstr("segment 4 'REMINDER' has been removed"));
    }
  }
}

// What the file's triggers carry is no work of theirs: their rename of CARDNO renames the key of
// NAMEKEY that names it, and the store that deletes NAMEKEY takes that key along with the rest.
TEST(Auditor, TakesANameThatTheFileCarriesToARowForNoneOfTheirs) {
  Audited desk;
  const driver::Notebook member =
      desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "MEMBER", 8101);
  desk.others("UPDATE field SET name = 'THEIRS', revision = revision + 1 WHERE id = 1");
  const driver::Panel indexes = member.page(8068);
  desk.act(indexes.find(8316), Intent::edit, [&] { indexes.select(8006, "NAMEKEY").click(8316); });

  EXPECT_EQ(desk.faultOf(member.widget(), Intent::apply, [&] { member.apply(); }), "");
  EXPECT_EQ(desk.number("SELECT count(*) FROM xdfld_key"), 0);
}

// A key goes with its XDFLD. A deletion that a message has said takes along what they wrote in that
// XDFLD's keys: here MEMBER's, whose XDFLD the refusal names after their change of its key.
TEST(Auditor, TakesTheKeysOfAnXdfldThatAMessageNamesForSaid) {
  Audited desk;
  const driver::Notebook dbd = desk.openDbd("MEMBERS");
  const driver::Panel segments = dbd.page(kSegmentsPage);
  desk.others(
      "UPDATE xdfld_key SET field_id = 3, field_name = 'FORENAME' WHERE id = 1;"
      "UPDATE xdfld SET revision = revision + 1 WHERE id = 1");
  desk.act(segments.find(8316), Intent::edit, [&] { segments.select(8004, "MEMBER").click(8316); });
  EXPECT_THAT(desk.faultOf(dbd.widget(), Intent::ok, [&] { dbd.ok(); }), testing::IsEmpty());
  ASSERT_TRUE(dbd.isOpen());

  desk.answer(QMessageBox::Save);
  EXPECT_EQ(desk.faultOf(dbd.widget(), Intent::cancel, [&] { dbd.cancel(); }), "");
  EXPECT_EQ(desk.number("SELECT count(*) FROM xdfld_key"), 0);
}

// A store that writes a row of theirs keeps the cells that they wrote, unless the host has read
// them: a segment's notebook that was opened before their change, and stores the old length, is
// at fault.
TEST(Auditor, TakesACellOfOthersThatAStoreOverwritesForAFault) {
  for (const bool isSeen : {true, false}) {
    SCOPED_TRACE(isSeen);
    Audited desk;
    const std::string theirLength =
        std::string("UPDATE segment SET max_bytes = 99, revision = revision + 1 WHERE id = ") +
        kLoan;
    if (isSeen) desk.others(theirLength);
    const driver::Notebook loan =
        desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "LOAN", 8101);
    if (!isSeen) desk.others(theirLength);

    const std::string fault = desk.faultOf(loan.widget(), Intent::apply, [&] {
      desk.execute(
          std::string("UPDATE segment SET max_bytes = 24, revision = revision + 1 WHERE id = ") +
          kLoan);
    });
    if (isSeen) {
      EXPECT_THAT(fault, testing::Not(testing::HasSubstr("someone else")));
    } else {
      EXPECT_THAT(fault, testing::HasSubstr("segment 3 'LOAN': max_bytes '99' has become '24'"));
    }
  }
}

// The store of one end of an index that gives it another target or name, or of an XDFLD that takes
// the INDEX DBD, gives the other end the same: that is the user's choice, also where the other end
// had it before someone else changed it. A cell of the other end that this end's store did not
// change, and takes back, is theirs lost all the same.
TEST(Auditor, TakesWhatOneEndOfAnIndexGivesTheOtherForTheUsersChoice) {
  const struct {
    const char* theirs;
    const char* store;
    const char* fault;
  } cases[] = {
      // NAMEIX loses its XDFLD, and its target is a name; a new XDFLD of MEMBER takes it.
      {"DELETE FROM xdfld; UPDATE dbd SET related_dbd_id = NULL, related_dbd_name = "
       "'ARCHIVE<MAIN:V1>', revision = revision + 1 WHERE id = 4",
       "INSERT INTO xdfld (name, dbd_id, dbd_name, segment_id, segment_name, index_dbd_id, "
       "index_dbd_name) VALUES ('BYNAME', 1, 'MEMBERS<MAIN:V1>', 1, 'MEMBER', 4, "
       "'NAMEIX<MAIN:V1>'); UPDATE dbd SET related_dbd_id = 1, related_dbd_name = "
       "'MEMBERS<MAIN:V1>', revision = revision + 1 WHERE id = 4",
       ""},
      // They rename the XDFLD alone, and NAMEIX's store of another target takes the name back.
      {"UPDATE xdfld SET name = 'THEIRS', revision = revision + 1",
       "UPDATE dbd SET related_segment_id = 3, related_segment_name = 'LOAN', revision = revision "
       "+ 1 WHERE id = 4; UPDATE xdfld SET name = 'BYNAME', segment_id = 3, segment_name = "
       "'LOAN', revision = revision + 1",
       "xdfld 1 'THEIRS': name 'THEIRS' has become 'BYNAME'"},
      // They move the XDFLD alone, and NAMEIX's store of another name takes the target back.
      {"UPDATE xdfld SET segment_id = 2, segment_name = 'HOME', revision = revision + 1",
       "UPDATE dbd SET index_field_name = 'BYHOME', revision = revision + 1 WHERE id = 4; UPDATE "
       "xdfld SET name = 'BYHOME', segment_id = 1, segment_name = 'MEMBER', revision = revision "
       "+ 1",
       "xdfld 1 'BYNAME': segment_id '2' has become '1'"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.theirs);
    Audited desk;
    const driver::Notebook dbd = desk.openDbd("MEMBERS");
    desk.others(each.theirs);
    const std::string fault =
        desk.faultOf(dbd.widget(), Intent::apply, [&] { desk.execute(each.store); });
    if (*each.fault == 0) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_THAT(fault, testing::HasSubstr(each.fault));
    }
  }
}

// A notebook that closes over what someone else has changed reads its object afresh, and so the
// list of it that an older notebook shows holds it as it is: the user may delete it there. Without
// that closing, the deletion takes their change away unsaid. A list shows no more than the row's
// name, though, and a store that takes their cell back is at fault also after the closing.
TEST(Auditor, TakesARowThatItsNotebookHasClosedOverForSeenByTheListThatHoldsIt) {
  const struct {
    bool isClosedOver;
    const char* store;
    const char* fault;
  } cases[] = {
      {true, "DELETE FROM xdfld", ""},
      {false, "DELETE FROM xdfld", "xdfld 1 'BYNAME' has been removed"},
      {true, "UPDATE xdfld SET first_value = '', revision = revision + 1",
       "xdfld 1 'BYNAME': first_value 'THEIRS' has become ''"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << each.isClosedOver << each.store);
    Audited desk;
    const driver::Notebook member =
        desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "MEMBER", 8101);
    const driver::Panel xdflds = member.page(kXdfldListPage);
    xdflds.selectAt(8006, 0);
    std::optional<driver::Notebook> xdfld;
    if (each.isClosedOver) xdfld = driver::openedBy(8102, [&] { desk.click(xdflds, 8322); });
    desk.others("UPDATE xdfld SET first_value = 'THEIRS', revision = revision + 1");
    if (xdfld) desk.act(xdfld->widget(), Intent::cancel, [&] { xdfld->cancel(); });
    const bool deletes = std::string(each.store).starts_with("DELETE");
    if (deletes) {
      desk.act(xdflds.find(8316), Intent::edit, [&] { xdflds.selectAt(8006, 0).click(8316); });
    }

    const std::string fault =
        desk.faultOf(member.widget(), Intent::apply, [&] { desk.execute(each.store); });
    if (*each.fault == 0) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_THAT(fault, testing::HasSubstr(each.fault));
    }
  }
}

// A store that their change has made the program refuse leaves the file as it was, as every
// refusal does.
TEST(Auditor, TakesARefusalThatChangesTheFileForAFaultAlsoWithOthers) {
  for (const bool writes : {false, true}) {
    SCOPED_TRACE(writes);
    Audited desk;
    const driver::Notebook loan =
        desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "LOAN", 8101);
    const driver::Panel page = loan.page(kSegmentPage);
    desk.act(page.find(8058), Intent::edit, [&] { page.type(8058, "44"); });
    desk.others(
        std::string("UPDATE segment SET min_bytes = 2, revision = revision + 1 WHERE id = ") +
        kLoan);

    const std::string fault = desk.faultOf(loan.widget(), Intent::ok, [&] {
      if (writes) desk.execute("UPDATE dbd SET version_string = 'Half a store' WHERE id = 1");
      loan.ok();
    });
    if (writes) {
      EXPECT_THAT(fault, testing::HasSubstr("refused with RYN3020E, and yet the file has changed"));
    } else {
      EXPECT_EQ(fault, "");
    }
    EXPECT_TRUE(loan.isOpen());
  }
}

// A notebook whose object someone else has deleted keeps what the user has typed: it may close only
// when the user has been asked, or deletes that object here too, by the name that the list still
// shows, also where they had moved it to another DBD or renamed it again and again before.
TEST(Auditor, TakesANotebookThatClosesUnaskedOverAnObjectThatOthersDeletedForAFault) {
  enum class Closing { asked, unasked, deletedHere };
  const std::string loan = std::string(" WHERE id = ") + kLoan + "; ";
  const std::string moved =
      "UPDATE segment SET dbd_id = 7, parent_id = NULL, position = 9, revision = revision + 1" +
      loan;
  const auto renamed = [&](const char* name) {
    return "UPDATE segment SET name = '" + std::string(name) + "', revision = revision + 1" + loan;
  };
  const struct {
    std::vector<std::string> before;
    Closing closing;
  } cases[] = {{{}, Closing::asked},
               {{}, Closing::unasked},
               {{}, Closing::deletedHere},
               {{moved}, Closing::deletedHere},
               {{renamed("THEIR1"), renamed("THEIR2")}, Closing::deletedHere}};
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << each.before.size() << static_cast<int>(each.closing));
    Audited desk;
    const driver::Notebook members = desk.openDbd("MEMBERS");
    const driver::Panel segments = members.page(kSegmentsPage);
    const driver::Notebook notebook = desk.open(segments, 8004, "LOAN", 8101);
    const driver::Panel page = notebook.page(kSegmentPage);
    desk.act(page.find(8058), Intent::edit, [&] { page.type(8058, "44"); });
    for (const std::string& theirs : each.before) desk.others(theirs);
    desk.others("DELETE FROM segment" + loan);

    QWidget& window = notebook.widget();
    switch (each.closing) {
      case Closing::asked:
        desk.answer(QMessageBox::Discard);
        EXPECT_NO_THROW(desk.act(window, Intent::cancel, [&] { notebook.cancel(); }));
        break;
      case Closing::unasked:
        EXPECT_THAT(desk.faultOf(window, Intent::edit, [&] { window.hide(); }),
                    testing::HasSubstr("8057/8058 has closed over '44' unasked"));
        break;
      case Closing::deletedHere:
        EXPECT_NO_THROW(desk.act(segments.find(8316), Intent::edit,
                                 [&] { segments.select(8004, "LOAN").click(8316); }));
        break;
    }
    EXPECT_FALSE(notebook.isOpen());
  }
}

// A field that someone else has moved to another segment, and then deleted, is still a part of the
// segment that listed it here: deleting that segment here, in its DBD's list or by its own
// notebook's menu, closes the field's notebook, and the user's input there goes with the deletion.
// Closed by anything else, the notebook has closed over that input.
TEST(Auditor, TakesAFieldThatOthersMovedAwayForAPartOfTheSegmentThatTheUserDeletes) {
  enum class Closing { dbdsList, segmentsMenu, unasked };
  for (const Closing closing : {Closing::dbdsList, Closing::segmentsMenu, Closing::unasked}) {
    SCOPED_TRACE(static_cast<int>(closing));
    Audited desk;
    const driver::Notebook members = desk.openDbd("MEMBERS");
    const driver::Panel segments = members.page(kSegmentsPage);
    const driver::Notebook loan = desk.open(segments, 8004, "LOAN", 8101);
    const driver::Notebook due = desk.open(loan.page(kSegmentPage), 8002, "DUE", 8133);
    const driver::Panel page = due.page(kFieldPage);
    desk.click(page, 8173);
    desk.others("UPDATE field SET segment_id = 6, revision = revision + 1 WHERE id = 6");
    desk.others("DELETE FROM field WHERE id = 6");

    switch (closing) {
      case Closing::dbdsList:
        EXPECT_NO_THROW(desk.act(segments.find(8316), Intent::edit,
                                 [&] { segments.select(8004, "LOAN").click(8316); }));
        break;
      case Closing::segmentsMenu:
        EXPECT_NO_THROW(desk.act(loan.widget(), Intent::remove, [&] { loan.menu(8115); }));
        break;
      case Closing::unasked:
        EXPECT_THAT(desk.faultOf(due.widget(), Intent::edit, [&] { due.widget().hide(); }),
                    testing::HasSubstr("35039/8173 has closed over"));
        break;
    }
    EXPECT_FALSE(due.isOpen());
  }
}

// A store writes what the notebook showed for what it changed. What someone else changed in the
// meantime, and the notebook still shows as it was, stays as they left it: a field's length, a
// field that they added below the user's deletion of another. A store that loses what the user
// typed, or keeps what the user deleted, is at fault all the same.
TEST(Auditor, TakesWhatTheNotebookShowsForWhatItStoresAlsoWithOthers) {
  const std::string theirLength =
      "UPDATE field SET bytes = 9, revision = revision + 1 WHERE name = 'DUE'";
  const std::string theirField =
      "INSERT INTO field (segment_id, name, bytes, byte_offset) VALUES (3, 'THEIRS', 4, 24)";
  const struct {
    const std::string& theirs;
    bool deletesLent;
    const char* afterwards;  // what a faulty store would leave
    const char* fault;
  } cases[] = {
      {theirLength, false, "", ""},
      {theirField, true, "", ""},
      {theirLength, false, "UPDATE segment SET max_bytes = 24 WHERE id = 3",
       "8057/8058 showed '44', and holds '24'"},
      {theirField, true,
       "INSERT INTO field (segment_id, name, bytes, byte_offset) VALUES (3, 'LENT', 8, 8)",
       "8057/8002 showed"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.theirs + each.afterwards);
    Audited desk;
    const driver::Notebook loan =
        desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "LOAN", 8101);
    const driver::Panel page = loan.page(kSegmentPage);
    desk.others(each.theirs);
    desk.act(page.find(8058), Intent::edit, [&] { page.type(8058, "44"); });
    if (each.deletesLent) {
      desk.act(page.find(8316), Intent::edit, [&] { page.select(8002, "LENT").click(8316); });
    }

    const std::string fault = desk.faultOf(loan.widget(), Intent::ok, [&] {
      loan.ok();
      if (*each.afterwards != 0) desk.execute(each.afterwards);
    });
    if (*each.fault == 0) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_THAT(fault, testing::HasSubstr(each.fault));
    }
  }
}

// Someone else moves a segment to a DBD of another kind, whose segments have no page of exits. The
// user's notebook still has that page: an exit option ticked there and unticked again is nothing,
// and OK stores nothing, although the segment, read back, shows no such box.
TEST(Auditor, TakesAValueTakenBackOnAPageThatTheMovedObjectNoLongerHasForNothing) {
  Audited desk;
  const driver::Notebook home =
      desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "HOME", 8101);
  const driver::Panel page = home.page(kSegmentExitsPage);
  desk.others(
      "UPDATE dbd SET revision = revision + 1 WHERE name IN ('MEMBERS', 'ARCHIVE');"
      "UPDATE segment SET dbd_id = (SELECT id FROM dbd WHERE name = 'ARCHIVE'), position = 9, "
      "parent_id = NULL, parent_name = '0', revision = revision + 1 WHERE name = 'HOME'");
  for (int time = 0; time < 2; ++time) desk.click(page, 8186);
  ASSERT_FALSE(page.isChecked(8186));
  EXPECT_EQ(desk.faultOf(home.widget(), Intent::ok, [&] { home.ok(); }), "");
  EXPECT_FALSE(home.isOpen());
}

// An XDFLD that neither a segment nor an INDEX DBD holds, which the program refuses to store, is a
// fault of whoever made it, which the read-back names.
TEST(Auditor, TakesAnXdfldThatNothingHoldsForAFault) {
  const QTemporaryDir folder;
  const std::string file = folder.filePath("repository.db").toStdString();
  ryn::Repository::open(file, ryn::Repository::Contents::sample);
  SQLite::Database(file, SQLite::OPEN_READWRITE)
      .exec(
          "PRAGMA foreign_keys = ON;"
          "UPDATE xdfld SET segment_id = NULL WHERE index_dbd_id = 4;"
          "DELETE FROM dbd WHERE id = 4");
  const ryn::Id xdfld = SQLite::Database(file).execAndGet("SELECT id FROM xdfld").getInt64();
  try {
    readBack(file, "xdfld", xdfld);
    ADD_FAILURE() << "It is read back";
  } catch (const std::runtime_error& fault) {
    EXPECT_THAT(fault.what(), testing::HasSubstr("stored where no page reaches it"));
  }
}

// The company ---------------------------------------------------------------------------------

// The others change the file alike for the same seed, so that a sitting can be repeated; they keep
// it sound, as a careful tool does; and they make every kind of change.
TEST(Company, ChangesTheFileAlikeForTheSameSeedAndKeepsItSound) {
  std::vector<Rows> files;
  std::map<std::string, int> changes;
  for (int time = 0; time < 2; ++time) {
    const QTemporaryDir folder;
    const std::string file = folder.filePath("repository.db").toStdString();
    const auto repository = ryn::Repository::open(file, ryn::Repository::Contents::sample);
    Dice dice(7);
    Screen screen(dice);
    Auditor auditor(file, repository, screen);
    Company company(file, repository, screen, dice);
    for (int turn = 0; turn < 600; ++turn) company.mayAct(auditor);

    SQLite::Database database(file, SQLite::OPEN_READONLY);
    EXPECT_EQ(database.execAndGet("SELECT count(*) FROM pragma_foreign_key_check").getInt64(), 0);
    files.push_back(rowsOf(database));
    changes = company.changes();
  }
  EXPECT_EQ(files[0], files[1]);
  for (const std::string kind : {"add ", "rename ", "change ", "move ", "remove "}) {
    EXPECT_TRUE(std::ranges::any_of(changes, [&](const auto& each) {
      return each.first.starts_with(kind);
    })) << kind;
  }
}

// An XDFLD that only its INDEX DBD holds is reached through that DBD alone. The others never leave
// one that neither a segment nor an INDEX DBD holds, as the program refuses to store one: they
// delete it with its INDEX DBD, and add none of the same target. The file starts with NAMEIX alone,
// without segments, and its XDFLD has no target; the seeds have the others add an XDFLD like it and
// delete NAMEIX while it holds one.
TEST(Company, LeavesNoXdfldThatNothingHolds) {
  int deletionsOfTheHolder = 0;
  for (const int seed : {9, 14}) {
    SCOPED_TRACE(seed);
    const QTemporaryDir folder;
    const std::string file = folder.filePath("repository.db").toStdString();
    const auto repository = ryn::Repository::open(file, ryn::Repository::Contents::sample);
    SQLite::Database(file, SQLite::OPEN_READWRITE)
        .exec(
            "PRAGMA foreign_keys = ON;"
            "UPDATE xdfld SET segment_id = NULL WHERE index_dbd_id = 4;"
            "DELETE FROM dbd WHERE id <> 4; DELETE FROM segment; DELETE FROM dataset;"
            "DELETE FROM data_structure; DELETE FROM data_element");
    Dice dice(seed);
    Screen screen(dice);
    Auditor auditor(file, repository, screen);
    Company company(file, repository, screen, dice);
    SQLite::Database database(file, SQLite::OPEN_READONLY);
    const auto count = [&](const std::string& query) {
      return database.execAndGet("SELECT count(*) FROM " + query).getInt64();
    };
    for (int turn = 0; turn < 300; ++turn) {
      const bool holds = count("xdfld WHERE index_dbd_id = 4") > 0;
      company.mayAct(auditor);
      if (holds && count("dbd WHERE id = 4") == 0) ++deletionsOfTheHolder;
      ASSERT_EQ(count("xdfld WHERE segment_id IS NULL AND index_dbd_id IS NULL"), 0)
          << "turn " << turn;
    }
  }
  EXPECT_GT(deletionsOfTheHolder, 0);
}

}  // namespace

// A new field that its segment's choice has displaced, by a structure tried and taken back, is
// stored as its page shows it, by its own notebook or by a question that another one asks, and the
// segment's store deletes it: the segment's list shows it no more.
TEST(Auditor, TakesADisplacedFieldForDeletedByItsSegmentHoweverItWasStored) {
  const struct {
    const char* how;
    bool byQuestion;  // of the DBD's Cancel, which the segment's "go on editing" stops
  } cases[] = {{"by its own OK", false}, {"by a question", true}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.how);
    Audited desk;
    const driver::Notebook members = desk.openDbd("MEMBERS");
    const driver::Notebook loan = desk.open(members.page(kSegmentsPage), 8004, "LOAN", 8101);
    const driver::Panel segment = loan.page(kSegmentPage);
    tryStructure(desk, segment, "BOOKREC");
    const driver::Notebook title = desk.open(segment, 8002, "TITLE", 8133);
    const driver::Panel general = title.page(kGeneralPage);
    desk.act(general.find(kName), Intent::edit, [&] { general.type(kName, "ASH"); });
    desk.click(segment, kUsesSharedObject);
    if (each.byQuestion) {
      desk.answer(QMessageBox::Save);
      desk.answer(QMessageBox::Cancel);
      desk.act(members.widget(), Intent::cancel, [&] { members.cancel(); });
      ASSERT_TRUE(members.isOpen());
    } else {
      desk.act(title.widget(), Intent::ok, [&] { title.ok(); });
    }
    ASSERT_FALSE(title.isOpen());
    ASSERT_EQ(desk.number("SELECT count(*) FROM field WHERE name = 'ASH'"), 1);

    EXPECT_EQ(desk.faultOf(loan.widget(), Intent::ok, [&] { loan.ok(); }), "");
    EXPECT_EQ(desk.number("SELECT count(*) FROM field WHERE name = 'ASH'"), 0);
  }
}

// A segment's list keeps an XDFLD that someone else has deleted while its notebook is open with
// edits. Closing the segment closes that notebook first, and when its edits are discarded the list
// drops the XDFLD: the segment's store that follows in the same close holds no such row.
TEST(Auditor, TakesAChildThatItsDiscardDropsFromTheListForNoneOfTheStore) {
  Audited desk;
  const driver::Notebook member =
      desk.open(desk.openDbd("MEMBERS").page(kSegmentsPage), 8004, "MEMBER", 8101);
  const driver::Panel list = member.page(8068);
  const driver::Notebook xdfld = driver::openedBy(8102, [&] { desk.click(list, 8030); });
  const driver::Panel xdfldPage = xdfld.page(8069);
  desk.act(xdfldPage.find(8106), Intent::edit, [&] { xdfldPage.click(8106); });
  const driver::Panel dialog = driver::searchDialog();
  desk.act(dialog.widget(), Intent::edit, [&] {
    dialog.type("mask", "LETTERS").click("find").select("results", "LETTERS").click("choose");
  });
  desk.act(xdfldPage.find(8202), Intent::edit, [&] { xdfldPage.type(8202, "LATER"); });
  desk.act(xdfld.widget(), Intent::apply, [&] { xdfld.apply(); });
  desk.act(xdfldPage.find(8204), Intent::edit, [&] { xdfldPage.type(8204, "EXITA"); });
  desk.others("DELETE FROM xdfld WHERE name = 'LATER'");
  // What the segment's store deletes tells its list from the one that the file held before.
  list.selectAt(8006, 0);
  desk.click(list, 8316);

  desk.answer(QMessageBox::Discard);
  desk.answer(QMessageBox::Save);
  EXPECT_NO_THROW(desk.act(member.widget(), Intent::cancel, [&] { member.cancel(); }));
  EXPECT_FALSE(xdfld.isOpen() || member.isOpen());
  EXPECT_EQ(desk.number("SELECT count(*) FROM xdfld"), 0);
}
