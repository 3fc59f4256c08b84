/*
 * Fills controls by kind, reads them back in the same terms, and builds two walks through a
 * notebook on that. `enter` and `valueOf` share one notation, so a test states a single string
 * both for what it enters and for what it expects. The first walk compares control and stored
 * column after each store and again after a restart; the second checks that refused attempts leave
 * the dump of the repository as it was.
 */
#include "tests/support/forms.h"

#include <QAbstractButton>
#include <QComboBox>

namespace driver {
namespace {

// Asks `find` for a plain QWidget and casts afterwards, because `find<Widget>` throws on a control
// of another kind instead of answering false.
template <class Widget>
bool is(const Panel& page, int control) {
  return qobject_cast<Widget*>(&page.find(control)) != nullptr;
}

}  // namespace

void enter(const Panel& page, const Entries& entries) {
  for (const auto& [control, value] : entries) {
    if (is<QAbstractButton>(page, control)) {
      // A click toggles a check box, so one that already has the value is left alone: clicking it
      // for a second "1" would clear it.
      if (valueOf(page, control) != value) page.click(control);
    } else if (is<QComboBox>(page, control)) {
      page.choose(control, value);
    } else {
      page.type(control, value);
    }
  }
}

std::string valueOf(const Panel& page, int control) {
  if (is<QAbstractButton>(page, control)) return page.isChecked(control) ? "1" : "0";
  return page.text(control);
}

Texts valuesOf(const Panel& page, const std::vector<int>& controls) {
  Texts values;
  values.reserve(controls.size());
  for (const int control : controls) values.push_back(valueOf(page, control));
  return values;
}

void FormDesk::expectRoundTrip(const Notebook& notebook, int tab, const std::string& row,
                               const std::vector<Operand>& operands,
                               const std::function<Notebook()>& reopen) {
  // The operands before `changed` have their second values.
  const auto expectKept = [&](const Panel& page, std::size_t changed) {
    for (std::size_t i = 0; i < operands.size(); ++i) {
      const auto& [control, column, first, second] = operands[i];
      SCOPED_TRACE(column + " after " + std::to_string(changed) + " changes");
      // With `changed` 1, operand 0 must have its second value and all later ones still their
      // first.
      const std::string& value = i < changed ? second : first;
      EXPECT_THAT(stored("SELECT " + column + " FROM " + row), ElementsAre(value));
      EXPECT_EQ(valueOf(page, control), value);
    }
  };

  const Panel page = notebook.page(tab);
  for (const Operand& operand : operands) enter(page, {{operand.control, operand.first}});
  // Round i stores what the round before has entered, so i second values are in the file when it
  // checks. The last second value is entered after the last Apply and is left for OK.
  for (std::size_t i = 0; i < operands.size(); ++i) {
    notebook.apply();
    expectKept(page, i);
    enter(page, {{operands[i].control, operands[i].second}});
  }
  notebook.ok();
  EXPECT_FALSE(notebook.isOpen());

  restart();
  // Taken after the restart, so that it shows whether the OK of the untouched notebook below
  // writes anything.
  const Texts before = dump();
  const Notebook again = reopen();
  expectKept(again.page(tab), operands.size());
  again.ok();
  EXPECT_EQ(dump(), before);
}

void FormDesk::expectRefusals(const Notebook& notebook, int tab,
                              const std::function<void()>& attempt,
                              const std::vector<Refusal>& refusals) {
  const Texts before = dump();
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message + " at " + std::to_string(refusal.control));
    attempt();
    const MessageReader::Message shown = message();
    ASSERT_EQ(shown.id, refusal.message);
    EXPECT_THAT(shown.text, HasSubstr(refusal.mentions));
    EXPECT_EQ(shown.owner, "page-" + std::to_string(tab));
    EXPECT_EQ(notebook.currentTab(), tab);
    EXPECT_EQ(notebook.focus(), refusal.control);
    // Cures this refusal, so that the next attempt gets as far as the next one. The last entries
    // are followed by no attempt here.
    enter(notebook.page(tab), refusal.then);
  }
  EXPECT_EQ(dump(), before);
}

void FormDesk::expectRefusalsOfOk(const Notebook& notebook, int tab,
                                  const std::vector<Refusal>& refusals) {
  const auto pressOk = [&] {
    // Leaves the page first. Where `tab` is another page, the checks of tab and focus then prove
    // that the refusal itself has turned back to it.
    notebook.general();
    notebook.ok();
  };
  // A fatal failure in the walk returns only from the walk; without this check the last OK would
  // still be pressed.
  ASSERT_NO_FATAL_FAILURE(expectRefusals(notebook, tab, pressOk, refusals));
  pressOk();
  EXPECT_FALSE(notebook.isOpen());
}

}  // namespace driver
