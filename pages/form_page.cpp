/*
 * Turns control events into the actions that a page has declared for them, and runs its checks and
 * repository searches. Declarations fill one table for each kind of event; a later event looks up
 * its control id there and runs what it finds. The free functions turn a search result into a
 * loaded DBD and merge combo box rows.
 */
#include "pages/form_page.h"

#include <set>
#include <utility>

namespace ryn {

void ActivePage::onEdit(const IWindow& control, Action action) {
  edits_.emplace(control.id(), std::move(action));
}

void ActivePage::onSelected(const IWindow& control, Action action) {
  selections_.emplace(control.id(), std::move(action));
}

void ActivePage::onCommand(const IWindow& button, Action action) {
  commands_.emplace(button.id(), std::move(action));
}

void ActivePage::upperCaseOnEdit(TextControl& entry) {
  onEdit(entry, [&entry] { entry.upperCase(); });
}

void ActivePage::onSearch(const IWindow& button, const Search& search) {
  // The copied search still refers to its control, which must outlive this action.
  onCommand(button, [this, search] { repositorySearch(search); });
}

// Actions of one control run in the order of their declaration. The result depends on the
// declaration alone: an empty action, or a missing data object, still counts as handled.
bool ActivePage::run(const Actions& actions, ControlId control) const {
  for (auto [at, end] = actions.equal_range(control); at != end; ++at) {
    if (callerData && at->second) at->second();
  }
  return actions.contains(control);
}

bool ActivePage::setDefaults(IEvent& /*event*/) {
  RYN_TRACE(this);
  return false;
}

bool ActivePage::validateControls(IEvent& event) {
  RYN_TRACE(this);
  const std::optional<Failure> failure = firstFailure(event.controlId());
  // The result is the id of the first failing control, or 0 when the checks pass.
  event.setResult(failure ? failure->control.id() : 0);
  if (failure) refuse(failure->message);
  return failure.has_value();
}

bool ActivePage::edit(IControlEvent& event) {
  RYN_TRACE(this);
  pageChanged = 1;
  return runEditActions(event);
}

bool ActivePage::selected(IControlEvent& event) {
  RYN_TRACE(this);
  pageChanged = 1;
  return runSelectionActions(event);
}

bool ActivePage::command(ICommandEvent& event) {
  RYN_TRACE(this);
  return run(commands_, event.commandId());
}

bool ActivePage::hasRoom(int count, int limit, const char* messageId) {
  if (count >= limit) refuse(LXException(messageId));
  return count < limit;
}

// Reached only through run, which needs a data object, so callerData is not null here. The first
// send comes before the request is filled, so that the request reads what the controls have
// stored.
void ActivePage::repositorySearch(const Search& search) {
  RYN_TRACE(this);
  send(search.before);

  popOrSearchData request;
  request.repository = callerData->home();
  request.objectType = search.typeName;
  request.owner = this;
  request.resultControl = &search.control;
  request.versionToSearch = callerData->version;
  if (search.tracesVersion) trace.write("versionToSearch is " + request.versionToSearch);
  request.nameMask = search.control.text();
  if (search.searchesAll || request.nameMask.empty()) request.nameMask = searchAllPattern;
  DSSearchRepositoryDialog(&request).openView();

  send(search.after);
}

void ActivePage::send(SearchEvents events) {
  if (events != SearchEvents::none) sendEvent(queryControlsEvent);
  if (events == SearchEvents::queryAndDialog) sendEvent(searchDialogEvent);
}

RynuiDBDdata& foundDbd(const DSCorvelObject& found, DSILinkList<RynuiDBDdata>& loadedDbds,
                       RynuiDBDdata* own) {
  LXRetrieveProgressIndicator::retrieveModel(found, dbdTypeName);
  // The notebook's own DBD is returned without a reset, which keeps its unsaved edits.
  if (isFound(own, found)) return *own;
  // Another host may have changed it since it was loaded, and the segments that were filled since.
  // No notebook edits a copy.
  if (const auto copy = loadedDbds.find([&](auto& dbd) { return isFound(&dbd, found); })) {
    copy->resetData();
    for (const auto& segment : copy->segments) {
      if (segment->filled && !segment->isGone()) segment->resetData();
    }
    return *copy;
  }
  auto dbd = std::make_shared<RynuiDBDdata>(found);
  dbd->fillDBDdata();
  return loadedDbds.addLast(std::move(dbd));
}

bool isFound(const RynuiDBDdata* dbd, const DSCorvelObject& found) {
  return dbd && dbd->repositoryObject == found;
}

std::vector<IString> distinctRows(std::initializer_list<std::vector<IString>> lists) {
  std::vector<IString> rows;
  std::set<IString> seen;
  for (const auto& list : lists) {
    for (const IString& row : list) {
      // The set only tells whether a text is new, while the vector keeps the order: {A, B} and {B,
      // C} give A, B, C.
      if (seen.insert(row).second) rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace ryn
