/*
 * Compares the message ids in the sources with those in the resources, and checks how values get
 * into texts and labels and how numbers are read. The catalogue is checked on the files below
 * SOURCE_DIR, without a window. The check for markup puts a tag into the stored data and then
 * looks at the labels of real windows.
 */
#include <filesystem>
#include <set>

#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include "platform/ui/message_box.h"
#include "tests/support/desk.h"
#include "tests/support/disk.h"

using namespace driver;

namespace {

/// The message ids in the files of these folders.
std::set<std::string> messageIdsIn(std::initializer_list<const char*> folders,
                                   const char* pattern) {
  // The option lets `^` match at the start of each line, which the pattern for the resources
  // needs; otherwise only the first line of a file could match.
  const QRegularExpression id(pattern, QRegularExpression::MultilineOption);
  std::set<std::string> ids;
  for (const char* folder : folders) {
    for (const auto& file : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(SOURCE_DIR) / folder)) {
      if (!file.is_regular_file()) continue;
      for (const auto& match : id.globalMatch(QString::fromStdString(readFile(file)))) {
        // Group 1 is the bare id without what surrounds it, so ids from sources and resources
        // compare equal. The set drops repeated uses.
        ids.insert(match.captured(1).toStdString());
      }
    }
  }
  return ids;
}

// A label without a text throws when its page is built, so opening the notebooks finds those.
TEST(Catalogue, HasATextForEveryMessageOfTheSourcesAndNoOther) {
  const auto used =
      messageIdsIn({"platform", "containers", "pages", "notebooks", "host"}, R"re("(RYN\d+\w)")re");
  // Two empty sets are equal, so a pattern that finds nothing would pass the comparison.
  ASSERT_FALSE(used.empty());
  EXPECT_THAT(messageIdsIn({"resources"}, R"(^(RYN\d+\w) = \S)"), testing::ContainerEq(used));
  EXPECT_THROW(ryn::resourceText(99999), std::out_of_range);
}

TEST(Catalogue, PutsValuesInAsTheyAre) {
  // Each value holds the placeholder of the other. A second pass over the finished text would
  // replace them.
  EXPECT_EQ(ryn::resourceText(110, {"{2} %1 &", "{1}"}), "{2} %1 & - {1}");
  EXPECT_THAT(LXException("RYN3020E", {"FEES"}).what(),
              testing::AllOf(testing::StartsWith("RYN3020E: Someone else has changed FEES "),
                             HasSubstr("open it again")));
}

class PlainText : public Desk {};

TEST_F(PlainText, NoValueIsTakenForMarkup) {
  const auto expectPlainLabels = [](const QWidget& window) {
    int marked = 0;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
      if (!label->text().contains("<b>V</b>")) continue;
      ++marked;
      // Under Qt's default, AutoText, a label would take this text for rich text and show a bold
      // V.
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    // A window without such a label would pass the loop unchecked.
    EXPECT_GT(marked, 0);
  };
  execute("UPDATE dbd SET version = '<b>V</b>'");
  restart();
  const Notebook dbd = openDbd("BOOKS");
  expectPlainLabels(dbd.widget());
  dbd.page(8048).click(8160);
  expectPlainLabels(searchDialog().widget());

  // Queued before the box is shown, to run once events are handled; `at(0)` throws if no box is
  // open by then.
  QTimer::singleShot(0, [&] { expectPlainLabels(*windowsNamed("RYN3023E").at(0)); });
  ryn::showMessage(LXException("RYN3023E", {"<b>V</b>"}), nullptr, ryn::windowErrorTitleId);
  message();
}

// Leading blanks and one sign are accepted, and a leading zero does not mean octal. Values out of
// range stop at the limit: 4294967297 is 2^32 + 1, which cut to 32 bits would be 1.
TEST(Numbers, AreReadUpToTheFirstOtherCharacter) {
  for (const auto& [text, number] :
       std::map<std::string, int>{{"", 0},
                                  {"x1", 0},
                                  {"  +12.5", 12},
                                  {"-010", -10},
                                  {"- 1", 0},
                                  {"4294967297", INT_MAX},
                                  {"-99999999999999999999", INT_MIN}}) {
    EXPECT_EQ(ryn::toInt(text), number) << text;
  }
}

}  // namespace
