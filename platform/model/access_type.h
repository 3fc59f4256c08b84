#pragma once

#include <cstdint>

/// How a DBD keeps its data. It chooses the pages of the DBD's and its segments' notebooks. A
/// stored code may be none of these.
enum class AccessType : std::int16_t {
  none = 0,
  msdb = 1,
  logical = 2,
  dedb = 3,
  hdam = 4,
  hidam = 5,
  hisam = 6,
  index = 7,
  gsam = 8,
  hsam = 9,
  shsam = 10,
  shisam = 11,
};

/// Whether a segment's notebook has the pages of its secondary indexes and logical relationships.
constexpr bool hasIndexesAndRelationships(AccessType type) {
  return type == AccessType::hdam || type == AccessType::hidam || type == AccessType::hisam;
}
