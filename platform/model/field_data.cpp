#include "platform/model/field_data.h"

#include <utility>

#include "platform/model/dbd_data.h"
#include "platform/model/store.h"
#include "platform/model/xdfld_data.h"

using namespace ryn;

namespace {

using Item = std::shared_ptr<QVRdataItem>;

/// What a field's row holds of its data item. A field without one has nothing in these columns.
Cells cellsOf(const Item& item) {
  if (!item) return {{"item_id"}, {"bytes"}, {"byte_offset"}, {"type"}, {"element_id"}};
  return {{"item_id", keyOf(item->identity)},
          {"bytes", item->length},
          {"byte_offset", item->offset},
          {"type", item->type},
          {"element_id", keyOf(item->sharedElement ? item->sharedElement->identity() : 0)}};
}

bool areEqual(const Item& one, const Item& other) {
  return one == other ||
         std::ranges::equal(cellsOf(one), cellsOf(other), {}, &Cell::value, &Cell::value);
}

/// Pages write into a field's own item, so each copy of the field has one to itself.
Item copyOf(const Item& item) {
  return item && !item->fixed ? std::make_shared<QVRdataItem>(*item) : item;
}

Id identityOf(const Item& item) { return item ? item->identity : 0; }

Item untied(const Item& item) {
  return identityOf(item) != 0 ? std::make_shared<QVRdataItem>(item->untied()) : item;
}

bool isItemOf(const std::shared_ptr<QVRdataStructure>& structure, const Item& item) {
  return structure && structure->itemWithIdentity(identityOf(item));
}

void take(Draft& row, std::initializer_list<std::string_view> columns, const Values& values) {
  auto value = values.begin();
  for (const std::string_view column : columns) row[column] = *value++;
}

/// Such a field is never tied to a structure.
bool isSpecialName(std::string_view name) {
  return name.starts_with("/CK") || name.starts_with("/SX");
}

}  // namespace

// Such a column is only read from the item: `link` builds the items from the row.
Operand RynuiFIELDdata::itemOperand(const IString& column) {
  return {column, [column](const DataObject& data) {
            const Cells cells = cellsOf(static_cast<const RynuiFIELDdata&>(data).ownItem());
            return std::ranges::find(cells, column, &Cell::column)->value;
          }};
}

// The name goes with the item that the field's own store writes.
Operand RynuiFIELDdata::itemNameOperand() {
  using Field = RynuiFIELDdata;
  Operand named = operand("item_name", &Field::dataItemName, &Field::savedDataItemName);
  named.read = [](const DataObject& data) {
    const auto& field = static_cast<const Field&>(data);
    return toValue(field.isSegmentsItem() ? field.savedDataItemName : field.dataItemName);
  };
  return named;
}

const Layout& RynuiFIELDdata::table() {
  using Field = RynuiFIELDdata;
  using Record = RynuGeneralPageData;
  static const Layout layout(
      "field", {
                   foreignKey("segment_id"),
                   generalOperand<Field>("name", &Record::name, &Field::name, &Field::savedName,
                                         &Field::listedName),
                   generalOperand<Field>("component", &Record::component),
                   generalOperand<Field>("inherited_value1", &Record::inheritedValue1),
                   generalOperand<Field>("inherited_value2", &Record::inheritedValue2),
                   operand("sequence_field", &Field::sequenceField, &Field::savedSequenceField,
                           &Field::listedSequenceField),
                   operand("multiple_sequence", &Field::multipleSequence,
                           &Field::savedMultipleSequence, &Field::listedMultipleSequence),
                   itemOperand("item_id"),
                   itemNameOperand(),
                   itemOperand("bytes"),
                   itemOperand("byte_offset"),
                   itemOperand("type"),
                   itemOperand("element_id"),
                   reference("element", to::element, "", &Field::sharedElementName,
                             &Field::savedSharedElementName),
               });
  return layout;
}

