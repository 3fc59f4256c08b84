#pragma once

#include <vector>

#include "platform/core/texts.h"

class QPushButton;
class QString;
class QWidget;

// For the windows that are built of Qt's own widgets.
namespace ryn {

/// `resourceText`, as Qt takes it.
QString caption(TextId id, const std::vector<IString>& values = {});

/// A button that is found by its object name, since it has no id. It belongs to its parent.
QPushButton* namedButton(QWidget& parent, const char* name, TextId text);

}  // namespace ryn
