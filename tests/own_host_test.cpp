// What a host other than ours relies on.
#include <array>

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "notebooks/segment_notebook.h"
#include "tests/support/desk.h"

using namespace driver;

namespace {

/// Our host's window is out of the way, so the notebooks are the program's only windows.
class OwnHost : public Desk {
 protected:
  OwnHost() { host().widget().hide(); }

  RynuiDBDdata& dbd(ryn::Id identity) {
    // Every call makes an object of its own, even for an identity used before. It lives as long as
    // the fixture, so the notebooks and the returned references can rely on it.
    return dbds_.emplace_back(
        DSCorvelObject::find(DSGUI::current()->repository(), ryn::dbdTypeName, identity).value());
  }
  static Notebook open(RynuiDBDdata& dbd) {
    // The desktop as owner stands for a host that has no window to offer.
    return openedBy(8100, [&] { RynuiwdWin::invoke(IWindow::desktopWindow(), &dbd); });
  }

  /// Whether a program that runs with Qt's defaults ends when the user does this.
  static bool endsProgram(const std::function<void()>& action) {
    // A quit after the last window gives status 0, so 1 can only come from the timer.
    constexpr int kStillRunning = 1;
    QTimer patience;
    patience.callOnTimeout([] { QApplication::exit(kStillRunning); });
    // The action has to run inside the event loop, because a quit requested before exec() starts
    // would have no effect. The timer starts after the action, so a slow action does not count as
    // a program that goes on.
    QTimer::singleShot(0, [&] {
      EXPECT_NO_THROW(action());
      patience.start(50);
    });
    // Quitting is switched on just for this loop; otherwise closing windows elsewhere in a test
    // could ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(true);
    const int status = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(false);
    return status != kStillRunning;
  }

