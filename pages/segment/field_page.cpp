#include "pages/segment/field_page.h"

#include "platform/framework/viewers.h"

using namespace ryn;

namespace {

using Field = RynuiFIELDdata;

QVRdataItem* itemOrSaved(const Field& field) {
  return field.dataItem ? field.dataItem.get() : field.savedDataItem.get();
}

/// Gives a field without an item one of its own, with the values that it was stored with.
void makeOwnItem(Field& field) {
  field.dataItem = std::make_shared<QVRdataItem>();
  if (const auto& saved = field.savedDataItem) {
    *field.dataItem = {.length = saved->length, .offset = saved->offset, .type = saved->type};
  }
}

Id tieOf(const Field& field) { return field.dataItem ? field.dataItem->identity : 0; }

/// The row of the structure's item that the field is tied to, or `noRow`.
int rowOfTie(const Field& field) {
  if (!field.dataStructure || tieOf(field) == 0) return noRow;
  int row = 0;
  for (const auto& item : field.dataStructure->items) {
    if (item->identity == tieOf(field)) return row;
    ++row;
  }
  return noRow;
}
Value bytesOf(const Field& field) { return field.dataItem ? field.dataItem->length : 0; }
Value startOf(const Field& field) { return field.dataItem ? field.dataItem->offset + 1L : 1L; }
Value typeOf(const Field& field) { return field.dataItem ? field.dataItem->type : IString(); }

}  // namespace

RynuipfPnl::RynuipfPnl(RynNotebook& notebook) : FormPage(8018, notebook) {
  RYN_TRACE();
  setupControls();
}

void RynuipfPnl::setupControls() {
  RYN_TRACE();
  DSNoCharactersAllowed::handleEventsFor(elementName_);
  bytes_.accept<QVRIntegerValidator>();
  start_.accept<QVRIntegerValidator>();
  type_.setRows({"C", "F", "H", "P", "X"});
  offerElement(false);
  lock({&bytes_, &start_, &type_}, true);
  usesElement_.disable();
  placeControls();

  showAlways([this](Field& field) { applyEnableRules(field); });
  queryAlways([this](Field& field) {
    if (!field.dataItem && (!field.dataStructure || hasTypedItem())) makeOwnItem(field);
  });
  bindSequence();
  bindItem();
  bindElement();

  check(bytes_, [this](std::string_view bytes) { return fieldBytesRule(bytes, fieldName()); });
  check(bytes_, against(fieldTypeRule, type_));
  check(start_, [this](std::string_view start) { return fieldStartRule(start, fieldName()); });
}

void RynuipfPnl::placeControls() {
  addToCell(sequence_, 2, 2);
  addToCell(multiple_, 2, 4);
  addWithLabel(itemName_, 6, 2, 3);
  addWithLabel(bytes_, 6, 6, 3);
  addWithLabel(start_, 6, 8, 3);
  addWithLabel(type_, 6, 10, 3);
  addToCell(usesElement_, 2, 12, 5);
  addWithLabel(elementName_, 4, 14, 5);
  addToCell(search_, 4, 16, 1, 2);
  addToCell(open_, 6, 16, 1, 2);
  expandColumns({7});
  multiple_.dependOn(sequence_);
}

void RynuipfPnl::bindSequence() {
  bind(sequence_, &Field::sequenceField);
  bind(multiple_, &Field::multipleSequence);
  show(multiple_, [this](Field& field) { multiple_.offer(field.sequenceField != 0); });
  onSelected(sequence_, [this] {
    takeFrom(sequence_, data().sequenceField);
    haveTaken(sequence_, data());
    refresh(multiple_);
  });
}

