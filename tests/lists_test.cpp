// What the seven lists show of their children.

#include <QAbstractItemView>

#include "tests/support/desk.h"

using namespace driver;

namespace {

// Turns one list of a notebook into plain lines, so that a single ElementsAre checks columns and
// rows together, order included.
class ListColumns : public Desk {
 protected:
  /// The headings, then the rows.
  static Texts shown(const Notebook& notebook, int list) {
    const QAbstractItemModel& model = *notebook.find<QAbstractItemView>(list).model();
    QStringList headings;
    // The headings come from the model and not from the header widget, in the model's column
    // order.
    for (int i = 0; i < model.columnCount(); ++i) {
      headings += model.headerData(i, Qt::Horizontal).toString();
    }
    Texts lines = notebook.table(list);
    // The joined headings become element 0, so row i of the table is element i + 1. An empty list
    // still gives this one line.
    lines.insert(lines.begin(), headings.join('|').toStdString());
    return lines;
  }
};

TEST_F(ListColumns, OfADbd) {
  // The exit's own options and those of its cascade are separate columns of the file: with
  // cascade_key = 0 the row shows NOKEY inside the cascade while its own Key column keeps KEY.
  execute(
      "UPDATE dataset SET free_block_frequency = '5' WHERE id = 2;"
      "UPDATE exit_routine SET with_data = 0, cascade_key = 0, cascade_path = 1 WHERE dbd_id = 1");
  const Notebook dbd = openDbd("MEMBERS");
  EXPECT_THAT(shown(dbd, 8004),
              ElementsAre("Name|Parent|Length in bytes", "MEMBER|0|60", "HOME|MEMBER|80",
                          "LOAN|MEMBER|24", "REMINDER|LOAN|14"));
  EXPECT_THAT(
      shown(dbd, 8005),
      ElementsAre(
          "Group name|DD name|Size in bytes|Device|Scan|Free block every|Free space %|Search",
          "MEMBGRP|MEMBDD|4096|DISK01|3|10|15|1", "LOANGRP|LOANDD|8192|DISK02|3|5||"));
  EXPECT_THAT(shown(dbd, 8001), ElementsAre("Routine|Data|Key|Path|Log|Cascade",
                                            "AUDIT|NODATA|KEY|NOPATH|LOG|CASCADE,NOKEY,DATA,PATH"));
  // Two headings read Overflow, so only the position tells them apart: FEENORTH has 4 beside its
  // unit of work of 20, and 10 beside its 100 root units.
  EXPECT_THAT(shown(openDbd("FEES"), 8000),
              ElementsAre("DD name|Size in bytes|Unit of work|Overflow|Root units|Overflow|Device",
                          "FEENORTH|4096|20|4|100|10|DISK06", "FEESOUTH|4096|20|4|60|6|DISK07"));
}

TEST_F(ListColumns, OfASegment) {
  // Options that count only together with another one.
  execute(
      "UPDATE field SET multiple_sequence = 1 WHERE name = 'SURNAME';"
      "UPDATE exit_routine SET cascade_key = 1 WHERE name = 'LOANLOG'");
  const Notebook dbd = openDbd("MEMBERS");
  const Notebook member = openSegment(dbd, "MEMBER");
  // SURNAME stays N although multiple_sequence is 1, because it is no sequence field. LOANLOG
  // below likewise stays NOCASCADE with cascade_key = 1.
  EXPECT_THAT(shown(member, 8002),
              ElementsAre("Name|Length in bytes|Start|Type|Sequence field", "CARDNO|10|1|C|U",
                          "SURNAME|30|11|C|N", "FORENAME|20|41|C|N"));
  EXPECT_THAT(shown(member, 8006),
              ElementsAre("Segment|DBD|XDFLD|Pointer", "NAMEKEY|NAMEIX<MAIN:V1>|BYNAME|INDX"));
  EXPECT_THAT(openSegment(dbd, "LOAN").table(8001),
              ElementsAre("LOANLOG|NODATA|KEY|NOPATH|NOLOG|NOCASCADE"));
  EXPECT_THAT(shown(openSegment(openDbd("BOOKS"), "BOOK"), 8003),
              ElementsAre("Segment|DBD|Pointer|Rules|Pair", "LOAN|MEMBERS<MAIN:V1>|SNGL|LAST|"));
}

}  // namespace
