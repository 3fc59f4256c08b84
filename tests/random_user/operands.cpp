#include "tests/random_user/operands.h"

#include <regex>
#include <set>

#include <QComboBox>

#include "platform/core/strings.h"
#include "tests/random_user/ids.h"

// The ways in which a notebook may rightly show something other than what is stored.

namespace random_user {
namespace {

/// Of the pages with a list editor, the controls that are not its entries.
const std::map<int, std::set<int>> besideEntryFields{
    {kHdamPage, {8005, 8045, 8048, 8063, 8067}}, {kHidamPage, {8005, 8061, 8062}},
    {kDedbPage, {8000, 8032, 8045, 8063}},       {kDbdExitsPage, {8001}},
    {kSegmentExitsPage, {8001, 8186}},           {kLogicalChildrenPage, {8003}},
};

/// The rows of a list in the order of their texts, for a list whose children have no order of
/// their own: fields and XDFLDs are listed as they were read or have arrived.
std::string sortedRows(const std::string& list) {
  QStringList rows = QString::fromStdString(list).split(']', Qt::SkipEmptyParts);
  rows.sort();
  return rows.join(']').toStdString();
}

/// Whether the control only helps with editing.
bool isAid(Place place) {
  // What is typed below a list belongs to no child until Add or Change.
  static const std::set<Place> others{
      {kGeneralPage, kAccessMethod},  // the access method until Set; afterwards the tabs show it
      {kLogicalSegmentPage, 8069},  // the DBD that a logical segment's source is to be chosen from
      {kKeyFieldsPage, 8002},       // the fields that a key is to be chosen from
      {kLogicalParentPage, 8235},   // "key is not stored", which holds whenever the other does not
  };
  const auto page = besideEntryFields.find(place.first);
  return page == besideEntryFields.end() ? others.contains(place)
                                         : !page->second.contains(place.second);
}

std::string asStored(const Picture& picture, Place place) {
  const auto [page, control] = place;
  // A name of blanks is none.
  const auto isEmpty = [&, page = page](int other) {
    return QString::fromStdString(picture.at({page, other})).trimmed().isEmpty();
  };

  // The box for a shared structure or element means nothing until a search has found one.
  if (control == kUsesSharedObject && isEmpty(8078)) return "off";
  // Without a logical parent there is no relationship to hold the operands.
  if (page == kLogicalParentPage && (isEmpty(8227) || isEmpty(8148))) return "";

  // A field's type that is none of the rows is stored, but never shown again.
  static const std::set<std::string> types{"C", "F", "H", "P", "X"};
  if (control == 8178 && !types.contains(picture.at(place))) return "";

  // Of an XDFLD, the list shows the index segment and the pointer as its own notebook has them.
  static const std::regex xdfldRow(R"(\[[^|]*\|([^|]*\|[^|]*)\|\w*\])");
  if (control == 8006) {
    return sortedRows(std::regex_replace(picture.at(place), xdfldRow, "[$1]"));
  }

  // A segment's page gives a nameless data set group its DD name.
  static const std::regex namelessGroup(R"(\[\|([^|]*))");
  if (control == 8005) return std::regex_replace(picture.at(place), namelessGroup, "[$1|$1");

  if (control == 8002) return sortedRows(picture.at(place));
  return textAsStored(place, picture.at(place));
}

}  // namespace

std::string textAsStored(Place place, const std::string& text) {
  static const std::set<int> numbers{8045, 8046, 8047, 8048, 8058, 8059, 8064, 8065,
                                     8066, 8067, 8068, 8071, 8072, 8080, 8081, 8176};
  if (!numbers.contains(place.second)) return text;
  const int lowest = place.first == kHdamPage ? 1 : 0;  // a randomizer's 0 becomes 1
  return std::to_string(std::max(ryn::toInt(text), lowest));
}

Picture operandsOf(QWidget& notebook) {
  const Picture picture = pictureOf(notebook);
  Picture operands;
  for (const auto& [place, text] : picture) {
    if (!isAid(place)) operands[place] = asStored(picture, place);
  }
  return operands;
}

Picture operandsToKeep(QWidget& notebook) {
  Picture operands = operandsOf(notebook);
  // Names that, when left empty, are taken from the other end of an index.
  for (const Place& place :
       {Place{kHidamPage, 8062}, {kIndexPage, 8057}, {kIndexPage, 8168}, {kXdfldPage, 8108}}) {
    if (operands.contains(place) && operands.at(place).empty()) operands.erase(place);
  }
  // A field of a structure takes no item that the structure does not have.
  if (const auto* item = notebook.findChild<QComboBox*>("8180")) {
    const QString name = item->currentText();
    if (item->count() > 0 && item->findText(name) < 0) operands.erase({kFieldPage, 8180});
  }
  return operands;
}

bool isListEntry(Place place) {
  const auto page = besideEntryFields.find(place.first);
  return page != besideEntryFields.end() && !page->second.contains(place.second);
}

bool isOwnEntry(const QWidget& control) {
  const QWidget* const page = pageHolding(control);
  if (!page) return false;
  const auto isOneOf = [id = idOf(control)](const std::set<int>& ids) { return ids.contains(id); };
  if (control.inherits("QAbstractItemView") || isOneOf({kUsesSharedObject})) return false;

  switch (idOf(*page)) {
    case kIndexPage:  // an INDEX DBD and its XDFLD agree on the target and the name
      return !isOneOf({8033, 8057, 8168});
    case kXdfldPage:  // and the source follows a new segment's name as it is typed
      return !isOneOf({kXdfldName, 8155});
    case kLogicalSegmentPage:  // the segments of a LOGICAL DBD share the DBD to choose from
      return !isOneOf({8069});
    case kLogicalChildrenPage:  // the other end may remove the relationship
    case kLogicalParentPage:
      return false;
    case kFieldPage:  // the segment's structure decides the item
      return !isOneOf({8058, 8176, 8178, 8180});
    default:
      return true;
  }
}

}  // namespace random_user