RynuiFIELDdata::RynuiFIELDdata(const DSSDDAlias* alias) {
  version = alias->version();
  getGeneralPageDataObject().component = alias->component();
  rememberDefaults();
}

std::shared_ptr<RynuiFIELDdata> RynuiFIELDdata::named(const IString& name,
                                                      const RynuGeneralPageData& inherited) {
  auto field = std::make_shared<RynuiFIELDdata>();
  field->setGeneralPageDataObject(inherited);
  field->getGeneralPageDataObject().name = name;
  field->rememberDefaults();
  field->restoreOperands();
  return field;
}

void RynuiFIELDdata::init(RynuiSEGMdata& owner) {
  segment = &owner;
  offerStructure(owner.dataStructure);
  followsSegment_ = owner.onChange([this](const ryn::DataObject* /*stored*/) {
    if (holder() || !segment) return;
    const auto offered = dataStructure;
    offerStructure(segment->dataStructure);
    if (dataStructure != offered) announce();
  });
}

void RynuiFIELDdata::offerStructure(const std::shared_ptr<QVRdataStructure>& structure) {
  dataStructure = isSpecialName(savedName) ? nullptr : structure;
}

Item RynuiFIELDdata::storedItem() const {
  if (isNull(storedValue("bytes"))) return nullptr;
  auto own = std::make_shared<QVRdataItem>();
  own->name = savedDataItemName;
  own->length = numberOf<int>(storedValue("bytes"));
  own->offset = numberOf<int>(storedValue("byte_offset"));
  own->type = textOf(storedValue("type"));
  if (const Id element = storedKey("element_id")) {
    own->sharedElement.emplace(repository(), dataElementTypeName, element,
                               DSUserObjectName::parse(savedSharedElementName)
                                   .value_or(DSUserObjectName{savedSharedElementName}));
  }

  // Others may have changed the segment's structure, or its items, since the segment was read.
  const Id tie = storedKey("item_id");
  if (tie == 0) return own;
  own->identity = tie;
  own->fixed = 1;
  const auto& structure = segment ? segment->savedDataStructure : nullptr;
  if (const Item item = structure ? structure->itemWithIdentity(tie) : nullptr) {
    return areEqual(item, own) ? item : own;
  }
  return repository()->count("structure_item", {{"id", tie}}) != 0 ? own : untied(own);
}

void RynuiFIELDdata::link() {
  if (segment) {
    getGeneralPageDataObject().qualifier = segment->fieldQualifier();
    version = segment->version;
    offerStructure(segment->dataStructure);
  }
  if (!isStored()) return;

  const bool isEditedByField = !areEqual(dataItem, listedDataItem);
  savedDataItem = storedItem();
  listItem();
  if (!isEditedByField) dataItem = copyOf(listedDataItem);
}

bool RynuiFIELDdata::isRetied() const { return !areEqual(listedDataItem, savedDataItem); }

void RynuiFIELDdata::listItem() {
  listedDataItem = givenItem_ ? givenItem_ : savedDataItem;
  listedDataItemName = givenItem_ ? givenItem_->name : savedDataItemName;
  listedSharedElementName = givenItem_ ? IString() : savedSharedElementName;
  if (segment && segment->savedDataStructure && !segment->dataStructure) {
    listedDataItem = untied(listedDataItem);
  }
}

void RynuiFIELDdata::takeListedItem() {
  dataItem = copyOf(listedDataItem);
  dataItemName = listedDataItemName;
  sharedElementName = listedSharedElementName;
}

bool RynuiFIELDdata::isOwnChoice() const {
  return !areEqual(dataItem, listedDataItem) || dataItemName != listedDataItemName ||
         sharedElementName != listedSharedElementName;
}

// What the segment's unstored choice of a structure gives the field or takes from it is no edit of
// the field. A new field that the choice displaces keeps what its page shows, as nothing else does.
// A name typed over the item that the choice has untied is the field's own, and unties it.
bool RynuiFIELDdata::isSegmentsItem() const {
  return !isOwnChoice() && (isStored() || !isDisplaced_);
}

