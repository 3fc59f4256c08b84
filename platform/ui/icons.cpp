#include "platform/ui/icons.h"

#include <QIcon>
#include <QImage>
#include <QWidget>

#include "platform/core/texts.h"

namespace ryn {
namespace {

QPixmap paint(const std::vector<IString>& lines, const QColor& ink, int scale) {
  const int size = static_cast<int>(lines.size());
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QColor shade = ink;
  shade.setAlphaF(0.3F);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const char dot = lines[y].at(x);
      if (dot != '.') image.setPixelColor(x, y, dot == '#' ? ink : shade);
    }
  }
  return QPixmap::fromImage(image.scaled(image.size() * scale));
}

}  // namespace

QIcon drawIcon(IconId id, const QWidget& widget) {
  const std::vector<IString> lines = split(catalogueText("icon." + std::to_string(id)), ' ');
  const int scale = qRound(widget.devicePixelRatio() * 2);
  QIcon icon(paint(lines, widget.palette().color(QPalette::Text), scale));
  icon.addPixmap(paint(lines, widget.palette().color(QPalette::HighlightedText), scale),
                 QIcon::Selected);
  return icon;
}

}  // namespace ryn
