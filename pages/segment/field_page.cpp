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
  queryAlways([](Field& field) {
    if (field.dataItem || field.dataStructure) return;
    makeOwnItem(field);
    field.sharedElementName = field.savedSharedElementName;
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
    refresh(multiple_);
  });
}

void RynuipfPnl::bindItem() {
  show(bytes_, [this](Field& field) { bytes_.setNumber(numberOf(bytesOf(field))); });
  show(start_, [this](Field& field) { start_.setNumber(numberOf(startOf(field))); });
  show(type_, [this](Field& field) {
    type_.setText(textOf(typeOf(field)));
    type_.setText(type_.selectedRow());  // a type that is none of the rows is not shown
  });
  show(itemName_, [this](Field& field) {
    std::vector<IString> names;
    if (field.dataStructure) {
      for (const auto& item : field.dataStructure->items) names.push_back(item->name);
    }
    itemName_.setRows(names);
    itemName_.setText(field.dataItemName);
  });
  watch(bytes_, bytesOf);
  watch(start_, startOf);
  watch(type_, typeOf);
  watch(itemName_, [](Field& field) { return field.dataItemName; });

  // With a structure, the item is taken at the moment that it is chosen, and as it is.
  const auto queryOwn = [this](const IWindow& control, auto step) {
    query(control, [step](Field& field) {
      if (!field.dataStructure) step(field, *field.dataItem);
    });
  };
  queryOwn(itemName_,
           [this](Field& field, QVRdataItem&) { field.dataItemName = itemName_.text(); });
  queryOwn(bytes_, [this](Field&, QVRdataItem& item) { item.length = bytes_.number(); });
  queryOwn(start_, [this](Field&, QVRdataItem& item) {
    item.offset = numberOf<int>(start_.number() - 1L);
  });
  queryOwn(type_, [this](Field&, QVRdataItem& item) { item.type = type_.text(); });
  queryOwn(usesElement_, [this](Field& field, QVRdataItem& item) {
    field.sharedElementName = usesElement_.isSelected() ? elementName_.text() : "";
    if (!usesElement_.isSelected()) item.sharedElement.reset();
  });

  onEdit(itemName_, [this] { chooseItem(); });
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
  const QVRdataItem* item = field.dataItem.get();
  if (item && item->fixed) {
    usesElement_.disable();
    offerElement(false);
    lock({&bytes_, &start_, &type_}, true);
  } else if (item || !field.dataStructure) {
    usesElement_.enable();
    lock({&bytes_, &start_, &type_}, false);
    // The item keeps its element until the store, also when the user has cleared the box.
    if (item && item->sharedElement && usesElement_.isSelected()) offerElement(true);
  }
}

void RynuipfPnl::offerElement(bool usesElement) {
  lock({&bytes_, &type_}, usesElement);
  search_.enable(usesElement);
  open_.enable(usesElement);
}

// The page stores none of these for a field that has a structure, so then none may be edited.
void RynuipfPnl::lock(std::initializer_list<TextControl*> entries, bool locked) {
  for (TextControl* entry : entries) {
    entry->setReadOnly(locked || (callerData && data().dataStructure));
  }
}

// The segment's page may give the field another structure, or none, while this one is open.
void RynuipfPnl::followData() {
  FormPage::followData();
  if (shownStructure_ == QVRdataStructure::identityOf(data().dataStructure)) return;
  usesElement_.deselect();
  lock({&bytes_, &start_, &type_}, true);
  for (const IWindow* control : std::initializer_list<const IWindow*>{
           &itemName_, &bytes_, &start_, &type_, &elementName_, &usesElement_}) {
    refresh(*control);
  }
}

// What the user does ------------------------------------------------------------------------------

void RynuipfPnl::chooseItem() {
  Field& field = data();
  if (!field.dataStructure) {
    start_.setReadOnly(false);
    usesElement_.enable();
    return;
  }

  const IString name = itemName_.text();
  const auto item = field.dataStructure->items.find([&](auto& i) { return i.name == name; });
  if (!item) return;
  field.dataItemName = name;
  field.dataItem = item;
  field.sharedElementName.clear();
  usesElement_.deselect();
  refresh(elementName_);
  refresh(start_);
  refresh(bytes_);
  refresh(type_);
}

void RynuipfPnl::toggleElement() {
  if (usesElement_.isSelected()) {
    offerElement(true);
    const QVRdataItem* item = itemOrSaved(data());
    if (item && item->sharedElement) elementName_.setText(item->sharedElement->getFullName());
  } else if (!data().dataStructure) {
    offerElement(false);
    elementName_.setText("");
  } else {
    refresh(usesElement_);  // under a structure the box is not stored, so it shows what holds
  }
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
  Field& field = data();
  // The segment's page may have tied the field to its structure while the dialog was open.
  if (field.dataItem && field.dataItem->fixed) return true;
  for (const DSCorvelObject& found : chosen) {
    LXRetrieveProgressIndicator::retrieveModel(found, dataElementTypeName);
    if (!field.dataItem) makeOwnItem(field);
    field.dataItem->loadElement(found);
    field.sharedElementName = found.getUOName().getFullName();
  }
  refresh(elementName_);
  refresh(bytes_);
  refresh(type_);
  return true;
}
