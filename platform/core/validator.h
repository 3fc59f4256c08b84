#pragma once

/// Says which characters the user may type or paste into an entry field.
class KValidator {
 public:
  virtual ~KValidator() = default;
  virtual bool allows(char32_t character) const = 0;
};
