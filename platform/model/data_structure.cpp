/*
 * Loads shared data elements and structures from the repository, taking each row's columns by
 * their place in the select list, so the column string and the row indexes must change together.
 * An item loaded with a structure is fixed and keeps its row's identity, which later serves to
 * find it again; untied() clears both in a copy.
 */
#include "platform/model/data_structure.h"

using namespace ryn;

void QVRdataItem::loadElement(const DSCorvelObject& element) {
  const auto rows =
      element.repository()->select("data_element", "bytes, type", {{"id", element.identity()}});
  // Thrown before the first assignment, so a failed load leaves the item as it was.
  if (rows.empty()) throw LXException("RYN3010E", {element.getFullName()});
  sharedElement = element;
  length = numberOf<int>(rows.front()[0]);
  type = textOf(rows.front()[1]);
}

QVRdataItem QVRdataItem::untied() const {
  QVRdataItem own = *this;
  own.fixed = 0;
  own.identity = 0;
  return own;
}

void QVRdataStructure::loadStructure(const DSCorvelObject& structure) {
  const auto rows =
      structure.repository()->select("structure_item", "id, name, bytes, byte_offset, type",
                                     {{"structure_id", structure.identity()}}, "position");
  repositoryObject = structure;
  name = structure.getFullName();
  items.removeAll();
  // Item lengths are summed in 64 bits and narrowed once at the end. Lengths 4 and 8 give 12
  // whatever their offsets, so overlapping items count in full.
  std::int64_t total = 0;
  for (const Values& row : rows) {
    const QVRdataItem item{.name = textOf(row[1]),
                           .length = numberOf<int>(row[2]),
                           .offset = numberOf<int>(row[3]),
                           .type = textOf(row[4]),
                           .fixed = 1,
                           .identity = numberOf(row[0])};
    items.addLast(std::make_shared<QVRdataItem>(item));
    total += item.length;
  }
  length = numberOf<int>(total);
}

Id QVRdataStructure::identityOf(const std::shared_ptr<QVRdataStructure>& structure) {
  return structure && structure->repositoryObject ? structure->repositoryObject->identity() : 0;
}

std::shared_ptr<QVRdataItem> QVRdataStructure::itemWithIdentity(Id identity) const {
  return items.find([&](const QVRdataItem& item) { return item.identity == identity; });
}
