/*
 * Takes the SQL example out of the repository document, runs it on the test's own file and then
 * uses what it created through the notebooks, so the document cannot drift away from what the
 * program accepts.
 */
#include "tests/support/desk.h"
#include "tests/support/disk.h"

using namespace driver;

namespace {

using RepositoryDoc = Desk;

TEST_F(RepositoryDoc, ItsExampleGivesARunningHostAStructureAndAnElement) {
  const std::string text = readFile(SOURCE_DIR "/docs/repository.md");
  // The search for the line break begins at the opening fence, which keeps the fence's own line
  // out of the SQL.
  const std::size_t start = text.find('\n', text.find("```sql"));
  const std::string example = text.substr(start, text.find("```", start) - start);

  const Notebook dbd = newDbd("ORDERS", "HISAM");
  const Notebook segment = newSegment(dbd, "VENDOR");
  execute(example);
  answer(QMessageBox::Yes);
  search(segment.page(8058).click(8197), 8161, "SUPPLIER");
  EXPECT_THAT(messages(), ElementsAre("RYN2496W"));
  segment.ok();

  const Notebook field = openField(openSegment(openDbd("MEMBERS"), "MEMBER"), "FORENAME");
  search(field.page(field.tabs().front()).click(8197), 8161, "PHONE");
  field.ok();

  // The same text runs again, now over a segment and a field that already refer to its objects.
  execute(example);
  EXPECT_THAT(
      stored("SELECT field.name, max_bytes FROM segment JOIN field ON segment_id = segment.id"
             " WHERE segment.name = 'VENDOR' AND item_id NOT NULL ORDER BY byte_offset"),
      ElementsAre("NUMBER|48", "COMPANYN|48", "DISCOUNT|48"));
  EXPECT_THAT(stored("SELECT name, bytes FROM field JOIN (SELECT id AS element_id FROM data_element"
                     " WHERE name = 'PHONE') USING (element_id)"),
              ElementsAre("FORENAME|15"));
}

}  // namespace
