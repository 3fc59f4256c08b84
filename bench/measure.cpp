/*
 * Waits for Qt windows to paint, clears up after them, and reads the running process's memory
 * figures from /proc/self/status.
 */
#include "bench/measure.h"

#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QWidget>

namespace bench {
namespace {

struct PaintWatcher : QObject {
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    painted = painted || event->type() == QEvent::Paint;
    // False lets the event go on to the window, which still has to paint.
    return false;
  }
  bool painted = false;
};

long statusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // stol skips the blanks after the key and stops before the unit.
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  }
  return 0;
}

}  // namespace

void silenceQt() {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

void awaitFirstPaint(QWidget& window) {
  PaintWatcher watcher;
  window.installEventFilter(&watcher);
  while (!watcher.painted) QCoreApplication::processEvents();
}

void settle() {
  QCoreApplication::processEvents();
  // processEvents leaves deferred deletions pending when no event loop is running, so they are
  // sent here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

long residentKiB() { return statusKiB("VmRSS:"); }
long peakKiB() { return statusKiB("VmHWM:"); }

}  // namespace bench
