#pragma once

#include <cstdint>

#include "platform/model/data_object.h"

/// One DATASET statement of a DBD: a data set group, or the DBD's only data set.
class RynuiDATASETdata final : public ryn::DataObject {
 public:
  RynuiDATASETdata() { rememberDefaults(); }

  IString dd1Name;
  IString dd2Name;
  IString groupName;
  IString device;
  std::int16_t size1 = 0;
  std::int16_t size2 = 0;
  std::int16_t record1 = 0;
  std::int16_t record2 = 0;
  std::int16_t block1 = 0;
  std::int16_t block2 = 0;
  IString recordFormat;
  IString scan;
  IString freeBlockFrequency;
  IString freeSpacePercent;
  char searchAlgorithm = 0;  ///< '0', '1' or '2'; 0 when not given

  /// The name by which segments know the group: its own, or else its DD1 name.
  const IString& knownAs() const { return groupName.empty() ? dd1Name : groupName; }
  /// Whether the repository knows the group by this name.
  bool isStoredAs(const IString& name) const;
  IString referredAs() const override { return knownAs(); }

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }
  void collectEdits(ryn::Edits& edits) const override;

 private:
  void prepare(ryn::Draft& row) override;
  IString title() const override { return dd1Name; }
};

/// One AREA statement of a DEDB.
class RynuiAREAdata final : public ryn::DataObject {
 public:
  RynuiAREAdata() { rememberDefaults(); }

  IString dd1Name;
  IString device;
  std::int16_t size = 0;
  std::int16_t uowNumber = 0;
  std::int16_t uowOverflow = 0;
  std::int16_t rootNumber = 0;
  std::int16_t rootOverflow = 0;

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }

 private:
  void prepare(ryn::Draft& row) override;
  IString title() const override { return dd1Name; }
};
