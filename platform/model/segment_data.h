#pragma once

#include <memory>

#include "platform/model/access_type.h"
#include "platform/model/dependents.h"
#include "platform/model/exit_data.h"
#include "platform/model/field_data.h"
#include "platform/model/lchild_data.h"
#include "platform/model/xdfld_data.h"

class RynuiDBDdata;
class RynuiwsWin;

/// One segment of a DBD. Its DBD's fill gives it its operands and its place in the hierarchy; its
/// own fill gives it its lists, its structure and its links to other DBDs.
class RynuiSEGMdata final : public RynugWa {
 public:
  static constexpr int fieldLimit = 255;
  static constexpr int xdfldLimit = 32;
  static constexpr int logicalChildLimit = 255;

  RynuiSEGMdata() { rememberDefaults(); }
  explicit RynuiSEGMdata(const DSSDDAlias* alias);

  /// Prepares a new segment, once its access type is set.
  void initData();

  /// Does nothing for a segment that is filled, or new.
  void fillSEGM();
  /// Reads the segment afresh for its notebook, which shows all that goes with it.
  void readForNotebook();

  RynuiwsWin* notebook = nullptr;
  ryn::Link<RynuiDBDdata> dbd;
  AccessType accessType = AccessType::none;

  /// The general-page record has the name as it is typed, and `listedName` as it was last stored.
  /// So has `name`, until the page of the XDFLDs gives it the typed one.
  IString name, listedName;

  ryn::Link<RynuiSEGMdata> previousSegment;
  ryn::Link<RynuiSEGMdata> parentSegment;
  std::vector<ryn::Link<RynuiSEGMdata>> childSegments;

  DSILinkList<RynuiFIELDdata> fields;
  DSILinkList<RynuiEXITdata> exits;
  DSILinkList<RynuiLCHILDdata> logicalChildren;
  DSILinkList<RynuiXDFLDdata> xdflds;

  IString parentName, savedParentName;
  IString parentPointer, savedParentPointer;
  IString pointerOptions;
  IString datasetGroup;
  IString insertRule;
  IString deleteRule;
  IString replaceRule;
  IString insertPosition;
  int maxBytes = 0, savedMaxBytes = 0;
  int minBytes = 0;
  IString frequency;
  int directDependent = 0, savedDirectDependent = 0;
  IString subsetPointers, savedSubsetPointers;
  int exitOption = 0, savedExitOption = 0;
  IString routineName;
  int routineOption1 = 0;
  int routineOption2 = 0;

  /// The structure that is chosen, and the one that is committed.
  std::shared_ptr<QVRdataStructure> dataStructure, savedDataStructure;
  IString dataStructureName;

  /// The relationship in which the segment is the logical child, and the one that is stored. When
  /// the page has replaced or removed that one, it is marked deleted.
  std::shared_ptr<RynuiLCHILDdata> logicalParentRelation, savedLogicalParentRelation;
  /// The first stored relationship in which it is the logical parent.
  ryn::Link<RynuiLCHILDdata> logicalChildRelation;

  // The SOURCE of a segment of a LOGICAL DBD.
  ryn::Link<RynuiDBDdata> sourceDbd;
  ryn::Link<RynuiSEGMdata> sourceSegment;
  IString source1DbdName;
  IString source1SegmentName;
  int source1Data = 0;
  int concatenated = 0;
  IString source2DbdName;
  IString source2SegmentName;
  int source2Data = 0;

  // Kept up, and nothing reads them.
  IString savedDataStructureName, savedSource2DbdName, savedSource2SegmentName;
  int savedSource1Data = 0, savedConcatenated = 0, savedSource2Data = 0;

  IString referredAs() const override { return isStored() ? listedName : title(); }
  /// Where the DBDs that its pages find are kept: with its own DBD, when it has one.
  DSILinkList<RynuiDBDdata>& loadedDbds();

  /// DBD.SEGMENT, which qualifies the names of its fields.
  IString fieldQualifier() const;
  /// The segment, then its live descendants in the DBD's order.
  std::vector<RynuiSEGMdata*> getDescendents();
  bool descendsFrom(const RynuiSEGMdata& ancestor) const;

  /// Makes the fields follow the chosen structure: each item becomes a field named after it, and
  /// the fields of the stored structure are deleted. With null the stored fields stay, each with an
  /// item of its own. What was chosen before, and not stored, leaves no trace.
  void clearDataItems(const std::shared_ptr<QVRdataStructure>& structure);

  ZebPresentor* parent() const override;
  void markDeleted() override;
  void discardEdits() override;

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }
  void collectEdits(ryn::Edits& edits) const override;
  bool regainsTarget() const override;
  std::vector<DataObject*> unstoredChoices() const override;
  void relist() override;
  void link() override;
  std::shared_ptr<ryn::Repository> destination() const override;

  bool hasUnstoredStructure() const;
  /// How many rows of that table the repository holds for the segment.
  std::int64_t storedCount(std::string_view childTable) const;

 private:
  void list(Refresh refresh);
  void listParentRelation(Refresh refresh);
  void linkStructure();
  bool needsUnstoredGroup() const;
  /// The parent that the segment means and that is not stored yet, chosen or named; null for none.
  RynuiSEGMdata* unstoredParent() const;
  /// Whether the parent would close a circle, by the file alone or `withChoices` of the others.
  bool closesCircle(ryn::Id parent, bool withChoices = true) const;
  void writeRelations(ryn::Store& store);
  void untieStrayFields(ryn::Store& store);

  Presentors storeFirst() const override;
  void write(ryn::Store& store) override;
  void prepare(ryn::Draft& row) override;
  void check(ryn::Draft& row) override;
  std::optional<IString> unseenDependent(ryn::Store& store) const override;
  void wasStored() override;
  void read() override;

  /// Whether `dataStructure` is the user's choice, and does not follow the row.
  bool structureIsChosen_ = false;
  /// What the notebook had seen of the rows that go with the segment when it was marked deleted,
  /// and what a refusal has named since.
  mutable std::optional<ryn::Dependents::Seen> seenAtDeletion_;
  DSILinkList<RynuiDBDdata> ownDbds_;
};
