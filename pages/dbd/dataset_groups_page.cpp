/*
 * Sets up the child list page for data set groups: it lays out the entries, binds them to members
 * of RynuiDATASETdata and gives them their rules. The base class runs Add and Change through these
 * bindings and checks, so an entry that is not bound would not reach the child. Selecting a row
 * comes back through fillEntryFields, and setControls repopulates the list.
 */
#include "pages/dbd/dataset_groups_page.h"

#include <algorithm>

using namespace ryn;

RynuiptPnl::RynuiptPnl(RynNotebook& notebook) : ChildListPage(8007, notebook) {
  RYN_TRACE();
  // With ten children listed, Add refuses the eleventh with RYN2123E before it looks at the key
  // field.
  cycle = {.limit = 10, .limitMessage = "RYN2123E"};
  setupControls();
}

void RynuiptPnl::setupControls() {
  RYN_TRACE();
  algorithmLabel_.describe(algorithmRow_);

  addToCell(list, 2, 10, 7);
  addWithLabel(groupName_, 4, 12);
  addWithLabel(dd1Name_, 4, 14);
  addWithLabel(device_, 8, 14);
  addWithLabel(size_, 4, 16);
  addWithLabel(scan_, 8, 16);
  addWithLabel(freeBlockFrequency_, 4, 18);
  addWithLabel(freeSpacePercent_, 8, 18);
  addToCell(algorithmLabel_, 2, 20);
  addToCell(algorithmRow_, 4, 20, 5);
  addToCell(buttonRow, 2, 22, 7);
  expandRow(10, 10);
  expandColumns({4, 8});

  using Dataset = RynuiDATASETdata;
  entryFields.bind(dd1Name_, &Dataset::dd1Name);
  entryFields.bind(groupName_, &Dataset::groupName);
  device_.bindTo(entryFields);
  entryFields.bind(size_, &Dataset::size1);
  entryFields.bind(scan_, &Dataset::scan);
  entryFields.bind(freeBlockFrequency_, &Dataset::freeBlockFrequency);
  entryFields.bind(freeSpacePercent_, &Dataset::freeSpacePercent);
  bindSearchAlgorithm();

  checkDdName(entryChecks, dd1Name_);
  entryChecks.check(groupName_, whenGiven(groupNameRule));
  // The rule reads vsam at each check, so it follows an access type that is set later.
  entryChecks.check(size_, sizeRuleFor(*this));
  entryChecks.check(scan_, rangeRule(0, 255, "RYN2095E"));
  entryChecks.check(freeBlockFrequency_, freeBlockFrequencyRule);
  entryChecks.check(freeSpacePercent_, rangeRule(0, 99, "RYN2100E"));

  // The entry edited last decides: text in it enables Add, and emptying it disables Add and
  // Change.
  enableAddByTyping(dd1Name_);
  enableAddByTyping(groupName_);
}

void RynuiptPnl::bindSearchAlgorithm() {
  static constexpr std::array<char, 4> kValues{'0', '1', '2', 0};
  entryFields.show(algorithmRow_, [this](RynuiDATASETdata& dataset) {
    // The search leaves out the final 0, so an unknown value ends at index 3 and selects the
    // fourth button, while '1' selects the second.
    const auto* known = std::find(kValues.begin(), kValues.end() - 1, dataset.searchAlgorithm);
    algorithms_.at(known - kValues.begin()).select();
  });
  const auto chosen = [this] {
    return std::ranges::find_if(algorithms_, &DSRadioButton::isSelected) - algorithms_.begin();
  };
  entryFields.query(algorithmRow_, [chosen](RynuiDATASETdata& dataset) {
    // With no button selected the index lies past the table, and the child keeps its value.
    if (chosen() < std::ssize(kValues)) dataset.searchAlgorithm = kValues.at(chosen());
  });
  entryFields.watch(
      algorithmRow_, [](RynuiDATASETdata& dataset) { return toValue(dataset.searchAlgorithm); },
      chosen);
}

bool RynuiptPnl::setControls(IEvent& event) {
  ChildListPage::setControls(event);
  refill();
  return false;
}

// A deselection leaves the values in the entry fields, for an Add to use.
void RynuiptPnl::fillEntryFields(RynuiDATASETdata* dataset) {
  RYN_TRACE(this);
  enableButtons(dataset != nullptr, {&changeButton, &deleteButton});
  if (dataset) entryFields.showFrom(*dataset);
}
