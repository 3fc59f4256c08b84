// What a host other than ours relies on.
#include <array>

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "tests/support/desk.h"

using namespace driver;

namespace {

/// Our host's window is out of the way, so the notebooks are the program's only windows.
class OwnHost : public Desk {
 protected:
  OwnHost() { host().widget().hide(); }

  RynuiDBDdata& dbd(ryn::Id identity) {
    return dbds_.emplace_back(
        DSCorvelObject::find(DSGUI::current()->repository(), ryn::dbdTypeName, identity).value());
  }
  static Notebook open(RynuiDBDdata& dbd) {
    return openedBy(8100, [&] { RynuiwdWin::invoke(IWindow::desktopWindow(), &dbd); });
  }

  /// Whether a program that runs with Qt's defaults ends when the user does this.
  static bool endsProgram(const std::function<void()>& action) {
    constexpr int kStillRunning = 1;
    QTimer patience;
    patience.callOnTimeout([] { QApplication::exit(kStillRunning); });
    QTimer::singleShot(0, [&] {
      EXPECT_NO_THROW(action());
      patience.start(50);
    });
    QApplication::setQuitOnLastWindowClosed(true);
    const int status = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(false);
    return status != kStillRunning;
  }

 private:
  std::list<RynuiDBDdata> dbds_;
};

constexpr ryn::Id kMembers = 1, kBooks = 2;

TEST_F(OwnHost, EndsByEveryWayOfClosingItsLastNotebook) {
  const struct {
    const char* name;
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
    const Notebook home = openSegment(last, "HOME");
    home.page(home.tabs().front()).click(8319).click(8161);
    ASSERT_TRUE(windowNamed("structure").isOpen() && searchDialog().isOpen());
    EXPECT_TRUE(endsProgram(close));

    if (!way.asks) continue;
    for (const auto button : {QMessageBox::Discard, QMessageBox::Save}) {
      last = open(dbd(kMembers));
      last.page(8046).type(8056, way.name);
      EXPECT_FALSE(endsProgram(close));  // the user goes on editing
      answer(button);
      EXPECT_TRUE(endsProgram(close));
      EXPECT_EQ(messages(), Texts(2, "RYN3030W"));
    }
  }
}

TEST_F(OwnHost, GoesOnWhileItHasAWindow) {
  const Notebook members = open(dbd(kMembers));
  EXPECT_FALSE(endsProgram([&] { open(dbd(kBooks)).ok(); }));
  EXPECT_FALSE(endsProgram([&] { openSegment(members, "LOAN").cancel(); }));
  EXPECT_FALSE(endsProgram([&] { expectRefusal(members.name("BOOKS"), "RYN3023E"); }));
  discard(members);

  RynuiDBDdata& first = dbd(kMembers);
  open(first);
  const auto opensNext = first.notebook->closed.subscribe([&] { open(dbd(kBooks)); });
  EXPECT_FALSE(endsProgram([] { dbdNotebook("MEMBERS").ok(); }));

  restart();
  EXPECT_FALSE(endsProgram([] { dbdNotebook("BOOKS").ok(); }));
  openDbd("FEES");
  EXPECT_TRUE(endsProgram([&] { host().widget().close(); }));
}

TEST_F(OwnHost, TheYoungestLivingSettingsAreCurrentInWhateverOrderTheyEnd) {
  quit();
  const auto repository = ryn::Repository::open(file());
  std::array order{0, 1, 2};
  do {
    std::map<int, DSGUI> alive;
    for (const int age : {0, 1, 2}) alive.emplace(age, repository);
    for (const int ending : order) {
      ASSERT_EQ(DSGUI::current(), &alive.rbegin()->second);
      alive.erase(ending);
    }
    ASSERT_THROW(DSGUI::current(), LXException);
  } while (std::ranges::next_permutation(order).found);
}

}  // namespace
