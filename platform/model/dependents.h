#pragma once

#include <map>

#include "platform/repository/repository.h"

namespace ryn {

class Store;

/// The rows that are deleted with the segments of a DBD, as they were when they were read: fields,
/// XDFLDs and relationships. Changing one of those leaves its segment's revision alone.
class Dependents {
 public:
  /// Reads no field, and so knows of them only which are newer.
  void readOfDbd(Repository& repository, Id dbd);
  void readOfSegment(Repository& repository, Id segment);
  /// Reads those fields that are not newer, and have not been read yet.
  void readFieldsOf(Repository& repository, Id segment);

  /// Whether someone else has added or changed one since.
  bool haveChanged(Store& store, Id segment) const;

 private:
  std::map<RowKey, std::int64_t> revisions_;
  Id newestField_ = 0;
};

}  // namespace ryn
