#pragma once

class QIcon;
class QWidget;

namespace ryn {

/// The number of a drawing in resources/icons.txt.
using IconId = unsigned long;

/// The drawing in the colours of the widget's palette, at any size.
QIcon drawIcon(IconId id, const QWidget& widget);

}  // namespace ryn
