#pragma once
// The twelve station-numbering values that the nested step-and-repeat and the station-number
// activities share. Each activity declares them in its own order, key by key, with
// NewParameter.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class StationNumberSettings {
public:
  // An origin is a vertical part (8 top, 16 centre, 32 bottom) plus a horizontal part (1 left,
  // 2 centre, 4 right).
  static constexpr int32_t kCenterOrigin = 18;

  StationNumberSettings();

  // The record of the group's parameter with `key` ('Nsta', 'Ndir', 'Nsna', 'Nzig', 'Nnu0',
  // 'Nnu1', 'NnuT', 'Nver', 'Nhor', 'Nori', 'Nnum', 'NStS'); null for any other key.
  ActivityParameter* NewParameter(uint32_t key);

  // Start top left, vertical, no snake, zig-zag, numbers without text, no offset from the
  // centre, first number 1, not from a single file.
  void SetupDefaults();

  VelGen::PopupDataModel mStart;      // 0 TopLeft, 1 TopRight, 2 BottomLeft, 3 BottomRight
  VelGen::PopupDataModel mDirection;  // 0 Vertical, 1 Horizontal
  int32_t mSnake = 0;
  int32_t mZigZag = 1;
  int32_t mAsNumber = 1;
  int32_t mAsText = 0;
  StepKernel::StringDataEntry mText;  // smart names in their internal form
  int32_t mVerticalOffset = 0;
  int32_t mHorizontalOffset = 0;
  VelGen::PopupDataModel mOrigin;
  StepKernel::IntegerProperty mFirstNumber;
  int32_t mFromSingleFile = 0;
};

} // namespace PagoraProcessor
