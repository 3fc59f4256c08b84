#include "pages/dbd/exits_page.h"

using namespace ryn;

RynuipdePnl::RynuipdePnl(RynNotebook& notebook) : ChildListPage(8013, notebook) {
  RYN_TRACE();
  cycle = {.changeNeedsKey = false, .deselectsOnDelete = false};
  setupControls();
}

void RynuipdePnl::setupControls() {
  RYN_TRACE();
  name_.accept<QVRExitValidator>(nameLength);
  showDefaults();

  addToCell(list, 2, 4, 10);
  addWithLabel(name_, 4, 6, 2);
  addToCell(key_, 2, 8);
  addToCell(data_, 2, 10);
  addToCell(path_, 2, 12);
  addToCell(log_, 2, 14);
  addToCell(cascade_, 4, 8);
  addToCell(cascadeKey_, 4, 10);
  addToCell(cascadeData_, 4, 12);
  addToCell(cascadePath_, 4, 14);
  addToCell(buttonRow, 2, 16, 7);
  expandRow(4, 10);
  expandColumns({5});
  for (DSCheckBox* option : cascadeOptions_) option->dependOn(cascade_);

  using Exit = RynuiEXITdata;
  entryFields.bind(name_, &Exit::name);
  entryFields.query(name_, [this](Exit& exit) { exit.name = stripped(name_.text()); });
  entryFields.bind(key_, &Exit::key);
  entryFields.bind(data_, &Exit::data);
  entryFields.bind(path_, &Exit::path);
  entryFields.bind(log_, &Exit::log);
  entryFields.bind(cascade_, &Exit::cascade);
  entryFields.bind(cascadeKey_, &Exit::cascadeKey);
  entryFields.bind(cascadeData_, &Exit::cascadeData);
  entryFields.bind(cascadePath_, &Exit::cascadePath);
  entryChecks.check(name_, whenGiven(exitNameRule));

  enableAddByTyping(name_);
  onEdit(name_, [this] {
    if (name_.text().empty()) deleteButton.disable();
  });
  onSelected(cascade_, [this] {
    for (DSCheckBox* option : cascadeOptions_) option->enable(cascade_.isSelected());
  });
}

DSILinkList<RynuiEXITdata>& RynuipdePnl::children() const {
  return static_cast<RynuiDBDdata&>(data()).exits;
}

void RynuipdePnl::populate() { list.populate(static_cast<RynuiDBDdata*>(callerData)); }

bool RynuipdePnl::setControls(IEvent& /*event*/) {
  RYN_TRACE(this);
  refill();
  return false;
}

void RynuipdePnl::fillEntryFields(RynuiEXITdata* exit) {
  RYN_TRACE(this);
  if (!exit) return showDefaults();

  entryFields.showFrom(*exit);
  for (DSCheckBox* option : cascadeOptions_) option->offer(exit->cascade != 0);
  entryFields.forgetChanges();
  addButton.disable();
  enableButtons(true, {&changeButton, &deleteButton});
}

// The log option keeps its state.
void RynuipdePnl::showDefaults() {
  name_.setText("");
  for (DSCheckBox* option : {&key_, &data_, &cascade_, &cascadeKey_, &cascadeData_}) {
    option->select();
  }
  path_.deselect();
  cascadePath_.deselect();
  for (DSCheckBox* option : cascadeOptions_) option->enable();
  entryFields.forgetChanges();
}
