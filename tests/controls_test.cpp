/*
 * Drives real Qt widgets with simulated keys, clicks, clipboard pastes, drops and wheel turns,
 * then compares their state and the events they raised with exact expectations. Control events
 * reach the form's handler and list rows report their own selection and opening, and both write to
 * one shared text log, so a single comparison checks content, count and order. Reading that log
 * empties it, which lets a test check one phase of input at a time. A hook called from the handler
 * lets a test change controls, or throw, in the middle of an event.
 */
#include <array>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "platform/model/validators.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag.h"
#include "platform/ui/list_control.h"
#include "tests/support/desk.h"

using namespace driver;

namespace {

constexpr ryn::TextId kAnyText = 35064;

enum Id { entryId = 1, comboId, spinId, boxId, firstId, secondId, buttonId, listBoxId };
constexpr int listId = 8004;

// Reports to a log owned by someone else, held by reference, so that log must outlive the row. A
// copy made by objectCopy writes to the same log as the row it came from.
class Row : public ICnrObj {
 public:
  Row(const IString& name, Texts& log) : ICnrObj(name, 5011, {name}), log_(log) {}

  void handleOpen(ICnrCtl* /*list*/) override { log_.push_back("open " + text()); }
  void handleSelectedChange(ICnrCtl* /*list*/, bool selected) override {
    log_.push_back((selected ? "select " : "deselect ") + text());
  }
  Handle objectCopy() const override { return std::make_shared<Row>(*this); }

 private:
  Texts& log_;
};

class List : public ICnrCtl {
 public:
  List(IWindow& parent, Selection selection, Texts& log) : ICnrCtl(parent, listId, selection) {
    setHeadings({kAnyText});
    for (const char* name : {"A", "B", "C"}) addObject(std::make_shared<Row>(name, log));
  }

  const IDMItemProvider& itemProvider() const override { return provider_; }
  bool accepts(const ICnrObj& /*object*/) const override { return false; }

 private:
  IDMItemProviderFor<IDMItem> provider_;
};

/// A window with one control of each kind, which notes the events that reach it.
class Form : public IWindow {
 public:
  // The list can take grid and log here because both are declared ahead of it and are therefore
  // built first. Moving list above either of them would hand it a reference to an unbuilt member.
  explicit Form(ICnrCtl::Selection selection = ICnrCtl::Selection::optional)
      : IWindow(nullptr, 0, std::make_unique<QDialog>()), list(grid, selection, log) {
    int row = 0;
    // The order here sets the row numbers: row grows by 2 before each use, so the entry gets 2 and
    // the list, the ninth control, gets 18.
    for (IWindow* control : std::initializer_list<IWindow*>{&entry, &combo, &spin, &box, &first,
                                                            &second, &button, &listBox, &list}) {
      grid.addToCell(*control, 2, row += 2);
    }
    grid.layOut();
    combo.setRows({"ONE", "TWO"});
    listBox.setRows({"ONE", "TWO"});
    // Return in the entry presses this button, which the test of the Enter key uses to show that
    // the key does reach a default button when the list does not take it.
    static_cast<QPushButton&>(button.widget()).setDefault(true);
    widget().show();
    widget().activateWindow();
    settle();
  }

  /// The events since the last call.
  Texts events() { return std::exchange(log, {}); }

  Texts log;
  // Starts as a function that does nothing, since handleEvent calls it unchecked and an empty
  // std::function would throw.
  std::function<void()> onEvent = [] {};
  Panel user{&widget()};
  DSMultiCellCanvas grid{*this, 0};
  DSEntryField entry{grid, entryId, {}};
  DSComboBox combo{grid, comboId};
  DSNumericSpinButton spin{grid, spinId, {}};
  DSCheckBox box{grid, boxId, kAnyText};
  DSRadioButton first{grid, firstId, kAnyText};
  DSRadioButton second{grid, secondId, kAnyText};
  DSPushButton button{grid, buttonId, kAnyText};
  DSListBox listBox{grid, listBoxId, {}};
  List list;

 private:
  // Logs before calling the hook, so the event is on record even when the hook throws.
  bool handleEvent(IEvent& event) override {
    log.push_back(said(event.id(), event.controlId()));
    onEvent();
    return true;
  }

 public:
  // Recorded and expected lines both come from here, so they cannot differ in wording. Event 3 of
  // control 1 reads "event 3 of 1".
  static std::string said(ryn::EventId event, ryn::ControlId control) {
    return "event " + std::to_string(event) + " of " + std::to_string(control);
  }
};

std::string edited(Id control) { return Form::said(ryn::editEvent, control); }
std::string selected(Id control) { return Form::said(ryn::selectedEvent, control); }

// GoogleTest builds a new fixture for each test, so each one starts with fresh controls, an empty
// log and a hook that does nothing.
class Controls : public testing::Test, protected Form {
 protected:
  QLineEdit& line() const { return user.find<QLineEdit>(entryId); }

