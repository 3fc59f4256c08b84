#include "platform/ui/controls.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QValidator>
#include <QtMath>

#include "platform/ui/captions.h"

using ryn::caption;

namespace {

constexpr int kNarrowestLine = 9;  // characters

/// Buttons and titles would take an ampersand for the mark of a shortcut key.
QString literal(QString text) { return text.replace('&', "&&"); }

int widthOf(const QWidget& widget, int characters) {
  return widget.fontMetrics().horizontalAdvance('0') * characters;
}

/// An editable combo box that can be locked without being disabled.
class LockableComboBox : public QComboBox {
 public:
  LockableComboBox() {
    makeEditableWithoutCompleter();
    setInsertPolicy(NoInsert);
    setMinimumContentsLength(kNarrowestLine);
    setMaxVisibleItems(16);
  }

  /// Room for the narrowest line and an icon, whatever the rows. Qt's own policy for this size,
  /// AdjustToMinimumContentsLengthWithIcon, builds the popup list at once, which is most of what
  /// making the box costs. Without that policy the popup is built when it first opens.
  QSize sizeHint() const override {
    const QFontMetrics& metrics = fontMetrics();
    const int line = std::max(qCeil(QFontMetricsF(metrics).height()), 14);
    const QSize contents(
        minimumContentsLength() * metrics.horizontalAdvance(u'X') + iconSize().width() + 4,
        std::max(line, iconSize().height()) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

  void showPopup() override {
    if (!isLocked()) QComboBox::showPopup();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (isLocked()) {
      lineEdit()->event(event);
    } else {
      QComboBox::keyPressEvent(event);
    }
  }

  void focusOutEvent(QFocusEvent* event) override {
    lineEdit()->setPlaceholderText({});
    QComboBox::focusOutEvent(event);
  }

  // A wheel that only passes over the box changes no operand.
  void wheelEvent(QWheelEvent* event) override {
    if (hasFocus() && !isLocked()) QComboBox::wheelEvent(event);
  }

 private:
  /// Qt builds a completer for a line that comes without one, which takes nearly as long as all the
  /// rest of the box. So the line holds a stand-in while the box takes it.
  void makeEditableWithoutCompleter() {
    static QPointer<QCompleter> standIn;
    if (!standIn) standIn = new QCompleter(QCoreApplication::instance());
    auto* line = new QLineEdit(this);
    line->setCompleter(standIn);
    setLineEdit(line);
    line->setCompleter(nullptr);
  }

  bool isLocked() const { return lineEdit()->isReadOnly(); }
};

/// A spin box that the wheel changes only while it has the focus, like the combo box.
class SpinBox : public QSpinBox {
 public:
  SpinBox() { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    if (hasFocus()) QSpinBox::wheelEvent(event);
  }
};

/// A check box or radio button that takes a click anywhere on it. Its cell does not stretch it.
template <class Button>
class Clickable : public Button {
 protected:
  bool hitButton(const QPoint& at) const override { return this->rect().contains(at); }
};

/// As in every list, Enter on a row does not press OK.
class ListBox : public QListWidget {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
      QListWidget::keyPressEvent(event);
    }
  }
};

}  // namespace

namespace ryn {

/// Judges what the user inserts into a line, and nothing else: a text that the program has set may
/// break every rule, and can still be shortened and mended.
class TypingGuard : public QValidator {
 public:
  explicit TypingGuard(QLineEdit& guarded) : QValidator(&guarded), line(guarded) {
    line.setValidator(this);
  }

  /// Runs a change of the text that is the program's own.
  void bypass(const std::function<void()>& change) {
    const QScopedValueRollback bypassing(bypassed_, true);
    change();
    accepted_ = line.text();
  }

  State validate(QString& text, int& caret) const override {
    // Qt cannot take back an undo, and stops refusing anything once it holds a refused text.
    const bool isUndo = line.isRedoAvailable();
    if (!bypassed_ && !isUndo && text != accepted_ && !admit(text, caret)) return Invalid;
    accepted_ = text;
    return Acceptable;
  }

  QLineEdit& line;
  std::unique_ptr<KValidator> validator;
  int limit = std::numeric_limits<int>::max();

