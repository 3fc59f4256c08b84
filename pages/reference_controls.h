#pragma once

#include <optional>

#include "pages/form_page.h"

// The controls that name a segment, a data set group or a DBD. Other notebooks may add, rename and
// delete those while they are shown.

namespace ryn {

/// Offers objects by their names. A choice is held by identity from the moment that it is made.
class ChoiceCombo : public DSComboBox {
 public:
  struct Offer {
    /// The rows follow this DBD, and whatever holds the objects.
    RynuiDBDdata* dbd = nullptr;
    std::vector<DataObject*> objects;
    /// The rows before and after those of the objects. No text is a row twice because of them, and
    /// a row before them names no segment.
    std::vector<IString> first;
    std::vector<IString> last;
    /// A typed name that is no row means the DBD's segment of that name.
    bool namesSegments = true;
  };

  /// `offer` is asked whenever the rows are renewed, and only while the page has a data object.
  ChoiceCombo(ActivePage& page, ControlId id, Label label, std::function<Offer()> offer);

  /// Shows the reference, and gives it the user's choice when the operands are stored.
  template <class Data>
  void bindTo(Operands<Data>& operands, IString Data::*reference) {
    operands.show(*this, [this, reference](Data& data) {
      showName(data.*reference, data.keyFor(data.*reference));
    });
    operands.query(*this, [this, reference](Data& data) {
      if (choice_) data.choose(data.*reference, chosen(), text());
      settle();
    });
    operands.watch(
        *this,
        [reference](Data& data) {
          return data.*reference + ' ' + std::to_string(data.keyFor(data.*reference));
        },
        [this] { return choice_ && text() != settledText_ ? 1 : 0; },
        [this, reference](Data& data) -> std::function<void()> {
          if (!choice_) return [] {};  // the data object has what the box shows
          return data.chooseForAWhile(data.*reference, chosen(), text());
        });
  }

  /// The same for a page's own data object, which takes a choice at once.
  template <class Data>
  void bindTo(FormPage<Data>& page, IString Data::*reference) {
    bindTo(static_cast<Operands<Data>&>(page), reference);
    page.onEdit(*this, [this, &page] { page.queryInto(page.data(), id()); });
  }

  /// Shows a name that is not the user's choice. With the identity of what the name means, it shows
  /// what that is called by now, and follows its renames until the user edits the text.
  void showName(const IString& name, Id meant = 0);
  /// Shows the object as if the user had chosen it, or else that name.
  void choose(DataObject* object, const IString& otherwise);
  DataObject* chosen() const { return choice_ ? choice_->object() : nullptr; }

  void renewRows();

 private:
  void takeEdit();
  void settle();

  ActivePage& page_;
  std::function<Offer()> offer_;
  /// What each row stands for, while it lasts.
  std::vector<std::weak_ptr<DataObject>> objects_;
  std::vector<Subscription> subscriptions_;
  /// Until the data object has taken it.
  std::optional<Choice> choice_;
  /// What the data object refers to while no choice is made; 0 for a mere name.
  Id meant_ = 0;
  IString settledText_;
};

/// The children that are not deleted, as the objects of an offer.
template <class Children>
std::vector<DataObject*> offered(const Children& children) {
  std::vector<DataObject*> objects;
  for (const auto& child : children) {
    if (child && !child->isDeleted()) objects.push_back(&*child);
  }
  return objects;
}

inline std::vector<DataObject*> segmentsOf(const RynuiDBDdata* dbd) {
  return dbd ? offered(dbd->segments) : std::vector<DataObject*>();
}

/// Shows the segment of an index DBD: the one that is named, or else the first that it has.
class IndexSegmentEntry : public DSEntryField {
 public:
  IndexSegmentEntry(IWindow& page, ControlId id, Label label) : DSEntryField(page, id, label) {
    DSNoCharactersAllowed::handleEventsFor(*this);
  }

  /// `indexOf` gives the data object's index DBD, or null.
  template <class Data, class IndexOf>
  void bindTo(FormPage<Data>& page, IString Data::*reference, IndexOf indexOf) {
    const auto standIn = [reference, indexOf](Data& data) {
      const RynuiDBDdata* index = std::invoke(indexOf, data);
      return index && (data.*reference).empty() ? index->segments.firstLive() : nullptr;
    };
    page.show(*this, [=, this, &page](Data& data) {
      setText(standIn(data) ? standIn(data)->referredAs() : data.*reference);
      RynuiDBDdata* index = std::invoke(indexOf, data);
      indexChanges_ = !index ? nullptr : index->onChange([this, &page](const DataObject*) {
        if (page.callerData) page.showFrom(page.data(), id());
      });
    });
    page.query(*this, [=](Data& data) {
      if (standIn(data)) data.choose(data.*reference, standIn(data));
    });
    page.watch(*this, [reference](Data& data) { return data.*reference; });
  }

 private:
  Subscription indexChanges_;
};

/// Gives the object the index DBD that a search has found. The stored segment stays if that DBD
/// has it.
void chooseIndex(DataObject& data, IString& dbdReference, IString& segmentReference,
                 RynuiDBDdata& index);

}  // namespace ryn
