#include "platform/model/dependents.h"

#include <array>

#include "platform/model/data_object.h"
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

/// Each row's identity, revision and segment, and its name when asked for, of the segment or of
/// every segment of the DBD. A DBD's fill reads nothing else of fields.
std::vector<Values> rowsOf(Repository& repository, const Kind& kind, std::string_view owner, Id id,
                           bool withName = false) {
  const IString segment(kind.segment);
  return repository.select(
      IString(kind.table) + " AS t JOIN segment AS s ON s.id = t." + segment,
      "t.id, t.revision, t." + segment + (withName ? ", t." + IString(kind.name) : ""),
      {{"s." + IString(owner), id}}, "t.id");
}

RowKey rowKeyOf(const Kind& kind, const Values& row) {
  return {IString(kind.table), numberOf(row[0])};
}
std::int64_t revisionIn(const Values& row) { return numberOf<int>(row[1]); }

void note(std::map<Id, Dependents::Revisions>& bySegment, Repository& repository,
          std::string_view owner, Id id) {
  for (const Kind& kind : kKinds) {
    for (const Values& row : rowsOf(repository, kind, owner, id)) {
      bySegment[numberOf(row[2])][rowKeyOf(kind, row)] = revisionIn(row);
    }
  }
}

bool belongsTo(const DataObject& copy, const DataObject& notebook) {
  for (const DataObject* object = &copy; object; object = object->holder()) {
    if (object == &notebook) return true;
  }
  return false;
}

}  // namespace

void Dependents::readOfDbd(Repository& repository, Id dbd) {
  bySegment_.clear();
  note(bySegment_, repository, "dbd_id", dbd);
}

void Dependents::readOfSegment(Repository& repository, Id segment) {
  bySegment_.erase(segment);
  note(bySegment_, repository, "id", segment);
}

Dependents::Revisions Dependents::seenOf(Repository& repository, Id segment,
                                         const DataObject& notebook) const {
  const auto read = bySegment_.find(segment);
  Revisions seen;
  for (const Kind& kind : kKinds) {
    for (const Values& row : rowsOf(repository, kind, "id", segment)) {
      const RowKey key = rowKeyOf(kind, row);
      for (const RowCopy* each : repository.copiesOf(key)) {
        const auto& copy = static_cast<const DataObject&>(*each);
        if (!copy.isGone() && belongsTo(copy, notebook)) seen[key] = copy.revision();
      }
      if (read == bySegment_.end() || seen.contains(key)) continue;
      if (const auto known = read->second.find(key); known != read->second.end()) {
        seen.insert(*known);
      }
    }
  }
  return seen;
}

std::optional<IString> Dependents::firstUnseen(Store& store, Id segment, Revisions& seen) {
  for (const Kind& kind : kKinds) {
    for (const Values& row : rowsOf(store.repository(), kind, "id", segment, true)) {
      const RowKey key = rowKeyOf(kind, row);
      const auto found = seen.find(key);
      if (found != seen.end() && found->second == revisionIn(row)) continue;
      if (store.hasWritten(key, revisionIn(row))) continue;
      seen[key] = revisionIn(row);
      return textOf(row[3]);
    }
  }
  return std::nullopt;
}

}  // namespace ryn
