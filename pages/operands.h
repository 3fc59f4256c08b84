#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include "platform/model/layout.h"
#include "platform/ui/controls.h"

namespace ryn {

// How each kind of control shows a member, and gives it back. A number is narrowed to its member.

inline void showIn(TextControl& control, const IString& text) { control.setText(text); }
inline void showIn(TextControl& control, int number) { control.setNumber(number); }
inline void showIn(DSNumericSpinButton& control, int number) { control.setNumber(number); }
inline void showIn(SettingButton& control, int flag) { control.select(flag != 0); }

inline void takeFrom(const TextControl& control, IString& text) { text = control.text(); }
inline void takeFrom(const SettingButton& control, int& flag) {
  flag = control.isSelected() ? 1 : 0;
}

template <class Control, std::integral Number>
requires requires(const Control& control) { control.number(); }
void takeFrom(const Control& control, Number& number) {
  number = static_cast<Number>(control.number());
}

inline Value stateOf(const TextControl& control) { return control.text(); }
inline Value stateOf(const DSNumericSpinButton& control) { return control.number(); }
inline Value stateOf(const SettingButton& control) { return control.isSelected() ? 1 : 0; }

/// The state of an entry for a number: the number, in whatever form it is written.
inline std::function<Value()> numberIn(const TextControl& entry) {
  return [&entry] { return Value(std::int64_t{entry.number()}); };
}

/// Takes back what `Operands::tryControls` has given.
using Undo = std::function<void()>;

/// The ties between controls and the members of one kind of data object. An operand is declared
/// once, and showing it, storing it and the filter by control id follow from that. The steps run in
/// the order in which they were declared.
template <class Data>
class Operands {
 public:
  using Step = std::function<void(Data&)>;

  /// The control shows the member, and is stored in it.
  template <class Control, class Member>
  void bind(Control& control, Member Data::*member) {
    display(control, member);
    store(control, member);
  }

  /// The control shows the member.
  template <class Control, class Member>
  void display(Control& control, Member Data::*member) {
    show(control, [&control, member](Data& data) { showIn(control, data.*member); });
  }

  /// The control shows the member and follows it, but is not stored in it.
  template <class Control, class Member>
  void mirror(Control& control, Member Data::*member) {
    display(control, member);
    watch(control, [member](Data& data) { return toValue(data.*member); });
  }

  /// The control is stored in the member. Its state is what the member takes of it, so that a
  /// number in another form is the same number. A number that the member cannot hold is input of
  /// its own, which the data object has no place for.
  template <class Control, class Member>
  void store(Control& control, Member Data::*member) {
    store(
        control, [member](Data& data) { return toValue(data.*member); },
        [member](Data& data, const Value& value) {
          const auto taken = fromValue<Member>(value);
          if (toValue(taken) != value) return false;
          data.*member = taken;
          return true;
        },
        [&control]() -> Value {
          Member taken{};
          takeFrom(control, taken);
          if constexpr (std::integral<Member> && !std::same_as<Member, char> &&
                        requires { control.number(); }) {
            if (std::int64_t{control.number()} != std::int64_t{taken}) return stateOf(control);
          }
          return toValue(taken);
        });
  }

  /// The control's state is stored by `put`, and `value` reads it back. `put` changes nothing
  /// else, and says whether it has found a place for the state.
  void store(const IWindow& control, std::function<Value(Data&)> value,
             std::function<bool(Data&, const Value&)> put, std::function<Value()> state) {
    query(control, [put, state](Data& data) { put(data, state()); });
    watch(control, value, state, [value, put, state](Data& data) -> Undo {
      Value was = value(data);
      if (!put(data, state())) return {};
      return [&data, put, was = std::move(was)] { put(data, was); };
    });
  }

  /// A step of its own for showing the control, or for storing it.
  void show(const IWindow& control, Step step) { shows_.push_back(stepFor(control, step)); }
  void query(const IWindow& control, Step step) { queries_.push_back(stepFor(control, step)); }

  /// A step that runs whichever control is asked for.
  void showAlways(Step step) { shows_.push_back(stepForAny(step)); }
  void queryAlways(Step step) { queries_.push_back(stepForAny(step)); }

  /// The control is shown again when a store changes this value, unless the user has changed it.
  template <class Control>
  void watch(Control& control, std::function<Value(Data&)> value) {
    watch(control, std::move(value), [&control] { return stateOf(control); });
  }

  /// The same for several controls that are shown together, and have one state between them.
  /// `tryOn`, for a control that the store gives to the data object, gives it as the store would,
  /// and returns what takes that back; nothing where the object has no place for it.
  void watch(const IWindow& control, std::function<Value(Data&)> value,
             std::function<Value()> state, std::function<Undo(Data&)> tryOn = {}) {
    watches_.push_back({control.id(), std::move(value), std::move(state), std::move(tryOn)});
    watches_.back().lastState = watches_.back().state();
  }

