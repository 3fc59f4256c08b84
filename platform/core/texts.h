#pragma once

#include <string_view>
#include <vector>

#include "platform/core/strings.h"

namespace ryn {

/// The number of a label, title or heading in resources/labels.txt.
using TextId = unsigned long;

/// The catalogue's text under a key, with {1}, {2} and so on replaced by the values. A key without
/// a text is a fault of the program and throws std::out_of_range.
IString catalogueText(std::string_view key, const std::vector<IString>& values = {});

IString resourceText(TextId id, const std::vector<IString>& values = {});

/// The rows of the DEVICE combo boxes, in their fixed order.
std::vector<IString> directAccessDeviceTypes();
std::vector<IString> tapeDeviceTypes();

}  // namespace ryn
