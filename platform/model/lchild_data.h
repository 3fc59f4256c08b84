#pragma once

#include <cstdint>

#include "platform/model/data_object.h"

class RynuiDBDdata;
class RynuiSEGMdata;

/// One logical relationship. It is stored once; the segment at each end holds a copy of its own, so
/// that one end's unstored edits never reach the other's store.
class RynuiLCHILDdata final : public ryn::DataObject {
 public:
  RynuiLCHILDdata() { rememberDefaults(); }

  /// The value of `twinPointers` for neither kind.
  static constexpr std::uint8_t noTwinPointers = 2;

  /// Kept up, and nothing reads it.
  IString version;

  IString childDbdName;
  ryn::Link<RynuiDBDdata> childDbd;
  IString childSegmentName;
  ryn::Link<RynuiSEGMdata> childSegment;

  IString parentDbdName;
  ryn::Link<RynuiDBDdata> parentDbd;
  IString parentSegmentName;
  ryn::Link<RynuiSEGMdata> parentSegment;

  IString pairSegmentName;
  int paired = 0;
  std::uint8_t keyStorage = 0;
  std::uint8_t twinPointers = noTwinPointers;
  int logicalParentPointer = 0;
  int counter = 0;
  IString pointerKind;
  IString insertPosition;

  /// A new relationship for one of the segment's pages.
  static std::shared_ptr<RynuiLCHILDdata> heldBy(RynuiSEGMdata& segment);
  /// Chooses the DBDs and the segments that the other one means.
  void takeEndsOf(const RynuiLCHILDdata& other);
  /// Whether it means the logical parent that the other one is stored with.
  bool hasParentStoredIn(const RynuiLCHILDdata& other) const;

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }
  void link() override;

 private:
  void prepare(ryn::Draft& row) override;
  void check(ryn::Draft& row) override;
  IString title() const override;
  RynuiSEGMdata& ownEnd() const;
};
