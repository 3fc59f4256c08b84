#pragma once

class QWidget;

namespace bench {

/// Keeps the offscreen platform's warnings out of the results.
void silenceQt();

/// Runs events until the window, which has just been shown, has been painted.
void awaitFirstPaint(QWidget& window);

/// Runs what is pending, and destroys the windows that have closed.
void settle();

/// The memory that this process has in use now, and the most that it has had, in KiB.
long residentKiB();
long peakKiB();

}  // namespace bench
