/*
 * Cuts and converts text byte by byte, independent of the locale.
 */
#include "platform/core/strings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ryn {

IString upperCased(std::string_view text) {
  IString upper(text);
  for (char& c : upper) {
    // The bytes of longer UTF-8 characters lie outside a to z and pass unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

IString stripped(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return IString(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Empty parts are kept: a||b cut at the bar gives three parts, and an empty text gives one empty
// part.
std::vector<IString> split(std::string_view text, char separator) {
  std::vector<IString> parts;
  for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
    parts.push_back(stripped(text.substr(0, end)));
    text.remove_prefix(end + 1);
  }
  parts.push_back(stripped(text));
  return parts;
}

int toInt(std::string_view text) {
  // For a text of blanks the search gives npos, which the minimum turns into the whole length, as
  // remove_prefix must not go beyond the end.
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);

  // The lowest int lies one further from zero than the highest, so a negative number gets a bound
  // that is one larger.
  const std::int64_t bound = std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (!isDigit(c)) break;
    // Limiting the value at each digit keeps it from overflowing 64 bits, however many digits
    // follow.
    magnitude = std::min(magnitude * 10 + (c - '0'), bound);
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace ryn
