#pragma once

#include "platform/repository/objects.h"

class IWindow;

namespace ryn {

/// The mask for any name, any qualifier and any version.
inline constexpr std::string_view searchAllPattern = "%<%:%>";

}  // namespace ryn

/// What a page asks the search dialog for.
struct popOrSearchData {
  /// Presets the version to the default version.
  popOrSearchData();

  /// Without one, the search looks in that of the current settings.
  std::shared_ptr<ryn::Repository> repository;
  IString objectType;
  IString nameMask;
  /// The control that is to show the chosen name.
  IWindow* resultControl = nullptr;
  /// The page, a `DSSearchResultsHandler`.
  IWindow* owner = nullptr;
  char searchFlag = 0;
  IString versionToSearch;
  IString reservedText;
};

/// The part of a page that receives what the user chose in a search.
class DSSearchResultsHandler {
 public:
  virtual ~DSSearchResultsHandler() = default;
  virtual bool getRepSearchResults(const DSModelCollection& chosen) = 0;
};

/// Lets the user choose among the repository's objects that match a mask.
class DSSearchRepositoryDialog {
 public:
  explicit DSSearchRepositoryDialog(const popOrSearchData* request) : request_(*request) {}

  /// Opens the dialog, modal to the page's notebook, and returns at once. The dialog belongs to
  /// itself, and goes with the page at the latest.
  void openView() const;

 private:
  popOrSearchData request_;
};
