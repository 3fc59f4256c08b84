#include "pages/dbd/dedb_page.h"

using namespace ryn;

RynuipdbPnl::RynuipdbPnl(RynNotebook& notebook) : ChildListPage(8012, notebook) {
  RYN_TRACE();
  cycle = {.limit = 240,
           .limitMessage = "RYN2147E",
           .testsLimitFirst = false,
           .disablesAddAfterAdd = true};
  setupControls();
}

void RynuipdbPnl::setupControls() {
  RYN_TRACE();
  numericOption_.setRange(0, 2);

  addToCell(randomizer_.label(), 2, 2, 3);
  addToCell(randomizer_, 5, 2, 2);
  addToCell(numericOption_.label(), 2, 4, 3);
  addToCell(numericOption_, 5, 4, 2);
  addToCell(flagOption_, 2, 6, 4);

  bind(randomizer_, &RynuiDBDdata::randomizerName);
  bind(numericOption_, &RynuiDBDdata::dedbNumericOption);
  bind(flagOption_, &RynuiDBDdata::dedbFlagOption);
  // The flag is open as the numeric option stands, and choosing 0 clears it.
  show(numericOption_, [this](RynuiDBDdata&) { flagOption_.enable(numericOption_.number() != 0); });
  check(randomizer_, whenGiven(identifierFirstCharRule));
  onEdit(numericOption_, [this] { flagOption_.offer(numericOption_.number() != 0); });

  setupAreaEditor();
}

void RynuipdbPnl::setupAreaEditor() {
  addToCell(list, 1, 10, 8);
  addWithLabel(dd1Name_, 4, 12, 2);
  addWithLabel(device_, 4, 14, 2);
  addWithLabel(size_, 8, 14, 2);
  addWithLabel(uowNumber_, 4, 16, 2);
  addWithLabel(rootNumber_, 8, 16, 2);
  addWithLabel(uowOverflow_, 4, 18, 2);
  addWithLabel(rootOverflow_, 8, 18, 2);
  addToCell(buttonRow, 2, 20, 7);
  expandRow(10, 10);
  expandColumns({5, 8});

  using Area = RynuiAREAdata;
  entryFields.bind(dd1Name_, &Area::dd1Name);
  device_.bindTo(entryFields);
  entryFields.bind(size_, &Area::size);
  entryFields.bind(uowNumber_, &Area::uowNumber);
  entryFields.bind(uowOverflow_, &Area::uowOverflow);
  entryFields.bind(rootNumber_, &Area::rootNumber);
  entryFields.bind(rootOverflow_, &Area::rootOverflow);

  entryChecks.check(dd1Name_, unlessEmpty(ddNameFirstCharRule), reservedDdNameRule);
  entryChecks.check(size_, areaSizeRule);
  checkUnits(uowNumber_, uowOverflow_, "RYN2102E");
  checkUnits(rootNumber_, rootOverflow_, "RYN2103E");

  enableAddByTyping(dd1Name_);
}

void RynuipdbPnl::checkUnits(NumberEntry& number, NumberEntry& overflow, const char* messageId) {
  entryChecks.check(number, rangeRule(2, 32767, "RYN2101E"));
  entryChecks.check(overflow, [&number, messageId](std::string_view text) {
    return overflowRule(text, number.text(), messageId);
  });
}

bool RynuipdbPnl::setDefaults(IEvent& /*event*/) {
  RYN_TRACE();
  numericOption_.setNumber(0);
  return false;
}

bool RynuipdbPnl::setControls(IEvent& event) {
  refill();
  return ChildListPage::setControls(event);
}

void RynuipdbPnl::fillEntryFields(RynuiAREAdata* area) {
  RYN_TRACE();
  addButton.disable();
  enableButtons(area != nullptr, {&changeButton, &deleteButton});
  if (area) return entryFields.showFrom(*area);

  for (TextControl* entry : std::initializer_list<TextControl*>{
           &dd1Name_, &device_, &size_, &uowNumber_, &uowOverflow_, &rootNumber_, &rootOverflow_}) {
    entry->setText("");
  }
  entryFields.forgetChanges();
}
