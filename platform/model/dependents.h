#pragma once

#include <map>
#include <optional>

#include "platform/repository/repository.h"

namespace ryn {

class Store;

/// What the notebook of a DBD has seen of the rows that go with its segments: fields, exits,
/// XDFLDs and relationships. Changing one of those leaves its segment's revision alone, so a
/// segment's deletion has to know them to take along only what the notebook has seen as it is.
///
/// It has seen a row as the DBD's fill read it, as the segment's notebook showed it when it opened,
/// or as its objects took the news of a store of this host. A fill that only offers a choice shows
/// nothing.
class Dependents {
 public:
  using Revisions = std::map<RowKey, std::int64_t>;

  void readOfDbd(Repository& repository, Id dbd);
  void readOfSegment(Repository& repository, Id segment);
  /// A copy among the notebook's objects has taken the news of the row; other rows are no concern.
  void took(const RowKey& row, std::int64_t revision);

  /// What has been seen of the rows that the segment has now.
  Revisions seenOf(Repository& repository, Id segment) const;

  /// A row of the segment that is not as `seen` has it.
  struct Unseen {
    RowKey row;
    std::int64_t revision;
    IString name;
  };
  /// The first such row; none when all are as seen.
  static std::optional<Unseen> firstUnseen(Store& store, Id segment, const Revisions& seen);

 private:
  Revisions revisions_;
};

}  // namespace ryn
