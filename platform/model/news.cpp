#include "platform/model/news.h"

#include <algorithm>

#include "platform/core/trace.h"

namespace ryn {
namespace {

/// A field never moves, and nothing that its segment links follows from it. So a changed field does
/// not cost the reading of its siblings.
bool leavesItsHolderAlone(const IString& table) { return table == "field"; }

bool addOnce(std::vector<DataObject*>& objects, DataObject& object) {
  if (std::ranges::find(objects, &object) != objects.end()) return false;
  objects.push_back(&object);
  return true;
}

}  // namespace

void News::concerns(DataObject& object) {
  renew(object);
  if (!object.holder()) return;
  if (leavesItsHolderAlone(object.layout().table())) {
    tell(*object.holder());
  } else {
    renew(*object.holder());
  }
}

void News::renew(DataObject& object) {
  addOnce(toRenew_, object);
  tell(object);
}

void News::tell(DataObject& object) {
  if (addOnce(toTell_, object)) keptAlive_.push_back(object.weak_from_this().lock());
}

void News::spread(const std::set<RowKey>& changed, const DataObject& subject) {
  RYN_TRACE();
  try {
    for (const RowKey& row : changed) {
      catchUp(row);
      findNewHolders(row);
    }
    for (DataObject* object : toRenew_) {
      if (!object->isGone()) object->relist();
    }
    for (DataObject* object : toRenew_) {
      if (!object->isGone()) object->link();
    }
    // What a copy holds now, the notebook of its DBD has seen, unless a page has edited or
    // deleted it: then the copy holds what the page made of it.
    for (const RowKey& row : changed) {
      for (RowCopy* copy : repository_.copiesOf(row)) {
        auto& object = static_cast<DataObject&>(*copy);
        if (!object.isDeleted() && !object.hasEdits()) object.took(row, object.revision());
      }
    }
  } catch (const LXException& failure) {
    // The store is on disk and must not be reported as failed. A copy that stays behind is read
    // afresh when its notebook opens.
    trace.write(failure.what());
  }

  for (DataObject* object : toTell_) object->announce(&subject);
  if (subject.layout().table() == "dbd") repository_.dbdStored.raise(subject.identity());
}

void News::catchUp(const RowKey& row) {
  const std::vector<RowCopy*> copies = repository_.copiesOf(row);
  if (copies.empty()) return;
  const Layout& layout = static_cast<DataObject*>(copies.front())->layout();
  const std::vector<Row> fresh = layout.select(repository_, {{"id", row.id}});
  for (RowCopy* copy : copies) {
    auto& object = static_cast<DataObject&>(*copy);
    if (fresh.empty()) object.markGone();
    // A copy that its list keeps after someone else has taken the row holds what was typed for
    // it, and takes no news of the row's new holder.
    if (!fresh.empty() && object.isKept()) continue;
    if (fresh.empty() || object.catchUpOn(fresh.front(), written_[row])) concerns(object);
  }
}

void News::findNewHolders(const RowKey& row) {
  if (leavesItsHolderAlone(row.table) && !inserted_.contains(row)) return;
  for (const Listing& listing : kListings) {
    if (listing.table != row.table) continue;
    const Id holder = numberOf(repository_.lookUp(row.table, listing.column, {{"id", row.id}}));
    for (RowCopy* copy : repository_.copiesOf({IString(listing.holder), holder})) {
      renew(static_cast<DataObject&>(*copy));
    }
  }
}

}  // namespace ryn
