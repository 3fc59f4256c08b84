/*
 * Opens read-only table windows for a shared structure or a shared element. Each presenter loads
 * its object from the repository model, turns it into rows of text and passes them with matching
 * headings to one helper, which builds a dialog that deletes itself on closing.
 */
#include "platform/framework/viewers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include "platform/core/texts.h"
#include "platform/model/data_structure.h"
#include "platform/ui/captions.h"
#include "platform/ui/list_view.h"
#include "platform/ui/window.h"

using namespace ryn;

namespace {

using Texts = std::vector<IString>;

void showTable(IWindow& owner, const char* name, const IString& title,
               const std::vector<TextId>& headings, const std::vector<Texts>& rows) {
  auto* window = new QDialog(&owner.widget());
  window->setObjectName(name);
  window->setWindowTitle(QString::fromStdString(title));
  window->setAttribute(Qt::WA_DeleteOnClose);

  auto* model = new QStandardItemModel(window);
  QStringList labels;
  for (const TextId heading : headings) labels += caption(heading);
  model->setHorizontalHeaderLabels(labels);
  for (const Texts& row : rows) {
    QList<QStandardItem*> cells;
    for (const IString& text : row) cells += new QStandardItem(QString::fromStdString(text));
    model->appendRow(cells);
  }

  // `release()` gives up ownership of the view; adding it to the window's layout below makes it a
  // child of the window, which then deletes it.
  QTreeView* table = makeListView([](int /*row*/) {}).release();
  table->setModel(model);
  table->setAccessibleName(window->windowTitle());
  fitColumns(*table);

  auto* close = new QPushButton(caption(142));
  close->setAccessibleName(close->text());
  QObject::connect(close, &QPushButton::clicked, window, &QDialog::reject);

  auto* column = new QVBoxLayout(window);
  column->addWidget(table);
  column->addWidget(close, 0, Qt::AlignRight);
  // Widens the window to at least 28 font heights, 448 pixels at a height of 16; the 0 leaves the
  // hinted height as it is.
  window->resize(window->sizeHint().expandedTo({window->fontMetrics().height() * 28, 0}));
  window->show();
}

}  // namespace

void RynuhSDSPresentor::openView(IWindow& owner) const {
  LXRetrieveProgressIndicator::retrieveModel(structure_, dataStructureTypeName);
  QVRdataStructure structure;
  structure.loadStructure(structure_);

  std::vector<Texts> rows;
  for (const auto& item : structure.items) {
    // Offsets count from 0 and are shown from 1. `1LL` makes the sum 64 bits wide, so 2147483647
    // shows as 2147483648.
    rows.push_back(
        {item->name, std::to_string(item->length), std::to_string(item->offset + 1LL), item->type});
  }
  showTable(owner, "structure", resourceText(140, {structure.name}), {35064, 35009, 35106, 35112},
            rows);
}

void RynugCacheAccess4SDE::openView(IWindow& owner) const {
  QVRdataItem item;
  item.loadElement(element_);
  showTable(owner, "element", resourceText(141, {element_.getFullName()}), {35064, 35009, 35112},
            {{element_.getUOName().name, std::to_string(item.length), item.type}});
}
