#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/texts.h"
#include "platform/core/validator.h"
#include "platform/ui/window.h"

// Only the user's actions raise events. What the program sets raises none, and no limit or
// validator restrains it.

/// A label or a heading.
class DSStaticText : public IWindow {
 public:
  enum class Look { label, heading };

  DSStaticText(IWindow& parent, ryn::ControlId id, ryn::TextId text, Look look = Look::label);

  /// Makes this the label of the control: its buddy and its accessible name.
  void describe(IWindow& control);
};

/// A frame with a title around other controls of a grid. It takes no click.
class DSGroupBox : public IWindow {
 public:
  DSGroupBox(IWindow& parent, ryn::ControlId id, ryn::TextId title);

  /// Gives a control that has no label of its own the title as its accessible name.
  void describe(IWindow& control);
};

namespace ryn {

/// The id and the text of a control's label.
struct Label {
  ControlId id = 0;
  TextId text = 0;
};

/// No row of a combo box or a list box.
inline constexpr int noRow = -1;

/// A control that comes with its label.
class LabelledControl : public IWindow {
 public:
  DSStaticText& label() { return *label_; }

  using IWindow::enable;
  void enable(bool enabled) override;

 protected:
  LabelledControl(IWindow& parent, ControlId id, Label label, std::unique_ptr<QWidget> widget);

 private:
  std::unique_ptr<DSStaticText> label_;
};

class TypingGuard;

/// What entry fields and combo boxes have in common: a text that the user types.
class TextControl : public LabelledControl {
 public:
  IString text() const;
  virtual void setText(const IString& text);

  int number() const { return toInt(text()); }
  void setNumber(long long number) { setText(std::to_string(number)); }

  /// The most characters that the user may type.
  void setLimit(int characters);

  /// A read-only control stays enabled: its text can be selected and copied.
  virtual void setReadOnly(bool readOnly);

  /// Upper-cases the text and leaves the caret where it is.
  void upperCase();

  /// Selects the text from that character on, with the caret there: a completion that the next key
  /// replaces.
  void selectFrom(int position);

 protected:
  TextControl(IWindow& parent, ControlId id, Label label, std::unique_ptr<QWidget> widget);
  TypingGuard& guard() const { return *guard_; }

 private:
  TypingGuard* guard_;  // owned by the widget
};

/// What check boxes and radio buttons have in common. A click raises `selectedEvent`.
class SettingButton : public IWindow {
 public:
  bool isSelected() const;
  void select(bool selected = true);
  void deselect() { select(false); }

  /// Enables the button, or clears and disables it.
  void offer(bool offered);

 protected:
  SettingButton(IWindow& parent, ControlId id, const IString& text,
                std::unique_ptr<QWidget> widget);
};

}  // namespace ryn

/// One line of text. Typing raises `editEvent`.
class DSEntryField : public ryn::TextControl {
 public:
  DSEntryField(IWindow& parent, ryn::ControlId id, ryn::Label label);

  void setValidator(std::unique_ptr<KValidator> validator);

  /// Restrains typing to the validator's characters, and to a length when one is given.
  template <class Validator>
  DSEntryField& accept(std::optional<int> limit = std::nullopt) {
    setValidator(std::make_unique<Validator>());
    if (limit) setLimit(*limit);
    return *this;
  }
};

/// Makes display fields: entries that only the program fills.
class DSNoCharactersAllowed {
 public:
  static void handleEventsFor(DSEntryField& entry);
};

/// A text that is typed or chosen from rows. Both raise `editEvent`, and typed text that equals a
/// row selects it.
class DSComboBox : public ryn::TextControl {
 public:
  DSComboBox(IWindow& parent, ryn::ControlId id, ryn::Label label = {});

  /// Replaces the rows. The text stays.
  void setRows(const std::vector<IString>& rows);
  void addRow(const IString& row);

  /// Shows the text and selects the row that equals it. For an empty text, or one that is no row,
  /// it selects the empty row when there is one.
  void setText(const IString& text) override;
  /// The same, with another row in place of the empty one. That row also goes before its equals.
  void setText(const IString& text, int otherwise);

  /// The selected row, or `ryn::noRow`.
  int selection() const;
  /// The text of the selected row; empty when none is selected.
  IString selectedRow() const;

  void setReadOnly(bool readOnly) override;

 private:
  void takeTypedText();
};

/// A number within a range. Changing it raises `editEvent`.
class DSNumericSpinButton : public ryn::LabelledControl {
 public:
  DSNumericSpinButton(IWindow& parent, ryn::ControlId id, ryn::Label label);

  void setRange(int lowest, int highest);
  int number() const;
  void setNumber(int number);
};

/// A column of texts, one of which may be selected.
class DSListBox : public ryn::LabelledControl {
 public:
  DSListBox(IWindow& parent, ryn::ControlId id, ryn::Label label);

  /// Replaces the rows, and selects none.
  void setRows(const std::vector<IString>& rows);
  int count() const;
  /// The selected row, or `ryn::noRow`.
  int selection() const;
};

class DSCheckBox : public ryn::SettingButton {
 public:
  DSCheckBox(IWindow& parent, ryn::ControlId id, ryn::TextId text);

  /// Shows the box as an option of another: indented, and named after it for a screen reader.
  void dependOn(const DSCheckBox& main);
  bool isDependant() const { return isDependant_; }

 private:
  bool isDependant_ = false;
};

/// One of the choices that the radio buttons of one parent offer.
class DSRadioButton : public ryn::SettingButton {
 public:
  DSRadioButton(IWindow& parent, ryn::ControlId id, ryn::TextId text);
  DSRadioButton(IWindow& parent, ryn::ControlId id, const IString& text);

 private:
  bool wasSelected_ = false;
};

/// Pressing it raises `commandEvent`.
class DSPushButton : public IWindow {
 public:
  DSPushButton(IWindow& parent, ryn::ControlId id, ryn::TextId text);
};
