/*
 * Looks up the program's texts in the built-in catalogue and puts values into them. The catalogue
 * is parsed into a map at the first lookup, and the numbered texts and the device lists go through
 * the same lookup.
 */
#include "platform/core/texts.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace ryn {

/// The files of resources/, built in.
extern const char* const kCatalogue;

namespace {

using Catalogue = std::map<IString, IString, std::less<>>;

/// An entry is `key = text`, and goes on in the indented lines that follow it.
Catalogue parse(const char* source) {
  Catalogue catalogue;
  // The text that an indented line continues. Entries of a std::map stay in place when others are
  // added, so the pointer remains valid.
  IString* text = nullptr;
  std::istringstream lines(source);
  for (IString line; std::getline(lines, line);) {
    // An empty line or a # line does not end an entry: an indented line after it still continues
    // the text before it.
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with(' ') && text) {
      *text = stripped(*text + ' ' + stripped(line));
      continue;
    }
    // The first equals sign separates key and text, so a text may contain more of them.
    const auto equals = line.find('=');
    const auto [entry, isNew] =
        catalogue.emplace(stripped(line.substr(0, equals)), stripped(line.substr(equals + 1)));
    if (!isNew) throw std::logic_error("The catalogue has two texts for " + entry->first);
    text = &entry->second;
  }
  return catalogue;
}

}  // namespace

IString catalogueText(std::string_view key, const std::vector<IString>& values) {
  // Parsed once and then shared by all calls. If parsing throws, the static stays uninitialised
  // and the next call parses again.
  static const Catalogue catalogue = parse(kCatalogue);
  const auto entry = catalogue.find(key);
  if (entry == catalogue.end()) {
    throw std::out_of_range("The catalogue has no text for " + IString(key));
  }

  IString text = entry->second;
  for (auto at = text.find('{'); at != IString::npos; at = text.find('{', at)) {
    const auto number = static_cast<std::size_t>(toInt(text.substr(at + 1)));
    // Placeholders count from 1: {2} takes values[1]. A number without a value, or a placeholder
    // without a number, becomes empty text.
    const IString value = number >= 1 && number <= values.size() ? values[number - 1] : "";
    text.replace(at, text.find('}', at) - at + 1, value);
    // Goes past the value just put in, so that a brace inside it is not taken for a placeholder.
    at += value.size();
  }
  return text;
}

IString resourceText(TextId id, const std::vector<IString>& values) {
  return catalogueText(std::to_string(id), values);
}

std::vector<IString> directAccessDeviceTypes() {
  return split(catalogueText("devices.directAccess"), ' ');
}

std::vector<IString> tapeDeviceTypes() { return split(catalogueText("devices.tape"), ' '); }

}  // namespace ryn
