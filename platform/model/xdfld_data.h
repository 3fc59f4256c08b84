#pragma once

#include <array>
#include <optional>
#include <utility>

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
  ryn::Link<RynuiDBDdata> dbd;
  IString dbdName;
  ryn::Link<RynuiSEGMdata> segment;
  IString segmentName;

  /// The index DBD that was chosen; null while the saved one applies.
  ryn::Link<RynuiDBDdata> indexDbd;
  ryn::Link<RynuiDBDdata> savedIndexDbd;
  RynuiDBDdata* chosenIndexDbd() const { return indexDbd ? indexDbd : savedIndexDbd; }
  IString indexDbdName, savedIndexDbdName, listedIndexDbdName;
  IString indexSegmentName;

  ryn::Link<RynuiSEGMdata> sourceSegment;
  IString sourceSegmentName;

  int symbolicPointer = 0;
  IString exitRoutine;
  IString firstValue;
  IString secondValue;

  KeyList srchFields, subseqFields, ddataFields;
  /// The sum of `keyLengthOf` over the three key lists.
  int keyLength = 0;

  DSILinkList<RynuiDBDdata> loadedDbds;

  // Kept up, and nothing reads them.
  IString savedSourceSegmentName;
  KeyList savedSrchFields, savedSubseqFields, savedDdataFields;

  /// The most bytes that the fields of the three lists may have together.
  static constexpr int longestKey = 240;
  /// What a field adds to the key: the length that its segment's pages show, or 1 when it has no
  /// data item.
  static int keyLengthOf(const RynuiFIELDdata& field);
  void recountKeyLength();

  /// The segment whose fields the keys are: the source, or the target when it names none. A source
  /// that has gone leaves the keys no segment, and no field of the target is meant then.
  RynuiSEGMdata* keySegment() const {
    if (sourceSegmentName.empty()) return segment;
    return sourceSegment;
  }

  /// Gives a new XDFLD its target.
  void placeAt(RynuiSEGMdata& target);
  /// Takes the target and the name that its INDEX DBD has now, and again whenever that is stored.
  void takeFromIndex(RynuiDBDdata& index);

  ZebPresentor* parent() const override;
  void discardEdits() override;

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }
  void collectEdits(ryn::Edits& edits) const override;
  bool regainsTarget() const override;
  void relist() override;
  void link() override;

  /// Says at which of its ends this copy is held.
  void listUnder(RynuiSEGMdata& target);
  void listUnder(RynuiDBDdata& index);

  /// The columns on which an XDFLD and its INDEX DBD agree, as each of the two calls them.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> columnsOfIndex{{
      {"name", "index_field_name"},
      {"dbd_id", "related_dbd_id"},
      {"dbd_name", "related_dbd_name"},
      {"segment_id", "related_segment_id"},
      {"segment_name", "related_segment_name"},
  }};
  /// What one end's store gives the other end of the index: the target and the name that its row
  /// changes, or `all` of them.
  static ryn::Cells cellsOfEnd(ryn::Draft& row, bool isIndexDbd, bool all = false);
  /// Where an XDFLD lies: its DBD, its target and its source.
  static ryn::Values placeOf(ryn::Repository& repository, ryn::Id xdfld);
  /// Links a stored XDFLD's source, index segment and keys that were left as names to what has
  /// those names where it lies. When it lies elsewhere than `place`, all of them mean what has
  /// their names there now, or nothing. Refuses a key that would then grow too long. `copy` is the
  /// XDFLD as the end that stores it has read it, if it has.
  static void linkSegmentsAndKeys(ryn::Store& store, ryn::Id xdfld, const DataObject* copy,
                                  const ryn::Values& place);
  /// Refuses those bytes for a field of a stored key when they would make the key too long.
  static void requireKeyFits(ryn::Repository& repository, ryn::Id xdfld, ryn::Id field,
                             const ryn::Value& bytes);
  /// Refuses one more XDFLD for the segment in that column of the row when it has its limit.
  static void requireRoom(ryn::Draft& row, std::string_view segmentColumn);

 private:
  using KeyLists = std::array<KeyList, 3>;
  /// The field_id and field_name of each list's rows, in their order.
  using KeyRows = std::array<std::vector<ryn::Values>, 3>;

  bool isHeldByIndexDbd() const;
  void takeTargetOf(RynuiDBDdata& index);
  /// What a store of the INDEX DBD that holds this copy hands it.
  void followIndex(RynuiDBDdata& index);
  const RynuiFIELDdata& fieldMeantBy(const RynuiFIELDdata& key) const;
  KeyLists keyLists() const { return {srchFields, subseqFields, ddataFields}; }
  KeyRows readKeyRows() const;
  KeyLists keyListsOf(const KeyRows& rows) const;
  void readStoredKeyLists();
  void restoreKeyLists();
  bool hasEditedKeyLists() const;
  void writeKeyLists(ryn::Store& store);

  Presentors storeFirst() const override;
  void anticipateStoresOf(const Presentors& first) override;
  std::shared_ptr<ryn::Repository> destination() const override;
  void write(ryn::Store& store) override;
  void prepare(ryn::Draft& row) override;
  void check(ryn::Draft& row) override;
  void wasStored() override;
  void read() override;
  IString title() const override { return name; }

  /// The DBD that holds this copy, and loads the DBDs that it refers to.
  ryn::Link<RynuiDBDdata> home_;
  KeyLists storedKeyLists_;
  /// The rows that those were read from: a list is written over them alone.
  KeyRows storedKeyRows_;
  /// The name that the INDEX DBD has last handed in.
  std::optional<IString> givenName_;
  ryn::Subscription indexStores_;
};