  // Placing the caret also clears a selection, so the paste inserts at the caret and replaces
  // nothing.
  void pasteAt(int caret, const char* text) const {
    QApplication::clipboard()->setText(text);
    line().setCursorPosition(caret);
    QTest::keyClick(&line(), Qt::Key_V, Qt::ControlModifier);
  }

  /// Whether the entry took the text.
  bool drop(const char* text) const {
    // Success is judged by the text alone: a drop that leaves it as it was counts as refused.
    const std::string before = entry.text();
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&line(), &enter);
    QDropEvent dropped({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&line(), &dropped);
    return entry.text() != before;
  }
};

TEST_F(Controls, WhatTheProgramSetsRaisesNoEvent) {
  entry.setText("text");
  entry.upperCase();
  combo.setText("TWO");
  combo.setRows({"TWO", "THREE"});
  combo.addRow("FOUR");
  spin.setRange(1, 5);
  spin.setNumber(3);
  box.select();
  box.offer(false);
  first.select();
  second.select();
  second.deselect();

  EXPECT_THAT(events(), IsEmpty());
  EXPECT_FALSE(first.isSelected() || second.isSelected());
  EXPECT_EQ(combo.selection(), 0) << "The text stays, and finds its row among the new ones";
}

TEST_F(Controls, TypingKeepsToTheValidatorAndTheLimit) {
  entry.accept<QVRIdentifierValidator>(4);
  // The space and the hyphen are refused; a, $, 1 and b fill the limit of 4, and c and d find no
  // room. That makes four edits from eight keys.
  user.type(entryId, "a -$1bcd");
  EXPECT_EQ(entry.text(), "a$1b");
  EXPECT_EQ(events(), Texts(4, edited(entryId))) << "A refused key is no edit";

  user.type(entryId, "-");
  EXPECT_EQ(entry.text(), "a$1b") << "A refused key does not delete the selection";
}

TEST_F(Controls, APasteIsCutToTheLimitOrRefusedWhole) {
  struct Case {
    const char* before;
    int caret;
    const char* pasted;
    const char* after;
  };
  entry.accept<QVRIdentifierValidator>(4);
  // Room is what the limit leaves beside the present text: AB leaves 2, so XYZ is cut to XY and
  // lands between A and B. A character the validator refuses rejects the whole paste, so "B C"
  // does not even add its B.
  for (const auto& [before, caret, pasted, after] : std::initializer_list<Case>{
           {"", 0, "ABCDEFG", "ABCD"},
           {"AB", 1, "XYZ", "AXYB"},
           {"AA", 0, "AAB", "AAAA"},
           {"ABCD", 2, "X", "ABCD"},
           {"A", 1, "B C", "A"},
           {"A", 1, "Ä", "A"},
       }) {
    SCOPED_TRACE(pasted);
    entry.setText(before);
    pasteAt(caret, pasted);
    EXPECT_EQ(entry.text(), after);
    EXPECT_EQ(events().size(), entry.text() == before ? 0U : 1U);
  }
}

TEST_F(Controls, FreeTextIsOneLineAndIsNeverCutInsideACharacter) {
  entry.setLimit(3);
  pasteAt(0, "a\nb");
  EXPECT_THAT(entry.text(), testing::Not(HasSubstr("\n")));
  // In the UTF-16 units of QString this is 1 + 1 + 2 = 4 long, so a cut at 3 would split the
  // emoji's pair. The whole character is dropped instead, leaving 2 units.
  user.paste(entryId, "äö😀");
  EXPECT_EQ(entry.text(), "äö");
}

TEST_F(Controls, ATextOfTheProgramMayBreakTheRulesAndCanBeMended) {
  entry.accept<QVRIntegerValidator>(3);
  entry.setText("1-2345");
  user.press(entryId, Qt::Key_End).press(entryId, Qt::Key_6);
  EXPECT_EQ(entry.text(), "1-2345");
  // Deleting is allowed although the text stays over the limit at first. Four steps take "1-2345"
  // to "1-", where the 7 fits within 3.
  for (int i = 0; i < 4; ++i) user.press(entryId, Qt::Key_Backspace);
  user.press(entryId, Qt::Key_7);
  EXPECT_EQ(entry.text(), "1-7");
}

TEST_F(Controls, UndoingBackToSuchATextDoesNotLiftTheRules) {
  entry.accept<QVRIntegerValidator>(3);
  entry.setText("1-2345");
  user.press(entryId, Qt::Key_End).press(entryId, Qt::Key_Backspace);
  user.type(entryId, "").press(entryId, Qt::Key_Z, Qt::ControlModifier);
  const std::string restored = entry.text();
  // One undo may restore the text before or after the Backspace, and this accepts both. Either is
  // over the limit of 3, so the X that follows must be refused.
  ASSERT_THAT(restored, HasSubstr("1-234"));
  user.press(entryId, Qt::Key_End).press(entryId, Qt::Key_X);
  EXPECT_EQ(entry.text(), restored);
}

TEST_F(Controls, UpperCasingLeavesTheCaret) {
  // Upper-casing inside the edit event does not recurse, because a text set by the program raises
  // no event.
  onEvent = [this] {
    entry.upperCase();
    combo.upperCase();
  };
  for (const Id control : {entryId, comboId}) {
    user.type(control, "ad").press(control, Qt::Key_Left);
    // The caret stands between A and D. Were it to jump to the end after the b, the c would land
    // behind the D and give "ABDC".
    QTest::keyClicks(&user.find(control), "bc");
    EXPECT_EQ(user.text(control), "ABCD");
  }
}

TEST_F(Controls, ADisplayFieldCanBeCopiedAndNotChanged) {
  entry.setText("SHOWN");
  // Shows that a drop works on an ordinary entry; without this, the refusal expected below would
  // prove nothing.
  ASSERT_TRUE(drop("X"));
  entry.setText("SHOWN");
  events();

  DSNoCharactersAllowed::handleEventsFor(entry);
  user.type(entryId, "X").type(entryId, "").paste(entryId, "X");
  user.press(entryId, Qt::Key_X, Qt::ControlModifier).press(entryId, Qt::Key_Backspace);
  EXPECT_FALSE(drop("X"));
  user.press(entryId, Qt::Key_A, Qt::ControlModifier)
      .press(entryId, Qt::Key_C, Qt::ControlModifier);

  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "SHOWN");
  EXPECT_THAT(events(), IsEmpty());
  EXPECT_NE(line().palette().base(), widget().palette().base()) << "looks like any other entry";
}

