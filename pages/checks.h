#pragma once

#include <optional>
#include <vector>

#include "pages/rules.h"
#include "platform/ui/controls.h"

namespace ryn {

/// The rules of some controls, in the order in which they are checked.
class Checks {
 public:
  struct Failure {
    TextControl& control;
    LXException message;
  };

  /// Rules on the control's text. They run when that control is asked for, or all are.
  template <class... Rules>
  void check(TextControl& control, Rules... rules) {
    (checks_.push_back({&control, rules, false}), ...);
  }

  /// A rule that relates the control to others. It runs whichever control is asked for.
  void checkAlways(TextControl& control, Rule rule);

  std::optional<Failure> firstFailure(ControlId asked = allControls) const;

 private:
  struct Check {
    TextControl* control;
    Rule rule;
    bool runsAlways;
  };

  std::vector<Check> checks_;
};

/// Makes a rule of one that takes further texts: those of these controls, as they are by then.
template <class Function, class... Controls>
Rule against(Function rule, const Controls&... others) {
  return [rule, &others...](std::string_view text) { return rule(text, others.text()...); };
}

}  // namespace ryn
