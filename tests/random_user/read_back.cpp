/*
 * Finds the row and the data in memory behind an open notebook, and opens a stored row in a new
 * notebook to read its operands. The first part goes from the widget to its row by way of the row
 * copies that the repository holds. readBack goes the other way over a connection of its own, so
 * that it shows what is in the file and not what open notebooks hold.
 */
#include "tests/random_user/read_back.h"

#include "notebooks/dbd_notebook.h"
#include "notebooks/field_notebook.h"
#include "notebooks/segment_notebook.h"
#include "notebooks/xdfld_notebook.h"
#include "tests/random_user/operands.h"

namespace random_user {
namespace {

using ryn::Id;

// Null unless the copy is of this kind and its notebook is this very widget; one row may have
// several copies, and some have no notebook.
template <class Data>
Data* openIn(ryn::RowCopy* copy, const QWidget& notebook) {
  auto* data = dynamic_cast<Data*>(copy);
  return data && data->notebook && &data->notebook->widget() == &notebook ? data : nullptr;
}

}  // namespace

std::string tableOf(const QWidget& notebook) {
  static const std::map<int, std::string> tables{
      {8100, "dbd"}, {8101, "segment"}, {8133, "field"}, {8102, "xdfld"}};
  return tables.at(idOf(notebook));
}

Id identityOf(const QWidget& notebook, ryn::Repository& repository) {
  const std::string table = tableOf(notebook);
  // The match is by the widget's address and not by a name, so each row's copies are tried until
  // one leads to this notebook.
  for (const ryn::Values& row : repository.select(table, "id", {})) {
    const Id identity = ryn::numberOf(row.front());
    for (ryn::RowCopy* copy : repository.copiesOf({table, identity})) {
      if (openIn<RynuiDBDdata>(copy, notebook) || openIn<RynuiSEGMdata>(copy, notebook) ||
          openIn<RynuiFIELDdata>(copy, notebook) || openIn<RynuiXDFLDdata>(copy, notebook)) {
        return identity;
      }
    }
  }
  return 0;
}

RynuiDBDdata* dbdOpenIn(const QWidget& notebook, ryn::Repository& repository, Id identity) {
  for (ryn::RowCopy* copy : repository.copiesOf({"dbd", identity})) {
    if (auto* dbd = openIn<RynuiDBDdata>(copy, notebook)) return dbd;
  }
  return nullptr;
}

Picture readBack(const std::string& file, const std::string& table, Id identity) {
  const auto repository = ryn::Repository::open(file);
  // A store leaves its own object in the file; from a row that has gone, the look-ups of its owners
  // below would lead nowhere.
  if (repository->count(table, {{"id", identity}}) == 0) {
    throw std::runtime_error("The " + table + " that the notebook showed is not in the file");
  }
  const auto key = [&](const char* from, Id row, const char* column) {
    return ryn::numberOf(repository->lookUp(from, column, {{"id", row}}));
  };
  // Holds the DBD through which the segments, fields and XDFLDs below are reached, so it has to
  // live until the notebook is closed. Another loadDbd would replace it.
  std::unique_ptr<RynuiDBDdata> dbd;
  const auto loadDbd = [&](Id row) {
    dbd = std::make_unique<RynuiDBDdata>(
        DSCorvelObject::find(repository, ryn::dbdTypeName, row).value());
    dbd->fillDBDdata();
    return dbd.get();
  };
  const auto loadSegment = [&](Id row) {
    RynuiSEGMdata* segment = loadDbd(key("segment", row, "dbd_id"))->segmentWithIdentity(row);
    segment->fillSEGM();
    return segment;
  };
  // A child is opened from its owner's list: for field 7 of segment 3, the DBD of 3 is loaded,
  // then 3 itself, and then its fields are searched for 7.
  const auto among = [&](const auto& list) {
    return list.find([&](const auto& child) { return child.identity() == identity; }).get();
  };

  IWindow* const desktop = IWindow::desktopWindow();
  RynOuterWindow* notebook = nullptr;
  if (table == "dbd") {
    notebook = RynuiwdWin::invoke(desktop, loadDbd(identity));
  } else if (table == "segment") {
    notebook = RynuiwsWin::invoke(desktop, loadSegment(identity));
  } else if (table == "field") {
    const RynuiSEGMdata* segment = loadSegment(key("field", identity, "segment_id"));
    notebook = RynuiwfWin::invoke(desktop, among(segment->fields));
  } else if (const Id target = key("xdfld", identity, "segment_id")) {
    // The target segment comes first; the INDEX DBD is tried just for an XDFLD whose target is 0.
    notebook = RynuiwxWin::invoke(desktop, among(loadSegment(target)->xdflds), nullptr);
  } else if (const Id index = key("xdfld", identity, "index_dbd_id")) {
    notebook = RynuiwxWin::invoke(desktop, loadDbd(index)->indexXdfld.get(), nullptr);
  } else {
    // The program refuses to store one that neither a segment nor an INDEX DBD holds.
    throw std::runtime_error(
        "The xdfld that the notebook showed is stored where no page reaches it");
  }
  if (!notebook) throw std::runtime_error("No notebook shows what was stored");
  // Read while the notebook is still open; the picture holds texts of its own and outlasts it.
  Picture picture = operandsOf(notebook->widget());
  notebook->close();
  return picture;
}

}  // namespace random_user
