/*
 * Draws the texts that the random user enters, from fixed lists and by the dice alone. One
 * function goes by the control and falls back to object names where no numbers are listed for it;
 * the other two ignore the control and mix limits, malformed input and awkward characters. No
 * state is kept between calls, so a text depends on the dice and, in the first function, on the
 * control.
 */
#include "tests/random_user/vocabulary.h"

#include <algorithm>
#include <vector>

namespace random_user {

std::string sensibleText(int control, Dice& dice) {
  // Repeated texts weight the draw: "0" fills three of the five places for 8046, and the empty
  // text one.
  static const std::vector<std::pair<std::vector<int>, std::vector<std::string>>> numbers{
      {{8071, 8072}, {"0", "512", "2048", "4096"}},  // sizes
      {{8046, 8047}, {"0", "0", "0", "", "2"}},      // blocking factors
      {{8064, 8065}, {"0", "80", "80", "400"}},      // record lengths
      {{8058}, {"2", "4", "4", "8", "40", "200"}},   // lengths
      {{8059}, {"0", "0", "4", "8"}},                // minimum lengths
      {{8066, 8080}, {"20", "100"}},                 // an area's units
      {{8068, 8081}, {"1", "4"}},                    // and their overflow
      {{8054}, {"", "12", "7.5"}},                   // frequency
      {{8045, 8048, 8049, 8053, 8055, 8067, 8077, 8176}, {"0", "2", "3", "8"}},
  };
  // The first row that lists the control decides, so a control added to a second row would never
  // draw from that one.
  for (const auto& [controls, texts] : numbers) {
    if (std::ranges::count(controls, control) > 0) return dice.oneOf(texts);
  }

  // Names are few, so that they clash, and a new object takes the name of a deleted one.
  if (dice.chance(30)) {
    return dice.oneOf({"MEMBER", "LOAN", "BOOK", "COPY", "BOOKS", "NAMEIX", "CARDNO", "SURNAME",
                       "BOOKNO", "TOWN", "MEMBGRP", "LOANGRP", "BYNAME"});
  }
  // The stem has its own statement because C++ leaves open which operand of + is evaluated first,
  // and the order of the draws must stay fixed for a seed to repeat a sitting.
  const std::string stem = dice.oneOf({"ASH", "elm", "OAK", "@YEW"});
  return stem + std::to_string(dice.below(6));
}

std::string edgeText(Dice& dice) {
  // Numbers lie on both sides of binary limits: 32767 fits a signed 16-bit integer and 32768 does
  // not, while the twenty nines overflow even 64 bits.
  return dice.oneOf({"",
                     "",
                     "",
                     "0",
                     "1",
                     "007",
                     "255",
                     "256",
                     "32760",
                     "32767",
                     "32768",
                     "65536",
                     "16777216",
                     "2147483648",
                     "99999999999999999999",
                     "-1",
                     "1.2.3",
                     ".",
                     " ",
                     " A ",
                     "9LIVES",
                     "*",
                     "/SX1",
                     "/CK1",
                     "A/B",
                     "$NDX1",
                     "STEPLIB",
                     "TOOLONGANAME",
                     "F",
                     "NO",
                     "%",
                     "'",
                     "MEMBERS<MAIN:V1>"});
}

std::string oddText(Dice& dice) {
  // The type is spelled out because literals and std::string objects share the list. The length 3
  // keeps the text whole past its null character, where a plain literal would end at "a".
  return dice.oneOf<std::string>({"'; DROP TABLE dbd; --",
                                  "two\nlines",
                                  "tab\there",
                                  "trailing\r\n",
                                  std::string("a\0b", 3),
                                  "Stra\u00DFe",
                                  "\u0661\u0662\u0663",
                                  "e\u0301\u0301",
                                  "\U0001F4DA\U0001F4DA\U0001F4DA\U0001F4DA",
                                  "x\U0001F4DA\U0001F4DA\U0001F4DA\U0001F4DA\U0001F4DA\U0001F4DA",
                                  "\u202Eturned",
                                  "\uFEFFmarked",
                                  "\u00A0",
                                  "<b>bold</b>",
                                  "R&D",
                                  "{1} %1 %s",
                                  "\\",
                                  "%<%:%>",
                                  "_",
                                  std::string(5000, 'W'),
                                  std::string(300, '9')});
}

}  // namespace random_user
