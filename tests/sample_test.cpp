/*
 * Drives the notebooks that can be reached from the host's list of DBDs and checks that saving or
 * cancelling them untouched has no effect, that a change taken back is no edit, and that pages and
 * menus can be read and worked. The tests share one walk, which opens notebooks from the outside
 * in and hands them to a callback from the inside out. The page checks work on a flat list of
 * controls, with places measured from the page's corner. The last two tests check a page or menu
 * at its first visit only.
 */
#include <algorithm>
#include <set>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include "tests/support/desk.h"

using namespace driver;

namespace {

/// Visits every notebook of the sample.
class Sample : public Desk {
 protected:
  using Visit = std::function<void(const Notebook&)>;

  /// `leave` must close the notebook.
  void walk(const Visit& leave) {
    // An owner stays open while the notebooks opened from it are visited, so the callback gets
    // fields first, then their segment, and the DBD last.
    for (const std::string& name : host().rows("dbds")) {
      SCOPED_TRACE(name);
      const Notebook dbd = openDbd(name);
      // Not every DBD has this list or the button below, so has() is asked before a page is used.
      if (dbd.has(8004)) {
        for (const std::string& segment : dbd.page(8046).rows(8004)) {
          walkSegment(openSegment(dbd, segment), leave);
        }
      }
      if (dbd.has(8343) && dbd.page(8054).isEnabled(8343)) {
        dbd.page(8054).click(8343);
        leave(xdfldNotebook());
      }
      leave(dbd);
    }
  }

 private:
  // Must leave the segment last, because its fields and its XDFLD are opened from it.
  static void walkSegment(const Notebook& segment, const Visit& leave) {
    SCOPED_TRACE(segment.title());
    if (segment.has(8002)) {
      for (const std::string& field : segment.rows(8002)) leave(openField(segment, field));
    }
    // With no rows in the list there is nothing to open.
    if (segment.has(8006) && !segment.rows(8006).empty()) {
      leave(openXdfld(segment));
    }
    leave(segment);
  }
};

TEST_F(Sample, OkWithoutEditsChangesNothing) {
  const Texts before = dump();
  walk([](const Notebook& notebook) {
    notebook.ok();
    EXPECT_FALSE(notebook.isOpen());
  });
  // Compared once, after the whole walk, so a write by any of the notebooks shows up here.
  EXPECT_EQ(dump(), before);
}

// A question put to the user would show as a notebook that is still open after cancel.
TEST_F(Sample, CancelWithoutEditsAsksNothing) {
  walk([](const Notebook& notebook) {
    notebook.cancel();
    EXPECT_FALSE(notebook.isOpen());
  });
}

/// The controls and labels of a page, without the parts that Qt makes them of.
std::vector<QWidget*> controlsOn(const QWidget& page) {
  std::vector<QWidget*> controls;
  for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Compares the exact class: a bare QWidget is taken as a container and searched further, while
    // a label or group box, though derived from QWidget, counts as a control and its inner parts
    // are not listed.
    const bool holdsOthers = child->metaObject() == &QWidget::staticMetaObject;
    for (QWidget* control : holdsOthers ? controlsOn(*child) : std::vector{child}) {
      controls.push_back(control);
    }
  }
  return controls;
}

// Controls may sit in different containers, so their places can be compared only after mapping
// them to the page.
QRect placeOn(const QWidget& page, const QWidget& control) {
  return {control.mapTo(&page, QPoint()), control.size()};
}

// Needs a page that is shown, since isVisible() is false for controls of a hidden one.
void expectLegible(const QWidget& page) {
  const std::vector<QWidget*> controls = controlsOn(page);
  for (const QWidget* control : controls) {
    SCOPED_TRACE(control->objectName().toStdString());
    const QRect place = placeOn(page, *control);
    EXPECT_TRUE(control->isVisible() && page.rect().contains(place)) << "is not on the page";

    // Labels and buttons share no class that has a text, so it is read as a Qt property.
    if (control->inherits("QLabel") || control->inherits("QAbstractButton")) {
      EXPECT_FALSE(control->property("text").toString().isEmpty()) << "has no text";
      EXPECT_GE(control->width(), control->sizeHint().width()) << "is clipped";
    }
    if (control->focusPolicy() != Qt::NoFocus) {
      EXPECT_FALSE(control->accessibleName().isEmpty()) << "has no accessible name";
    }
    for (const QWidget* other : controls) {
      // A group box may enclose other controls without counting as an overlap. Each pair is met
      // twice, once from either side, so both directions have to be let through.
      const bool frames = other->inherits("QGroupBox") && placeOn(page, *other).contains(place);
      const bool isFramed = control->inherits("QGroupBox") && place.contains(placeOn(page, *other));
      EXPECT_TRUE(other == control || frames || isFramed ||
                  !place.intersects(placeOn(page, *other)))
          << "overlaps " << other->objectName().toStdString();
    }
  }
}

