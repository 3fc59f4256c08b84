/*
 * Sets a pattern for the trace, works the desk, and compares the lines that arrive on standard
 * error. A method that matches writes "+" on entry and "-" on exit, with its indented decisions in
 * between. The pattern is set for the trace as a whole and not for one desk, so the fixture clears
 * it when a test ends.
 */
#include <QRegularExpression>

#include "tests/support/desk.h"

using namespace driver;

namespace {

class Trace : public Desk {
 protected:
  // Runs before the base class takes the desk down, so that this is not traced, nor the next test.
  ~Trace() override { DSTrace::setPattern(""); }

  /// The lines that the action writes, without the numbers of the source lines.
  static Texts traced(const char* pattern, const std::function<void()>& action) {
    DSTrace::setPattern(pattern);
    // Starts just before the action, which leaves out what the set-up has written. GoogleTest
    // allows one capture of stderr at a time, so calls must not be nested.
    testing::internal::CaptureStderr();
    action();
    Texts lines;
    const QString written = QString::fromStdString(testing::internal::GetCapturedStderr());
    for (QString line : written.split('\n', Qt::SkipEmptyParts)) {
      lines.push_back(line.remove(QRegularExpression(" at line \\d+$")).toStdString());
    }
    return lines;
  }
};

TEST_F(Trace, IsSilentWithoutAPattern) {
  EXPECT_THAT(traced("", [&] { openDbd("GATELOG").ok(); }), IsEmpty());
}

TEST_F(Trace, TellsTheEntryTheDecisionsAndTheExitOfTheMethodsThatMatch) {
  // `*` bridges "Win::create" here. A pattern need not cover the whole name, as "addPages" below
  // shows.
  EXPECT_THAT(
      traced("Rynuiwd*Pages", [&] { openDbd("GATELOG"); }),
      ElementsAre("+ RynuiwdWin::createPages()", "  RynuiwdWin::createPages(): DBD with segments",
                  "  RynuiwdWin::createPages(): HSAM/SHSAM", "- RynuiwdWin::createPages()"));
  EXPECT_THAT(traced("addPages", [&] { newDbd("NEW", "HSAM"); }),
              ElementsAre("+ RynuiwdWin::addPages()", "  RynuiwdWin::addPages(): General DBD page",
                          "  RynuiwdWin::addPages(): HSAM, SHSAM", "- RynuiwdWin::addPages()"));
}

TEST_F(Trace, TellsOfAFailureThatWasCaught) {
  // The row goes while the host still lists it, so the double click gets as far as `invoke` and
  // fails inside it.
  execute("DELETE FROM dbd WHERE name = 'DESKS'");
  const std::string invoke = "RynuiwdWin::invoke(IWindow*, RynuiDBDdata*)";
  EXPECT_THAT(traced("::invoke", [&] { host().doubleClick("dbds", "DESKS"); }),
              ElementsAre("+ " + invoke, "  " + invoke + ": Caught a LXException", "- " + invoke));
  message();
}

// The trace also shows the order of the page protocol, under each page's own class.
TEST_F(Trace, APageIsSetUpThenShownAndCheckedBeforeItIsStored) {
  Texts entries = traced("RynuipdmPnl::*(IEvent&)", [&] { openDbd("DESKS").ok(); });
  // Keeps the entries only; decisions and exits would stand between them and blur the order.
  std::erase_if(entries, [](const std::string& line) { return !line.starts_with('+'); });
  EXPECT_THAT(entries, ElementsAre(HasSubstr("::setDefaults"), HasSubstr("::setControls"),
                                   HasSubstr("::requiredControls"), HasSubstr("::validateControls"),
                                   HasSubstr("::queryControls")));
}

TEST_F(Trace, WhatAPageInheritsIsToldUnderItsOwnClass) {
  const Texts lines = traced("::setControls", [&] { openSegment(openDbd("MEMBERS"), "MEMBER"); });
  for (const std::string page : {"RynuigpdPnl", "RynuigpsPnl", "RynuipsePnl", "Rynuips1Pnl"}) {
    // Counted rather than searched for, since a page that is set up twice would pass a mere
    // search.
    EXPECT_EQ(std::ranges::count(lines, "+ " + page + "::setControls(IEvent&)"), 1) << page;
  }
}

TEST_F(Trace, EveryGeneralPageTellsOfItsSetUp) {
  const Texts lines = traced("Rynuigp*setupControls",
                             [&] { openField(openSegment(openDbd("DESKS"), "DESK"), "DESKNO"); });
  for (const std::string page : {"RynuigpdPnl", "RynuigpsPnl", "RynuigpfPnl"}) {
    EXPECT_THAT(lines, testing::Contains("+ " + page + "::setupControls()"));
  }
}

}  // namespace
