#pragma once

#include <exception>
#include <vector>

#include "platform/core/strings.h"

/// A failure or a question, told by a message of the catalogue and the values that go into it.
class LXException : public std::exception {
 public:
  explicit LXException(IString messageId, std::vector<IString> substitutions = {});

  const IString& messageId() const { return messageId_; }
  const std::vector<IString>& substitutions() const { return substitutions_; }

  /// The message id, then its text with the values put in.
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  IString messageId_;
  std::vector<IString> substitutions_;
  IString text_;
};
