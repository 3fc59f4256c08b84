/*
 * Shows the DBDs of a repository and keeps the ones whose notebooks are open. Buttons and list
 * callbacks lead to open(), which stores the DBD together with a subscription that removes it when
 * its notebook closes. The list is read again after a store that changes its rows, and on
 * activation if the repository's stamp differs from listed_.
 */
#include "host/host_window.h"

#include <utility>

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "platform/core/trace.h"
#include "platform/framework/search_dialog.h"
#include "platform/ui/captions.h"

using namespace ryn;

// Members are initialised in the order of their declaration. The list's callbacks use open_, so
// that button must be declared before dbds_.
HostWindow::HostWindow(const std::shared_ptr<Repository>& repository, const IString& repositoryName)
    : settings_(repository),
      new_(addButton("new", 152, &HostWindow::openNew)),
      open_(addButton("open", 153, &HostWindow::openSelected)),
      dbds_(
          dbdTypeName, [this] { open_->click(); },
          [this] { open_->setEnabled(dbds_.selection().has_value()); }),
      stores_(repository->dbdStored.subscribe(
          [this](Id stored) { dispatch(nullptr, [&] { showStored(stored); }); })) {
  setObjectName("host");
  setWindowTitle(caption(150, {repositoryName}));

  auto* title = new QLabel(caption(151));
  title->setBuddy(&dbds_.view());
  dbds_.view().setObjectName("dbds");
  dbds_.view().setAccessibleName(title->text());

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new_);
  buttons->addWidget(open_);
  buttons->addStretch();
  auto* column = new QVBoxLayout(this);
  column->addWidget(title);
  column->addWidget(&dbds_.view());
  column->addLayout(buttons);

  dbds_.view().setFocus();
  resize(QSize(28, 24) * fontMetrics().height());
  listDbds(0);
}

HostWindow::~HostWindow() {
  // Ends the subscriptions before the list of DBDs is destroyed. Otherwise a notebook closing
  // during that destruction would erase an entry from the list being taken down.
  for (OpenDbd& open : openDbds_) open.untilClosed = nullptr;
}

QPushButton* HostWindow::addButton(const char* name, TextId text, void (HostWindow::*action)()) {
  QPushButton* button = namedButton(*this, name, text);
  // In Qt the ampersand makes the next character the shortcut, so a text "New" would answer to
  // Alt+N.
  button->setText('&' + button->text());
  button->setAutoDefault(true);  // so that Enter presses the button that has the focus
  connect(button, &QPushButton::clicked,
          [this, action] { dispatch(nullptr, [&] { (this->*action)(); }); });
  return button;
}

ObjectSearch HostWindow::allDbds() const {
  return {settings_.repository(), dbdTypeName, searchAllPattern, std::nullopt};
}

void HostWindow::listDbds(Id selected) {
  // The stamp is taken before the read. A change made during the read then leaves listed_ older
  // than the repository, and the next activation refreshes the list; a stamp taken afterwards
  // would hide that change.
  const Repository::Stamp now = settings_.repository()->stamp();
  dbds_.show(allDbds(), selected);
  listed_ = now;
}

void HostWindow::followOthers() {
  RYN_TRACE();
  try {
    const Repository::Stamp now = settings_.repository()->stamp();
    // If the refresh throws, listed_ keeps its old value, so the next activation tries again.
    if (now != listed_) dbds_.refresh(allDbds());
    listed_ = now;
  } catch (const LXException& failure) {
    // No message: closing it would make the window active, and so bring the next one.
    trace.write(failure.what());
  }
}

// Most stores leave the DBD's row as it is, and then a long list need not be read again.
void HostWindow::showStored(Id dbd) {
  if (const auto object = DSCorvelObject::find(settings_.repository(), dbdTypeName, dbd)) {
    ObjectSearch search(settings_.repository(), dbdTypeName, object->getFullName(), std::nullopt);
    const std::vector<ObjectSearch::Hit> hits = search.next(1);
    // The search goes by name, so the hit must also be the same object. Any other outcome falls
    // through to a full read.
    if (!hits.empty() && hits.front().object == object && dbds_.selectIfListed(hits.front()))
      return;
  }
  listDbds(dbd);
}

void HostWindow::openNew() { open(std::make_unique<RynuiDBDdata>()); }

void HostWindow::openSelected() {
  const std::optional<DSCorvelObject> selected = dbds_.selection();
  if (!selected) return;
  // A DBD that is already open gets its notebook raised instead of a second copy in memory.
  for (const OpenDbd& open : openDbds_) {
    if (open.dbd->notebook && open.dbd->repositoryObject == selected) {
      return open.dbd->notebook->bringToFront();
    }
  }
  open(std::make_unique<RynuiDBDdata>(*selected));
}

void HostWindow::open(std::unique_ptr<RynuiDBDdata> dbd) {
  RynuiwdWin* notebook = RynuiwdWin::invoke(IWindow::desktopWindow(), dbd.get());
  // Without a notebook, `dbd` still owns the object and frees it on return.
  if (!notebook) return;
  // Iterators of a std::list stay valid when other entries come and go, so the callback can keep
  // this one.
  const auto entry = openDbds_.insert(openDbds_.end(), {std::move(dbd)});
  entry->untilClosed = notebook->closed.subscribe([this, entry] { openDbds_.erase(entry); });
}

void HostWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event also comes when the window loses activation, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) followOthers();
}

void HostWindow::closeEvent(QCloseEvent* event) {
  // The loop relies on a successful close() to erase the last entry through its subscription. A
  // refusal keeps this window open, but notebooks closed before it stay closed.
  while (!openDbds_.empty()) {
    if (!openDbds_.back().dbd->notebook->close()) return event->ignore();
  }
  event->accept();
}
