#pragma once
// The repetition settings of the full step-and-repeat activity. The activity declares its
// parameters over these members; the record declares none itself.
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

class RepeatSettings {
public:
  // The label angles 0, 90, 180 and 270 degrees as the entry values 0 to 3. A stored angle in
  // degrees selects the same entry as its entry value; what is stored back is the entry value.
  class AngleModel : public VelGen::PopupDataModel {
  public:
    AngleModel();
    void SetValue(int32_t value) override;
  };

  // Builds the three models and sets the defaults.
  RepeatSettings();
  RepeatSettings(const RepeatSettings&) = delete;
  RepeatSettings& operator=(const RepeatSettings&) = delete;

  // Box TrimBox, angle 0, pattern Rectangular; one label in each direction with a gap after
  // every one, stagger offset option 1 (half offset); everything else 0.
  void SetupDefaults();

  VelGen::PopupDataModel mBox;
  AngleModel mAngle;
  // 0 no staggering; 1 and 5 horizontal, 2 and 6 vertical staggering; 3 and 4 round.
  VelGen::PopupDataModel mPattern;
  int32_t mVerticalSize = 0;
  int32_t mHorizontalSize = 0;
  int32_t mFixStep = 0;
  int32_t mCutMarks = 0;
  int32_t mKeepBleeds = 0;
  int32_t mVerticalMargin = 0;
  int32_t mHorizontalMargin = 0;
  int32_t mStaggerOffset = 0;
  int32_t mContinuousStagger = 0;
  int32_t mIncludePartialLabels = 0;
  int32_t mDoNotClipPartialLabels = 0;
  int32_t mStaggerOffsetOption = 1;  // 1 half offset, 0 the custom offset
  int32_t mRepeatMode = 0;           // 0 by count, 1 fill size
  int32_t mGapAfterVerticalCount = 1;
  int32_t mGapAfterHorizontalCount = 1;
  int32_t mVerticalGap = 0;
  int32_t mHorizontalGap = 0;
  int32_t mVerticalCount = 1;
  int32_t mHorizontalCount = 1;
  float mVerticalDistortion = 0;  // per cent
  float mHorizontalDistortion = 0;
  int32_t mPlacePagoraInSingleSeparation = 0;
  int32_t mAlternateVertically = 0;
  int32_t mAlternateHorizontally = 0;
  int32_t mBleed = 0;
};
