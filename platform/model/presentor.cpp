#include "platform/model/presentor.h"

#include <set>

#include "platform/model/store.h"

ryn::Edits ZebPresentor::edits() const {
  ryn::Edits edits;
  collectEdits(edits);
  return edits;
}

std::shared_ptr<ryn::Repository> ZebPresentor::home() const {
  return repository() || !parent() ? repository() : parent()->home();
}

ZebPresentor::Presentors ZebPresentor::prerequisites() const {
  Presentors all;
  std::set<const ZebPresentor*> seen{this};
  addPrerequisitesTo(all, seen);
  return all;
}

// A new object that a reference has chosen is linked when it is stored first. Names typed in two
// notebooks may choose each other, so each object is looked at once.
void ZebPresentor::addPrerequisitesTo(Presentors& all, std::set<const ZebPresentor*>& seen) const {
  Presentors needed = storeFirst();
  for (DataObject* chosen : unstoredChoices()) {
    for (DataObject* object = chosen; object; object = object->holder()) {
      if (auto* presentor = dynamic_cast<ZebPresentor*>(object)) {
        needed.push_back(presentor);
        break;
      }
    }
  }
  for (ZebPresentor* object : needed) {
    if (!seen.insert(object).second) continue;
    object->addPrerequisitesTo(all, seen);
    all.push_back(object);
  }
}

std::optional<ZebPresentor::Refusal> ZebPresentor::rehearseAfter(const Presentors& first) {
  anticipateStoresOf(first);
  ryn::Store store(first.front()->destination(), *this, ryn::Store::Kind::rehearsal);
  try {
    for (ZebPresentor* object : first) object->write(store);
  } catch (const LXException& refusal) {
    return Refusal{refusal, store.sayLater()};
  }
  try {
    write(store);
  } catch (const LXException&) {
    store.sayLater()();  // it is shown
    throw;
  }
  return std::nullopt;
}

void ZebPresentor::updateData() {
  const auto alive = weak_from_this().lock();  // closing its notebook may let go of the object
  if (isGone()) throw LXException("RYN3021E", {title()});
  if (!isDisplaced()) return storeEdits();

  // The holder's store deletes what its choice displaces, and this one's keeps the row till then.
  undelete();
  try {
    storeEdits();
  } catch (...) {
    action = ActionLetter::deleted;
    throw;
  }
  markDeleted();
}

void ZebPresentor::storeEdits() {
  if (edits().empty() && !regainsTarget()) {
    // There is nothing to write, so no lock is taken.
    if (isDeleted()) {
      markGone();
    } else {
      restoreOperands();
      wasStored();
      link();
    }
    announce(this);
    if (holder()) holder()->announce(this);
    return;
  }

  ryn::Store store(isStored() ? repository() : destination(), *this);
  if (isDeleted()) {
    store.write(*this);
    store.commit([] {});
  } else {
    write(store);
    store.commit([this] { wasStored(); });
  }
}

// The object counts as filled while it is linked, which ends every circle of references.
void ZebPresentor::finishFill() {
  filled = 1;
  try {
    link();
  } catch (...) {
    filled = 0;
    throw;
  }
}

void ZebPresentor::resetData() {
  const ryn::Change change(*this);
  discardEdits();
  if (isStored()) read();
  announce();
}
