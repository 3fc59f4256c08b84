/*
 * Lets the user search the repository by a name mask and hands the object picked to the page that
 * asked. Opening copies the request, runs a first search and then shows the window, which deletes
 * itself when closed. A search fills the result list, whose selection switches the choose button
 * on and off. Choosing closes the window first and then passes the object on, read afresh, to the
 * owner that the request must name.
 */
#include "platform/framework/search_dialog.h"

#include <utility>

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "platform/framework/object_list.h"
#include "platform/framework/outer_window.h"
#include "platform/repository/settings.h"
#include "platform/ui/captions.h"
#include "platform/ui/window.h"

using namespace ryn;

namespace {

constexpr TextId kNothingFoundText = 136;
constexpr TextId kFoundText = 137;

TextId titleFor(std::string_view typeName) {
  if (typeName == dbdTypeName) return 130;
  return typeName == dataStructureTypeName ? 131 : 132;
}

class SearchDialog : public QDialog {
 public:
  // The base class reads the owner before the request is moved from; the list after it must use
  // `request_`, not the parameter.
  explicit SearchDialog(popOrSearchData request)
      : QDialog(&request.owner->widget()),
        request_(std::move(request)),
        results_(
            request_.objectType, [this] { choose(); },
            [this] { choose_->setEnabled(results_.selection().has_value()); }) {
    setObjectName("search");
    setWindowTitle(caption(titleFor(request_.objectType)));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    layOut();

    // Enter searches while the user is at the mask, and chooses in the list.
    find_->setDefault(true);
    connect(find_, &QPushButton::clicked, this, &SearchDialog::find);
    connect(choose_, &QPushButton::clicked, this, &SearchDialog::choose);
    connect(cancel_, &QPushButton::clicked, this, &SearchDialog::reject);
    mask_->setText(QString::fromStdString(request_.nameMask));
    mask_->selectAll();
  }

  void find() {
    status_->clear();
    dispatch(request_.owner, [this] {
      // A mask of blanks trims to empty and so searches with `searchAllPattern`.
      const IString mask = mask_->text().trimmed().toStdString();
      const auto& repository =
          request_.repository ? request_.repository : DSGUI::current()->repository();
      results_.show({repository, request_.objectType, mask.empty() ? searchAllPattern : mask,
                     request_.versionToSearch});
      const TextId status = results_.isEmpty() ? kNothingFoundText : kFoundText;
      status_->setText(caption(status, {request_.versionToSearch}));
    });
  }

 private:
  void layOut() {
    auto* label = new QLabel(caption(133), this);
    label->setBuddy(mask_);
    mask_->setObjectName("mask");
    mask_->setAccessibleName(label->text());
    status_->setObjectName("status");
    // The text includes the version asked for, and a character such as < in it must show as
    // itself, not start markup.
    status_->setTextFormat(Qt::PlainText);
    results_.view().setObjectName("results");
    results_.view().setAccessibleName(caption(138));

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(mask_);
    top->addWidget(find_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(choose_);
    bottom->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(&results_.view());
    column->addWidget(status_);
    column->addLayout(bottom);
    setTabOrder(find_, &results_.view());
    // A font height of 16 pixels gives 512 by 384.
    resize(QSize(32, 24) * fontMetrics().height());
  }

  void choose() {
    const std::optional<DSCorvelObject> listed = results_.selection();
    // `accept()` hides the window, so a second trigger before its deferred deletion ends here and
    // the page is not called twice.
    if (!listed || !isVisible()) return;
    accept();
    dispatch(request_.owner, [&] {
      // A tool or another host may have renamed or deleted it since the list was read.
      const DSCorvelObject chosen = listed->readAgain();
      RynOuterWindow::actIn(*request_.owner, [&] {
        // The cast throws `std::bad_cast` for an owner that is no `DSSearchResultsHandler`.
        dynamic_cast<DSSearchResultsHandler&>(*request_.owner).getRepSearchResults({chosen});
      });
    });
  }

  popOrSearchData request_;
  QLineEdit* mask_ = new QLineEdit(this);
  QPushButton* find_ = namedButton(*this, "find", 134);
  QLabel* status_ = new QLabel(this);
  QPushButton* choose_ = namedButton(*this, "choose", 135);
  QPushButton* cancel_ = namedButton(*this, "dismiss", 103);
  // Declared last because its constructor reads `request_` and its selection callback uses
  // `choose_`; both must be initialized before it.
  ObjectList results_;
};

}  // namespace

popOrSearchData::popOrSearchData() {
  if (DSGUI::exists()) versionToSearch = DSGUI::current()->defaultVersion();
}

void DSSearchRepositoryDialog::openView() const {
  auto* dialog = new SearchDialog(request_);
  dialog->find();
  dialog->show();
}
