// Notebooks of this host stay open on data objects that someone else writes meanwhile: what each
// store writes, what each question asks and what each control shows follow the file and what was
// typed here.

#include "tests/support/desk.h"

using namespace driver;

namespace {

// The INDEX page and the XDFLD notebook.
constexpr int kIndexTab = 8054, kDd1 = 8051, kDetails = 8343;
constexpr int kXdfldTab = 8069, kIndexSegment = 8108;

class OpenEnds : public Desk {};

// A tool renames NAMEIX's segment, and the INDEX DBD's store reads its XDFLD's row again, which the
// file's trigger has given the new name. The XDFLD of Details, where nothing was typed, has then
// nothing that Store would store.
TEST_F(OpenEnds, AnXdfldOfDetailsHasNothingToAskAfterItsIndexDbdIsStoredOverARename) {
  const Notebook index = openDbd("NAMEIX");
  const Notebook xdfld = openedBy(8102, [&] { index.page(kIndexTab).click(kDetails); });
  execute("UPDATE segment SET name = 'NEWKEY', revision = revision + 1 WHERE id = 8");
  index.page(kIndexTab).type(kDd1, "MYDD");
  index.apply();
  EXPECT_THAT(messages(), IsEmpty());
  const Texts before = dump();
  xdfld.cancel();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_FALSE(xdfld.isOpen());
  if (xdfld.isOpen()) {
    answer(QMessageBox::Save);  // which shows that Store would store nothing
    xdfld.cancel();
    messages();
    EXPECT_EQ(dump(), before);
  }
  index.ok();
  EXPECT_THAT(stored("SELECT index_segment_name, revision FROM xdfld"), ElementsAre("NEWKEY|0"));
}

}  // namespace