 private:
  /// What was inserted ends at the caret. It is cut to the room that the limit leaves.
  bool admit(QString& text, int& caret) const {
    const auto keptBehind = text.size() - caret;
    const auto mayBeKept = std::min<qsizetype>(caret, accepted_.size() - keptBehind);
    int start = 0;
    while (start < mayBeKept && text[start] == accepted_[start]) ++start;
    if (start == caret) return true;

    for (const char32_t character : text.mid(start, caret - start).toUcs4()) {
      if (character < ' ' || (validator && !validator->allows(character))) return false;
    }
    const int excess = static_cast<int>(text.size()) - limit;
    if (excess <= 0) return true;
    int end = caret - excess;
    if (end > start && text[end].isLowSurrogate()) --end;
    if (end <= start) return false;
    text.remove(end, caret - end);
    caret = end;
    return true;
  }

  mutable QString accepted_;
  bool bypassed_ = false;
};

LabelledControl::LabelledControl(IWindow& parent, ControlId id, Label label,
                                 std::unique_ptr<QWidget> widget)
    : IWindow(&parent, id, std::move(widget)) {
  if (label.text == 0) return;
  label_ = std::make_unique<DSStaticText>(parent, label.id, label.text);
  label_->describe(*this);
}

void LabelledControl::enable(bool enabled) {
  IWindow::enable(enabled);
  if (label_) label_->enable(enabled);
}

TextControl::TextControl(IWindow& parent, ControlId id, Label label,
                         std::unique_ptr<QWidget> widget)
    : LabelledControl(parent, id, label, std::move(widget)) {
  auto* combo = qobject_cast<QComboBox*>(&this->widget());
  guard_ = new TypingGuard(combo ? *combo->lineEdit() : widgetAs<QLineEdit>());
}

IString TextControl::text() const { return guard_->line.text().toStdString(); }

void TextControl::setText(const IString& text) {
  QLineEdit& line = guard_->line;
  const QString shown = QString::fromStdString(text);
  if (line.text() == shown) return;
  guard_->bypass([&] { line.setText(shown); });
  // A text that may not fit shows its beginning.
  if (!widget().hasFocus() && shown.size() > kNarrowestLine) line.setCursorPosition(0);
}

void TextControl::setLimit(int characters) { guard_->limit = characters; }

void TextControl::setReadOnly(bool readOnly) {
  if (guard_->line.isReadOnly() == readOnly) return;
  guard_->line.setReadOnly(readOnly);

  // A display field is the page under a grey veil, so it follows any change of theme.
  QPalette palette;
  if (readOnly) palette.setColor(QPalette::Base, QColor(128, 128, 128, 32));
  widget().setPalette(palette);
}

void TextControl::upperCase() {
  const int caret = guard_->line.cursorPosition();
  setText(upperCased(text()));
  guard_->line.setCursorPosition(caret);
}

void TextControl::selectFrom(int position) {
  QLineEdit& line = guard_->line;
  // From the end back, so that the caret stays where the typing is.
  const auto end = static_cast<int>(line.text().size());
  line.setSelection(end, position - end);
}

SettingButton::SettingButton(IWindow& parent, ControlId id, const IString& text,
                             std::unique_ptr<QWidget> widget)
    : IWindow(&parent, id, std::move(widget)) {
  auto& button = widgetAs<QAbstractButton>();
  button.setText(literal(QString::fromStdString(text)));
  button.setAccessibleName(QString::fromStdString(text));
  QObject::connect(&button, &QAbstractButton::toggled, [this, &button](bool checked) {
    if (checked || !button.autoExclusive()) raise(selectedEvent);
  });
}

bool SettingButton::isSelected() const { return widgetAs<QAbstractButton>().isChecked(); }

void SettingButton::select(bool selected) {
  auto& button = widgetAs<QAbstractButton>();
  const QSignalBlocker quiet(button);
  // Qt would keep the last radio button of a group checked.
  const bool exclusive = button.autoExclusive();
  button.setAutoExclusive(exclusive && selected);
  button.setChecked(selected);
  button.setAutoExclusive(exclusive);
}

void SettingButton::offer(bool offered) {
  if (!offered) deselect();
  enable(offered);
}

}  // namespace ryn