void RynuipfPnl::bindItem() {
  show(bytes_, [this](Field& field) { bytes_.setNumber(numberOf(bytesOf(field))); });
  show(start_, [this](Field& field) { start_.setNumber(numberOf(startOf(field))); });
  show(type_, [this](Field& field) { type_.setText(textOf(typeOf(field))); });
  show(itemName_, [this](Field& field) { showItemName(field); });
  watch(itemName_, [](Field& field) { return field.dataItemName; });

  // A structure's item is taken at the moment that it is chosen, and as it is.
  const auto queryOwn = [this](const IWindow& control, auto step) {
    query(control, [step](Field& field) {
      if (field.dataItem && !field.dataItem->fixed) step(field, *field.dataItem);
    });
  };
  const auto storeInOwn = [this](const IWindow& control, auto value, auto put, auto state) {
    store(
        control, value,
        [put](Field& field, const Value& taken) {
          const bool isOwn = field.dataItem && !field.dataItem->fixed;
          if (isOwn) put(*field.dataItem, taken);
          return isOwn;
        },
        state);
  };
  storeInOwn(
      bytes_, bytesOf,
      [](QVRdataItem& item, const Value& bytes) { item.length = numberOf<int>(bytes); },
      numberIn(bytes_));
  storeInOwn(
      start_, startOf,
      [](QVRdataItem& item, const Value& start) { item.offset = numberOf<int>(start) - 1; },
      numberIn(start_));
  storeInOwn(
      type_, typeOf, [](QVRdataItem& item, const Value& type) { item.type = textOf(type); },
      [this] { return stateOf(type_); });
  queryOwn(usesElement_, [this](Field& field, QVRdataItem& item) {
    if (!usesElement_.isSelected()) item.sharedElement.reset();
    if (!item.sharedElement && !holdsSavedValues()) elementName_.setText("");
    field.sharedElementName = elementName_.text();
  });
  // The name of an element that has gone stays for as long as its values do, and shows so.
  const auto showGoneElement = [this] {
    const QVRdataItem* item = data().dataItem.get();
    if (!item || item->sharedElement || usesElement_.isSelected()) return;
    elementName_.setText(holdsSavedValues() ? textOf(data().storedValue("element_name")) : "");
  };
  onEdit(bytes_, showGoneElement);
  onEdit(type_, showGoneElement);
  onSelected(type_, showGoneElement);

  onEdit(itemName_, [this] { chooseItem(); });
}

void RynuipfPnl::showItemName(const Field& field) {
  std::vector<IString> names;
  for (const auto& item :
       field.dataStructure ? field.dataStructure->items : DSILinkList<QVRdataItem>()) {
    names.push_back(item->name);
  }
  itemName_.setRows(names);
  itemName_.setText(field.dataItemName, rowOfTie(field));
}

bool RynuipfPnl::holdsSavedValues() const {
  const auto& saved = data().savedDataItem;
  return saved && bytes_.number() == saved->length && type_.text() == saved->type;
}

// A field without an item shows these values.
bool RynuipfPnl::hasTypedItem() const {
  return bytes_.number() != 0 || start_.number() != 1 || !type_.text().empty();
}

void RynuipfPnl::bindElement() {
  display(elementName_, &Field::sharedElementName);
  show(usesElement_, [this](Field& field) {
    if (!field.dataItem || field.dataItem->fixed) return;
    const auto& element = field.dataItem->sharedElement;
    usesElement_.select(element.has_value());
    offerElement(element.has_value());
    if (element) elementName_.setText(element->getFullName());
  });

  watch(
      usesElement_,
      [](Field& field) { return field.dataItem && field.dataItem->sharedElement ? 1 : 0; },
      [this] { return stateOf(usesElement_); });
  onSelected(usesElement_, [this] { toggleElement(); });
  onSearch(search_,
           {.typeName = dataElementTypeName, .control = elementName_, .tracesVersion = false});
  onCommand(open_, [this] { openElement(); });
}

IString RynuipfPnl::fieldName() const {
  return callerData ? data().getGeneralPageDataObject().name : IString();
}

// What can be edited ------------------------------------------------------------------------------

void RynuipfPnl::applyEnableRules(const Field& field) {
  shownStructure_ = QVRdataStructure::identityOf(field.dataStructure);
  shownTie_ = tieOf(field);
  const QVRdataItem* item = field.dataItem.get();
  if (item && item->fixed) {
    usesElement_.disable();
    offerElement(false);
    lock({&bytes_, &start_, &type_}, true);
  } else if (item || !field.dataStructure) {
    usesElement_.enable();
    lock({&start_}, false);
    offerElement(usesElement_.isSelected());
  } else {
    lock({&bytes_, &start_, &type_}, true);
  }
}

void RynuipfPnl::offerElement(bool usesElement) {
  lock({&bytes_, &type_}, usesElement);
  search_.enable(usesElement);
  open_.enable(usesElement);
}

// While the field has a structure, none of these may be edited.
void RynuipfPnl::lock(std::initializer_list<TextControl*> entries, bool locked) {
  for (TextControl* entry : entries) {
    entry->setReadOnly(locked || (callerData && data().dataStructure));
  }
}

