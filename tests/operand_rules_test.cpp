/*
 * Checks the rules that judge the text of an operand, without a notebook or a repository. Each
 * rule takes the text and perhaps further values and returns a verdict if it objects.
 * expectVerdicts runs tables of texts through a rule, and with() first binds the further values so
 * that every rule has the same shape. Most tables hold texts on both sides of a limit, so a limit
 * moved by one shows up.
 */
#include <gtest/gtest.h>

#include "pages/checks.h"

using namespace ryn;

namespace {

/// Some texts, and what a rule says to each: a message id with its values, or nothing.
struct Case {
  std::vector<std::string> texts;
  // An empty string means that the rule accepts the text; values follow the id after a blank, as
  // in "RYN2149E ONE".
  std::string verdict;
};

void expectVerdicts(const char* name, const Rule& rule, const std::vector<Case>& cases) {
  for (const auto& [texts, expected] : cases) {
    for (const std::string& text : texts) {
      const Verdict verdict = rule(text);
      std::string said = verdict ? verdict->messageId() : "";
      if (verdict) {
        for (const IString& value : verdict->substitutions()) said += ' ' + value;
      }
      EXPECT_EQ(said, expected) << name << " on '" << text << "'";
    }
  }
}

/// The rule with its further arguments fixed.
template <class Function, class... Others>
Rule with(Function rule, Others... others) {
  // The further arguments are captured by value, but for a string literal that is just the
  // pointer, so a pointer passed here must outlive the rule.
  return [=](std::string_view text) { return rule(text, others...); };
}

TEST(OperandRules, Names) {
  expectVerdicts("DD name", whenGiven(ddNameFirstCharRule),
                 {{{"", "   ", "A", "Z9", "a", "z", "@1", "#1", "$1", " A "}, ""},
                  {{"2ABC", " 2", "[", "`", "{", "*", "\u00c4"}, "RYN2093E"}});
  // Unlike whenGiven, which lets blank text pass and ignores padding, unlessEmpty passes only "".
  // The leading blank of " A" is then itself a wrong first character.
  expectVerdicts("DD name as typed", unlessEmpty(ddNameFirstCharRule),
                 {{{""}, ""}, {{" A", " "}, "RYN2093E"}});
  // The whole name must match in upper case; padding is ignored and left out of the message.
  expectVerdicts("reserved DD name", whenGiven(reservedDdNameRule),
                 {{{"steplib", "STEPLIB1", "STEPLI"}, ""},
                  {{"STEPLIB", " STEPLIB "}, "RYN2122E STEPLIB"},
                  {{"IEFRDER"}, "RYN2122E IEFRDER"},
                  {{"MSDBINIT"}, "RYN2122E MSDBINIT"}});
  expectVerdicts("second DD name", with(distinctDdNameRule, "ONE"),
                 {{{"", "one", "ONE1"}, ""}, {{"ONE", " ONE "}, "RYN2149E ONE"}});
  // Only the text under test loses its padding. The other name is compared as it stands, so "ONE"
  // does not equal "ONE ".
  expectVerdicts("beside a padded name", with(distinctDdNameRule, "ONE "), {{{"ONE", "ONE "}, ""}});
  expectVerdicts("beside no name", with(distinctDdNameRule, ""), {{{"", " "}, ""}});
  expectVerdicts("exit", whenGiven(exitNameRule),
                 {{{"*", " * ", "", "$X", "A*"}, ""}, {{"**", "*A", "1"}, "RYN2089E"}});
  // RDMVTAB is reserved as a whole name, $NDX as a beginning: RDMVTAB1 passes, $NDX1 does not.
  expectVerdicts("routine", whenGiven(reservedRoutineNameRule),
                 {{{"RDMVTAB1", "$ND", "A$NDX", ""}, ""},
                  {{"RDMVTAB", " RDMVTAB ", "$NDX", "$NDX1"}, "RYN2135E"}});
}

TEST(OperandRules, Sizes) {
  // Up to 8192 the step is 512, beyond it 2048, so 9216 fails and 10240 passes. The step is tested
  // before the range: -100 gets RYN2108E, but -512, a multiple, gets RYN2096E. Text after the
  // digits is ignored, as " +512x" shows.
  expectVerdicts("VSAM size", controlIntervalSizeRule,
                 {{{"", "0", "512", "7680", "8192", "10240", "30720", " +512x"}, ""},
                  {{"1", "511", "768", "8193", "8704", "9216", "32767", "-100"}, "RYN2108E"},
                  {{"32768", "65536", "-512"}, "RYN2096E"}});
  // 4294967296 is 2 to the 32nd and would pass as 0 if it were cut to 32 bits.
  expectVerdicts("other size", sizeRangeRule,
                 {{{"", "1000", "32767"}, ""}, {{"32768", "-1", "4294967296"}, "RYN2096E"}});
  // 10240 is a valid VSAM size but no area size, and here empty text is refused as well.
  expectVerdicts("area size", areaSizeRule,
                 {{{"512", "7680", "8192", "12288", "28672"}, ""},
                  {{"511", "8704", "10240"}, "RYN2109E"},
                  {{"", "0", "32768"}, "RYN2096E"}});
  expectVerdicts("free-block frequency", freeBlockFrequencyRule,
                 {{{"", "0", "2", "100"}, ""}, {{"1", "101", "-1"}, "RYN2099E"}});
  // The limit itself is refused, and the caller supplies the message id.
  expectVerdicts("overflow", with(overflowRule, "20", "RYN2102E"),
                 {{{"1", "19"}, ""}, {{"", "0", "20"}, "RYN2102E"}});
}

TEST(OperandRules, BlocksAndRecords) {
  expectVerdicts("block", blockRangeRule, {{{"", "32767"}, ""}, {{"32768", "-1"}, "RYN2098E"}});
  expectVerdicts("block with a size", with(blockOrSizeRule, "512"),
                 {{{"", "0"}, ""}, {{"1"}, "RYN2121E"}});
  expectVerdicts("block alone", with(blockOrSizeRule, "0"), {{{"1"}, ""}});
  expectVerdicts("record", recordLengthRule, {{{"", "30713"}, ""}, {{"30714", "-1"}, "RYN2120E"}});
  expectVerdicts("second record", with(recordOrderRule, "100"),
                 {{{"0", "-1", "100", "101"}, ""}, {{"1", "99"}, "RYN2133E"}});
  expectVerdicts("record times 1", with(blockingFactorRule, "1"),
                 {{{"32760"}, ""}, {{"32761"}, "RYN2119E 32761"}});
  // 65536 times 65536 is 4294967296. The product must be formed in more than 32 bits, or it would
  // wrap to 0 and pass.
  expectVerdicts("beyond 32 bits", with(blockingFactorRule, "65536"),
                 {{{"0"}, ""}, {{"65536"}, "RYN2119E 4294967296"}});
}

TEST(OperandRules, GsamBlocksAndRecords) {
  // With VSAM and ten records to a block, FB allows 3276, as 10 * 3276 = 32760. VB stops at 3275,
  // since 32760 exceeds the 32756 that a single VB record may have.
  const struct {
    const char* block;
    const char* format;
    bool isVsam;
    int longestRecord;
  } blocks[] = {{"10", "FB", false, 3274}, {"10", "FB", true, 3276}, {"0", "VB", true, 32756},
                {"1", "V", false, 32754},  {"", "U", true, 32760},   {"10", "VB", true, 3275}};
  for (const auto& [block, format, isVsam, longest] : blocks) {
    expectVerdicts(format, with(gsamBlockingRule, block, format, isVsam),
                   {{{std::to_string(longest)}, ""}, {{std::to_string(longest + 1)}, "RYN2097E"}});
  }
  expectVerdicts("beyond 32 bits", with(gsamBlockingRule, "65536", "F", true),
                 {{{"65536"}, "RYN2097E"}});
  expectVerdicts("fixed", with(gsamRecordsRule, "80", "FB"),
                 {{{"0", "80"}, ""}, {{"79", "81"}, "RYN2132E"}});
  expectVerdicts("variable", with(gsamRecordsRule, "80", "V"),
                 {{{"0", "79", "80"}, ""}, {{"81"}, "RYN2131E"}});
}

TEST(OperandRules, SegmentLengthsAndFrequency) {
  expectVerdicts("length", segmentBytesRule(),
                 {{{"", "-1", "32760"}, ""}, {{"32761", "99999999999"}, "RYN2105E 32760"}});
  // Zero and empty mean no minimum; otherwise it starts at 4.
  expectVerdicts("DEDB minimum", dedbMinimumRule,
                 {{{"", "0", "4", "32760"}, ""}, {{"1", "3", "32761"}, "RYN2151E"}});
  expectVerdicts("minimum", with(minimumBelowMaximumRule, ""), {{{""}, ""}, {{"1"}, "RYN2106E"}});
  expectVerdicts("MSDB length", multipleOfFourRule,
                 {{{"", "4", "-4"}, ""}, {{"6", "-6", "1"}, "RYN2134E"}});
  // The whole part may reach 16777215, but then no fraction may follow, not even ".0". 4294967297
  // would wrap to 1 in 32 bits.
  expectVerdicts("frequency", frequencyRule,
                 {{{"", ".", ".5", "16777215", "16777214.9", "1.9999999999999"}, ""},
                  {{"16777216", "16777215.0", "1.2.3", "..", "4294967297"}, "RYN2104E"}});
}

}  // namespace
