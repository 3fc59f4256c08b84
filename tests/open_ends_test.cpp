// Notebooks of this host stay open on data objects that someone else writes meanwhile: what each
// store writes, what each question asks and what each control shows follow the file and what was
// typed here.

#include "tests/support/desk.h"

using namespace driver;

namespace {

// The INDEX page.
constexpr int kIndexTab = 8054, kDd1 = 8051, kDetails = 8343;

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

// A tool moves LOAN, the logical child of BOOK, to another DBD and leaves the relationship as it
// is. Each end edits only the pointer kind: its store leaves the relationship's child as the file
// has it, or is refused, and the file keeps all that the tool wrote.
TEST_F(OpenEnds, AStoreAtEitherEndKeepsTheChildOfARelationshipThatAToolHasMoved) {
  const struct {
    const char* end;
    std::function<Notebook()> open;
    std::function<void(const Notebook&)> edit;
  } cases[] = {
      {"the logical child", [this] { return openSegment(openDbd("MEMBERS"), "LOAN"); },
       [](const Notebook& loan) { loan.page(8066).choose(8151, "DBLE"); }},
      {"the logical parent", [this] { return openSegment(openDbd("BOOKS"), "BOOK"); },
       [](const Notebook& book) {
         book.page(8065).select(8003, "LOAN").choose(8151, "DBLE").click(8322);
       }},
  };
  keepStart();
  for (const auto& [end, open, edit] : cases) {
    SCOPED_TRACE(end);
    startAgain();
    const Notebook notebook = open();
    edit(notebook);
    execute(
        "UPDATE segment SET dbd_id = 7, position = 3, parent_id = NULL, parent_name = '0', "
        "revision = revision + 1 WHERE id = 3");
    notebook.ok();
    messages();  // a refusal is no fault here
    EXPECT_THAT(stored("SELECT child_segment_id, child_segment_name FROM relationship"),
                ElementsAre("3|LOAN"));
    if (notebook.isOpen()) discard(notebook);
  }
}

// A tool moves the segment that a DBD refers to into another DBD. A store of a value that has
// nothing to do with that reference writes neither the reference nor the rows of other objects.
TEST_F(OpenEnds, AStoreOfAnotherValueKeepsAReferenceToWhatAToolHasMoved) {
  const struct {
    const char* what;
    const char* dbd;
    int page;
    int entry;
    const char* moved;
    const char* query;
    Texts kept;
  } cases[] = {
      {"an INDEX DBD's DD name, its XDFLD's segment moved",
       "NAMEIX",
       kIndexTab,
       kDd1,
       "1",
       "SELECT 'dbd', related_segment_id FROM dbd WHERE id = 4 UNION ALL "
       "SELECT 'xdfld', ifnull(segment_id, 'none') || '|' || ifnull(source_segment_id, 'none') || "
       "'|' || revision FROM xdfld "
       "UNION ALL SELECT list, ifnull(field_id, 'none') FROM xdfld_key ORDER BY 1",
       {"SRCH|2", "SUBSEQ|1", "dbd|1", "xdfld|1|1|0"}},
      {"a HIDAM DBD's version text, its index segment moved",
       "BOOKS",
       8046,
       8056,
       "7",
       "SELECT related_segment_id, related_segment_name FROM dbd WHERE id = 2",
       {"7|BOOKKEY"}},
  };
  keepStart();
  for (const auto& [what, dbd, page, entry, moved, query, kept] : cases) {
    SCOPED_TRACE(what);
    startAgain();
    const Notebook notebook = openDbd(dbd);
    notebook.page(page).type(entry, "MYDD");
    execute(std::string("UPDATE segment SET dbd_id = 7, position = 3, parent_id = NULL, "
                        "parent_name = '0', revision = revision + 1 WHERE id = ") +
            moved);
    notebook.ok();
    messages();  // a refusal is no fault here
    EXPECT_EQ(stored(query), kept);
    if (notebook.isOpen()) discard(notebook);
  }
}

}  // namespace
