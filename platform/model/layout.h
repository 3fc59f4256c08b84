#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

#include "platform/repository/repository.h"

namespace ryn {

class DataObject;

/// A table that references lead to, and its column that they show.
struct Target {
  std::string_view table;
  std::string_view nameColumn;
};

namespace to {
inline constexpr Target dbd{"dbd", "full_name"};
inline constexpr Target segment{"segment", "name"};
inline constexpr Target field{"field", "name"};
inline constexpr Target group{"dataset", "known_as"};
inline constexpr Target structure{"data_structure", "full_name"};
inline constexpr Target element{"data_element", "full_name"};

/// What references to the table's rows lead to; null for a table that none leads to.
inline const Target* targetIn(std::string_view table) {
  for (const Target* target : {&dbd, &segment, &field, &group, &structure, &element}) {
    if (target->table == table) return target;
  }
  return nullptr;
}
}  // namespace to

/// A table of children, the column that names their holder, and the holder's table.
struct Listing {
  std::string_view table;
  std::string_view column;
  std::string_view holder;
};

inline constexpr std::array<Listing, 11> kListings{{
    {"segment", "dbd_id", "dbd"},
    {"dataset", "dbd_id", "dbd"},
    {"area", "dbd_id", "dbd"},
    {"exit_routine", "dbd_id", "dbd"},
    {"exit_routine", "segment_id", "segment"},
    {"field", "segment_id", "segment"},
    {"relationship", "child_segment_id", "segment"},
    {"relationship", "parent_segment_id", "segment"},
    {"xdfld", "segment_id", "segment"},
    {"xdfld", "index_dbd_id", "dbd"},
    {"xdfld_key", "xdfld_id", "xdfld"},
}};

/// A pair of columns: `x_id` says what is meant, and `x_name`, which follows it, what it is called.
struct Reference {
  Target target;
  /// The column with the DBD that the target lies in; empty for a target that lies in none.
  std::string_view scope;
  /// The member that holds the name.
  std::function<const IString&(const DataObject&)> nameIn;
  /// The places of the two columns among the operands.
  std::size_t key = 0;
  std::size_t name = 0;

  /// Whether it leads out of the row's own DBD, to what a search has found: a DBD, a structure, an
  /// element, or a segment of another DBD.
  bool leadsToFound() const { return scope != "dbd_id"; }
};

/// One column of a data object's row, and the members that stand for it. Filling, storing,
/// resetting and comparing all follow from this one declaration.
struct Operand {
  IString column;
  /// The page copy. Without it the column is a foreign key, which the store works out.
  std::function<Value(const DataObject&)> read;
  std::function<void(DataObject&, const Value&)> write;
  /// Brings the saved and listed copies in step.
  std::function<void(DataObject&, const Value&)> mirror;
  /// What the member makes of a stored value. One that it cannot hold is thus no edit, and stays.
  std::function<Value(const Value&)> narrow;
  /// Of the name column of a reference.
  std::optional<Reference> reference;
};

/// A row as it was read or written, its values in the order of the layout's operands.
struct Row {
  Id identity;
  std::int64_t revision;
  Values values;
};

/// How one kind of data object lies in the repository.
class Layout {
 public:
  Layout(IString table, std::initializer_list<Operand> operands);

  const IString& table() const { return table_; }
  const std::vector<Operand>& operands() const { return operands_; }
  const std::vector<Reference>& references() const { return references_; }
  std::size_t indexOf(std::string_view column) const;

  std::vector<Row> select(Repository& repository, const Cells& where,
                          std::string_view order = "id") const;

 private:
  IString table_;
  std::vector<Operand> operands_;
  std::vector<Reference> references_;
  IString columns_;
};

/// A `char` is stored as a text of one character, or as the empty text for 0.
template <class Member>
Value toValue(const Member& member) {
  if constexpr (std::is_same_v<Member, IString>) {
    return member;
  } else if constexpr (std::is_same_v<Member, char>) {
    return member == 0 ? IString() : IString(1, member);
  } else {
    return static_cast<std::int64_t>(member);
  }
}

template <class Member>
Member fromValue(const Value& value) {
  if constexpr (std::is_same_v<Member, IString>) {
    return textOf(value);
  } else if constexpr (std::is_same_v<Member, char>) {
    return textOf(value)[0];
  } else if constexpr (std::is_enum_v<Member>) {
    return static_cast<Member>(numberOf<std::underlying_type_t<Member>>(value));
  } else {
    return numberOf<Member>(value);
  }
}

/// A column that is a member of the data object; the copies are its saved and listed members.
template <class Data, class Member, class... Copies>
Operand operand(IString column, Member Data::*member, Copies... copies) {
  return {std::move(column),
          [=](const DataObject& data) { return toValue(static_cast<const Data&>(data).*member); },
          [=](DataObject& data, const Value& value) {
            static_cast<Data&>(data).*member = fromValue<Member>(value);
          },
          [=]([[maybe_unused]] DataObject& data, [[maybe_unused]] const Value& value) {
            ((static_cast<Data&>(data).*copies = fromValue<Member>(value)), ...);
          },
          [](const Value& value) { return toValue(fromValue<Member>(value)); }};
}

inline Operand foreignKey(IString column) { return {std::move(column)}; }

/// The columns `x_id` and `x_name`. A scope has to be declared before the references that use it.
template <class Data, class... Copies>
Operand reference(const IString& x, Target target, std::string_view scope, IString Data::*name,
                  Copies... copies) {
  Operand named = operand(x + "_name", name, copies...);
  named.reference = {target, scope, [name](const DataObject& data) -> const IString& {
                       return static_cast<const Data&>(data).*name;
                     }};
  return named;
}

}  // namespace ryn