const Item& RynuiFIELDdata::ownItem() const { return isSegmentsItem() ? savedDataItem : dataItem; }

void RynuiFIELDdata::takeFromStructure(const Item& item) {
  if (std::exchange(isDisplaced_, false)) undelete();
  offerStructure(segment->dataStructure);

  const Item before = listedDataItem;
  const bool isEditedByField = !areEqual(dataItem, before);
  const bool isOwn = isOwnChoice();
  const bool wasGiven = std::exchange(givenItem_, item) != nullptr;
  listItem();

  // An item that the field's own notebook has chosen stays while its structure may.
  const bool isStray = identityOf(dataItem) != 0 && !isItemOf(dataStructure, dataItem) &&
                       !isItemOf(segment->savedDataStructure, dataItem);
  if (item || wasGiven || (isEditedByField ? isStray : !areEqual(before, listedDataItem))) {
    if (isOwn) setOwnChoiceAside();
    takeListedItem();
  } else if (isEditedByField && !dataStructure) {
    setOwnChoiceAside();
    dataItem = untied(dataItem);
  }
  takeOwnChoiceBack();
  announce();
}

void RynuiFIELDdata::setOwnChoiceAside() {
  if (!asideChoice_) asideChoice_ = {copyOf(dataItem), dataItemName, sharedElementName};
}

// The choice comes back where it was made: an own item where the segment gives none, and an item
// of a structure where the field has that structure.
void RynuiFIELDdata::takeOwnChoiceBack() {
  if (!asideChoice_) return;
  const Item& aside = asideChoice_->item;
  if (givenItem_ || (identityOf(aside) != 0 && !isItemOf(dataStructure, aside))) return;
  dataItem = copyOf(aside);
  dataItemName = asideChoice_->itemName;
  sharedElementName = asideChoice_->elementName;
  asideChoice_.reset();
}

void RynuiFIELDdata::displace() {
  isDisplaced_ = true;
  action = ActionLetter::deleted;
  announce();
}

void RynuiFIELDdata::letGo() {
  isDisplaced_ = false;
  undelete();
  setHolder(nullptr);
  listedDataItem = nullptr;
}

Cells RynuiFIELDdata::listedCells() const {
  Cells cells = cellsOf(listedDataItem);
  cells.push_back({"item_name", listedDataItemName});
  cells.push_back({"element_name", listedSharedElementName});
  return cells;
}

// The item that the segment's page has given the field is no edit of the field's own notebook.
void RynuiFIELDdata::collectEdits(Edits& edits) const {
  DataObject::collectEdits(edits);
  if (!isRetied()) return;
  Edits listed;
  for (const Cell& cell : listedCells()) noteValue(listed, cell.column, cell.value);
  for (const IString& edit : listed) edits.erase(edit);
}

void RynuiFIELDdata::collectListedEdits(Edits& edits) const {
  if (awaitsDeletion(*this)) noteEdit(edits, "deleted");
  if (!isDeleted() && (!isStored() || isRetied())) {
    noteEdit(edits, "item=" + std::to_string(identityOf(listedDataItem)));
  }
}

void RynuiFIELDdata::writeListedEdits(Store& store) {
  if (isStored() && !isRetied()) return;
  Values row = storedValues();
  for (const Cell& cell : listedCells()) row[table().indexOf(cell.column)] = cell.value;
  store.write(*this, row);
}

void RynuiFIELDdata::discardEdits() {
  restoreOperands();
  takeListedItem();
  asideChoice_.reset();
}

void RynuiFIELDdata::read() {
  const Change change(*this);
  reload();
  link();
  takeListedItem();
  if (segment) segment->announce();
}

ZebPresentor* RynuiFIELDdata::parent() const { return segment; }

