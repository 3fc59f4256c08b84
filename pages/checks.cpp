/*
 * Keeps rules in the order they are added and returns the first one that refuses its control's
 * text.
 */
#include "pages/checks.h"

#include <utility>

namespace ryn {

void Checks::checkAlways(TextControl& control, Rule rule) {
  checks_.push_back({&control, std::move(rule), true});
}

std::optional<Checks::Failure> Checks::firstFailure(ControlId asked) const {
  for (const auto& [control, rule, runsAlways] : checks_) {
    // Rules that relate controls run even when another control is asked for.
    if (!runsAlways && asked != allControls && asked != control->id()) continue;
    if (Verdict verdict = rule(control->text())) return Failure{*control, std::move(*verdict)};
  }
  return std::nullopt;
}

}  // namespace ryn
