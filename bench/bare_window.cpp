/*
 * Reads a live window into a Blueprint, a tree of plain values, and builds a window of stock Qt
 * controls from such a tree. Blueprint::of goes down through the describe overloads, where widgets
 * lead to layouts and layouts back to widgets; Blueprint::open goes the same way through
 * buildLayout and buildWidget. The two halves share nothing but the tree, so what describe puts
 * into a kind's fields must match what the builders take out. The stream operators carry the tree
 * through a file.
 */
#include "bench/bare_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

namespace bench {
namespace {

using enum Blueprint::Kind;

// Reading a real window ---------------------------------------------------------------------------

Blueprint describe(const QWidget& widget);

// An item that is neither a widget nor a layout leaves its part at the default kind, space, which
// becomes a stretch in a box. A layout that is neither a grid nor a QHBoxLayout counts as a
// column.
Blueprint describe(const QLayout& layout) {
  const auto* cells = qobject_cast<const QGridLayout*>(&layout);
  Blueprint whole{cells ? grid : layout.inherits("QHBoxLayout") ? row : column};
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem& item = *layout.itemAt(i);
    Blueprint part;
    if (item.widget()) part = describe(*item.widget());
    if (item.layout()) part = describe(*item.layout());
    if (cells) {
      int y = 0, x = 0, height = 0, width = 0;
      cells->getItemPosition(i, &y, &x, &height, &width);
      // Rows go into the QRect as y and height, columns as x and width. An item in row 2, column 1
      // that spans 3 columns becomes {1, 2, 3, 1}.
      part.cell = {x, y, width, height};
    }
    whole.parts += part;
  }
  return whole;
}

Blueprint describe(const QAbstractItemModel& model) {
  Blueprint table{.kind = list, .columns = model.columnCount()};
  for (int x = 0; x < table.columns; ++x) {
    table.texts += model.headerData(x, Qt::Horizontal).toString();
  }
  for (int y = 0; y < model.rowCount(); ++y) {
    for (int x = 0; x < table.columns; ++x) table.texts += model.index(y, x).data().toString();
  }
  return table;
}

Blueprint describe(const QWidget& widget) {
  const QString text = widget.property("text").toString();
  if (widget.inherits("QLabel")) return {label, text};
  if (widget.inherits("QLineEdit")) return {entry, text};
  if (widget.inherits("QCheckBox")) return {checkBox, text};
  if (widget.inherits("QRadioButton")) return {radioButton, text};
  if (widget.inherits("QPushButton")) return {pushButton, text};
  if (const auto* view = qobject_cast<const QTreeView*>(&widget)) return describe(*view->model());
  if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
    Blueprint choice{combo, box->currentText()};
    for (int i = 0; i < box->count(); ++i) choice.texts += box->itemText(i);
    return choice;
  }
  if (const auto* notebook = qobject_cast<const QTabWidget*>(&widget)) {
    Blueprint pages{tabs};
    for (int i = 0; i < notebook->count(); ++i) {
      pages.parts += describe(*notebook->widget(i));
      pages.texts += notebook->tabText(i);
    }
    return pages;
  }
  // Whatever is left must have a layout, which becomes the panel's only part; buildWidget and
  // open() take it with parts.front().
  return {.kind = panel, .parts = {describe(*widget.layout())}};
}

// Building its like -------------------------------------------------------------------------------

