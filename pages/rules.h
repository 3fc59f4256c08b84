#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/exception.h"

// The rules that operands must keep. Each is a pure function of the texts that the user sees.

namespace ryn {

/// The failure of a rule; nothing when it passes.
using Verdict = std::optional<LXException>;
using Rule = std::function<Verdict(std::string_view text)>;

/// The rule on the text without the blanks at its ends. What is then empty passes.
Rule whenGiven(Rule rule);
/// The rule on the text as typed. An empty text passes.
Rule unlessEmpty(Rule rule);

/// The number lies between the bounds, both included.
Rule rangeRule(int lowest, int highest, const char* messageId);

// Names

Verdict identifierFirstCharRule(std::string_view name);
Verdict specialFieldNameRule(std::string_view name);
Verdict exitNameRule(std::string_view name);
Verdict reservedRoutineNameRule(std::string_view name);
Verdict groupNameRule(std::string_view name);

// Data sets and areas

inline constexpr std::array<std::string_view, 14> reservedDdNames{
    "IEFRDER", "QVRLOGR", "QBLKS",    "SHMSG",   "LGMSG",   "QVRACB",   "QVRDILIB",
    "QVRSPA",  "QVRDBL",  "SYSUDUMP", "STEPLIB", "MSDBCP2", "MSDBDUMP", "MSDBINIT"};

Verdict ddNameFirstCharRule(std::string_view name);
Verdict reservedDdNameRule(std::string_view name);
Verdict distinctDdNameRule(std::string_view second, std::string_view first);

/// A size is a multiple of what VSAM takes, and lies in its range.
Verdict controlIntervalSizeRule(std::string_view size);
/// The range alone, for a DBD that is not VSAM.
Verdict sizeRangeRule(std::string_view size);
Verdict areaSizeRule(std::string_view size);

Verdict blockRangeRule(std::string_view block);
Verdict blockOrSizeRule(std::string_view block, std::string_view size);
Verdict recordLengthRule(std::string_view record);
Verdict recordOrderRule(std::string_view second, std::string_view first);
Verdict blockingFactorRule(std::string_view record, std::string_view block);

Verdict freeBlockFrequencyRule(std::string_view frequency);
/// An area's overflow is not 0, and less than the number that it is a part of.
Verdict overflowRule(std::string_view overflow, std::string_view number, const char* messageId);

Verdict gsamBlockingRule(std::string_view record, std::string_view block, std::string_view format,
                         bool isVsam);
Verdict gsamRecordsRule(std::string_view second, std::string_view first, std::string_view format);

// Segments and fields

inline constexpr int segmentBytesLimit = 32760;

/// A length is not above the limit.
Rule segmentBytesRule(int limit = segmentBytesLimit);
Verdict dedbMinimumRule(std::string_view minimum);
Verdict minimumBelowMaximumRule(std::string_view minimum, std::string_view maximum);
Verdict multipleOfFourRule(std::string_view length);
Verdict frequencyRule(std::string_view frequency);

Verdict fieldBytesRule(std::string_view bytes, std::string_view fieldName);
Verdict fieldTypeRule(std::string_view bytes, std::string_view type);
Verdict fieldStartRule(std::string_view start, std::string_view fieldName);

}  // namespace ryn