/// From the tabs, Tab goes through the enabled controls in reading order, and ends at OK.
void expectNaturalTabOrder(const QWidget& page) {
  QWidget& frame = *page.window();
  frame.activateWindow();
  settle();
  // Qt itself gives the tab bar of a QTabWidget this name. Starting there makes the first Tab lead
  // into the page.
  frame.findChild<QWidget*>("qt_tabwidget_tabbar")->setFocus();

  std::set<QWidget*> reached;
  // An empty QRect has its bottom at -1, so the first control passes the order check wherever it
  // lies on the page.
  QRect before;
  for (QTest::keyClick(frame.focusWidget(), Qt::Key_Tab); page.isAncestorOf(frame.focusWidget());
       QTest::keyClick(frame.focusWidget(), Qt::Key_Tab)) {
    SCOPED_TRACE(frame.focusWidget()->objectName().toStdString());
    // Besides reporting the fault, the assertion ends the loop when Tab circles within the page
    // and would never leave it.
    ASSERT_TRUE(reached.insert(frame.focusWidget()).second) << "is reached twice";
    const QRect now = placeOn(page, *frame.focusWidget());
    // The next control lies wholly below the last one, or to its right in a row that overlaps.
    // After one that spans x 0 to 99 and y 10 to 30, a control at x 110 and y 12 is in order, and
    // one at x 0 and y 20 is not.
    EXPECT_TRUE(now.top() > before.bottom() ||
                (now.left() > before.right() && now.bottom() > before.top()))
        << "is out of order";
    before = now;
  }
  EXPECT_EQ(frame.focusWidget()->objectName(), "ok");

  for (QWidget* control : controlsOn(page)) {
    // The arrow keys lead through a group of radio buttons.
    if (!control->isEnabled() || control->inherits("QRadioButton")) continue;
    // Works both ways: a control that takes focus must have been reached, and one that takes none
    // must not.
    EXPECT_EQ(reached.contains(control), control->focusPolicy() != Qt::NoFocus)
        << control->objectName().toStdString();
  }
}

/// Clicks a box or a radio button, or types the last character of a text again, and then clicks
/// every button that the change has left otherwise: each control ends as it was.
void changeAndTakeBack(const QWidget& page, QWidget& control) {
  // Fetched once, so that an index means the same button in every list of states.
  const auto buttons = page.findChildren<QAbstractButton*>();
  const auto states = [&] {
    QList<bool> checked;
    for (const QAbstractButton* button : buttons) checked.push_back(button->isChecked());
    return checked;
  };
  const QList<bool> before = states();
  const auto click = [](QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  };

  // A group of radio buttons in which none is set cannot go back to that.
  const auto isSetIn = [](const QWidget* group) {
    return std::ranges::any_of(group->findChildren<QRadioButton*>(), &QRadioButton::isChecked);
  };
  // Push buttons, read-only lines and radio buttons of an unset group fall through both branches
  // and are left alone.
  if (control.inherits("QCheckBox") ||
      (control.inherits("QRadioButton") && isSetIn(control.parentWidget()))) {
    click(qobject_cast<QAbstractButton*>(&control));
  } else if (auto* line = control.inherits("QLineEdit") ? qobject_cast<QLineEdit*>(&control)
                                                        : control.findChild<QLineEdit*>();
             line && !line->isReadOnly()) {
    line->setFocus();
    QTest::keyClick(line, Qt::Key_End);
    const QString text = line->text();
    // A line that refuses letters stays empty after the A and gets a digit instead; the backspace
    // then empties it again. A filled line goes from BOOK to BOO and back to BOOK.
    if (text.isEmpty()) {
      QTest::keyClicks(line, "A");
      if (line->text().isEmpty()) QTest::keyClicks(line, "1");
      QTest::keyClick(line, Qt::Key_Backspace);
    } else {
      QTest::keyClick(line, Qt::Key_Backspace);
      QTest::keyClicks(line, text.right(1));
    }
    settle();
  }
  // One click can switch other buttons, so the comparison is repeated, but at most three times in
  // case two buttons keep undoing each other. A radio button cannot be clicked off, so it is
  // clicked only if it was on before.
  for (int round = 0; round < 3 && states() != before; ++round) {
    for (qsizetype i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->isChecked() != before[i] &&
          (before[i] || buttons[i]->inherits("QCheckBox"))) {
        click(buttons[i]);
      }
    }
  }
  EXPECT_EQ(states(), before) << control.objectName().toStdString();
}

