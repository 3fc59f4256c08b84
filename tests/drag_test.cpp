/*
 * Drags rows between the lists of DBD and segment windows and checks what a list offers, takes and
 * refuses. The fixture opens a window, selects a row and only then switches drag and drop on for
 * that list. From there a test either sends Qt drag events to the viewport or calls the item
 * classes directly, which needs no free space in the view. Results are read from the rows shown
 * and from the stored tables, because a row that a drop adds must not become a stored child.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "containers/lists.h"
#include "notebooks/segment_notebook.h"
#include "tests/support/desk.h"

using namespace driver;

namespace {

// Operations are bits, so one number holds the whole set that an item supports and can be compared
// at once.
constexpr unsigned kCopy = IDMOperation::copy;
constexpr unsigned kCopyOrMove = IDMOperation::copy | IDMOperation::move;

/// A host of its own, which switches drag and drop on.
class Drag : public Desk {
 protected:
  // What a test needs of one opened list. The control is a plain pointer obtained from
  // enableDragDropFor, and nothing here deletes it.
  struct List {
    Notebook notebook;
    Panel page;
    int id;
    ICnrCtl* control;

    // Read from the page at each call, so a copy kept in a variable serves as the picture before a
    // drop.
    Texts rows() const { return page.rows(id); }
    QAbstractItemView& view() const { return page.find<QAbstractItemView>(id); }
  };

  /// Opens the DBD, or that segment of it, and selects the first row of one of its lists.
  List open(const std::string& dbdName, const std::string& segment, int tab, int id) {
    // The name has to belong to a stored DBD, since the first hit is taken without asking whether
    // there is one.
    ryn::ObjectSearch search(DSGUI::current()->repository(), ryn::dbdTypeName, dbdName, {});
    RynuiDBDdata& dbd = dbds_.emplace_back(search.next(1).at(0).object);
    RynOuterWindow* window = RynuiwdWin::invoke(nullptr, &dbd);
    // The DBD's window is opened in either case. With a segment name, the segment's window takes
    // its place in the returned List while the DBD's stays open behind it.
    if (!segment.empty()) window = RynuiwsWin::invoke(nullptr, dbd.namedSegment(segment));

    const Notebook notebook(&window->widget());
    // This must be asked before the return statement, which is what makes the list accept drops.
    // The braces there are evaluated from left to right, so the first row is selected before the
    // control is fetched.
    EXPECT_FALSE(notebook.find<QAbstractItemView>(id).viewport()->acceptDrops());
    return {notebook, notebook.page(tab).selectAt(id, 0), id,
            IDMHandler::enableDragDropFor(*window, id)};
  }

  enum Place { onFirstRow, onEmptySpace };

  /// Returns whether the list took the drop.
  static bool drop(const QMimeData& cargo, const List& target, Place place, Qt::DropAction action) {
    QWidget* viewport = target.view().viewport();
    // Four pixels down lies in the first row. Two pixels above the lower edge is empty only while
    // the rows do not fill the view: in a viewport 200 high the point is at 198.
    const QPoint at(20, place == onFirstRow ? 4 : viewport->height() - 2);
    QDragEnterEvent enter(at, action, &cargo, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDropEvent dropped(at, action, &cargo, Qt::LeftButton, {});
    // A drop is delivered only after an accepted enter event, as in a real drag. A list that
    // refuses the enter event therefore counts as refusing the drop.
    if (enter.isAccepted()) QApplication::sendEvent(viewport, &dropped);
    return enter.isAccepted() && dropped.isAccepted();
  }

  // The cargo is made anew for each call from the source's control. The temporary that beginDrag
  // returns lasts to the end of the full expression, hence until the drop is over.
  static bool drag(const List& source, const List& target, Place place, Qt::DropAction action) {
    return drop(*IDMHandler::beginDrag(*source.control), target, place, action);
  }

  /// Copies the selected row onto the list's empty space, as a drop below rows that fill the view
  /// does.
  static bool copyOntoEmptySpace(const List& list) {
    const IDMItemProvider& items = list.control->itemProvider();
    const auto operation = std::make_shared<IDMSourceOperation>(IDMSourceOperation{*list.control});
    items.provideSourceItems(operation);
    // The null object stands for a drop that hits no row.
    IDMTargetDropEvent onEmptySpace{*list.control, nullptr};
    bool handled = false;
    for (const IDMItem::Handle& dragged : operation->items) {
      // No Qt event negotiates a mechanism on this path, so it is set by hand. Without one
      // targetDrop refuses the item, as the test of the nested item shows.
      dragged->selectedRmf = ryn::inProcessRmf();
      // The call stands to the left of the ||, so that it is made for every item. The other way
      // round, the first item handled would keep the later ones from being dropped.
      handled = items.provideTargetItemFor(dragged)->targetDrop(onEmptySpace) || handled;
    }
    return handled;
  }

 private:
  // The windows are given the address of an element, and a test may open several lists. A
  // std::list leaves its elements where they are when it grows, which a vector would not.
  std::list<RynuiDBDdata> dbds_;
};

// One list to open, with what its first row has to offer.
struct Family {
  const char* dbd;
  const char* segment;
  int tab;
  int list;
  /// The type text of the source item; empty when it is not replaced by a nested one.
  const char* type;
  // The expected mask for a drag within the process. Any other mechanism is probed with
  // text/plain, for which the mask must be 0.
  unsigned operations;
};

TEST_F(Drag, EachFamilyOffersItsItemsAndTakesOnlyWhatFallsOnEmptySpace) {
  // Taken once for all the families: each pass ends with OK and has to leave this same dump, so no
  // pass prepares the ground for the next.
  const Texts before = dump();
  for (const Family& family : std::initializer_list<Family>{
           {"MEMBERS", "", 8046, 8004, "", kCopyOrMove},
           {"MEMBERS", "MEMBER", 8057, 8002, "RynuicfObject", kCopyOrMove},
           {"MEMBERS", "MEMBER", 8068, 8006, "RynuicxObject", kCopyOrMove},
           {"BOOKS", "BOOK", 8065, 8003, "", kCopyOrMove},
           {"MEMBERS", "", 8047, 8005, "RynuictObject", kCopyOrMove},
           {"MEMBERS", "", 8056, 8001, "RynuiceObject", kCopy},
           {"FEES", "", 8052, 8000, "RynuicaObject", kCopyOrMove},
       }) {
    SCOPED_TRACE(family.list);
    const List list = open(family.dbd, family.segment, family.tab, family.list);
    const auto operation = std::make_shared<IDMSourceOperation>(IDMSourceOperation{*list.control});
    ASSERT_TRUE(list.control->itemProvider().provideSourceItems(operation));
    const IDMItem& item = *operation->items.at(0);
    EXPECT_EQ(item.type, family.type);
    EXPECT_EQ(item.supportedOperationsFor(ryn::inProcessRmf()), family.operations);
    EXPECT_EQ(item.supportedOperationsFor("text/plain"), 0U);

    Texts rows = list.rows();
    EXPECT_FALSE(drag(list, list, onFirstRow, Qt::CopyAction));
    // A list whose mask is kCopy, such as 8001, has to refuse the move, while the others accept
    // it. Even an accepted move within one list leaves its rows as they were.
    EXPECT_EQ(drag(list, list, onEmptySpace, Qt::MoveAction), family.operations == kCopyOrMove);
    EXPECT_EQ(list.rows(), rows);

    EXPECT_TRUE(drag(list, list, onEmptySpace, Qt::CopyAction));
    // open() selected the first row, so the copy is a second row with the same texts, placed at
    // the end.
    rows.push_back(rows.front());
    EXPECT_EQ(list.rows(), rows);

    list.notebook.ok();
    EXPECT_EQ(dump(), before);
  }
}

TEST_F(Drag, ALimitCountsChildrenAndNotTheRowsThatADropAdds) {
  // Each holder gets one child fewer than its limit.
  const auto fillUp = [this](const std::string& table, const std::string& holder, int id, int limit,
                             const std::string& more = "", const std::string& values = "") {
    const std::string own = holder + " = " + std::to_string(id);
    execute("WITH RECURSIVE n(i) AS (SELECT count(*) + 1 FROM " + table + " WHERE " + own +
            " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(limit - 1) +
            ") INSERT INTO " + table + " (" + holder + more + ") SELECT " + std::to_string(id) +
            values + " FROM n");
  };
  fillUp("segment", "dbd_id", 1, 255, ", name", ", 'S' || i");
  fillUp("field", "segment_id", 1, 255, ", name", ", 'F' || i");
  fillUp("xdfld", "segment_id", 1, 32, ", name", ", 'X' || i");
  fillUp("dataset", "dbd_id", 1, 10, ", group_name", ", 'G' || i");
  fillUp("area", "dbd_id", 10, 240, ", dd1_name", ", 'A' || i");
  fillUp("relationship", "parent_segment_id", 5, 255, ", parent_segment_name, child_segment_name",
         ", 'BOOK', 'C' || i");

  // For lists whose button opens a window for the new child. That the window opens is proof
  // enough, so it is cancelled.
  const auto opens = [](int window, int button) {
    return
        [=](const Panel& page) { openedBy(window, [&] { page.click(button); }).click("cancel"); };
  };
  const auto adds = [](int name) {
    return [=](const Panel& page) { page.type(name, "LAST").click(8030); };
  };
  const struct {
    const char* dbd;
    const char* segment;
    int tab, list;
    std::function<void(const Panel&)> addLast;
  } lists[] = {
      {"MEMBERS", "", 8046, 8004, opens(8101, 8030)},
      {"MEMBERS", "MEMBER", 8057, 8002, opens(8133, 8030)},
      {"MEMBERS", "MEMBER", 8068, 8006, opens(8102, 8030)},
      {"MEMBERS", "", 8047, 8005, adds(8051)},
      {"FEES", "", 8052, 8000, adds(8051)},
      {"BOOKS", "BOOK", 8065, 8003,
       [](const Panel& page) {
         search(page, 8192, "MEMBERS");
         page.choose(8190, "HOME").click(8030);
       }},
  };
  for (const auto& each : lists) {
    SCOPED_TRACE(each.list);
    const List list = open(each.dbd, each.segment, each.tab, each.list);
    // The copy comes first, so that rows and children differ when the last child is added. The
    // segment list then shows 255 rows for 254 children; a check that counted rows would refuse
    // the one child that still fits.
    ASSERT_TRUE(copyOntoEmptySpace(list));
    each.addLast(list.page);
    EXPECT_THAT(messages(), IsEmpty());
  }
}

TEST_F(Drag, RefusesRowsOfAnotherClassOrAnotherDbdAndWhatComesFromOutside) {
  const List segments = open("MEMBERS", "", 8046, 8004);
  const Texts rows = segments.rows();
  // The first source holds rows of another class, the second holds segments like the target's but
  // of another DBD.
  for (const List& source : {open("FEES", "", 8052, 8000), open("BOOKS", "", 8046, 8004)}) {
    EXPECT_FALSE(drag(source, segments, onEmptySpace, Qt::CopyAction));
    EXPECT_FALSE(drag(source, segments, onEmptySpace, Qt::MoveAction));
  }
  QMimeData forged;
  // The format is the right one, but no beginDrag stands behind the data, so the name of the
  // format alone must not open the list.
  forged.setData(QString::fromStdString(ryn::inProcessRmf()), "row");
  EXPECT_FALSE(drop(forged, segments, onEmptySpace, Qt::CopyAction));
  EXPECT_EQ(segments.rows(), rows);
}

TEST_F(Drag, ASecondRowOfASegmentDoesNotDoubleIt) {
  const List segments = open("MEMBERS", "", 8046, 8004);
  drag(segments, segments, onEmptySpace, Qt::CopyAction);
  // Rows 0 to 3 are the four segments, so row 4 is the copy of HOME that the drop added.
  segments.page.selectAt(8004, 4).click(44019);
  // HOME is the first segment and must still have none before it, though it was reached through
  // the last row. The cast relies on list 8004 being a RynuicsCnr.
  EXPECT_EQ(static_cast<RynuicsCnr*>(segments.control)->selectedChild()->previousSegment, nullptr);
  segments.page.select(8004, "HOME").click(44019);
  segments.notebook.ok();
  EXPECT_THAT(stored("SELECT name FROM segment WHERE dbd_id = 1 ORDER BY position"),
              ElementsAre("HOME", "MEMBER", "LOAN", "REMINDER"));
}

TEST_F(Drag, ANestedItemTakesACopyOnARowAndAddsNothing) {
  const List list = open("BOOKS", "BOOK", 8065, 8003);
  const auto source = std::make_shared<IDMItem>();
  source->object = list.control->objects().front();
  RynuiclCnr::RynuiplPnlDMItem nested(source);
  // The list's own items offer copy and move, as the table of families says for 8003, while the
  // nested item offers copy alone.
  EXPECT_EQ(nested.supportedOperationsFor(ryn::inProcessRmf()), kCopy);

  IDMTargetDropEvent onRow{*list.control, source->object};
  EXPECT_FALSE(nested.targetDrop(onRow)) << "no mechanism is selected yet";
  nested.selectedRmf = ryn::inProcessRmf();
  EXPECT_TRUE(nested.targetDrop(onRow));
  nested.operation = IDMOperation::move;
  EXPECT_FALSE(nested.targetDrop(onRow));
  EXPECT_THAT(list.rows(), ElementsAre("LOAN"));
}

TEST_F(Drag, AnItemWithoutARowKeepsItsTextsIsNotReplacedAndAddsNothing) {
  const List list = open("MEMBERS", "", 8047, 8005);
  const auto bare = std::make_shared<IDMItem>();
  bare->type = "Note";
  bare->sourceName = "memo";
  bare->selectedRmf = ryn::inProcessRmf();

  for (const int others : {1, 2}) {
    // The parentheses matter: they make a vector of that many handles to the same item, where
    // braces would list the values.
    const auto operation = std::make_shared<IDMSourceOperation>(
        IDMSourceOperation{*list.control, std::vector<IDMItem::Handle>(others, bare)});
    RynuictDMItem::generateSourceItems(operation);
    // The same pointer is still in front, so the item was not replaced. The image style changes
    // only with the second item.
    EXPECT_EQ(operation->items.front(), bare);
    EXPECT_EQ(operation->imageStyle == IDMSourceOperation::ImageStyle::oneForAll, others == 2);
  }

  // The mechanism was set on the bare item before this one is built from it, and the drop below is
  // accepted without setting it again.
  RynuictCnr::RynuiictUdcDMItem nested(bare);
  EXPECT_EQ(nested.type + nested.sourceName, "Notememo");
  IDMTargetDropEvent onEmpty{*list.control, nullptr};
  EXPECT_TRUE(nested.targetDrop(onEmpty));
  EXPECT_THAT(list.rows(), ElementsAre("MEMBGRP", "LOANGRP"));
}

TEST_F(Drag, PullingARowWithTheMouseRunsThroughTheFamily) {
  const List list = open("MEMBERS", "MEMBER", 8057, 8002);
  QWidget* viewport = list.view().viewport();
  DSTrace::setPattern("DMItem");
  testing::internal::CaptureStderr();
  // The pull of 70 pixels is well beyond Qt's default start distance of 10, so it counts as a drag
  // and not as a click.
  QTest::mousePress(viewport, Qt::LeftButton, {}, {20, 4});
  QTest::mouseMove(viewport, {90, 4});
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, {90, 4});
  DSTrace::setPattern("");

  // The three signatures cover replacing the source item, building the nested one and asking it
  // for its operations. Each is looked for by itself, so their order is not checked.
  EXPECT_THAT(
      testing::internal::GetCapturedStderr(),
      testing::AllOf(
          HasSubstr("RynuicfDMItem::generateSourceItems(const IDMSourceOperation::Handle&)"),
          HasSubstr("RynuicfCnr::RynuipfPnlDMItem::RynuipfPnlDMItem(const IDMItem::Handle&)"),
          HasSubstr("RynuicfCnr::RynuipfPnlDMItem::supportedOperationsFor(const IString&)")));
}

// A new child is its holder's from the start, so that deleting it from one row of the two that a
// copy gave it takes both, and OK stores nothing of it.
TEST_F(Drag, ANewChildThatIsDeletedLeavesTheRowThatACopyGaveIt) {
  const auto adds = [](std::vector<std::pair<int, std::string>> entries) {
    // The entries are captured by value, because the function is called long after the argument
    // has gone.
    return [=](const Panel& page) {
      for (const auto& [control, text] : entries) page.type(control, text);
      page.click(8030);
    };
  };
  const struct {
    const char* dbd;
    const char* segment;
    int tab, list, deleteButton;
    std::function<void(const Panel&)> add;
  } lists[] = {
      {"MEMBERS", "", 8047, 8005, 8043, adds({{8052, "TMPGRP"}, {8051, "TMPDD"}})},
      {"FEES", "", 8052, 8000, 8043,
       adds({{8051, "TMPAREA"},
             {8071, "4096"},
             {8080, "20"},
             {8081, "4"},
             {8066, "30"},
             {8068, "3"}})},
      {"MEMBERS", "", 8056, 8001, 8043, adds({{8213, "TMPEXIT"}})},
      {"MEMBERS", "LOAN", 8063, 8001, 8043, adds({{8213, "TMPEXIT"}})},
      {"BOOKS", "BOOK", 8065, 8003, 8316,
       [](const Panel& page) {
         search(page, 8192, "MEMBERS");
         page.choose(8190, "HOME").click(8030);
       }},
  };
  const Texts before = dump();
  for (const auto& each : lists) {
    SCOPED_TRACE(each.list);
    const List list = open(each.dbd, each.segment, each.tab, each.list);
    const Texts rows = list.rows();
    list.page.deselect(each.list);
    each.add(list.page);
    // The new child is the row after those counted before. In list 8047 these are rows 0 and 1, so
    // the child is row 2 and its copy row 3.
    list.page.selectAt(each.list, static_cast<int>(rows.size()));
    ASSERT_TRUE(copyOntoEmptySpace(list));
    ASSERT_THAT(list.rows(), testing::SizeIs(rows.size() + 2));

    // The deletion goes through the copy, and the row of the child itself has to vanish with it.
    list.page.selectAt(each.list, static_cast<int>(rows.size()) + 1).click(each.deleteButton);
    EXPECT_EQ(list.rows(), rows);
    list.notebook.ok();
    // For a segment, the notebook that was opened before it is still there and is confirmed too,
    // before the tables are compared.
    if (each.segment[0] != 0) notebook(8100).ok();
    EXPECT_EQ(dump(), before);
  }
}

}  // namespace
