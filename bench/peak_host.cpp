// Runs the host on a repository, opens its first DBD and that DBD's first segment as a user would,
// and prints the peak of memory in KiB. Then it opens and closes both 1,000 times, and prints the
// memory in use before and after.
#include <iostream>

#include <QApplication>
#include <QPushButton>

#include "bench/measure.h"
#include "host/host_window.h"

namespace {

QWidget& openBy(QWidget& button, const QString& window) {
  static_cast<QPushButton&>(button).click();
  const QWidgetList all = QApplication::topLevelWidgets();
  QWidget& opened = **std::ranges::find(all, window, &QWidget::objectName);
  bench::awaitFirstPaint(opened);
  return opened;
}

void openAndClose(const HostWindow& host, int times) {
  for (int i = 0; i < times; ++i) {
    QWidget& dbd = openBy(*host.findChild<QWidget*>("open"), "notebook-8100");
    openBy(*dbd.findChild<QWidget*>("8322"), "notebook-8101");
    dbd.close();
    bench::settle();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::silenceQt();
  const QApplication application(argc, argv);
  HostWindow host(ryn::Repository::open(QApplication::arguments().value(1).toStdString()), "");
  host.show();
  bench::awaitFirstPaint(host);

  openAndClose(host, 1);
  std::cout << bench::peakKiB() << '\n';
  openAndClose(host, 50);  // until the caches are full
  std::cout << bench::residentKiB() << '\n';
  openAndClose(host, 1000);
  std::cout << bench::residentKiB() << '\n';
}
