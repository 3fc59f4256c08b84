#pragma once

#include <list>
#include <memory>
#include <string>

#include "platform/model/dbd_data.h"

namespace driver {

/// Someone who works on the data objects of a repository file through a connection of their own,
/// as a second host does. Each object is filled when it is first asked for, and then kept.
class Colleague {
 public:
  explicit Colleague(const std::string& file) : repository(ryn::Repository::open(file)) {}

  RynuiDBDdata& dbd(const std::string& name);
  RynuiSEGMdata& segment(const std::string& dbdName, const std::string& name);
  /// The first XDFLD of that segment.
  RynuiXDFLDdata& xdfld(const std::string& dbdName, const std::string& segmentName);
  static RynuiFIELDdata& field(const RynuiSEGMdata& segment, const std::string& name);

  // Children as the New buttons make them, with a name. Nothing is stored yet.
  static std::shared_ptr<RynuiSEGMdata> newSegment(RynuiDBDdata& dbd, const std::string& name);
  static std::shared_ptr<RynuiFIELDdata> newField(RynuiSEGMdata& segment, const std::string& name);
  static std::shared_ptr<RynuiXDFLDdata> newXdfld(RynuiSEGMdata& segment, const std::string& name);

  /// Renames the object and stores it.
  static void rename(RynugWa& object, const std::string& name);
  /// Stores the object's deletion.
  static void remove(ZebPresentor& object);

  const std::shared_ptr<ryn::Repository> repository;

 private:
  std::list<RynuiDBDdata> dbds_;
};

}  // namespace driver
