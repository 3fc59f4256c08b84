#pragma once

#include "platform/model/data_object.h"

/// One exit routine of a DBD or of a segment.
class RynuiEXITdata final : public ryn::DataObject {
 public:
  RynuiEXITdata() { rememberDefaults(); }

  /// A second status letter, which only the DBD's exits page sets. Nothing reads it.
  char dbdAction = 0;

  // As last stored. All but the name are kept up, and nothing reads them.
  IString savedName;
  int savedKey = 0;
  int savedData = 0;
  int savedPath = 0;
  int savedCascade = 0;
  int savedCascadeKey = 0;
  int savedCascadeData = 0;
  int savedCascadePath = 0;
  int savedLog = 0;

  // As the page has it.
  IString name;
  int key = 0;
  int data = 0;
  int path = 0;
  int cascade = 0;
  int cascadeKey = 0;
  int cascadeData = 0;
  int cascadePath = 0;
  int log = 0;

  static const ryn::Layout& table();
  const ryn::Layout& layout() const override { return table(); }

 private:
  void prepare(ryn::Draft& row) override;
  void operandsRestored() override { dbdAction = 0; }
  IString title() const override { return name; }
};
