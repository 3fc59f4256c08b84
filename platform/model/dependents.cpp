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
    {"relationship", "child_segment_id", "child_segment_name || ' - ' || t.parent_segment_name"},
    {"relationship", "parent_segment_id", "child_segment_name || ' - ' || t.parent_segment_name"},
}};

/// Each row's identity and revision, and its name when asked for, of the segment or of every
/// segment of the DBD. A DBD's fill reads nothing else of fields.
std::vector<Values> rowsOf(Repository& repository, const Kind& kind, std::string_view owner, Id id,
                           bool withName = false) {
  return repository.select(
      IString(kind.table) + " AS t JOIN segment AS s ON s.id = t." + IString(kind.segment),
      "t.id, t.revision" + (withName ? ", t." + IString(kind.name) : IString()),
      {{"s." + IString(owner), id}}, "t.id");
}

RowKey rowKeyOf(const Kind& kind, const Values& row) {
  return {IString(kind.table), numberOf(row[0])};
}
std::int64_t revisionIn(const Values& row) { return numberOf<int>(row[1]); }

void note(Dependents::Revisions& revisions, Repository& repository, std::string_view owner, Id id) {
  for (const Kind& kind : kKinds) {
    for (const Values& row : rowsOf(repository, kind, owner, id)) {
      revisions[rowKeyOf(kind, row)] = revisionIn(row);
    }
  }
}

}  // namespace

void Dependents::readOfDbd(Repository& repository, Id dbd) {
  revisions_.clear();
  note(revisions_, repository, "dbd_id", dbd);
}

void Dependents::readOfSegment(Repository& repository, Id segment) {
  note(revisions_, repository, "id", segment);
}

void Dependents::took(const RowKey& row, std::int64_t revision) {
  if (std::ranges::any_of(kKinds, [&](const Kind& kind) { return kind.table == row.table; })) {
    revisions_[row] = revision;
  }
}

Dependents::Revisions Dependents::seenOf(Repository& repository, Id segment) const {
  Revisions seen;
  for (const Kind& kind : kKinds) {
    for (const Values& row : rowsOf(repository, kind, "id", segment)) {
      const RowKey key = rowKeyOf(kind, row);
      if (const auto known = revisions_.find(key); known != revisions_.end()) seen.insert(*known);
    }
  }
  return seen;
}

std::optional<Dependents::Unseen> Dependents::firstUnseen(Store& store, Id segment,
                                                          const Revisions& seen) {
  for (const Kind& kind : kKinds) {
    for (const Values& row : rowsOf(store.repository(), kind, "id", segment, true)) {
      const RowKey key = rowKeyOf(kind, row);
      const auto found = seen.find(key);
      if (found != seen.end() && found->second == revisionIn(row)) continue;
      if (store.hasWritten(key, revisionIn(row))) continue;
      return Unseen{key, revisionIn(row), textOf(row[2])};
    }
  }
  return std::nullopt;
}

}  // namespace ryn
