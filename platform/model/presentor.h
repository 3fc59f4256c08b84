#pragma once

#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/model/data_object.h"

/// A data object that has a notebook of its own: a DBD, a segment, a field or an XDFLD.
class ZebPresentor : public ryn::DataObject {
 public:
  ~ZebPresentor() override { destroyed.raise(); }

  /// The repository version that the object belongs to.
  IString version;
  /// 0 until the lists and links of a DBD, a segment or an XDFLD have been read.
  int filled = 0;

  /// Raised as the object goes, when none of its members may be used any more.
  ryn::Signal<> destroyed;

  const IString& viewTypeName() const { return viewTypeName_; }
  void setViewTypeName(std::string_view name) { viewTypeName_ = name; }

  /// What the object's notebook has changed and not stored.
  ryn::Edits edits() const;

  /// The object that this one is a part of, stored or not; null for a DBD.
  virtual ZebPresentor* parent() const { return nullptr; }
  /// Whether it is deleted, by itself or with what it is a part of.
  bool isLost() const { return isDeleted() || (parent() && parent()->isLost()); }

  /// The repository that it lies in or is meant for; null when it is a part of nothing that has
  /// one.
  std::shared_ptr<ryn::Repository> home() const;

  using Presentors = std::vector<ZebPresentor*>;

  /// The objects whose edits must be stored before this one's can be, in that order.
  Presentors prerequisites() const;

  /// What refuses the store of one of those objects, and what follows once it has been said.
  struct Refusal {
    LXException reason;
    std::function<void()> said;
  };
  /// Writes those objects and then this one, as their stores will leave it, and takes the writes
  /// back. Throws what refuses this one, and returns what refuses one of the others: until it is
  /// shown, nothing counts as said.
  std::optional<Refusal> rehearseAfter(const Presentors& first);

  /// Stores the edits, or the deletion of an object marked "D", in one transaction. When it throws,
  /// nothing is stored and the edits are as they were. A displaced object stores its edits.
  void updateData();

  /// Takes the object back to what was last stored. Its links to owner and neighbours stay.
  virtual void discardEdits() = 0;

  /// Discards the edits, then reads what others have stored in the meantime.
  void resetData();

 protected:
  /// The objects that have something unstored which this one needs.
  virtual Presentors storeFirst() const { return {}; }
  /// Takes at once what the stores of those objects will hand this one.
  virtual void anticipateStoresOf(const Presentors& /*first*/) {}
  /// The repository that a new object goes into.
  virtual std::shared_ptr<ryn::Repository> destination() const = 0;
  virtual void write(ryn::Store& store) = 0;
  /// The store has succeeded: a new object takes its place in its holder's list.
  virtual void wasStored() = 0;
  /// Reads the row and the lists afresh.
  virtual void read() = 0;
  /// The last step of `read`, which sets the links.
  void finishFill();

  template <class Self>
  std::shared_ptr<Self> shared(Self* self) {
    return {shared_from_this(), self};
  }

 private:
  void addPrerequisitesTo(Presentors& all, std::set<const ZebPresentor*>& seen) const;
  void storeEdits();

  IString viewTypeName_;
};

/// What the general page shows of a data object, and what a new child inherits.
struct RynuGeneralPageData {
  IString qualifier;
  IString name;
  IString inheritedValue1;
  IString inheritedValue2;
  IString component;
};

/// A data object whose notebook has a general page.
class RynugWa : public ZebPresentor {
 public:
  RynuGeneralPageData& getGeneralPageDataObject() { return generalPage_; }
  const RynuGeneralPageData& getGeneralPageDataObject() const { return generalPage_; }
  void setGeneralPageDataObject(const RynuGeneralPageData& record) { generalPage_ = record; }

 protected:
  /// A column that is a member of the general-page record; the copies are members of `Data`.
  template <class Data, class... Copies>
  static ryn::Operand generalOperand(IString column, IString RynuGeneralPageData::*member,
                                     Copies... copies) {
    return {std::move(column),
            [=](const DataObject& data) -> ryn::Value {
              return static_cast<const RynugWa&>(data).generalPage_.*member;
            },
            [=](DataObject& data, const ryn::Value& value) {
              static_cast<RynugWa&>(data).generalPage_.*member = ryn::textOf(value);
            },
            [=]([[maybe_unused]] DataObject& data, [[maybe_unused]] const ryn::Value& value) {
              ((static_cast<Data&>(data).*copies = ryn::textOf(value)), ...);
            }};
  }

  IString title() const override { return generalPage_.name; }

 private:
  RynuGeneralPageData generalPage_;
};
