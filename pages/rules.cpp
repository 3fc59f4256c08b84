/*
 * Judges operand texts and returns an LXException with a message id, or nothing when the text
 * passes. Numeric rules read their texts through toInt, and failIf turns a broken condition into a
 * Verdict. Rules with limits or an inner rule are built as closures; the others are plain
 * functions. Emptiness is not exempt in general, so whenGiven or unlessEmpty wraps a rule where an
 * empty operand is allowed. No state is kept between calls.
 */
#include "pages/rules.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ryn {
namespace {

constexpr int kLargestSize = 32767;
constexpr int kLargestBlock = 32760;
constexpr int kLargestKeyField = 3825;

// Substitutions are built by the caller even when the rule passes.
Verdict failIf(bool broken, const char* messageId, std::vector<IString> substitutions = {}) {
  if (!broken) return std::nullopt;
  return LXException(messageId, std::move(substitutions));
}

// The empty test guards name[0], and makes an empty name fail the rules built on this.
bool beginsLikeAName(std::string_view name) {
  return !name.empty() && (isLetter(name[0]) || name[0] == '@' || name[0] == '#' || name[0] == '$');
}

/// Up to 8192 a size is a multiple of 512, and above that of the large unit.
bool isWholeUnits(std::string_view text, int largeUnit) {
  // With a large unit of 2048, 10240 passes (5 units) but 9216 leaves 1024 and fails, though it is
  // a multiple of 512.
  const int size = toInt(text);
  return size % (size <= 8192 ? 512 : largeUnit) == 0;
}

}  // namespace

Rule whenGiven(Rule rule) {
  const Rule ifNotEmpty = unlessEmpty(std::move(rule));
  // The inner rule sees the stripped text too: " 12 " is judged as "12".
  return [ifNotEmpty](std::string_view text) { return ifNotEmpty(stripped(text)); };
}

Rule unlessEmpty(Rule rule) {
  return [rule = std::move(rule)](std::string_view text) {
    return text.empty() ? std::nullopt : rule(text);
  };
}

// The closure copies the messageId pointer, not its characters, so the text must outlive the rule,
// as a literal does.
Rule rangeRule(int lowest, int highest, const char* messageId) {
  return [=](std::string_view text) {
    return failIf(toInt(text) < lowest || toInt(text) > highest, messageId);
  };
}

Verdict identifierFirstCharRule(std::string_view name) {
  return failIf(!beginsLikeAName(name), "RYN2089E");
}

Verdict specialFieldNameRule(std::string_view name) {
  // Searching from the end also catches a second slash: "/SX1" passes, while "/SX/A" has its last
  // slash at 3 and fails, as "A/B" does.
  const auto slash = name.rfind('/');
  const bool isSpecial = slash == 0 && (name.starts_with("/SX") || name.starts_with("/CK"));
  return failIf(slash != std::string_view::npos && !isSpecial, "RYN2089E");
}

Verdict exitNameRule(std::string_view name) {
  return name == "*" ? std::nullopt : identifierFirstCharRule(name);
}

Verdict reservedRoutineNameRule(std::string_view name) {
  // The first name is matched whole, the second as a prefix.
  return failIf(name == "RDMVTAB" || name.starts_with("$NDX"), "RYN2135E");
}

Verdict groupNameRule(std::string_view name) { return failIf(!beginsLikeAName(name), "RYN2094E"); }

Verdict ddNameFirstCharRule(std::string_view name) {
  return failIf(!beginsLikeAName(name), "RYN2093E");
}

Verdict reservedDdNameRule(std::string_view name) {
  const bool isReserved = std::ranges::find(reservedDdNames, name) != reservedDdNames.end();
  return failIf(isReserved, "RYN2122E", {IString(name)});
}

Verdict distinctDdNameRule(std::string_view second, std::string_view first) {
  // Only the second name is stripped. A blank one passes, even if the first is empty too.
  const IString name = stripped(second);
  return failIf(!name.empty() && name == first, "RYN2149E", {name});
}

Verdict controlIntervalSizeRule(std::string_view size) {
  // Units are tested before the range: 40000 gets RYN2108E, while 34816, which is 17 times 2048,
  // gets RYN2096E. Zero passes both.
  return isWholeUnits(size, 2048) ? sizeRangeRule(size) : LXException("RYN2108E");
}

Verdict sizeRangeRule(std::string_view size) {
  return rangeRule(0, kLargestSize, "RYN2096E")(size);
}

