/*
 * Finds, makes, renames and deletes data objects directly, without windows. The lookups build on
 * each other: xdfld() goes through segment(), and segment() through dbd(), which loads a DBD once
 * and keeps it in the list.
 */
#include "tests/support/colleague.h"

#include <stdexcept>

namespace driver {
namespace {

// Turns a missing object into an exception that names it, instead of a null reference.
template <class Object>
Object& required(Object* object, const std::string& name) {
  if (!object) throw std::logic_error("There is no " + name);
  return *object;
}

}  // namespace

RynuiDBDdata& Colleague::dbd(const std::string& name) {
  // Compares the present name, so a DBD that was renamed here is found under its new name.
  for (RynuiDBDdata& known : dbds_) {
    if (known.getGeneralPageDataObject().name == name) return known;
  }
  const auto hits = ryn::ObjectSearch(repository, ryn::dbdTypeName, name, std::nullopt).next(1);
  // A std::list does not move its elements as it grows, so references handed out earlier stay
  // valid.
  RynuiDBDdata& dbd = dbds_.emplace_back(hits.at(0).object);
  dbd.fillDBDdata();
  return dbd;
}

RynuiSEGMdata& Colleague::segment(const std::string& dbdName, const std::string& name) {
  RynuiSEGMdata& segment = required(dbd(dbdName).namedSegment(name), name);
  segment.fillSEGM();
  return segment;
}

RynuiXDFLDdata& Colleague::xdfld(const std::string& dbdName, const std::string& segmentName) {
  RynuiXDFLDdata& xdfld = required(segment(dbdName, segmentName).xdflds.first(), "XDFLD");
  xdfld.fillXDFLD();
  return xdfld;
}

// Goes by savedName, not by the general page's name that rename() sets. The segment must have been
// filled, as segment() does.
RynuiFIELDdata& Colleague::field(const RynuiSEGMdata& segment, const std::string& name) {
  return required(segment.fields.find([&](auto& f) { return f.savedName == name; }).get(), name);
}

// Sets the link from child to parent only; the DBD must outlive the segment, which holds its
// address.
std::shared_ptr<RynuiSEGMdata> Colleague::newSegment(RynuiDBDdata& dbd, const std::string& name) {
  auto segment = std::make_shared<RynuiSEGMdata>();
  segment->dbd = &dbd;
  segment->getGeneralPageDataObject().name = name;
  return segment;
}

std::shared_ptr<RynuiFIELDdata> Colleague::newField(RynuiSEGMdata& segment,
                                                    const std::string& name) {
  auto field = std::make_shared<RynuiFIELDdata>();
  field->segment = &segment;
  field->getGeneralPageDataObject().name = name;
  return field;
}

std::shared_ptr<RynuiXDFLDdata> Colleague::newXdfld(RynuiSEGMdata& segment,
                                                    const std::string& name) {
  auto xdfld = std::make_shared<RynuiXDFLDdata>();
  xdfld->dbd = segment.dbd;
  xdfld->segment = &segment;
  xdfld->name = name;
  return xdfld;
}

void Colleague::rename(RynugWa& object, const std::string& name) {
  object.getGeneralPageDataObject().name = name;
  object.updateData();
}

void Colleague::remove(ZebPresentor& object) {
  object.markDeleted();
  object.updateData();
}

}  // namespace driver