DSStaticText::DSStaticText(IWindow& parent, ryn::ControlId id, ryn::TextId text, Look look)
    : IWindow(&parent, id, std::make_unique<QLabel>()) {
  auto& label = widgetAs<QLabel>();
  label.setTextFormat(Qt::PlainText);
  label.setText(caption(text));
  if (look == Look::heading) {
    QFont bold;
    bold.setBold(true);
    label.setFont(bold);
  }
}

void DSStaticText::describe(IWindow& control) {
  auto& label = widgetAs<QLabel>();
  control.widget().setAccessibleName(label.text());
  label.setText(literal(label.text()));
  label.setBuddy(&control.widget());
}

DSGroupBox::DSGroupBox(IWindow& parent, ryn::ControlId id, ryn::TextId title)
    : IWindow(&parent, id, std::make_unique<QGroupBox>(literal(caption(title)))) {
  widget().setAccessibleName(caption(title));
  widget().setAttribute(Qt::WA_TransparentForMouseEvents);
  widget().lower();
}

void DSGroupBox::describe(IWindow& control) {
  control.widget().setAccessibleName(widget().accessibleName());
}

DSEntryField::DSEntryField(IWindow& parent, ryn::ControlId id, ryn::Label label)
    : TextControl(parent, id, label, std::make_unique<QLineEdit>()) {
  widget().setMinimumWidth(widthOf(widget(), 12));
  QObject::connect(&guard().line, &QLineEdit::textEdited, [this] { raise(ryn::editEvent); });
}

void DSEntryField::setValidator(std::unique_ptr<KValidator> validator) {
  guard().validator = std::move(validator);
}

void DSNoCharactersAllowed::handleEventsFor(DSEntryField& entry) {
  entry.setReadOnly(true);
  entry.widget().setMinimumWidth(widthOf(entry.widget(), 24));  // room for a full name
}

DSComboBox::DSComboBox(IWindow& parent, ryn::ControlId id, ryn::Label label)
    : TextControl(parent, id, label, std::make_unique<LockableComboBox>()) {
  auto& combo = widgetAs<QComboBox>();
  combo.setFocusPolicy(Qt::StrongFocus);
  QObject::connect(&guard().line, &QLineEdit::textEdited, &combo, [this] { takeTypedText(); });
  QObject::connect(&combo, &QComboBox::activated, [this](int row) {
    setText(widgetAs<QComboBox>().itemText(row).toStdString(), row);
    raise(ryn::editEvent);
  });
}

// Some pages empty a text that is no row after every key. The beginning of a row then waits as the
// placeholder, or no row of theirs could ever be typed.
void DSComboBox::takeTypedText() {
  auto& combo = widgetAs<QComboBox>();
  QLineEdit& line = guard().line;
  const auto beginsRow = [&](const QString& text) {
    return combo.findText(text, Qt::MatchStartsWith | Qt::MatchCaseSensitive) != ryn::noRow;
  };
  const QString begun =
      beginsRow(line.placeholderText() + line.text()) ? line.placeholderText() : "";
  const QString typed = begun + line.text();
  const int caret = static_cast<int>(begun.size()) + line.cursorPosition();
  setText(typed.toStdString());
  line.setCursorPosition(caret);
  raise(ryn::editEvent);
  if (line.text().isEmpty() && beginsRow(typed)) line.setPlaceholderText(typed);
}

void DSComboBox::setRows(const std::vector<IString>& rows) {
  const IString shown = text();
  QStringList items;
  for (const IString& row : rows) items.append(QString::fromStdString(row));
  guard().bypass([&] {
    widgetAs<QComboBox>().clear();
    widgetAs<QComboBox>().addItems(items);
  });
  setText(shown);
}

void DSComboBox::addRow(const IString& row) {
  const IString shown = text();
  guard().bypass([&] { widgetAs<QComboBox>().addItem(QString::fromStdString(row)); });
  setText(shown);
}

void DSComboBox::setText(const IString& text) { setText(text, widgetAs<QComboBox>().findText("")); }

