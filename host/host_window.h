#pragma once

#include <list>
#include <memory>

#include <QWidget>

#include "notebooks/dbd_notebook.h"
#include "platform/framework/object_list.h"
#include "platform/repository/settings.h"

class QPushButton;

/// Lists the DBDs of a repository, opens one, and starts a new one. It owns each DBD for as long as
/// that DBD's notebook is open.
class HostWindow : public QWidget {
 public:
  HostWindow(const std::shared_ptr<ryn::Repository>& repository, const IString& repositoryName);
  ~HostWindow() override;

 protected:
  /// The notebooks close first, and each may keep the window open.
  void closeEvent(QCloseEvent* event) override;
  /// When the window becomes active, the list shows what others have done.
  void changeEvent(QEvent* event) override;

 private:
  struct OpenDbd {
    std::unique_ptr<RynuiDBDdata> dbd;
    ryn::Subscription untilClosed;
  };

  QPushButton* addButton(const char* name, ryn::TextId text, void (HostWindow::*action)());
  ryn::ObjectSearch allDbds() const;
  void listDbds(ryn::Id selected);
  void followOthers();
  void showStored(ryn::Id dbd);
  void openNew();
  void openSelected();
  void open(std::unique_ptr<RynuiDBDdata> dbd);

  DSGUI settings_;
  QPushButton* new_;
  QPushButton* open_;
  ryn::ObjectList dbds_;
  /// Taken before the list was last read.
  ryn::Repository::Stamp listed_;
  ryn::Subscription stores_;
  std::list<OpenDbd> openDbds_;
};
