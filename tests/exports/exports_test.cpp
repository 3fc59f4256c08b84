/*
 * Checks which symbols the built libraries offer to a host. One test uses the windows, pages and
 * containers as a host would, so a hidden symbol already stops the link. The others run nm and
 * objdump on the library files and match their text output.
 */
#include <QProcess>
#include <QRegularExpression>
#include <gmock/gmock.h>

#include "notebooks/dbd_notebook.h"
#include "notebooks/field_notebook.h"
#include "notebooks/general_pages.h"
#include "notebooks/segment_notebook.h"
#include "notebooks/xdfld_notebook.h"
#include "pages/dbd/dedb_page.h"
#include "pages/dbd/exits_page.h"
#include "pages/dbd/gsam_page.h"
#include "pages/dbd/hdam_page.h"
#include "pages/dbd/hidam_page.h"
#include "pages/dbd/hisam_page.h"
#include "pages/dbd/hsam_page.h"
#include "pages/dbd/index_page.h"
#include "pages/dbd/msdb_page.h"
#include "pages/dbd/segments_page.h"
#include "pages/dbd/shisam_page.h"
#include "pages/segment/exits_page.h"
#include "pages/segment/field_page.h"
#include "pages/segment/key_fields_page.h"
#include "pages/segment/logical_children_page.h"
#include "pages/segment/logical_parent_page.h"
#include "pages/segment/logical_segment_page.h"
#include "pages/segment/routine_page.h"
#include "pages/segment/structure_pages.h"
#include "pages/segment/xdfld_list_page.h"
#include "pages/segment/xdfld_page.h"

namespace {

// The fold is one full expression, so the temporaries live together until its end and are then
// destroyed in reverse order. The parent is passed on as an lvalue because every constructor in
// the pack uses it.
template <class... Windows, class Parent>
void buildAndDestroy(Parent&& parent) {
  (std::make_unique<Windows>(parent), ...);
}

// This program does not link when something that it needs is hidden.
TEST(Exports, AHostCanBuildAndDestroyEveryWindowPageAndContainer) {
  // Declared first, so that it outlives the windows and pages built on it.
  RynuiwdWin window;
  buildAndDestroy<RynuiwsWin, RynuiwfWin, RynuiwxWin>(&window);
  buildAndDestroy<RynuigpdPnl, RynuigpsPnl, RynuigpfPnl, RynuipdPnl, Rynuipd1Pnl, Rynuipd2Pnl,
                  Rynuipd3Pnl, Rynuipd4Pnl, Rynuipd5Pnl, RynuipdbPnl, RynuipdePnl, RynuipdgPnl,
                  RynuipdiPnl, RynuipdmPnl, Rynuips1Pnl, Rynuips3Pnl, Rynuips4Pnl, Rynuips7Pnl,
                  RynuipsbPnl, RynuipsiPnl, RynuipsmPnl, RynuipscPnl, RynuipsePnl, RynuipslPnl,
                  RynuiplPnl, RynuipsxPnl, RynuipfPnl, RynuipxPnl, RynuipxfPnl>(window.notebook());

  RynPage page(1, window.notebook());
  buildAndDestroy<RynuicaCnr, RynuiceCnr, RynuicfCnr, RynuiclCnr, RynuicsCnr, RynuictCnr,
                  RynuicxCnr>(page);
  EXPECT_EQ(RynuiwdWin::invoke(nullptr, nullptr), nullptr);
}

// A program that cannot be started yields an empty text besides the failed expectation, and the
// callers stop on an empty list.
QString outputOf(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished());
  return process.readAllStandardOutput();
}

QStringList exportsOf(const char* library) {
  return outputOf(NM_PROGRAM, {"--dynamic", "--demangle", "--defined-only", library})
      .split('\n', Qt::SkipEmptyParts);
}

TEST(Exports, TheRestIsHidden) {
  const QStringList symbols = exportsOf(LIBRARY_FILE);
  // Without this, a failed nm would leave the loop nothing to look at, and the test would seem to
  // pass.
  ASSERT_FALSE(symbols.empty());

  // A line of nm has an address, a type letter and the demangled name. "1a20 T RynuicfCnr::rows()
  // const" would match, while a name that starts with SQLite:: would not.
  const QRegularExpression meant(
      R"(^\w+ \w (vtable for |typeinfo for |non-virtual thunk to )?)"
      R"((Rynui\w+(Win|Pnl|Cnr|Object|DMItem)|ryn::\w+Page|ryn::openNotebook)(::|\(|$))");
  for (const QString& symbol : symbols) EXPECT_TRUE(symbol.contains(meant)) << qPrintable(symbol);
}

// A host may have another version of SQLiteCpp, and neither must call the other's.
TEST(Exports, EachLibraryHasAVersionedNameAndKeepsSQLiteCppToItself) {
  for (const char* library : {LIBRARY_FILE, PLATFORM_FILE}) {
    SCOPED_TRACE(library);
    EXPECT_THAT(outputOf(OBJDUMP_PROGRAM, {"--private-headers", library}).toStdString(),
                testing::ContainsRegex("SONAME +librynuid[-a-z]*\\.so\\.[0-9]"));
    const QStringList symbols = exportsOf(library);
    ASSERT_FALSE(symbols.empty());
    // The names are joined so that a failure prints the symbols that leaked.
    EXPECT_EQ(symbols.filter("SQLite::").join('\n').toStdString(), "");
  }
}

}  // namespace