TEST_F(Controls, ChoosingARowIsOneEditAlsoWhenItIsShown) {
  // Choosing the row already shown counts as an edit too, hence three events: TWO, TWO again, and
  // Up to ONE.
  user.choose(comboId, "TWO").choose(comboId, "TWO").press(comboId, Qt::Key_Up);
  EXPECT_EQ(events(), Texts(3, edited(comboId)));
  EXPECT_EQ(combo.text(), "ONE");
}

TEST_F(Controls, AComboBoxSelectsTheRowThatEqualsItsText) {
  user.type(comboId, "TWO");
  EXPECT_EQ(combo.selection(), 1);
  user.press(comboId, Qt::Key_Backspace);
  EXPECT_EQ(combo.text(), "TW");
  EXPECT_EQ(combo.selection(), ryn::noRow);

  // Differs from the row ONE only in case. Qt's default completer ignores case, so moving to
  // another control is where the text could be altered.
  user.type(comboId, "one").press(entryId, Qt::Key_End);
  EXPECT_EQ(combo.text(), "one") << "Leaving the box completes nothing";
  user.find<QComboBox>(comboId).setCurrentText("ONE");
  EXPECT_EQ(combo.selection(), 0);
  combo.setText("OTHER", 7);
  EXPECT_EQ(combo.text(), "OTHER");
  EXPECT_EQ(combo.selection(), ryn::noRow);
}

TEST_F(Controls, AReadOnlyComboBoxTakesNoKey) {
  combo.setText("ONE");
  combo.setReadOnly(true);
  // F4 normally opens the popup of a QComboBox, so the lack of an active popup is checked as well
  // as the text.
  user.type(comboId, "TWO").press(comboId, Qt::Key_Down).press(comboId, Qt::Key_F4);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(combo.text(), "ONE");
  EXPECT_THAT(events(), IsEmpty());
}

TEST_F(Controls, AWheelThatPassesOverChangesNothing) {
  // Starts on the second row because the wheel turns upward below: from the first row there would
  // be nowhere to go and the test would pass regardless.
  combo.setText("TWO");
  entry.setFocus();
  for (const Id control : {comboId, spinId}) {
    QWheelEvent wheel({5, 5}, {5, 5}, {}, {0, 120}, {}, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&user.find(control), &wheel);
  }
  EXPECT_THAT(events(), IsEmpty());
}

