#include "platform/ui/captions.h"

#include <QPushButton>

namespace ryn {

QString caption(TextId id, const std::vector<IString>& values) {
  return QString::fromStdString(resourceText(id, values));
}

QPushButton* namedButton(QWidget& parent, const char* name, TextId text) {
  auto* button = new QPushButton(caption(text), &parent);
  button->setObjectName(name);
  button->setAccessibleName(button->text());
  return button;
}

}  // namespace ryn
