#pragma once

#include <map>
#include <optional>

#include "platform/repository/repository.h"

namespace ryn {

class DataObject;
class Store;

/// What the notebook of a DBD has seen of the rows that go with its segments: fields, exits,
/// XDFLDs and relationships. Changing one of those leaves its segment's revision alone, so a
/// segment's deletion has to know them to take along only what the notebook has seen as it is.
class Dependents {
 public:
  using Revisions = std::map<RowKey, std::int64_t>;

  /// The rows as they are when the DBD is read.
  void readOfDbd(Repository& repository, Id dbd);
  /// The rows as they are when the segment is read; its lists hold them from then on.
  void readOfSegment(Repository& repository, Id segment);

  /// What has been seen of the rows that the segment has now: as a copy that `notebook`'s objects
  /// hold has them, since a copy takes the news of what this host stores, or else as they were
  /// read. `notebook` is the DBD whose notebook shows the segment.
  Revisions seenOf(Repository& repository, Id segment, const DataObject& notebook) const;

  /// The name of a row of the segment that is not as `seen` has it; none when all are. Once it
  /// has been said, it counts as seen.
  static std::optional<IString> firstUnseen(Store& store, Id segment, Revisions& seen);

 private:
  std::map<Id, Revisions> bySegment_;
};

}  // namespace ryn
