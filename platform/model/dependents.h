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
/// nothing. A reading keeps only the file's count of changes: the rows that it saw are those whose
/// stamp is no higher, so seeing costs nothing per row until a deletion asks.
class Dependents {
 public:
  /// What has been seen of the rows of one segment.
  struct Seen {
    std::int64_t upTo = 0;                     // every row stamped no later
    std::map<RowKey, std::int64_t> revisions;  // and these, as news or a message gave them
  };

  void readOfDbd(Repository& repository);
  /// Takes the count of changes that was read before the segment's rows were.
  void readOfSegment(Id segment, std::int64_t changeCount);
  /// A copy among the notebook's objects has taken the news of the row; other rows are no concern.
  void took(const RowKey& row, std::int64_t revision);

  /// What has been seen of the rows that the segment has now.
  Seen seenOf(Repository& repository, Id segment) const;

  /// A row of the segment that is not as `seen` has it.
  struct Unseen {
    RowKey row;
    std::int64_t revision;
    IString name;
  };
  /// The first such row; none when all are as seen.
  static std::optional<Unseen> firstUnseen(Store& store, Id segment, const Seen& seen);
  /// Whether the row is there as `seen` has it.
  static bool isSeen(Store& store, const RowKey& key, const Seen& seen);

 private:
  static bool isSeen(Store& store, const RowKey& key, const Values& row, const Seen& seen);

  std::int64_t readUpTo_ = 0;
  std::map<Id, std::int64_t> segmentsReadUpTo_;
  std::map<RowKey, std::int64_t> took_;
};

}  // namespace ryn