/// The cheapest model there is: it reads the blueprint's own texts.
class Table : public QAbstractTableModel {
 public:
  Table(const Blueprint& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

  int columnCount(const QModelIndex& /*parent*/) const override { return table_.columns; }
  int rowCount(const QModelIndex& parent) const override {
    // The headings take up one row's worth of texts, hence the -1: 8 texts in 2 columns are 3
    // rows. The division needs at least one column. A valid parent has no rows, which keeps the
    // tree flat.
    return parent.isValid() ? 0 : static_cast<int>(table_.texts.size()) / table_.columns - 1;
  }
  QVariant headerData(int x, Qt::Orientation /*orientation*/, int role) const override {
    return role == Qt::DisplayRole ? table_.texts[x] : QVariant();
  }
  QVariant data(const QModelIndex& at, int role) const override {
    // Cells follow the headings, so row 1, column 0 of a two-column table is text (1 + 1) * 2 + 0
    // = 4.
    return headerData((at.row() + 1) * table_.columns + at.column(), Qt::Horizontal, role);
  }

 private:
  // Not a copy: the blueprint must outlive the window that open() returns, and its parts must stay
  // where they are.
  const Blueprint& table_;
};

QWidget* buildWidget(const Blueprint& blueprint, QWidget* parent);

// Widgets of a nested layout get the same parent, since a layout cannot be a widget's parent. The
// result has no parent yet; the caller's setLayout or addLayout takes it over.
QLayout* buildLayout(const Blueprint& blueprint, QWidget* parent) {
  auto* cells = blueprint.kind == grid ? new QGridLayout : nullptr;
  auto* box = cells ? nullptr
                    : new QBoxLayout(blueprint.kind == row ? QBoxLayout::LeftToRight
                                                           : QBoxLayout::TopToBottom);
  for (const Blueprint& part : blueprint.parts) {
    const QRect& at = part.cell;
    if (cells) {
      cells->addWidget(buildWidget(part, parent), at.y(), at.x(), at.height(), at.width());
    } else if (part.kind == space) {
      box->addStretch();
    } else if (part.kind == row || part.kind == column) {
      box->addLayout(buildLayout(part, parent));
    } else {
      box->addWidget(buildWidget(part, parent));
    }
  }
  return cells ? static_cast<QLayout*>(cells) : box;
}

QWidget* buildWidget(const Blueprint& blueprint, QWidget* parent) {
  switch (blueprint.kind) {
    case label:
      return new QLabel(blueprint.text, parent);
    case entry:
      return new QLineEdit(blueprint.text, parent);
    case checkBox:
      return new QCheckBox(blueprint.text, parent);
    case radioButton:
      return new QRadioButton(blueprint.text, parent);
    case pushButton:
      return new QPushButton(blueprint.text, parent);
    case combo: {
      auto* box = new QComboBox(parent);
      box->setEditable(true);
      box->addItems(blueprint.texts);
      // Has to follow addItems: the first rows put into an empty combo box make row 0 current and
      // overwrite the edit text.
      box->setEditText(blueprint.text);
      return box;
    }
    case list: {
      auto* view = new QTreeView(parent);
      view->setUniformRowHeights(true);
      // setModel does not take ownership, so the view is also made the model's parent.
      view->setModel(new Table(blueprint, view));
      return view;
    }
    case tabs: {
      auto* notebook = new QTabWidget(parent);
      for (int i = 0; i < blueprint.parts.size(); ++i) {
        notebook->addTab(buildWidget(blueprint.parts[i], notebook), blueprint.texts[i]);
      }
      return notebook;
    }
    case panel: {
      auto* widget = new QWidget(parent);
      widget->setLayout(buildLayout(blueprint.parts.front(), widget));
      return widget;
    }
    default:  // the indent around a single control
      // A layout in a grid cell comes here, and its last part stands for it: of a row with a space
      // and an entry, just the entry is built.
      return buildWidget(blueprint.parts.back(), parent);
  }
}

}  // namespace

Blueprint Blueprint::of(const QWidget& window) {
  Blueprint whole = describe(window);
  whole.cell = window.rect();
  // The window must have a menu bar whose first entry is a menu; that menu alone is kept. The
  // root's text and texts are free for it, because a panel uses neither.
  const QMenu& menu = *window.findChild<QMenuBar*>()->actions().front()->menu();
  whole.text = menu.title();
  for (const QAction* action : menu.actions()) whole.texts += action->text();
  return whole;
}

std::unique_ptr<QWidget> Blueprint::open() const {
  auto window = std::make_unique<QDialog>();
  window->setLayout(buildLayout(parts.front(), window.get()));
  auto* bar = new QMenuBar(window.get());
  QMenu* menu = bar->addMenu(text);
  for (const QString& item : texts) menu->addAction(item);
  window->layout()->setMenuBar(bar);
  window->resize(cell.size());
  window->show();
  return window;
}

// The fields go in the order in which operator>> reads them. Streaming parts calls this operator
// again for each child, so the whole tree is written.
QDataStream& operator<<(QDataStream& out, const Blueprint& b) {
  return out << b.kind << b.text << b.texts << b.cell << b.columns << b.parts;
}

QDataStream& operator>>(QDataStream& in, Blueprint& b) {
  return in >> b.kind >> b.text >> b.texts >> b.cell >> b.columns >> b.parts;
}

}  // namespace bench
