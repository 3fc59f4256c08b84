#pragma once

class QIcon;
class QWidget;

namespace ryn {

/// The number of a drawing in resources/icons.txt.
using IconId = unsigned long;

/// The drawing in the colours of the widget's palette, as high as a line of its font.
QIcon drawIcon(IconId id, const QWidget& widget);

}  // namespace ryn
