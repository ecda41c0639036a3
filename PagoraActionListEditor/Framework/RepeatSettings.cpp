#include "Framework/RepeatSettings.h"

#include "Framework/GeometrySettings.h"

namespace {

const int32_t sAngleTable[] = {0, 1, 2, 3};
const char* const sAngleDescriptions[] = {"0", "90", "180", "270", nullptr};

const int32_t sPatternTable[] = {0, 1, 2, 5, 6, 3, 4};
const char* const sPatternDescriptions[] = {"Rectangular", "Horizontal Minus 1", "Vertical Minus 1", "Horizontal",
                                            "Vertical",    "HorizontalRound",    "VerticalRound",    nullptr};

constexpr int32_t kTrimBox = 4;

} // namespace

RepeatSettings::AngleModel::AngleModel() : PopupDataModel(0, sAngleTable, sAngleDescriptions) {}

void RepeatSettings::AngleModel::SetValue(int32_t value)
{
  switch (value) {
  case 90: value = 1; break;
  case 180: value = 2; break;
  case 270: value = 3; break;
  default: break;
  }
  SetSelection(value);
}

RepeatSettings::RepeatSettings()
  : mBox(0, PagoraProcessor::kPageBoxValues, PagoraProcessor::kPageBoxDescriptions),
    mPattern(0, sPatternTable, sPatternDescriptions)
{
  SetupDefaults();
}

void RepeatSettings::SetupDefaults()
{
  mBox.SetSelection(kTrimBox);
  mAngle.SetSelection(0);
  mPattern.SetSelection(0);
  mVerticalSize = mHorizontalSize = 0;
  mFixStep = mCutMarks = mKeepBleeds = 0;
  mVerticalMargin = mHorizontalMargin = 0;
  mStaggerOffset = 0;
  mContinuousStagger = mIncludePartialLabels = mDoNotClipPartialLabels = 0;
  mStaggerOffsetOption = 1;
  mRepeatMode = 0;
  mGapAfterVerticalCount = mGapAfterHorizontalCount = 1;
  mVerticalGap = mHorizontalGap = 0;
  mVerticalCount = mHorizontalCount = 1;
  mVerticalDistortion = mHorizontalDistortion = 0;
  mPlacePagoraInSingleSeparation = 0;
  mAlternateVertically = mAlternateHorizontally = 0;
  mBleed = 0;
}
