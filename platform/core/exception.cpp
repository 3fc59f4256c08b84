#include "platform/core/exception.h"

#include <utility>

#include "platform/core/texts.h"

// The text is composed here, once, so that what() only returns a pointer. It may read the other
// two members because they are declared, and so initialised, before it.
LXException::LXException(IString messageId, std::vector<IString> substitutions)
    : messageId_(std::move(messageId)),
      substitutions_(std::move(substitutions)),
      text_(messageId_ + ": " + ryn::catalogueText(messageId_, substitutions_)) {}
