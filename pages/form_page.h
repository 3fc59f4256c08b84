#pragma once

#include <functional>
#include <map>

#include "pages/checks.h"
#include "pages/operands.h"
#include "platform/core/trace.h"
#include "platform/framework/page.h"
#include "platform/framework/search_dialog.h"
#include "platform/model/dbd_data.h"
#include "platform/model/validators.h"

namespace ryn {

/// The texts of the buttons that several pages have.
inline constexpr TextId kSearchText = 10012;
inline constexpr TextId kOpenText = 33050;
inline constexpr TextId kAddText = 48046;
inline constexpr TextId kChangeText = 48047;
inline constexpr TextId kDeleteText = 33041;

/// What a page sends itself before or after it opens the search dialog.
enum class SearchEvents { none, query, queryAndDialog };

/// A page's search in the repository.
struct Search {
  std::string_view typeName;
  /// The control that is to show the chosen name. Its text is the mask.
  TextControl& control;
  /// The search starts with every object, whatever the control shows.
  bool searchesAll = false;
  SearchEvents before = SearchEvents::queryAndDialog;
  SearchEvents after = SearchEvents::queryAndDialog;
  bool tracesVersion = true;
};

/// A page that declares its checks, and what its controls do. An event is handled when something
/// is declared for its control. Without a data object no action runs.
class ActivePage : public RynPage, public Checks {
 public:
  using RynPage::RynPage;
  using Action = std::function<void()>;

  void onEdit(const IWindow& control, Action action = {});
  void onSelected(const IWindow& control, Action action);
  void onCommand(const IWindow& button, Action action);
  void upperCaseOnEdit(TextControl& entry);

  /// The button opens the search dialog. The page must be a `DSSearchResultsHandler`.
  void onSearch(const IWindow& button, const Search& search);

  /// Shows one control again, after its data has changed.
  void refresh(const IWindow& control) { sendEvent(setControlsEvent, control.id()); }

  bool setDefaults(IEvent& event) override;
  bool validateControls(IEvent& event) override;
  bool edit(IControlEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool command(ICommandEvent& event) override;

 protected:
  /// `edit` and `selected`, without marking the page as changed.
  bool runEditActions(const IEvent& event) const { return run(edits_, event.controlId()); }
  bool runSelectionActions(const IEvent& event) const {
    return run(selections_, event.controlId());
  }

  /// Refuses one more child, with that message, when the list shows as many as the limit.
  bool hasRoom(int count, int limit, const char* messageId);

 private:
  using Actions = std::multimap<ControlId, Action>;

  bool run(const Actions& actions, ControlId control) const;
  void repositorySearch(const Search& search);
  void send(SearchEvents events);

  Actions edits_;
  Actions selections_;
  Actions commands_;
};

/// The base of the pages: a form that shows and stores the operands of one kind of data object.
template <class Data>
class FormPage : public ActivePage, public Operands<Data> {
 public:
  using ActivePage::ActivePage;

  /// The data object, for the actions and steps that run only while there is one.
  Data& data() const { return *dataOrNull(); }
  Data* dataOrNull() const { return static_cast<Data*>(callerData); }

  bool setControls(IEvent& event) override {
    RYN_TRACE(this);
    if (callerData) this->showFrom(data(), event.controlId());
    return false;
  }

  bool queryControls(IEvent& event) override {
    RYN_TRACE(this);
    if (callerData) this->queryInto(data(), event.controlId());
    return true;
  }

  void followData() override { this->follow(data()); }
  std::function<void()> tryInput() override {
    return callerData ? this->tryControls(data()) : nullptr;
  }
  bool hasInput() const override {
    return callerData ? this->hasUntriedInput(data()) : this->hasChangedControls();
  }
};

using DbdPage = FormPage<RynuiDBDdata>;
using SegmentPage = FormPage<RynuiSEGMdata>;

/// The filled DBD that a search has found: `own`, which its notebook edits, or else the list's
/// copy, read again as the file has it now, or a new copy that the list then owns.
RynuiDBDdata& foundDbd(const DSCorvelObject& found, DSILinkList<RynuiDBDdata>& loadedDbds,
                       RynuiDBDdata* own = nullptr);

/// Whether there is a DBD, and it is the one that the search has found.
bool isFound(const RynuiDBDdata* dbd, const DSCorvelObject& found);

/// The rows of a combo box from several lists, each text once.
std::vector<IString> distinctRows(std::initializer_list<std::vector<IString>> lists);

}  // namespace ryn