// The segment's page may give the field another structure, or none, while this one is open. Only
// an item takes the place of what was typed, and what was typed comes back with the field's own.
void RynuipfPnl::followData() {
  FormPage::followData();
  const Id tie = tieOf(data());
  if (shownTie_ == tie) {
    if (shownStructure_ != QVRdataStructure::identityOf(data().dataStructure)) refresh(itemName_);
    return;
  }
  if (shownTie_ == 0) {
    for (TextControl* entry : std::initializer_list<TextControl*>{&bytes_, &start_, &type_}) {
      if (hasChanged(*entry)) typedOverOwn_.emplace_back(entry, entry->text());
    }
  }
  usesElement_.deselect();
  for (const IWindow* control : std::initializer_list<const IWindow*>{
           &itemName_, &bytes_, &start_, &type_, &elementName_, &usesElement_}) {
    refresh(*control);
  }
  if (tie == 0) {
    for (const auto& [entry, text] : std::exchange(typedOverOwn_, {})) entry->setText(text);
  }
}

// What a structure's item has taken the place of is still input: it comes back with the field's
// own.
bool RynuipfPnl::hasInput() const {
  return FormPage::hasInput() || !typedOverOwn_.empty() || (callerData && data().hasChoiceAside());
}

void RynuipfPnl::forgetInput() {
  FormPage::forgetInput();
  typedOverOwn_.clear();
  beforeElement_.reset();
}

// What the user does ------------------------------------------------------------------------------

// Under a structure the box names the item that holds: a typed beginning chooses the first item
// that it begins and completes its name, and any other text gives way to the item's name.
void RynuipfPnl::chooseItem() {
  Field& field = data();
  if (!field.dataStructure) {
    field.dataItemName = itemName_.text();
    return;
  }

  const IString typed = itemName_.text();
  const auto& items = field.dataStructure->items;
  const auto named = [&](const auto& item) { return item->name == typed; };
  const auto begun = [&](const auto& item) { return item->name.starts_with(typed); };
  // Of two items with one name, the row chosen decides.
  const int row = itemName_.selection();
  auto chosen = row != noRow && itemName_.selectedRow() == typed
                    ? std::next(items.begin(), row)
                    : std::ranges::find_if(items, named);
  if (chosen == items.end() && !typed.empty()) chosen = std::ranges::find_if(items, begun);
  if (chosen != items.end()) {
    field.dataItem = *chosen;
    field.dataItemName = field.dataItem->name;
    field.sharedElementName.clear();
    usesElement_.deselect();
    refresh(elementName_);
    refresh(start_);
    refresh(bytes_);
    refresh(type_);
  }
  itemName_.setText(field.dataItemName, rowOfTie(field));
  if (chosen != items.end()) itemName_.selectFrom(static_cast<int>(typed.size()));
}

void RynuipfPnl::toggleElement() {
  if (usesElement_.isSelected()) {
    offerElement(true);
    for (const auto& item : {data().dataItem, data().savedDataItem}) {
      if (item && item->sharedElement) return takeElement(*item->sharedElement);
    }
  } else if (!data().dataStructure) {
    offerElement(false);
    elementName_.setText("");
    // An element that was only tried leaves the values that held before it.
    if (const auto before = std::exchange(beforeElement_, std::nullopt)) {
      bytes_.setText(before->first);
      type_.setText(before->second);
    }
  } else {
    refresh(usesElement_);  // under a structure the box is not stored, so it shows what holds
    // A field without an item of its own shows none, and leaves the box as it is clicked.
    offerElement(usesElement_.isSelected());
  }
}

void RynuipfPnl::takeElement(const DSCorvelObject& element) {
  if (!beforeElement_) beforeElement_.emplace(bytes_.text(), type_.text());
  Field& field = data();
  if (!field.dataItem) makeOwnItem(field);
  field.dataItem->loadElement(element);
  field.sharedElementName = element.getFullName();
  refresh(elementName_);
  refresh(bytes_);
  refresh(type_);
}

void RynuipfPnl::openElement() {
  QVRdataItem* item = itemOrSaved(data());
  if (!item || !item->sharedElement) return;
  item->cacheAccess = std::make_shared<RynugCacheAccess4SDE>(*item->sharedElement);
  item->cacheAccess->openView(*this);
}

bool RynuipfPnl::getRepSearchResults(const DSModelCollection& chosen) {
  RYN_TRACE();
  if (!callerData) return true;
  // The segment's page may have tied the field to its structure while the dialog was open.
  if (tieOf(data()) != 0) return true;
  for (const DSCorvelObject& found : chosen) {
    LXRetrieveProgressIndicator::retrieveModel(found, dataElementTypeName);
    takeElement(found);
    data().noteFound(data().sharedElementName, found.identity());
  }
  return true;
}
