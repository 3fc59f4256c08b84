/*
 * Looks up repository objects by identity or by a name mask, and hands them out as values holding
 * the name their row had when it was read. The type name picks the table for both ways. A search
 * splits its mask once and then serves the matches in pages, each call to `next` going on behind
 * the last hit of the call before.
 */
#include "platform/repository/objects.h"

#include <algorithm>
#include <utility>

#include "platform/repository/connection.h"

using namespace ryn;

namespace {

// The result goes into the text of statements, where a table cannot be a bound parameter, so any
// other type name throws.
IString tableOf(std::string_view typeName) {
  if (typeName == dbdTypeName) return "dbd";
  if (typeName == dataStructureTypeName) return "data_structure";
  if (typeName == dataElementTypeName) return "data_element";
  throw JVException("RYN3009E", {IString(typeName)});
}

// Both SELECTs here must list name, qualifier and version first, in this order.
DSUserObjectName nameIn(const Values& row) {
  return {textOf(row.at(0)), textOf(row.at(1)), textOf(row.at(2))};
}

/// The characters of a text in UTF-8.
std::size_t charactersIn(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

/// A pattern for LIKE in which only `%` is special.
IString likePattern(const IString& mask) {
  IString pattern;
  for (const char c : mask) {
    // The backslash must match the ESCAPE clauses in `next`: `A_B%` becomes `A\_B%`.
    if (c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

}  // namespace

std::optional<DSUserObjectName> DSUserObjectName::parse(std::string_view fullName) {
  const auto open = fullName.rfind('<');
  const auto colon = fullName.rfind(':');
  // A missing `<` gives npos, which is greater than any colon's place, so the last test refuses it
  // too. `A<B:C>` has open 1 and colon 3, and yields A, B and C.
  if (!fullName.ends_with('>') || colon == std::string_view::npos || open > colon) return {};
  return DSUserObjectName{IString(fullName.substr(0, open)),
                          IString(fullName.substr(open + 1, colon - open - 1)),
                          IString(fullName.substr(colon + 1, fullName.size() - colon - 2))};
}

DSCorvelObject::DSCorvelObject(std::shared_ptr<Repository> repository, std::string_view typeName,
                               Id identity, DSUserObjectName name)
    : repository_(std::move(repository)),
      typeName_(typeName),
      identity_(identity),
      name_(std::move(name)) {}

std::optional<DSCorvelObject> DSCorvelObject::find(const std::shared_ptr<Repository>& repository,
                                                   std::string_view typeName, Id identity) {
  if (identity == 0) return {};
  const auto rows =
      repository->select(tableOf(typeName), "name, qualifier, version", {{"id", identity}});
  if (rows.empty()) return {};
  return DSCorvelObject(repository, typeName, identity, nameIn(rows.front()));
}

DSCorvelObject DSCorvelObject::readAgain() const {
  std::optional<DSCorvelObject> now = find(repository_, typeName_, identity_);
  if (!now) throw JVException("RYN3010E", {getFullName()});
  return std::move(*now);
}

void LXRetrieveProgressIndicator::retrieveModel(const DSCorvelObject& object,
                                                std::string_view typeName) {
  // Loads nothing, and only checks that the object has this type and that its row still exists.
  if (object.typeName() != typeName ||
      !DSCorvelObject::find(object.repository(), typeName, object.identity())) {
    throw JVException("RYN3010E", {object.getFullName()});
  }
}

// A mask that does not parse as a full name applies to the name alone: `AB%` finds every qualifier
// and version.
ObjectSearch::ObjectSearch(std::shared_ptr<Repository> repository, std::string_view typeName,
                           std::string_view mask, std::optional<IString> version)
    : repository_(std::move(repository)),
      typeName_(typeName),
      mask_(DSUserObjectName::parse(mask).value_or(DSUserObjectName{IString(mask), "%", "%"})),
      maskLength_(charactersIn(mask)),
      version_(std::move(version)) {}

std::vector<ObjectSearch::Hit> ObjectSearch::next(int count) {
  // A character of the mask may take four bytes of a pattern.
  const auto longest = static_cast<std::size_t>(repository_->connection().longestPattern() / 4);
  if (maskLength_ > longest) throw JVException("RYN3013E", {std::to_string(longest)});

  // The index on the names serves the mask's fixed beginning, the order, and the place to go on.
  const IString prefix = mask_.name.substr(0, mask_.name.find('%'));
  // ?1 is the prefix on the first call and the last hit's name afterwards, while a null ?3
  // switches the paging condition off. The row comparison must name its columns in the order of
  // ORDER BY, or pages would skip or repeat rows. The unary plus keeps SQLite from using an index
  // for those terms.
  const IString sql = "SELECT name, qualifier, version, id, " +
                      IString(typeName_ == dbdTypeName ? "access_method" : "''") + " FROM " +
                      tableOf(typeName_) +
                      R"( WHERE name >= ?1 AND name < ?2
            AND (?3 IS NULL OR (name, version, qualifier) > (?1, ?3, ?4))
            AND (?5 IS NULL OR version = ?5)
            AND +name LIKE ?6 ESCAPE '\' AND +qualifier LIKE ?7 ESCAPE '\'
            AND +version LIKE ?8 ESCAPE '\'
          ORDER BY name, version, qualifier LIMIT ?9)";
  const std::vector<Values> rows = repository_->connection().run(
      sql,
      {last_ ? last_->name : prefix, prefix + '\xFF', last_ ? last_->version : Value(),
       last_ ? last_->qualifier : Value(), version_ ? *version_ : Value(), likePattern(mask_.name),
       likePattern(mask_.qualifier), likePattern(mask_.version), count});

  std::vector<Hit> hits;
  for (const Values& row : rows) {
    last_ = nameIn(row);
    hits.push_back({{repository_, typeName_, numberOf(row.at(3)), *last_}, textOf(row.at(4))});
  }
  // A full page only suggests more: with 20 matches and a count of 10, the second page still sets
  // this, and the third comes back empty and clears it.
  hasMore_ = std::ssize(hits) == count;
  return hits;
}
