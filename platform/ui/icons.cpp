/*
 * Turns a textual drawing from the catalogue into an icon in a widget's colours. The drawing is
 * rendered once for normal and once for selected rows, and the finished image is scaled when it is
 * painted. The colours are fixed at creation, so a changed palette needs a new icon.
 */
#include "platform/ui/icons.h"

#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/core/texts.h"

namespace ryn {
namespace {

// The line count gives both sides of the square, so no line may be shorter than that. In "#o." the
// first dot gets full ink, the second 30 per cent, the third none.
QImage inInk(const std::vector<IString>& lines, const QColor& ink) {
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
  return image;
}

/// Paints straight from the drawing. An icon of pixmaps would leave scaled copies in Qt's cache for
/// every list that was ever opened.
class Drawing : public QIconEngine {
 public:
  Drawing(const std::vector<IString>& lines, const QPalette& palette)
      : normal_(inInk(lines, palette.color(QPalette::Text))),
        selected_(inInk(lines, palette.color(QPalette::HighlightedText))) {}

  QIconEngine* clone() const override { return new Drawing(*this); }

  void paint(QPainter* painter, const QRect& area, QIcon::Mode mode,
             QIcon::State /*state*/) override {
    painter->drawImage(area, mode == QIcon::Selected ? selected_ : normal_);
  }

 private:
  QImage normal_;
  QImage selected_;
};

}  // namespace

QIcon drawIcon(IconId id, const QWidget& widget) {
  const std::vector<IString> lines = split(catalogueText("icon." + std::to_string(id)), ' ');
  return QIcon(new Drawing(lines, widget.palette()));
}

}  // namespace ryn
