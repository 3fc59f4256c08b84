#pragma once

#include <memory>

#include <QList>
#include <QRect>
#include <QStringList>

class QDataStream;
class QWidget;

namespace bench {

/// A widget or a layout of a real window, with what it holds: enough to build its like from plain
/// Qt widgets.
struct Blueprint {
  enum Kind {
    space,
    grid,
    row,
    column,
    panel,
    tabs,
    label,
    entry,
    combo,
    checkBox,
    radioButton,
    pushButton,
    list
  };

  static Blueprint of(const QWidget& window);

  /// Builds the window and shows it.
  std::unique_ptr<QWidget> open() const;

  Kind kind = space;
  QString text;
  /// A combo box's rows; a list's headings, then its cells row by row; a window's menu.
  QStringList texts;
  /// The place in a grid; a window's size.
  QRect cell;
  int columns = 0;
  QList<Blueprint> parts;
};

QDataStream& operator<<(QDataStream& out, const Blueprint& b);
QDataStream& operator>>(QDataStream& in, Blueprint& b);

}  // namespace bench
