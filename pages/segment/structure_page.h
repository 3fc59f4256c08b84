#pragma once

#include "pages/notebook_list.h"
#include "pages/segment/segment_controls.h"

namespace ryn {

/// The base of the six pages that have a segment's length, its fields, and the shared data
/// structure that the fields may come from.
class StructurePage : public SegmentPage, public DSSearchResultsHandler {
 public:
  bool setDefaults(IEvent& event) override;
  bool getRepSearchResults(const DSModelCollection& chosen) override;
  void forgetInput() override;

 protected:
  /// Which of the segment's two structures sets the check box.
  using Structure = std::shared_ptr<QVRdataStructure> RynuiSEGMdata::*;
  static constexpr Structure kChosenStructure = &RynuiSEGMdata::dataStructure;
  static constexpr Structure kCommittedStructure = &RynuiSEGMdata::savedDataStructure;

  StructurePage(ControlId pageWindowId, RynNotebook& notebook, TextId lengthText, Structure shown);

  /// The grid rows of the shared controls, and how many columns the field list spans.
  struct Places {
    int checkBoxRow = 10;
    int nameRow = 11;
    int buttonRow = 12;
    int listRow = 14;
    int listSpan = 5;
  };
  void placeStructureAndFields(const Places& places);

  /// The segment's length, or its maximum length.
  DSEntryField length;

 private:
  void setupControls(Structure shown);
  void showStructure(const QVRdataStructure* structure);
  void enableStructureButtons(bool enabled);
  void toggleStructure();
  /// Shows the length of a structure that is tried.
  void tryLength(int bytes);
  void endTrial();
  void openStructure();
  bool userAcceptsStructure();
  void newField();
  void openField(RynuiFIELDdata& field);

  DSCheckBox usesStructure_{*this, 8197, 35055};
  DSEntryField structureName_{*this, 8078, {8140, 35108}};
  DSPushButton search_{*this, 8161, kSearchText};
  DSPushButton open_{*this, 8319, kOpenText};
  NotebookList<RynuicfCnr> fields_{*this, [this] { newField(); },
                                   [this](RynuiFIELDdata& field) { openField(field); }};
  /// Of the structures tried since the store: the text of the length before the first, and the
  /// length that the last has shown.
  struct Trial {
    IString lengthBefore;
    int length = 0;
  };
  std::optional<Trial> trial_;
};

}  // namespace ryn