void DSComboBox::setText(const IString& text, int otherwise) {
  auto& combo = widgetAs<QComboBox>();
  const QString shown = QString::fromStdString(text);
  const bool isOtherwise = text.empty() || combo.itemText(otherwise) == shown;
  const int equal = isOtherwise ? ryn::noRow : combo.findText(shown);
  const int row = equal == ryn::noRow ? otherwise : equal;
  if (row != combo.currentIndex()) guard().bypass([&] { combo.setCurrentIndex(row); });
  TextControl::setText(text);
  guard().line.setPlaceholderText({});
}

// An assistive tool sets the text without typing it.
int DSComboBox::selection() const {
  const auto& combo = widgetAs<QComboBox>();
  const QString shown = combo.currentText();
  const bool agree = shown.isEmpty() || shown == combo.itemText(combo.currentIndex());
  const int equal = agree ? ryn::noRow : combo.findText(shown);
  return equal == ryn::noRow ? combo.currentIndex() : equal;
}

IString DSComboBox::selectedRow() const {
  return widgetAs<QComboBox>().itemText(selection()).toStdString();
}

void DSComboBox::setReadOnly(bool readOnly) {
  TextControl::setReadOnly(readOnly);
  guard().line.setPalette(widget().palette());
}

DSNumericSpinButton::DSNumericSpinButton(IWindow& parent, ryn::ControlId id, ryn::Label label)
    : LabelledControl(parent, id, label, std::make_unique<SpinBox>()) {
  QObject::connect(&widgetAs<QSpinBox>(), &QSpinBox::valueChanged,
                   [this] { raise(ryn::editEvent); });
}

void DSNumericSpinButton::setRange(int lowest, int highest) {
  const QSignalBlocker quiet(widget());
  widgetAs<QSpinBox>().setRange(lowest, highest);
}

int DSNumericSpinButton::number() const { return widgetAs<QSpinBox>().value(); }

void DSNumericSpinButton::setNumber(int number) {
  const QSignalBlocker quiet(widget());
  widgetAs<QSpinBox>().setValue(number);
}

DSListBox::DSListBox(IWindow& parent, ryn::ControlId id, ryn::Label label)
    : LabelledControl(parent, id, label, std::make_unique<ListBox>()) {
  // The grid says how much room a list box gets.
  widget().setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  widget().setMinimumWidth(widthOf(widget(), 14));
}

void DSListBox::setRows(const std::vector<IString>& rows) {
  auto& list = widgetAs<QListWidget>();
  list.clear();
  for (const IString& row : rows) list.addItem(QString::fromStdString(row));
}

int DSListBox::count() const { return widgetAs<QListWidget>().count(); }

int DSListBox::selection() const {
  const auto selected = widgetAs<QListWidget>().selectionModel()->selectedIndexes();
  return selected.isEmpty() ? ryn::noRow : selected.first().row();
}

DSCheckBox::DSCheckBox(IWindow& parent, ryn::ControlId id, ryn::TextId text)
    : SettingButton(parent, id, ryn::resourceText(text), std::make_unique<Clickable<QCheckBox>>()) {
}

void DSCheckBox::dependOn(const DSCheckBox& main) {
  widget().setAccessibleName(main.widget().accessibleName() + ": " + widget().accessibleName());
  isDependant_ = true;
}

DSRadioButton::DSRadioButton(IWindow& parent, ryn::ControlId id, ryn::TextId text)
    : DSRadioButton(parent, id, ryn::resourceText(text)) {}

DSRadioButton::DSRadioButton(IWindow& parent, ryn::ControlId id, const IString& text)
    : SettingButton(parent, id, text, std::make_unique<Clickable<QRadioButton>>()) {
  // A click on the button that is selected toggles nothing, and is a click all the same.
  auto& button = widgetAs<QRadioButton>();
  QObject::connect(&button, &QRadioButton::pressed, [this] { wasSelected_ = isSelected(); });
  QObject::connect(&button, &QRadioButton::clicked, [this] {
    if (wasSelected_) raise(ryn::selectedEvent);
  });
}

DSPushButton::DSPushButton(IWindow& parent, ryn::ControlId id, ryn::TextId text)
    : IWindow(&parent, id, std::make_unique<QPushButton>(literal(caption(text)))) {
  widget().setAccessibleName(caption(text));
  widget().setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QObject::connect(&widgetAs<QPushButton>(), &QPushButton::clicked,
                   [this] { raise(ryn::commandEvent); });
}
