#pragma once

#include "platform/core/strings.h"
#include "platform/core/validator.h"

namespace ryn {

/// How many characters the names of the definition statements have at most.
inline constexpr int nameLength = 8;

}  // namespace ryn

/// Letters of either case, digits, @, # and $.
class QVRIdentifierValidator : public KValidator {
 public:
  bool allows(char32_t c) const override {
    return ryn::isLetter(c) || ryn::isDigit(c) || c == '@' || c == '#' || c == '$';
  }
};

/// The characters of an identifier, and the slash.
class QVRFieldValidator : public QVRIdentifierValidator {
 public:
  bool allows(char32_t c) const override { return c == '/' || QVRIdentifierValidator::allows(c); }
};

/// The characters of an identifier, and the asterisk.
class QVRExitValidator : public QVRIdentifierValidator {
 public:
  bool allows(char32_t c) const override { return c == '*' || QVRIdentifierValidator::allows(c); }
};

/// Digits.
class QVRIntegerValidator : public KValidator {
 public:
  bool allows(char32_t c) const override { return ryn::isDigit(c); }
};

/// Digits and the point.
class QVRFrequencyValidator : public KValidator {
 public:
  bool allows(char32_t c) const override { return c == '.' || ryn::isDigit(c); }
};
