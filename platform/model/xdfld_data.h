#pragma once

#include <array>

#include "platform/model/field_data.h"

class RynuiDBDdata;
class RynuiSEGMdata;
class RynuiwxWin;

/// One secondary-index field. It is stored once, and found from both ends: in the list of its
/// target segment, and as the `indexXdfld` of its INDEX DBD.
class RynuiXDFLDdata final : public ZebPresentor {
 public:
  using KeyList = DSILinkList<RynuiFIELDdata>;

  RynuiXDFLDdata() { rememberDefaults(); }

  /// Does nothing for an XDFLD that is filled, or new.
  void fillXDFLD();
  /// Takes the XDFLD back to what was last stored.
  void reset() { resetData(); }

  RynuiwxWin* notebook = nullptr;

  IString name, savedName, listedName;

  // The target.
  RynuiDBDdata* dbd = nullptr;
  IString dbdName;
  RynuiSEGMdata* segment = nullptr;
  IString segmentName;

  /// The index DBD that a search has chosen; null while the saved one applies.
  RynuiDBDdata* indexDbd = nullptr;
  RynuiDBDdata* savedIndexDbd = nullptr;
  RynuiDBDdata* chosenIndexDbd() const { return indexDbd ? indexDbd : savedIndexDbd; }
  IString indexDbdName, savedIndexDbdName, listedIndexDbdName;
  IString indexSegmentName;

  RynuiSEGMdata* sourceSegment = nullptr;
  IString sourceSegmentName, savedSourceSegmentName;

  int symbolicPointer = 0;
  IString exitRoutine;
  IString firstValue;
  IString secondValue;

  KeyList srchFields, savedSrchFields;
  KeyList subseqFields, savedSubseqFields;
  KeyList ddataFields, savedDdataFields;
  /// The sum of `keyLengthOf` over the three key lists.
  int keyLength = 0;

  DSILinkList<RynuiDBDdata> loadedDbds;

  /// What a field adds to the key: its length, or 1 when it has no data item.
  static int keyLengthOf(const RynuiFIELDdata& field);
  void recountKeyLength();

  /// Runs a fill or a reset and keeps what the page of that DBD has just written: the target, and
  /// from an INDEX DBD the names as well.
  void keepingPlacement(const RynuiDBDdata* from, const std::function<void()>& refill);

  ZebPresentor* parent() const override;
  void discardEdits() override;

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }
  void collectEdits(ryn::Edits& edits) const override;
  void relist() override;
  void link() override;

  /// Says at which of its ends this copy is held.
  void listUnder(RynuiSEGMdata& target);
  void listUnder(RynuiDBDdata& index);
  /// Shows the target and the name that the INDEX DBD has just stored.
  void agreeWithIndexDbd();
  /// Refuses one more XDFLD for the segment in that column of the row when it has its limit.
  static void requireRoom(ryn::Draft& row, std::string_view segmentColumn);

 private:
  using KeyLists = std::array<KeyList, 3>;

  bool isHeldByIndexDbd() const;
  KeyLists keyLists() const { return {srchFields, subseqFields, ddataFields}; }
  KeyLists readKeyLists() const;
  void restoreKeyLists();
  bool hasEditedKeyLists() const;
  void writeKeyLists(ryn::Store& store);

  Presentors storeFirst() const override;
  std::shared_ptr<ryn::Repository> destination() const override;
  void write(ryn::Store& store) override;
  void prepare(ryn::Draft& row) override;
  ryn::Cells chosenKeys() const override;
  void wasStored() override;
  void read() override;
  IString title() const override { return name; }

  /// The DBD that holds this copy, and loads the DBDs that it refers to.
  RynuiDBDdata* home_ = nullptr;
  KeyLists storedKeyLists_;
};
