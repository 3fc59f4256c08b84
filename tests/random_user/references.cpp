#include "tests/random_user/references.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace random_user {
namespace {

/// The identity of the object whose children the reference may name; empty where any may be named.
using Scope = std::function<std::string(const Rows&, const Row&)>;

Scope column(const std::string& name) {
  return [name](const Rows& /*rows*/, const Row& row) { return cellOf(row, name); };
}

/// An index key names a field of the XDFLD's source segment while it names one, and else of its
/// target. A source that has gone leaves the keys none.
std::string keyScope(const Rows& rows, const Row& key) {
  const auto xdfld = rows.find({"xdfld", idIn(key, "xdfld_id")});
  if (xdfld == rows.end()) return "";
  const bool namesSource = !cellOf(xdfld->second, "source_segment_name").empty();
  return cellOf(xdfld->second, namesSource ? "source_segment_id" : "segment_id");
}

struct Reference {
  std::string table;
  /// The columns are `stem_id` and `stem_name`.
  std::string stem;
  std::string target;
  /// The column of the target that holds its owner; empty for objects of the whole file.
  std::string owner;
  Scope scope;
};

const std::vector<Reference>& references() {
  static const std::vector<Reference> all{
      {"dbd", "related_dbd", "dbd", "", {}},
      {"dbd", "related_segment", "segment", "dbd_id", column("related_dbd_id")},
      {"segment", "parent", "segment", "dbd_id", column("dbd_id")},
      {"segment", "dataset", "dataset", "dbd_id", column("dbd_id")},
      {"segment", "structure", "data_structure", "", {}},
      {"segment", "source1_dbd", "dbd", "", {}},
      {"segment", "source1_segment", "segment", "dbd_id", column("source1_dbd_id")},
      {"segment", "source2_dbd", "dbd", "", {}},
      {"segment", "source2_segment", "segment", "dbd_id", column("source2_dbd_id")},
      {"field", "element", "data_element", "", {}},
      {"relationship", "child_dbd", "dbd", "", {}},
      {"relationship", "child_segment", "segment", "dbd_id", column("child_dbd_id")},
      {"relationship", "parent_dbd", "dbd", "", {}},
      {"relationship", "parent_segment", "segment", "dbd_id", column("parent_dbd_id")},
      {"xdfld", "dbd", "dbd", "", {}},
      {"xdfld", "segment", "segment", "dbd_id", column("dbd_id")},
      {"xdfld", "index_dbd", "dbd", "", {}},
      {"xdfld", "index_segment", "segment", "dbd_id", column("index_dbd_id")},
      {"xdfld", "source_segment", "segment", "dbd_id", column("dbd_id")},
      {"xdfld_key", "field", "field", "segment_id", keyScope},
  };
  return all;
}

/// Whether the segment is the one given or lies below it, so that it cannot be that one's parent.
bool isAtOrBelow(const Rows& rows, RowId segment, const RowId& top) {
  for (std::size_t depth = 0; depth <= rows.size(); ++depth) {
    if (segment == top) return true;
    const auto it = rows.find(segment);
    if (it == rows.end()) return false;
    segment.second = idIn(it->second, "parent_id");
  }
  return false;
}

bool hasInScope(const Rows& rows, const Reference& reference, const RowId& id, const Row& row,
                const std::string& name) {
  const std::string scope = reference.scope ? reference.scope(rows, row) : "";
  if (!reference.owner.empty() && scope.empty()) return false;
  const auto first = rows.lower_bound({reference.target, 0});
  for (auto it = first; it != rows.end() && it->first.first == reference.target; ++it) {
    if (nameOf(it->first, it->second) != name) continue;
    // A parent never closes a circle, so its name stays a text where only such a one has it.
    if (reference.stem == "parent" && isAtOrBelow(rows, it->first, id)) continue;
    if (reference.owner.empty() || cellOf(it->second, reference.owner) == scope) return true;
  }
  return false;
}

/// Whether the reference led to an object that has gone since: it keeps the name that it showed,
/// which no object that comes after takes.
bool lostItsObject(const Rows& before, const Rows& rows, const RowId& id,
                   const Reference& reference) {
  const auto old = before.find(id);
  if (old == before.end() || cellOf(old->second, reference.stem + "_id").empty()) return false;
  return !rows.contains({reference.target, idIn(old->second, reference.stem + "_id")});
}

/// The file as it was when the row was last written, as far as it has been seen.
const Rows& fileWhenWritten(const std::vector<Rows>& between, const Rows& rows, const RowId& id) {
  const Row& now = rows.at(id);
  if (!now.contains("revision")) return rows;
  const auto sameRow = [&](const Rows& file) {
    const auto row = file.find(id);
    return row != file.end() && row->second == now;
  };
  const auto first = std::ranges::find_if(between, sameRow);
  return first == between.end() ? rows : *first;
}

}  // namespace

std::string misreferences(const Rows& before, const Rows& rows, const std::set<RowId>& written,
                          const std::vector<Rows>& between) {
  std::ostringstream faults;
  for (const auto& [id, row] : rows) {
    for (const Reference& reference : references()) {
      if (reference.table != id.first) continue;
      const std::string name = cellOf(row, reference.stem + "_name");
      const std::string target = cellOf(row, reference.stem + "_id");
      const auto where = [&] {
        return "\n  " + id.first + ' ' + std::to_string(id.second) + " '" + nameOf(id, row) +
               "': " + reference.stem + " '" + name + "'";
      };
      if (!target.empty()) {
        const auto object = rows.find({reference.target, idIn(row, reference.stem + "_id")});
        const std::string actual =
            object == rows.end() ? "" : nameOf(object->first, object->second);
        if (actual != name) faults << where() << " leads to '" << actual << "'";
      } else if (!name.empty() && written.contains(id) &&
                 !lostItsObject(before, rows, id, reference) &&
                 hasInScope(fileWhenWritten(between, rows, id), reference, id, row, name)) {
        faults << where() << " is stored as a text, and such an object is there";
      }
    }
  }
  return faults.str();
}

}  // namespace random_user
