/*
 * Puts an LXException on the screen as a modal Qt box and turns the button pressed back into a
 * ButtonType. faceOf() serves both directions: show() adds the buttons through it and afterwards
 * compares the answer with it. A box may therefore hold only one of goOn and cancel, which share a
 * Qt button.
 */
#include "platform/ui/message_box.h"

#include <utility>

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/ui/captions.h"
#include "platform/ui/window.h"

namespace {

struct Face {
  QMessageBox::StandardButton button;
  ryn::TextId text;
};

Face faceOf(DSMessageBox::ButtonType type) {
  using enum DSMessageBox::ButtonType;
  switch (type) {
    case yes:
      return {QMessageBox::Yes, 104};
    case no:
      return {QMessageBox::No, 105};
    case store:
      return {QMessageBox::Save, 106};
    case discard:
      return {QMessageBox::Discard, 107};
    case goOn:
      return {QMessageBox::Cancel, 108};
    case cancel:
      break;
  }
  return {QMessageBox::Cancel, 103};
}

}  // namespace

DSMessageBox::DSMessageBox(LXException message, IWindow* owner)
    : message_(std::move(message)), owner_(owner) {}

void DSMessageBox::show() {
  QMessageBox box(owner_ ? &owner_->widget() : nullptr);
  box.setObjectName(QString::fromStdString(message_.messageId()));
  box.setWindowTitle(QString::fromStdString(title_));
  // RYN3099E gets the critical icon, RYN3030W the warning one.
  box.setIcon(message_.messageId().ends_with('E') ? QMessageBox::Critical : QMessageBox::Warning);
  // As rich text, a name such as BOOKREC<MAIN:V1> would lose its end.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(message_.what()));

  for (const Button& button : buttons_) {
    const Face face = faceOf(button.type);
    box.addButton(face.button);
    box.button(face.button)->setText('&' + ryn::caption(face.text));
    box.setEscapeButton(face.button);
    if (button.isDefault) box.setDefaultButton(face.button);
  }

  // Without buttons Qt adds an OK of its own, which matches none of them, and response_ stays as
  // it was.
  const int answer = box.exec();
  for (const Button& button : buttons_) {
    if (faceOf(button.type).button == answer) response_ = button.type;
  }
}

void ryn::showMessage(const LXException& message, IWindow* owner, TextId titleId) {
  DSMessageBox box(message, owner);
  box.setTitle(titleId);
  box.show();
}
