#include "platform/model/dependents.h"

#include <algorithm>
#include <array>

#include "platform/model/store.h"

namespace ryn {
namespace {

/// A table, its column that names the segment, and the column that names one of its rows.
struct Kind {
  std::string_view table;
  std::string_view segment;
  std::string_view name;
};

constexpr std::array<Kind, 5> kKinds{{
    {"field", "segment_id", "name"},
    {"exit_routine", "segment_id", "name"},
    {"xdfld", "segment_id", "name"},
    // As messages call a relationship.
    {"relationship", "child_segment_id", "child_segment_name || ' - ' || parent_segment_name"},
    {"relationship", "parent_segment_id", "child_segment_name || ' - ' || parent_segment_name"},
}};

/// The segment's rows of that kind: identity, revision, stamp and name.
std::vector<Values> rowsOf(Repository& repository, const Kind& kind, Id segment) {
  return repository.select(kind.table, "id, revision, stamp, " + IString(kind.name),
                           {{kind.segment, segment}});
}

RowKey rowKeyOf(const Kind& kind, const Values& row) {
  return {IString(kind.table), numberOf(row[0])};
}
std::int64_t revisionIn(const Values& row) { return numberOf<int>(row[1]); }
std::int64_t stampIn(const Values& row) { return numberOf(row[2]); }

}  // namespace

void Dependents::readOfDbd(Repository& repository) {
  readUpTo_ = repository.changeCount();
  segmentsReadUpTo_.clear();
  took_.clear();
}

void Dependents::readOfSegment(Id segment, std::int64_t changeCount) {
  segmentsReadUpTo_[segment] = changeCount;
}

void Dependents::took(const RowKey& row, std::int64_t revision) {
  if (std::ranges::any_of(kKinds, [&](const Kind& kind) { return kind.table == row.table; })) {
    took_[row] = revision;
  }
}

Dependents::Seen Dependents::seenOf(Repository& repository, Id segment) const {
  Seen seen{readUpTo_, {}};
  if (const auto read = segmentsReadUpTo_.find(segment); read != segmentsReadUpTo_.end()) {
    seen.upTo = std::max(seen.upTo, read->second);
  }
  if (took_.empty()) return seen;
  for (const Kind& kind : kKinds) {
    for (const Values& row : rowsOf(repository, kind, segment)) {
      if (const auto known = took_.find(rowKeyOf(kind, row)); known != took_.end()) {
        seen.revisions.insert(*known);
      }
    }
  }
  return seen;
}

bool Dependents::isSeen(Store& store, const RowKey& key, const Values& row, const Seen& seen) {
  if (stampIn(row) <= seen.upTo) return true;
  const auto found = seen.revisions.find(key);
  if (found != seen.revisions.end() && found->second == revisionIn(row)) return true;
  return store.hasWritten(key, revisionIn(row));
}

bool Dependents::isSeen(Store& store, const RowKey& key, const Seen& seen) {
  const std::vector<Values> rows =
      store.repository().select(key.table, "id, revision, stamp", {{"id", key.id}});
  return !rows.empty() && isSeen(store, key, rows.front(), seen);
}

std::optional<Dependents::Unseen> Dependents::firstUnseen(Store& store, Id segment,
                                                          const Seen& seen) {
  for (const Kind& kind : kKinds) {
    for (const Values& row : rowsOf(store.repository(), kind, segment)) {
      const RowKey key = rowKeyOf(kind, row);
      if (!isSeen(store, key, row, seen)) return Unseen{key, revisionIn(row), textOf(row[3])};
    }
  }
  return std::nullopt;
}

}  // namespace ryn
