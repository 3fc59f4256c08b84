// Opens the window of a blueprint file, and prints the peak of memory in KiB.
#include <iostream>

#include <QApplication>
#include <QFile>
#include <QWidget>

#include "bench/bare_window.h"
#include "bench/measure.h"

int main(int argc, char** argv) {
  bench::silenceQt();
  const QApplication application(argc, argv);
  QFile file(QApplication::arguments().value(1));
  if (!file.open(QFile::ReadOnly)) return 1;
  QDataStream in(&file);
  bench::Blueprint blueprint;
  in >> blueprint;

  const auto window = blueprint.open();
  bench::awaitFirstPaint(*window);
  std::cout << bench::peakKiB() << '\n';
}
