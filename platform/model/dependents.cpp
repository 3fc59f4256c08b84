#include "platform/model/dependents.h"

#include <array>

#include "platform/model/store.h"

namespace ryn {
namespace {

/// A table, and its columns that name the segment and that one's DBD.
struct Kind {
  std::string_view table;
  std::string_view segment;
  std::string_view dbd;
};

constexpr Kind kFields{"field", "segment_id"};
constexpr std::array<Kind, 4> kKinds{{
    kFields,
    {"xdfld", "segment_id", "dbd_id"},
    {"relationship", "child_segment_id", "child_dbd_id"},
    {"relationship", "parent_segment_id", "parent_dbd_id"},
}};

std::map<RowKey, std::int64_t> revisionsOf(Repository& repository, const Kind& kind, Cell where) {
  std::map<RowKey, std::int64_t> revisions;
  for (const Values& row : repository.select(kind.table, "id, revision", {std::move(where)})) {
    revisions[{IString(kind.table), numberOf(row[0])}] = numberOf<int>(row[1]);
  }
  return revisions;
}

}  // namespace

// An identity is never used again, so a higher one is that of a newer field.
void Dependents::readOfDbd(Repository& repository, Id dbd) {
  newestField_ = repository.newestIdentity(kFields.table);
  revisions_.clear();
  for (const Kind& kind : kKinds) {
    if (!kind.dbd.empty()) revisions_.merge(revisionsOf(repository, kind, {kind.dbd, dbd}));
  }
}

void Dependents::readOfSegment(Repository& repository, Id segment) {
  for (const Kind& kind : kKinds) {
    for (const auto& [row, revision] : revisionsOf(repository, kind, {kind.segment, segment})) {
      revisions_[row] = revision;
    }
  }
}

void Dependents::readFieldsOf(Repository& repository, Id segment) {
  for (const auto& field : revisionsOf(repository, kFields, {kFields.segment, segment})) {
    if (field.first.id <= newestField_) revisions_.insert(field);
  }
}

bool Dependents::haveChanged(Store& store, Id segment) const {
  for (const Kind& kind : kKinds) {
    for (const auto& [row, revision] :
         revisionsOf(store.repository(), kind, {kind.segment, segment})) {
      const auto read = revisions_.find(row);
      const bool isAsRead = read == revisions_.end()
                                ? kind.table == kFields.table && row.id <= newestField_
                                : read->second == revision;
      if (!isAsRead && !store.hasWritten(row, revision)) return true;
    }
  }
  return false;
}

}  // namespace ryn
