#pragma once
// The data-file layout and merge options that the linked-data merge and update steps share.
// The steps declare the records themselves, each in its own order; the block only holds the
// values and their defaults.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

// 'fit0' "KEEP AS IS", 'fitY' "SCALE", 'fitN' "DONT SCALE".
extern const int32_t sScaleTextToFitTypes[];
extern const char* const sScaleTextToFitDescriptions[];
// 0 "Semicolon", 1 "Comma", 2 "Tab", 3 "Whitespace".
extern const int32_t sDelimiterTable[];
extern const char* const sDelimiterDescriptions[];
// 'mm__', 'cm__', 'inch'.
extern const int32_t sUnitTable[];
extern const char* const sUnitTableDescriptions[];

// A popup of units; it adds nothing but its type.
class UnitPopup : public VelGen::PopupDataModel {
public:
  using VelGen::PopupDataModel::PopupDataModel;
};

class VelLinkParameters {
public:
  VelLinkParameters();

  // The data-file layout records both steps declare first, in this order: 'Colb', 'Inkb', 'Fnam',
  // 'FnmR', 'Mquo', 'Mbra', 'RmWh', 'RmQu', 'Deli', 'AuPa', 'DirC', 'FitT'.
  void AddLayoutParameters(boost::ptr_vector<ActivityParameter>& parameters);

  // The values both steps reset to the constructor's; the direction and the record number are
  // left to the step (the update step keeps its direction).
  void SetupDefaults();

  StepKernel::BooleanProperty mFirstLineNamesInColumns{true};
  StepKernel::BooleanProperty mFirstLineNamesInRows{false};
  StepKernel::BooleanProperty mDirection{true};
  int32_t mMatchQuotes = 1;
  int32_t mMatchBrackets = 1;
  int32_t mRemoveWhiteSpace = 1;
  int32_t mRemoveQuotes = 1;
  int32_t mAutomaticLayout = 0;
  VelGen::PopupDataModel mScaleTextToFit;
  VelGen::PopupDataModel mDelimiter;
  UnitPopup mUnit;
  StepKernel::FileProperty mColorBook;
  StepKernel::FileProperty mInkBook;
  // Declared only by the update step.
  StepKernel::IntegerProperty mSelectedRecord{0};
};

} // namespace PagoraProcessor
