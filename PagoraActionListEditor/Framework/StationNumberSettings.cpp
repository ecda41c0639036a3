#include "Framework/StationNumberSettings.h"

#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sStartTable[] = {0, 1, 2, 3};
const char* const sStartDescriptions[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", nullptr};

const int32_t sDirectionTable[] = {0, 1};
const char* const sDirectionDescriptions[] = {"Vertical", "Horizontal", nullptr};

const int32_t sOriginTable[] = {9, 10, 12, 17, 18, 20, 33, 34, 36};
const char* const sOriginDescriptions[] = {"TopLeft",    "TopCenter",    "TopRight",
                                           "CenterLeft", "Center",       "CenterRight",
                                           "BottomLeft", "BottomCenter", "BottomRight",
                                           nullptr};

} // namespace

StationNumberSettings::StationNumberSettings()
  : mStart(0, sStartTable, sStartDescriptions), mDirection(0, sDirectionTable, sDirectionDescriptions),
    mOrigin(4, sOriginTable, sOriginDescriptions), mFirstNumber(1)
{
}

ActivityParameter* StationNumberSettings::NewParameter(uint32_t key)
{
  switch (key) {
  case FourCC("Nsta"): return new ActivityParameter(9, key, &mStart, "StationNumberStart");
  case FourCC("Ndir"): return new ActivityParameter(9, key, &mDirection, "StationNumberDirection");
  case FourCC("Nsna"): return new ActivityParameter(14, key, &mSnake, "Snake");
  case FourCC("Nzig"): return new ActivityParameter(14, key, &mZigZag, "ZigZag");
  case FourCC("Nnu0"): return new ActivityParameter(14, key, &mAsNumber, "StationNumberAsNumber");
  case FourCC("Nnu1"): return new ActivityParameter(14, key, &mAsText, "StationNumberAsText");
  case FourCC("NnuT"): return new ActivityParameter(18, key, &mText, "StationNumberTextString");
  case FourCC("Nver"): return new ActivityParameter(4096, key, &mVerticalOffset, "StationNumberVerticalOffset");
  case FourCC("Nhor"): return new ActivityParameter(4096, key, &mHorizontalOffset, "StationNumberHorizontalOffset");
  case FourCC("Nori"): return new ActivityParameter(9, key, &mOrigin, "StationNumberOffsetOrigin");
  case FourCC("Nnum"): return new ActivityParameter(18, key, &mFirstNumber, "FirstStationNumber");
  case FourCC("NStS"): return new ActivityParameter(14, key, &mFromSingleFile, "GetStationNumberFromSingleFile");
  default: return nullptr;
  }
}

void StationNumberSettings::SetupDefaults()
{
  mFromSingleFile = 0;
  mStart.SetSelection(0);
  mDirection.SetSelection(0);
  mSnake = 0;
  mZigZag = 1;
  mAsNumber = 1;
  mAsText = 0;
  mText.SetString(Uni16String());
  mVerticalOffset = mHorizontalOffset = 0;
  mOrigin.SetSelection(kCenterOrigin);
  mFirstNumber.SetValue(1);
}

} // namespace PagoraProcessor
