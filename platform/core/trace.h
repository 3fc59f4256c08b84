#pragma once

#include <string_view>
#include <typeinfo>

#include "platform/core/strings.h"

/// Traces the method's entry and exit, and declares `trace` for its decision texts. In a method
/// that a family of classes shares, `RYN_TRACE(this)` names the object's own class.
#define RYN_TRACE(...) \
  const DSTrace trace(__PRETTY_FUNCTION__, __LINE__ __VA_OPT__(, &typeid(*__VA_ARGS__)))

/// Writes the course of one method to standard error, when the environment variable RYNUID_TRACE
/// holds a pattern that occurs in the method's text. In the pattern `*` stands for any text.
class DSTrace {
 public:
  /// Whether anything is traced: the one test that a method pays while the trace is off.
  static bool o_trace;

  /// Traces the methods that the pattern matches from now on; an empty pattern switches off.
  static void setPattern(std::string_view pattern);
  static bool shouldTrace(const IString& method);

  DSTrace(const char* prettyFunction, int line, const std::type_info* type = nullptr) {
    if (o_trace) enter(prettyFunction, line, type);
  }
  ~DSTrace() {
    if (!method_.empty()) leave();
  }
  DSTrace(const DSTrace&) = delete;
  DSTrace& operator=(const DSTrace&) = delete;

  void write(std::string_view decision) const;

 private:
  void enter(const char* prettyFunction, int line, const std::type_info* type);
  void leave() const;

  IString method_;
};