  /// Adds the operands of an object that the data object leads to, while `find` gives one.
  template <class Part, class Find>
  void include(Operands<Part>& operands, Find find) {
    const auto onPart = [&operands, find](auto operation) {
      return [&operands, find, operation](Data& data, ControlId control) {
        if (Part* part = find(data)) operation(operands, *part, control);
      };
    };
    shows_.push_back({allControls, onPart(std::mem_fn(&Operands<Part>::showFrom))});
    queries_.push_back({allControls, onPart(std::mem_fn(&Operands<Part>::queryInto))});
    parts_.push_back(onPart([](auto& all, Part& part, ControlId) { all.follow(part); }));
    changedParts_.push_back([&operands, find](Data* data) {
      Part* part = data ? find(*data) : nullptr;
      return part ? operands.hasUntriedInput(*part) : operands.hasChangedControls();
    });
    partTrials_.push_back([&operands, find](Data& data) {
      Part* part = find(data);
      return part ? operands.tryControls(*part) : Undo();
    });
  }

  void showFrom(Data& data, ControlId control = allControls) { run(shows_, data, control); }
  /// A state that the data object has no place for, such as a number too large for its member,
  /// stays input of the control's own.
  void queryInto(Data& data, ControlId control = allControls) {
    run(queries_, data, control,
        [&data](const Watch& watched) { return !watched.tryOn || watched.takes(data); });
  }

  /// Whether a watched control has changed since it was last shown, stored or forgotten, here or
  /// in an included object's operands.
  bool hasChangedControls() const { return hasChangedBeyond(nullptr); }
  /// The same, leaving out the controls whose state the data object takes: what they hold shows
  /// in its edits once `tryControls` has given it.
  bool hasUntriedInput(Data& data) const { return hasChangedBeyond(&data); }

  /// Gives the data object the state of each stored control, as a store would, here and in the
  /// included objects. No other step runs, and the result takes it all back.
  Undo tryControls(Data& data) const {
    std::vector<Undo> undos;
    for (const Watch& watched : watches_) {
      if (watched.tryOn) undos.push_back(watched.tryOn(data));
    }
    for (const auto& tryPart : partTrials_) undos.push_back(tryPart(data));
    return [undos = std::move(undos)] {
      std::for_each(undos.rbegin(), undos.rend(), [](const Undo& undo) {
        if (undo) undo();
      });
    };
  }

  bool hasChanged(const IWindow& control) const {
    return std::ranges::any_of(watches_, [&](const Watch& w) {
      return w.control == control.id() && w.state() != w.lastState;
    });
  }
  void forgetChanges() {
    for (Watch& watched : watches_) watched.lastState = watched.state();
  }
  /// The page has given the control's member what the control shows, ahead of the store, for the
  /// controls that depend on it. That is no change by another store: the control counts as
  /// changed while it differs from what it last showed, as before.
  void haveTaken(const IWindow& control, Data& data) {
    for (Watch& watched : watches_) {
      if (watched.control == control.id()) watched.lastValue = watched.value(data);
    }
  }

  void follow(Data& data) {
    for (Watch& watched : watches_) {
      if (watched.value(data) == watched.lastValue) continue;
      if (watched.state() != watched.lastState) {
        // What the control last showed is no longer what the member has, so the user's change
        // counts also when it is taken back.
        watched.lastState = Value();
        continue;
      }
      for (const Entry& entry : shows_) {
        if (entry.control == watched.control) entry.run(data, watched.control);
      }
      watched.remember(data);
    }
    for (const auto& followPart : parts_) followPart(data, allControls);
  }

 private:
  struct Entry {
    ControlId control;
    std::function<void(Data&, ControlId)> run;
  };

  /// A member and its control: the member as the page last left it, and the control as it was last
  /// shown, stored or forgotten.
  struct Watch {
    ControlId control;
    std::function<Value(Data&)> value;
    std::function<Value()> state;
    /// Of a control that `tryControls` gives to the data object.
    std::function<Undo(Data&)> tryOn;
    Value lastValue;
    Value lastState;

    void remember(Data& data) {
      lastValue = value(data);
      lastState = state();
    }

    /// Whether the data object has a place for the state, which then shows in its edits.
    bool takes(Data& data) const {
      const Undo undo = tryOn ? tryOn(data) : Undo();
      if (undo) undo();
      return static_cast<bool>(undo);
    }
  };

  /// Whether a control has changed, other than one whose state the data object takes.
  bool hasChangedBeyond(Data* data) const {
    return std::ranges::any_of(watches_,
                               [data](const Watch& w) {
                                 return w.state() != w.lastState && !(data && w.takes(*data));
                               }) ||
           std::ranges::any_of(changedParts_,
                               [data](const auto& changed) { return changed(data); });
  }

  static Entry stepForAny(Step& step) {
    return {allControls, [step = std::move(step)](Data& data, ControlId) { step(data); }};
  }

  static Entry stepFor(const IWindow& control, Step& step) {
    return {control.id(), stepForAny(step).run};
  }

  void run(const std::vector<Entry>& entries, Data& data, ControlId control,
           const std::function<bool(const Watch&)>& isTaken = {}) {
    const auto isAsked = [control](ControlId id) {
      return control == allControls || id == allControls || id == control;
    };
    for (const Entry& entry : entries) {
      if (isAsked(entry.control)) entry.run(data, control);
    }
    for (Watch& watched : watches_) {
      if (isAsked(watched.control) && (!isTaken || isTaken(watched))) watched.remember(data);
    }
  }

  std::vector<Entry> shows_;
  std::vector<Entry> queries_;
  std::vector<Watch> watches_;
  std::vector<std::function<void(Data&, ControlId)>> parts_;
  std::vector<std::function<bool(Data*)>> changedParts_;
  std::vector<std::function<Undo(Data&)>> partTrials_;
};

}  // namespace ryn