Verdict areaSizeRule(std::string_view size) {
  if (!isWholeUnits(size, 4096)) return LXException("RYN2109E");
  // Zero is a whole number of units, so it is the lower bound of 1 that rejects it. The largest
  // size to pass is 28672, 7 times 4096.
  return rangeRule(1, kLargestSize, "RYN2096E")(size);
}

Verdict blockRangeRule(std::string_view block) {
  return rangeRule(0, kLargestSize, "RYN2098E")(block);
}

Verdict blockOrSizeRule(std::string_view block, std::string_view size) {
  return failIf(toInt(block) != 0 && toInt(size) != 0, "RYN2121E");
}

Verdict recordLengthRule(std::string_view record) {
  return rangeRule(0, 30713, "RYN2120E")(record);
}

Verdict recordOrderRule(std::string_view second, std::string_view first) {
  // A second length of 0 is exempt, and equal lengths pass.
  return failIf(toInt(second) > 0 && toInt(second) < toInt(first), "RYN2133E");
}

Verdict blockingFactorRule(std::string_view record, std::string_view block) {
  // Widened before multiplying, since two large int values could overflow. Record 100 with block
  // 327 gives 32700 and passes; block 328 gives 32800, which the message quotes.
  const std::int64_t product = std::int64_t{toInt(block)} * toInt(record);
  return failIf(product > kLargestBlock, "RYN2119E", {std::to_string(product)});
}

Verdict freeBlockFrequencyRule(std::string_view frequency) {
  const int number = toInt(frequency);
  // Leaves 0 and 2 to 100.
  return failIf(number < 0 || number == 1 || number > 100, "RYN2099E");
}

Verdict overflowRule(std::string_view overflow, std::string_view number, const char* messageId) {
  return failIf(toInt(overflow) == 0 || toInt(overflow) >= toInt(number), messageId);
}

Verdict gsamBlockingRule(std::string_view record, std::string_view block, std::string_view format,
                         bool isVsam) {
  // For record 80 without VSAM, block 399 and format V, 82 * 399 + 4 = 32722 passes; block 400
  // fails. A block of 0 counts as one record.
  const std::int64_t length = std::int64_t{toInt(record)} + (isVsam ? 0 : 2);
  const int factor = toInt(block) == 0 ? 1 : toInt(block);
  return failIf(length * factor + (format.starts_with('V') ? 4 : 0) > kLargestBlock, "RYN2097E");
}

Verdict gsamRecordsRule(std::string_view second, std::string_view first, std::string_view format) {
  const int minimum = toInt(second);
  const int maximum = toInt(first);
  // With a first length of 80, a second of 60 fails for F but passes for V. This test precedes the
  // general one, so F with 100 gets RYN2132E, not RYN2131E.
  if (format.starts_with('F') && minimum != 0 && minimum != maximum) return LXException("RYN2132E");
  return failIf(minimum > 0 && minimum > maximum, "RYN2131E");
}

Rule segmentBytesRule(int limit) {
  return [limit](std::string_view length) {
    return failIf(toInt(length) > limit, "RYN2105E", {std::to_string(limit)});
  };
}

Verdict dedbMinimumRule(std::string_view minimum) {
  // Zero bypasses the range, so 1 to 3 fail but 0 does not.
  return toInt(minimum) == 0 ? std::nullopt : rangeRule(4, segmentBytesLimit, "RYN2151E")(minimum);
}

Verdict minimumBelowMaximumRule(std::string_view minimum, std::string_view maximum) {
  return failIf(toInt(minimum) > toInt(maximum), "RYN2106E");
}

Verdict multipleOfFourRule(std::string_view length) {
  return failIf(toInt(length) % 4 != 0, "RYN2134E");
}

Verdict frequencyRule(std::string_view frequency) {
  const auto points = std::ranges::count(frequency, '.');
  // One point lowers the limit by 1; two fail whatever the number.
  return failIf(points > 1 || toInt(frequency) > (points == 0 ? 16777215 : 16777214), "RYN2104E");
}

Verdict fieldBytesRule(std::string_view bytes, std::string_view fieldName) {
  return failIf(toInt(bytes) > (fieldName.starts_with("/CK") ? kLargestKeyField : 256), "RYN2152E");
}

Verdict fieldTypeRule(std::string_view bytes, std::string_view type) {
  // Types other than F and H pass with any length.
  return failIf((type == "F" && toInt(bytes) != 4) || (type == "H" && toInt(bytes) != 2),
                "RYN2136E");
}

Verdict fieldStartRule(std::string_view start, std::string_view fieldName) {
  // Only the upper end is checked here.
  const int last = fieldName.starts_with("/CK") ? kLargestKeyField : kLargestSize;
  return failIf(toInt(start) > last, "RYN2153E");
}

}  // namespace ryn