TEST_F(Sample, AControlChangedAndTakenBackIsNoEdit) {
  walk([](const Notebook& notebook) {
    for (const int tab : notebook.tabs()) {
      const Panel page = notebook.page(tab);
      // In a list editor the entries are those of the highlighted row.
      for (auto* list : page.widget().findChildren<QAbstractItemView*>()) {
        // The panel selects by object name, which leaves out unnamed views, and an empty list has
        // no first row.
        if (!list->objectName().isEmpty() && list->model()->rowCount() > 0) {
          page.selectAt(list->objectName().toStdString().c_str(), 0);
        }
      }
      for (QWidget* control : controlsOn(page.widget())) {
        if (control->isEnabled()) changeAndTakeBack(page.widget(), *control);
      }
    }
    // Cancel is the real check: had a change been kept as an edit, the notebook would not close at
    // once.
    notebook.cancel();
    EXPECT_FALSE(notebook.isOpen()) << notebook.title();
  });
}

// With RYNUID_PICTURES set to a folder, the test also leaves a picture of every page there.
TEST_F(Sample, EveryPageIsLegibleAndCanBeWorkedFromTheKeyboard) {
  const std::string pictures = qgetenv("RYNUID_PICTURES").toStdString();
  std::set<std::string> seen;
  walk([&](const Notebook& notebook) {
    const QSize needed = notebook.widget().sizeHint();
    EXPECT_TRUE(needed.width() <= 1300 && needed.height() <= 700) << "needs a larger screen";
    for (const int tab : notebook.tabs()) {
      // Serves both as the key that lets a page be checked once and as the name of its picture.
      const std::string name =
          notebook.widget().objectName().toStdString() + "-page-" + std::to_string(tab);
      if (!seen.insert(name).second) continue;
      SCOPED_TRACE(name);
      const Panel page = notebook.page(tab);
      expectLegible(page.widget());
      expectNaturalTabOrder(page.widget());
      if (!pictures.empty()) page.grab(pictures + '/' + name + ".png");
    }
    notebook.cancel();
  });
  // Pages that are never reached are never checked, so losing one from the sample has to fail
  // here.
  EXPECT_EQ(seen.size(), 29U) << "the sample no longer reaches every page";
}

// With RYNUID_PICTURES set to a folder, the test also leaves a picture of each open menu there.
TEST_F(Sample, EveryMenuShowsItsCommandsAndLinesBetweenThem) {
  const std::string pictures = qgetenv("RYNUID_PICTURES").toStdString();
  std::set<std::string> seen;
  walk([&](const Notebook& notebook) {
    const std::string name = notebook.widget().objectName().toStdString();
    if (seen.insert(name).second) {
      SCOPED_TRACE(name);
      auto& bar = *notebook.widget().findChild<QMenuBar*>();
      QMenu& menu = *bar.actions().front()->menu();
      QTest::mouseClick(&bar, Qt::LeftButton, {},
                        bar.actionGeometry(bar.actions().front()).center());
      settle();
      ASSERT_TRUE(menu.isVisible());
      for (const QAction* action : menu.actions()) {
        // Tests both directions: a line has no text, and a command must have some.
        EXPECT_EQ(action->text().isEmpty(), action->isSeparator())
            << action->objectName().toStdString();
      }
      // Two kinds of notebook have a menu with two lines in it; the menus of the others have none.
      const bool hasDelete = name == "notebook-8101" || name == "notebook-8133";
      EXPECT_EQ(std::ranges::count_if(menu.actions(), &QAction::isSeparator), hasDelete ? 2 : 0);
      if (!pictures.empty()) {
        menu.grab().save(QString::fromStdString(pictures + '/' + name + "-menu.png"));
      }
      // An open popup takes mouse and keyboard input, so it goes before the notebook is cancelled.
      menu.close();
    }
    notebook.cancel();
  });
  EXPECT_EQ(seen.size(), 4U);
}

}  // namespace
