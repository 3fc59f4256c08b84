#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/strings.h"

namespace ryn {

/// A row's identity in its table. It is never used again, and 0 is that of no row.
using Id = std::int64_t;

/// What a column holds: nothing, a number or a text.
using Value = std::variant<std::monostate, std::int64_t, IString>;
using Values = std::vector<Value>;

/// A column with a value: one to write, or one to look for.
struct Cell {
  std::string_view column;
  Value value;
};
using Cells = std::vector<Cell>;

inline bool isNull(const Value& value) { return std::holds_alternative<std::monostate>(value); }

/// A foreign key: the identity, or nothing.
inline Value keyOf(Id id) { return id == 0 ? Value() : Value(id); }

inline IString textOf(const Value& value) {
  const auto* text = std::get_if<IString>(&value);
  return text ? *text : IString();
}

/// The number, or the nearest one that the type can hold.
template <class Number = std::int64_t>
Number numberOf(const Value& value) {
  using Limits = std::numeric_limits<Number>;
  const auto* number = std::get_if<std::int64_t>(&value);
  return static_cast<Number>(
      number ? std::clamp<std::int64_t>(*number, Limits::min(), Limits::max()) : 0);
}

}  // namespace ryn
