/*
 * Keeps a combo box in step with objects that may be renamed or deleted while it is shown. An edit
 * goes through takeEdit to choose, which holds the object in choice_ until settle drops it,
 * whereas showName records an identity in meant_. renewRows rebuilds the rows from the offer and
 * subscribes again, so a change to a watched object leads back to it. objects_ runs parallel to
 * the rows.
 */
#include "pages/reference_controls.h"

#include <algorithm>
#include <set>
#include <utility>

namespace ryn {

ChoiceCombo::ChoiceCombo(ActivePage& page, ControlId id, Label label, std::function<Offer()> offer)
    : DSComboBox(page, id, label), page_(page), offer_(std::move(offer)) {
  page.onEdit(*this, [this] { takeEdit(); });
}

void ChoiceCombo::showName(const IString& name, Id meant) {
  setText(name);
  // Reads the new text and zeroes meant_, so it must stand between setText and the assignment.
  settle();
  meant_ = meant;
  renewRows();
}

void ChoiceCombo::settle() {
  choice_.reset();
  meant_ = 0;
  settledText_ = text();
}

void ChoiceCombo::choose(DataObject* object, const IString& otherwise) {
  meant_ = 0;
  choice_.emplace(object, otherwise, [this](const IString& /*before*/, const IString& now) {
    setText(now);
    renewRows();
  });
  setText(choice_->name(), selection());
}

void ChoiceCombo::takeEdit() {
  const IString name = text();
  // The selected row tells apart two objects with one name, but counts only while the text still
  // equals it.
  DataObject* object = selection() != noRow && selectedRow() == name
                           ? objects_.at(selection()).lock().get()
                           : nullptr;
  // The rows before the objects mean what they say, such as "0" for no parent.
  const Offer offer = offer_();
  if (!object && offer.dbd && offer.namesSegments && std::ranges::count(offer.first, name) == 0) {
    object = offer.dbd->namedSegment(name);
  }
  choose(object, name);
}

void ChoiceCombo::renewRows() {
  if (!page_.callerData) return;
  const Offer offer = offer_();
  std::vector<IString> rows = offer.first;
  objects_.assign(rows.size(), {});
  std::set<DataObject*> watched{offer.dbd};
  for (DataObject* object : offer.objects) {
    // Searching offer.first rather than rows lets two objects of the same name keep a row each.
    const auto first = std::ranges::find(offer.first, object->referredAs());
    if (first == offer.first.end()) {
      rows.push_back(object->referredAs());
      objects_.push_back(object->whileAlive());
    } else {
      objects_.at(first - offer.first.begin()) = object->whileAlive();
    }
    watched.insert(object->holder() ? object->holder() : object);
  }
  for (const IString& row : offer.last) {
    if (std::ranges::count(rows, row) == 0) rows.push_back(row);
  }
  // Rows from offer.last stand for no object; the empty entries keep objects_.at() in range for
  // them.
  objects_.resize(rows.size());
  setRows(rows);

  // Another notebook may have renamed what a stored reference means, and not stored that yet.
  const auto meant = std::ranges::find_if(objects_, [this](const auto& each) {
    const auto object = each.lock();
    return meant_ != 0 && object && object->identity() == meant_;
  });
  if (meant != objects_.end()) {
    setText(meant->lock()->referredAs());
    settledText_ = text();
  }

  subscriptions_.clear();
  for (DataObject* object : watched) {
    if (object)
      subscriptions_.push_back(object->onChange([this](const DataObject*) { renewRows(); }));
  }
}

void chooseIndex(DataObject& data, IString& dbdReference, IString& segmentReference,
                 RynuiDBDdata& index) {
  data.choose(dbdReference, &index);
  // Comes first because the lookup below goes by this reference.
  data.restoreReference(segmentReference);
  data.choose(segmentReference, segmentNamedBy(data, segmentReference, &index));
}

}  // namespace ryn
