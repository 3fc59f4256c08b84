#pragma once

#include "pages/form_page.h"

namespace ryn {

/// The operands that every DBD has: its access method, the choice between VSAM and the other
/// method, the option that only VSAM has, and the version text.
class DbdOperands {
 public:
  /// `firstRow` is the grid row of the access method.
  DbdOperands(DbdPage& page, const IString& otherMethodName, int firstRow, int accessMethodSpan);

  /// Declares how the three choices show the data. A page that limits them declares that first.
  void bindChoices();

  DSEntryField accessMethod;
  DSRadioButton otherMethod;
  DSRadioButton vsam;
  DSCheckBox vsamOption;
  DSEntryField versionString;

 private:
  DbdPage& page_;
};

}  // namespace ryn
