#pragma once

#include <functional>

#include "tests/support/desk.h"

namespace driver {

/// A value for a control: a text, a combo box's row, or "1" and "0" for a box that is set or not.
struct Entry {
  int control;
  std::string value;
};
using Entries = std::vector<Entry>;

/// Types, chooses or clicks, as the kind of each control asks for.
void enter(const Panel& page, const Entries& entries);
/// What the control shows, in the terms of an `Entry`.
std::string valueOf(const Panel& page, int control);
Texts valuesOf(const Panel& page, const std::vector<int>& controls);

/// A desk with the two walks that every form must stand.
class FormDesk : public Desk {
 protected:
  /// A control, the column that it is stored in, and two values for it.
  struct Operand {
    int control;
    std::string column;
    std::string first;
    std::string second;
  };

  /// Enters all first values and applies them. Then it changes one operand after another, with a
  /// store after each, the last by OK. `row` is "table WHERE ...". In the end the host is
  /// restarted, and the notebook that `reopen` gives must show the second values.
  void expectRoundTrip(const Notebook& notebook, int tab, const std::string& row,
                       const std::vector<Operand>& operands,
                       const std::function<Notebook()>& reopen);

  /// A message with a part of its text, the control that it is about, and what to enter next.
  struct Refusal {
    std::string message;
    int control;
    Entries then;
    std::string mentions = {};
  };

  /// Attempts once for each refusal, which must leave the repository as it is.
  void expectRefusals(const Notebook& notebook, int tab, const std::function<void()>& attempt,
                      const std::vector<Refusal>& refusals);
  /// The same with OK, pressed on another page. After the last refusal OK must close the notebook.
  void expectRefusalsOfOk(const Notebook& notebook, int tab, const std::vector<Refusal>& refusals);
};

}  // namespace driver