// The box has the sizes of Qt's own policy for it, which it does without.
TEST_F(Controls, AComboBoxIsAsWideAsNineCharactersAndAnIconWhateverItsRows) {
  const auto sizesOf = [](const QComboBox& box) {
    const QSize hint = box.sizeHint();
    const QSize least = box.minimumSizeHint();
    return std::array{hint.width(), hint.height(), least.width(), least.height()};
  };
  // Hides the form's check box of the same name; within this test, box is the combo box widget.
  auto& box = user.find<QComboBox>(comboId);
  const std::vector<std::vector<IString>> rowsOfCases{
      {}, {"ONE", "TWO"}, {"A ROW THAT IS MUCH LONGER THAN NINE CHARACTERS"}};
  for (const int points : {7, 11, 26}) {
    for (const auto& rows : rowsOfCases) {
      QFont font = box.font();
      font.setPointSize(points);
      box.setFont(font);
      combo.setRows(rows);
      combo.setText(rows.empty() ? "" : rows.back());

      // A plain Qt box with the same font and rows serves as the yardstick, so no pixel sizes are
      // written down that would depend on style or platform.
      QComboBox byPolicy;
      byPolicy.setFont(font);
      byPolicy.setEditable(true);
      for (const IString& row : rows) byPolicy.addItem(QString::fromStdString(row));
      byPolicy.setMinimumContentsLength(9);
      byPolicy.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

      const std::string about =
          std::to_string(points) + " points, " + std::to_string(rows.size()) + " rows";
      EXPECT_EQ(sizesOf(box), sizesOf(byPolicy)) << about;
    }
  }
}

TEST_F(Controls, OnlyTheRadioButtonThatIsChosenRaisesAnEvent) {
  // A second click on the chosen button still raises an event, while the button that loses its
  // mark raises none. Up moves the choice back to the first button.
  user.click(firstId).click(secondId).click(secondId).press(secondId, Qt::Key_Up);
  EXPECT_THAT(events(), ElementsAre(selected(firstId), selected(secondId), selected(secondId),
                                    selected(firstId)));
  user.click(boxId).click(boxId);
  EXPECT_EQ(events(), Texts(2, selected(boxId)));
}

TEST_F(Controls, ARowIsDeselectedBeforeTheNextIsSelected) {
  EXPECT_EQ(list.selectedObject(), nullptr);
  user.select(listId, "A").press(listId, Qt::Key_Down).deselect(listId).select(listId, "C");
  // Removing the selected row C logs no "deselect C", so the log ends with its selection.
  list.removeSelectedObjects();
  EXPECT_THAT(events(),
              ElementsAre("select A", "deselect A", "select B", "deselect B", "select C"));
  EXPECT_EQ(user.selection(listId), "");
}

TEST_F(Controls, EnterOpensARowAndDoesNotPressTheDefaultButton) {
  user.doubleClick(listId, "B").press(listId, Qt::Key_Return);
  // Neither selecting in the list box nor Return there adds to the log, so the two openings of B
  // are all that follows its selection.
  user.select(listBoxId, "TWO").press(listBoxId, Qt::Key_Return);
  EXPECT_THAT(events(), ElementsAre("select B", "open B", "open B"));
  user.press(entryId, Qt::Key_Return);
  EXPECT_THAT(events(), ElementsAre(Form::said(ryn::commandEvent, buttonId)));
}

TEST_F(Controls, AFailureInAHandlerIsShownAndTheProgramGoesOn) {
  MessageReader reader;
  onEvent = [] { throw LXException("RYN3023E", {"<b>A</b>"}); };
  user.click(buttonId);
  onEvent = [] { throw std::runtime_error("unforeseen"); };
  user.click(boxId);

  // Stops the test on a wrong count, since the lines below index both messages.
  ASSERT_EQ(reader.unread.size(), 2U);
  EXPECT_THAT(reader.unread[0].text, HasSubstr("named <b>A</b>."));
  EXPECT_THAT(reader.unread[1].text, HasSubstr("unforeseen"));
}

TEST(ListThatAlwaysHasASelection, KeepsItAgainstClicksAndRemovals) {
  // Built directly rather than through the fixture, which has the default of an optional
  // selection.
  Form form(ICnrCtl::Selection::always);
  EXPECT_EQ(form.user.selection(listId), "A");
  form.user.select(listId, "C").deselect(listId);
  EXPECT_EQ(form.user.selection(listId), "C");
  form.list.removeSelectedObjects();
  EXPECT_EQ(form.user.selection(listId), "B");
  // The initial selection of A and the move to B after C is removed both go unlogged; only the
  // user's change from A to C is reported.
  EXPECT_THAT(form.events(), ElementsAre("deselect A", "select C"));
}

}  // namespace
