/*
 * Decides which methods are traced and writes their entry, decisions and exit to standard error.
 * On entry the method's text is derived and compared with the pattern, and it is stored only when
 * it matches. An empty method_ therefore means not traced, which write relies on.
 */
#include "platform/core/trace.h"

#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <memory>

namespace {

// The pattern is a local static, set up at the first call, so it is ready when o_trace is
// initialised from it before main.
IString& tracePattern() {
  static IString pattern = [] {
    const char* fromEnvironment = std::getenv("RYNUID_TRACE");
    return fromEnvironment ? fromEnvironment : "";
  }();
  return pattern;
}

IString className(const std::type_info& type) {
  // __cxa_demangle returns memory from malloc, hence std::free. It returns null on failure, and
  // then the undecoded name is used.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  return name ? name.get() : type.name();
}

/// "Class::method(Parameters)", without the result type and what follows the parameters.
IString methodText(std::string_view function, const std::type_info* type) {
  function = function.substr(0, function.find(" [with "));
  // Cuts what follows the parameters, such as const.
  function = function.substr(0, function.rfind(')') + 1);
  const auto parameters = function.find('(');
  auto start = parameters;
  // Walks back from the parameters to the blank after the result type. Blanks between angle
  // brackets do not count: void Map<int, char>::put(int) gives Map<int, char>::put(int).
  for (int depth = 0; start > 0 && (depth > 0 || function[start - 1] != ' '); --start) {
    if (function[start - 1] == '>') ++depth;
    if (function[start - 1] == '<') --depth;
  }
  if (!type) return IString(function.substr(start));

  // A constructor has no result type, and is named after its class.
  const IString name = className(*type);
  // A result type was passed over, so this is an ordinary method: void Base::run(int) on an object
  // of class Derived becomes Derived::run(int).
  if (start > 0) return name + IString(function.substr(function.rfind("::", parameters)));
  // The class name is repeated without its namespace: ryn::Page gives ryn::Page::Page and the
  // parameters.
  return name + "::" + name.substr(name.rfind(':') + 1) + IString(function.substr(parameters));
}

}  // namespace

bool DSTrace::o_trace = !tracePattern().empty();

void DSTrace::setPattern(std::string_view pattern) {
  tracePattern() = pattern;
  o_trace = !pattern.empty();
}

bool DSTrace::shouldTrace(const IString& method) {
  IString::size_type at = 0;
  // The parts must occur in this order without overlapping: Page*set matches
  // FormPage::setControls(), as set is looked for only after Page. An empty part, as from a * at
  // either end, matches at once.
  for (const IString& part : ryn::split(tracePattern(), '*')) {
    at = method.find(part, at);
    if (at == IString::npos) return false;
    at += part.size();
  }
  return true;
}

void DSTrace::write(std::string_view decision) const {
  if (!method_.empty()) std::cerr << "  " << method_ << ": " << decision << '\n';
}

void DSTrace::enter(const char* prettyFunction, int line, const std::type_info* type) {
  IString method = methodText(prettyFunction, type);
  if (!shouldTrace(method)) return;
  method_ = std::move(method);
  std::cerr << "+ " << method_ << " at line " << line << '\n';
}

void DSTrace::leave() const { std::cerr << "- " << method_ << '\n'; }
