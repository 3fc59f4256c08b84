// Opens the notebook of one DBD, and ends when it is closed. Usage: small-host REPOSITORY NAME
#include <QApplication>

#include "notebooks/dbd_notebook.h"
#include "platform/repository/settings.h"

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  if (argc != 3) return 2;
  const DSGUI settings(ryn::Repository::open(argv[1], ryn::Repository::Contents::sample));
  const auto hits = ryn::ObjectSearch(settings.repository(), ryn::dbdTypeName, argv[2], {}).next(1);
  if (hits.empty()) return 1;
  RynuiDBDdata dbd(hits.front().object);
  return RynuiwdWin::invoke(IWindow::desktopWindow(), &dbd) ? QApplication::exec() : 1;
}
