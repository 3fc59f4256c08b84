#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Every text of the system, in UTF-8.
using IString = std::string;

namespace ryn {

/// A to Z and a to z, whatever the locale.
constexpr bool isLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

IString upperCased(std::string_view text);

/// The text without the blanks at both ends.
IString stripped(std::string_view text);

/// The stripped parts of the text between the separators.
std::vector<IString> split(std::string_view text, char separator);

/// The decimal number that the text begins with, after blanks and one sign. A text without digits
/// is 0, and a number beyond the range of `int` is the nearest bound.
int toInt(std::string_view text);

}  // namespace ryn