ZebPresentor::Presentors RynuiFIELDdata::storeFirst() const {
  if (!segment) return {};
  const bool overLimit = !isStored() && segment->storedCount("field") >= RynuiSEGMdata::fieldLimit;
  const bool needsDeletion = segment->fields.find([&](const RynuiFIELDdata& other) {
    return awaitsDeletion(other) &&
           (overLimit || other.savedName == getGeneralPageDataObject().name);
  }) != nullptr;
  // A structure that deletes the field or ties it is the segment's to store, whatever else the
  // field needs. Only a field that it made, or an item of it that the field's own notebook has
  // chosen, needs it.
  const bool needsStructure =
      (givenItem_ && !isStored()) ||
      (segment->hasUnstoredStructure() && isItemOf(segment->dataStructure, ownItem()));
  const bool isTakenByStructure = isDisplaced_ || (givenItem_ && !needsStructure);
  if (isTakenByStructure || (segment->isStored() && !needsDeletion && !needsStructure)) return {};
  return {segment};
}

std::shared_ptr<Repository> RynuiFIELDdata::destination() const {
  if (!segment || !segment->isStored()) throw LXException("RYN3028E", {title()});
  return segment->destination();
}

void RynuiFIELDdata::write(Store& store) { store.write(*this); }

void RynuiFIELDdata::prepare(Draft& row) {
  row.store().requireExisting(*segment);
  row["segment_id"] = segment->identity();

  // A tool may have changed the item or element that the field's own notebook now leaves, whose
  // page shows what the field keeps. The segment's notebook changes no more than the tie.
  if (row.isOwn() && (row.changes("item_id") || row.changes("element_id"))) {
    for (const char* column : {"bytes", "byte_offset", "type"}) row[column] = row.shown(column);
  }
  if (!isNull(row["item_id"])) row["element_name"] = IString();
}

void RynuiFIELDdata::check(Draft& row) {
  row.requireFreeName({{"segment_id", segment->identity()}}, "RYN3025E");
  const auto isNamesake = [&](const RynuiFIELDdata& made) {
    return !made.isStored() && !made.isDeleted() && &made != this &&
           made.listedName == textOf(row["name"]);
  };
  if (row.changes("name") && segment->fields.find(isNamesake)) {
    throw LXException("RYN3025E", {textOf(row["name"])});
  }
  if (!isStored() && segment->storedCount("field") >= RynuiSEGMdata::fieldLimit) {
    throw LXException("RYN2124E");
  }

  // An item of a structure that a search has found, which a tool has deleted since.
  Repository& repository = row.repository();
  const Value item = row["item_id"];
  if (row.changes("item_id") && !isNull(item) &&
      repository.count("structure_item", {{"id", item}}) == 0) {
    throw LXException("RYN3010E", {textOf(row["item_name"])});
  }

  // A tie holds only to the structure that the segment has in the repository.
  const Value structure =
      repository.lookUp("segment", "structure_id", {{"id", segment->identity()}});
  const auto items = repository.select("structure_item", "name, bytes, byte_offset, type",
                                       {{"id", item}, {"structure_id", structure}});
  if (items.empty() || isSpecialName(textOf(row["name"]))) {
    row["item_id"] = Value();
  } else {
    take(row, {"item_name", "bytes", "byte_offset", "type"}, items.front());
  }
  for (const Values& element :
       repository.select("data_element", "bytes, type", {{"id", row["element_id"]}})) {
    take(row, {"bytes", "type"}, element);
  }

  if (!isStored() || !row.changes("bytes")) return;
  for (const Values& key : repository.select("xdfld_key", "xdfld_id", {{"field_id", identity()}})) {
    RynuiXDFLDdata::requireKeyFits(repository, numberOf(key[0]), identity(), row["bytes"]);
  }
}

void RynuiFIELDdata::wasStored() {
  asideChoice_.reset();
  dataItem = listedDataItem = savedDataItem = nullptr;
  link();
  if (holder()) return;
  setHolder(segment);
  // Before the fields that are new in the segment's list, as the file will have them.
  segment->fields.addBefore([](const RynuiFIELDdata& field) { return !field.isStored(); },
                            shared(this));
}
