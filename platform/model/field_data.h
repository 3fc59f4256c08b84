#pragma once

#include <memory>
#include <optional>

#include "platform/model/data_structure.h"
#include "platform/model/presentor.h"
#include "platform/repository/alias.h"

class RynuiSEGMdata;
class RynuiwfWin;

/// One field of a segment. Its values are held three times: as its own notebook has them, as last
/// stored (`saved…`), and as its segment's notebook has them (`listed…`), which differs from what
/// is stored while the segment's choice of a structure is not.
class RynuiFIELDdata final : public RynugWa {
 public:
  RynuiFIELDdata() { rememberDefaults(); }
  explicit RynuiFIELDdata(const DSSDDAlias* alias);

  /// Makes the field a new one of that segment. Until a store lists it, the field follows the
  /// segment's choice of a structure as the listed ones do.
  void init(RynuiSEGMdata& owner);

  /// Takes the segment's structure, unless this is a "/CK" or "/SX" field: those have none.
  void offerStructure(const std::shared_ptr<QVRdataStructure>& structure);

  RynuiwfWin* notebook = nullptr;
  ryn::Link<RynuiSEGMdata> segment;
  std::shared_ptr<QVRdataStructure> dataStructure;

  IString savedName, listedName;
  /// What keys show: the name as it was last stored.
  IString referredAs() const override { return isStored() ? listedName : title(); }
  std::shared_ptr<QVRdataItem> dataItem, savedDataItem, listedDataItem;
  IString dataItemName, savedDataItemName, listedDataItemName;
  IString sharedElementName, savedSharedElementName, listedSharedElementName;
  int sequenceField = 0, listedSequenceField = 0;
  int multipleSequence = 0, listedMultipleSequence = 0;

  // Kept up, and nothing reads them. The general-page record has the name as it is typed.
  IString name;
  int savedSequenceField = 0, savedMultipleSequence = 0;

  ZebPresentor* parent() const override;
  void discardEdits() override;

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }
  void collectEdits(ryn::Edits& edits) const override;
  void link() override;

  // How the segment's notebook edits its fields.

  /// A field that is new in the segment's list, with what it inherits from the segment's record.
  static std::shared_ptr<RynuiFIELDdata> named(const IString& name,
                                               const RynuGeneralPageData& inherited = {});
  /// Whether a structure that the segment has chosen may tie the field, or do without it.
  bool isAtStructuresDisposal() const {
    return !isGone() && !isKept() && (!isDeleted() || isDisplaced_);
  }
  /// Follows the segment's choice of a structure, whatever was chosen before: the field takes the
  /// item, or with null goes back to the one that it is stored with.
  void takeFromStructure(const std::shared_ptr<QVRdataItem>& item);
  /// Deletes the field for as long as the segment's choice stands.
  void displace();
  bool isDisplaced() const override { return isDisplaced_ && !isGone(); }
  void setDisplaced(bool displaced) override { isDisplaced_ = displaced; }
  void collectListedEdits(ryn::Edits& edits) const;
  void writeListedEdits(ryn::Store& store);
  /// The segment's choice has been stored.
  void forgetStructuresItem() { givenItem_ = nullptr; }
  /// A new field that the stored choice has displaced leaves the segment's list, and is its own
  /// notebook's to store as it shows it.
  bool isLetGo() const { return isDisplaced() && !isStored(); }
  /// Whether a structure's item holds the place of what the field's notebook has chosen.
  bool hasChoiceAside() const { return asideChoice_.has_value(); }
  void letGo();

 private:
  bool isRetied() const;
  ryn::Cells listedCells() const;
  std::shared_ptr<QVRdataItem> storedItem() const;
  /// The item goes one step down: from `saved…` to `listed…`, and from there to the page copy.
  void listItem();
  void takeListedItem();
  /// Whether the field's notebook has chosen another item, item name or element than the listed
  /// one.
  bool isOwnChoice() const;
  /// Whether the item that the page shows is the segment's to store, which the field's own store
  /// leaves as the file has it.
  bool isSegmentsItem() const;
  /// The item that the field's own store writes.
  const std::shared_ptr<QVRdataItem>& ownItem() const;
  /// Keeps what the field's notebook has chosen while a structure takes its place, and gives it
  /// back when the structure's choice is taken back.
  void setOwnChoiceAside();
  void takeOwnChoiceBack();
  static ryn::Operand itemOperand(const IString& column);
  static ryn::Operand itemNameOperand();

  Presentors storeFirst() const override;
  std::shared_ptr<ryn::Repository> destination() const override;
  void write(ryn::Store& store) override;
  void prepare(ryn::Draft& row) override;
  void check(ryn::Draft& row) override;
  void wasStored() override;
  void read() override;

  /// What a structure that the segment has not stored yet has given the field.
  std::shared_ptr<QVRdataItem> givenItem_;
  bool isDisplaced_ = false;
  struct OwnChoice {
    std::shared_ptr<QVRdataItem> item;
    IString itemName, elementName;
  };
  std::optional<OwnChoice> asideChoice_;
  ryn::Subscription followsSegment_;
};