 private:
  // A list, because adding to it leaves references to earlier elements valid.
  std::list<RynuiDBDdata> dbds_;
};

constexpr ryn::Id kMembers = 1, kBooks = 2;

TEST_F(OwnHost, EndsByEveryWayOfClosingItsLastNotebook) {
  const struct {
    const char* name;
    // Whether this way of closing asks about edits that are not stored. OK and "Store and close"
    // store them without a question.
    bool asks;
    void (*close)(const Notebook&);
  } ways[] = {
      {"OK", false, [](const Notebook& n) { n.ok(); }},
      {"Cancel", true, [](const Notebook& n) { n.cancel(); }},
      {"Esc", true, [](const Notebook& n) { n.press("ok", Qt::Key_Escape); }},
      {"Close button", true, [](const Notebook& n) { n.widget().windowHandle()->close(); }},
      {"Store and close", false, [](const Notebook& n) { n.menu(DSFrameWindow::okCommand); }},
      {"Close", true, [](const Notebook& n) { n.menu(DSFrameWindow::cancelCommand); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Notebook last = open(dbd(kMembers));
    const auto close = [&] { way.close(last); };
    EXPECT_TRUE(endsProgram(close));

    last = open(dbd(kMembers));
    // A segment notebook, its structure window and a search dialog are open now as well. They must
    // go with the DBD notebook, or they would keep the program running.
    const Notebook home = openSegment(last, "HOME");
    home.page(home.tabs().front()).click(8319).click(8161);
    ASSERT_TRUE(windowNamed("structure").isOpen() && searchDialog().isOpen());
    EXPECT_TRUE(endsProgram(close));

    if (!way.asks) continue;
    for (const auto button : {QMessageBox::Discard, QMessageBox::Save}) {
      last = open(dbd(kMembers));
      // Save leaves this way's name in the file, so the next way has to type a different text to
      // have an edit again.
      last.page(8046).type(8056, way.name);
      EXPECT_FALSE(endsProgram(close));  // the user goes on editing
      answer(button);
      EXPECT_TRUE(endsProgram(close));
      // One question for the attempt that went on editing and one for the attempt that was
      // answered.
      EXPECT_EQ(messages(), Texts(2, "RYN3030W"));
    }
  }
}

TEST_F(OwnHost, GoesOnWhileItHasAWindow) {
  const Notebook members = open(dbd(kMembers));
  EXPECT_FALSE(endsProgram([&] { open(dbd(kBooks)).ok(); }));
  EXPECT_FALSE(endsProgram([&] { openSegment(members, "LOAN").cancel(); }));
  // The refused name keeps the notebook open, and with it the program.
  EXPECT_FALSE(endsProgram([&] { expectRefusal(members.name("BOOKS"), "RYN3023E"); }));
  discard(members);

  RynuiDBDdata& first = dbd(kMembers);
  open(first);
  // The next notebook opens while the first one reports that it is closed, so the program must not
  // end between the two.
  const auto opensNext = first.notebook->closed.subscribe([&] { open(dbd(kBooks)); });
  EXPECT_FALSE(endsProgram([] { dbdNotebook("MEMBERS").ok(); }));

  restart();
  EXPECT_FALSE(endsProgram([] { dbdNotebook("BOOKS").ok(); }));
  openDbd("FEES");
  // Closing the host's window ends the program even though the notebook of FEES is still open.
  EXPECT_TRUE(endsProgram([&] { host().widget().close(); }));
}

TEST_F(OwnHost, TheYoungestLivingSettingsAreCurrentInWhateverOrderTheyEnd) {
  // The fixture's own settings must be gone first, or they would still be current when the map is
  // empty.
  quit();
  const auto repository = ryn::Repository::open(file());
  std::array order{0, 1, 2};
  do {
    // The key is the age, so rbegin() is the youngest still alive. Map nodes do not move, which
    // lets the addresses be compared.
    std::map<int, DSGUI> alive;
    for (const int age : {0, 1, 2}) alive.emplace(age, repository);
    for (const int ending : order) {
      ASSERT_EQ(DSGUI::current(), &alive.rbegin()->second);
      alive.erase(ending);
    }
    ASSERT_THROW(DSGUI::current(), LXException);
  } while (std::ranges::next_permutation(order).found);
}

TEST_F(OwnHost, ASearchLooksInTheRepositoryOfItsNotebooksObject) {
  const Notebook segment = newSegment(open(dbd(kMembers)), "NOTE");
  const auto finds = [&] { search(segment.page(8066), 8187, "BOOKS"); };
  {
    // These younger settings become current but their repository is empty. BOOKS can be found only
    // if the search uses the repository of the segment's own object.
    const DSGUI empty(ryn::Repository::open(file() + ".empty"));
    EXPECT_NO_THROW(finds());
  }
  quit();  // no settings are current
  EXPECT_NO_THROW(finds());
}

TEST_F(OwnHost, ASegmentWithoutADbdOpensAndSearches) {
  for (const AccessType type : {AccessType::logical, AccessType::hdam}) {
    const auto data = std::make_shared<RynuiSEGMdata>();
    data->accessType = type;
    data->version = "V1";
    // The notebook gets a plain pointer, so data has to live until the segment is discarded at the
    // end of the round.
    const Notebook segment = openedBy(8101, [&] { RynuiwsWin::invoke(nullptr, data.get()); });
    if (type == AccessType::logical) {
      search(segment.page(8060), 8160, "MEMBERS");
      EXPECT_EQ(segment.page(8060).choose(8155, "LOAN").click(8035).text(8076), "BOOK");
    } else {
      search(segment.page(8065), 8192, "MEMBERS");
      segment.page(8065).choose(8190, "HOME").click(8030);
      search(segment.page(8066), 8187, "BOOKS");
      segment.page(8066).choose(8148, "COPY");
      const Notebook xdfld = openedBy(8102, [&] { segment.page(8068).click(8030); });
      search(xdfld.page(8069), 8106, "GENRES");
      discard(xdfld);
    }
    // Opening and searching work without a DBD, but storing needs one.
    expectRefusal(segment.name("ALONE"), "RYN3028E");
    discard(segment);
  }
}

TEST_F(OwnHost, TheNameBelongsToItsNotebookAmongTwoOnOneDbd) {
  const std::string query = "SELECT name FROM dbd WHERE id = 1";
  RynuiDBDdata& members = dbd(kMembers);
  const Notebook first = open(members).name("TYPED");
  // Both notebooks share one data object. A name typed in the first must neither show in the
  // second nor be stored by it.
  Notebook second = open(members);
  EXPECT_EQ(second.general().text(32148), "MEMBERS");
  second.page(8046).type(8056, "Stored by the second");
  second.apply();
  EXPECT_EQ(first.general().text(32148), "TYPED");
  EXPECT_EQ(first.title(), "TYPED - DBD");

  first.name("RETYPED");
  second.cancel();  // it has nothing to ask about
  second = open(members);
  first.name("DROPPED");
  newSegment(second, "NOTE").ok();
  discard(first);
  // The second notebook stores its new segment with the name it shows, MEMBERS, and not the
  // discarded one.
  second.apply();
  EXPECT_THAT(stored(query), ElementsAre("MEMBERS"));

  open(members).name("STORED").ok();
  // Once stored, the name does reach the other notebook, where nothing had been typed over it.
  EXPECT_EQ(second.general().text(32148), "STORED");
  second.ok();
  EXPECT_THAT(stored(query), ElementsAre("STORED"));
}

TEST_F(OwnHost, ARefusedDeletionSucceedsOnceTheKeptDbdIsOpenedAgain) {
  RynuiDBDdata& members = dbd(kMembers);
  Notebook notebook = open(members);
  notebook.page(8046).select(8004, "HOME").click(8316);
  // Someone else changes HOME after its deletion was requested here, and the raised revision makes
  // the store refuse.
  execute(
      "UPDATE segment SET max_bytes = 81, revision = 1 WHERE id = 2;"
      "INSERT INTO field (segment_id, name) VALUES (2, 'THEIRS')");
  expectRefusal(notebook, "RYN3020E");
  discard(notebook);

  // The same data object is used again. Opening it must read HOME's new revision and field, or the
  // deletion would be refused once more.
  notebook = open(members);
  notebook.page(8046).select(8004, "HOME").click(8316);
  notebook.ok();
  EXPECT_THAT(stored("SELECT name FROM segment WHERE id = 2"), IsEmpty());
}

}  // namespace
