#pragma once

#include <cstdint>
#include <optional>

#include "platform/model/dataset_data.h"
#include "platform/model/dependents.h"
#include "platform/model/segment_data.h"
#include "platform/repository/objects.h"

class RynuiwdWin;

/// One database description. It owns its children, and its own copies of the DBDs that it refers
/// to, so that all of it goes when the host drops it.
class RynuiDBDdata final : public RynugWa {
 public:
  /// A new DBD for the current repository, in its default version.
  RynuiDBDdata();
  /// A stored DBD, which is read when it is filled.
  explicit RynuiDBDdata(const DSCorvelObject& object);

  /// Reads the DBD's own operands and none of its lists.
  void init();
  /// Reads the DBD with its lists, but no segment's. Does nothing for one that is filled, or new.
  void fillDBDdata();

  RynuiwdWin* notebook = nullptr;
  /// None until the DBD is stored.
  std::optional<DSCorvelObject> repositoryObject;
  /// The full name as last stored; the general-page record has the plain name as it is typed.
  IString name;

  IString accessMethod;
  AccessType accessType = AccessType::none;
  int vsam = 0;
  int vsamOption = 0;
  IString versionString;

  IString randomizerName;
  std::int16_t rootAnchorPoints = 0;
  int maxRelativeBlock = 0;
  int rootAreaBytes = 0;
  std::int16_t dedbNumericOption = 0;
  int dedbFlagOption = 0;
  IString relKeyword;
  IString relFieldName;

  /// The primary index of a HIDAM DBD; the target of an INDEX DBD.
  ryn::Link<RynuiDBDdata> relatedDbd;
  IString relatedDbdName;
  IString relatedSegmentName;

  int primaryIndex = 0;
  int indexOptionA = 0;
  int indexOptionB = 0;
  IString indexFieldName;
  std::shared_ptr<RynuiXDFLDdata> indexXdfld;

  DSILinkList<RynuiSEGMdata> segments;
  DSILinkList<RynuiDATASETdata> datasets;
  DSILinkList<RynuiAREAdata> areas;
  DSILinkList<RynuiEXITdata> exits;
  DSILinkList<RynuiDBDdata> loadedDbds;

  /// The live segment of that name, listed or new; null when there is none.
  RynuiSEGMdata* namedSegment(const IString& segmentName) const;
  /// Makes the segment one of the DBD's. A new one is found by its name until it is stored.
  void adopt(RynuiSEGMdata& segment);
  IString referredAs() const override { return name; }

  /// How many segments the access method allows.
  int segmentLimit() const;

  void discardEdits() override;

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }
  void collectEdits(ryn::Edits& edits) const override;
  void relist() override;
  void took(const ryn::RowKey& row, std::int64_t revision) override {
    dependents.took(row, revision);
  }
  void link() override;
  std::shared_ptr<ryn::Repository> destination() const override { return repository(); }

  ryn::Dependents dependents;

  /// This DBD, or its copy of another; null for 0 and for a DBD that is gone.
  RynuiDBDdata* dbdWithIdentity(ryn::Id wanted);
  /// Fills the DBD when it has to.
  RynuiSEGMdata* segmentWithIdentity(ryn::Id wanted);

  /// Lists and links the segments anew, when it turns out that another host has been at them.
  void followRepository();

  bool isStoredWithAccessType() const { return isStored() && !isEdited("access_type"); }
  /// Whether the repository holds as many segments as the DBD may have.
  bool isFull() const;
  /// Gives a new segment its place in the stored order.
  void writePlaceOf(ryn::Store& store, const RynuiSEGMdata& segment);

 private:
  void list(Refresh refresh);
  void listIndexXdfld(Refresh refresh);
  void linkSegments();
  void linkSourceDbds();

  std::vector<ryn::Id> readOrder() const;
  std::vector<ryn::Id> listedOrder() const;
  bool isReordered() const;
  void restoreOrder();
  void writeOrder(ryn::Store& store, const std::vector<ryn::Id>& order);
  void collectPartEdits(ryn::Edits& edits) const;
  void moveXdfld(ryn::Draft& row);
  void requireIndexServesOne(ryn::Draft& row);

  void write(ryn::Store& store) override;
  void check(ryn::Draft& row) override;
  void wasStored() override { filled = 1; }
  void read() override;

  /// The DBD in whose `loadedDbds` this copy was loaded for a reference.
  ryn::Link<RynuiDBDdata> loader_;
  /// The new segments whose notebooks are open.
  std::vector<std::weak_ptr<ryn::DataObject>> newSegments_;
  std::vector<ryn::Id> storedOrder_;
};

namespace ryn {

// What a reference of the object means; null for a mere name.

/// A DBD that was not chosen is `home` itself, or its copy of it.
RynuiDBDdata* dbdMeantBy(const DataObject& object, const IString& reference, RynuiDBDdata* home);
RynuiSEGMdata* segmentMeantBy(const DataObject& object, const IString& reference,
                              RynuiDBDdata* dbd);
/// The same, or else the segment that a store would link the name to.
RynuiSEGMdata* segmentNamedBy(const DataObject& object, const IString& reference,
                              RynuiDBDdata* dbd);

}  // namespace ryn
