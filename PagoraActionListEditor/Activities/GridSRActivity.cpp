#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

const int32_t sStartCornerTable[] = {0, 1, 2, 3};
const char* const sStartCornerDescriptions[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", nullptr};

constexpr int32_t kTrimBox = 4;

} // namespace

class GridSRActivity : public ProcessorActivity {
public:
  GridSRActivity() : ProcessorActivity(VelSys::FourCC("SRGr"), "StepAndRepeat", 0), mOpenSettings(false)
  {
    using VelSys::FourCC;
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("CylC"), &mVerticalSize, "VerticalSize"));
    parameters.push_back(new ActivityParameter(4096, FourCC("CylL"), &mHorizontalSize, "HorizontalSize"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Rpdv"), &mVerticalStep, "VerticalStep"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Rpdh"), &mHorizontalStep, "HorizontalStep"));
    parameters.push_back(new ActivityParameter(9, FourCC("BoxU"), &mBox, "UseBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuMa"), &mCutMarks, "CutMarks"));
    parameters.push_back(new ActivityParameter(9, FourCC("Nsta"), &mStartCorner, "StartCorner"));
    parameters.push_back(new ActivityParameter(0, FourCC("Ndir"), &mDirection, "Direction"));
    parameters.push_back(new ActivityParameter(14, FourCC("Nsna"), &mSnake, "Snake"));
    parameters.push_back(new ActivityParameter(14, FourCC("KpBl"), &mKeepBleeds, "KeepBleeds"));
    parameters.push_back(new ActivityParameter(14, FourCC("RMat"), &mFilenamesMustMatch, "FilenamesMustMatch"));
    parameters.push_back(new ActivityParameter(0, FourCC("RGAn"), &mGridAngle, "GridAngle"));
    parameters.push_back(new ActivityParameter(0, FourCC("NCoV"), &mVerticalCount, "VerticalCount"));
    parameters.push_back(new ActivityParameter(0, FourCC("NCoH"), &mHorizontalCount, "HorizontalCount"));
    parameters.push_back(new ActivityParameter(14, FourCC("PGsi"), &mPlacePagoraInSingleSeparation,
                                               "PlacePagoraInSingleSeparation"));
    mOpenSettings.AddParameters(parameters);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mFilenamesMustMatch = 0;
    mBox.SetSelection(kTrimBox);
    mGridAngle = 0;
    mVerticalCount = mHorizontalCount = 1;
    mVerticalSize = mHorizontalSize = 0;
    mVerticalStep = mHorizontalStep = 0;
    mCutMarks = 0;
    mKeepBleeds = 0;
    mSnake = 0;
    mDirection = 0;
    mStartCorner.SetSelection(0);
    mPlacePagoraInSingleSeparation = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  OpenPGFileSettings mOpenSettings;
  int32_t mVerticalSize = 0;
  int32_t mHorizontalSize = 0;
  int32_t mVerticalStep = 0;
  int32_t mHorizontalStep = 0;
  // Built at "ArtBox": a stored step without 'BoxU' keeps it.
  VelGen::PopupDataModel mBox{4, kPageBoxValues, kPageBoxDescriptions};
  int32_t mCutMarks = 0;
  VelGen::PopupDataModel mStartCorner{0, sStartCornerTable, sStartCornerDescriptions};
  int32_t mDirection = 0;  // 0 vertical, 1 horizontal
  int32_t mSnake = 0;
  int32_t mKeepBleeds = 0;
  int32_t mFilenamesMustMatch = 0;
  int32_t mGridAngle = 0;  // entry value 0 to 3: 0, 90, 180, 270 degrees
  int32_t mVerticalCount = 1;
  int32_t mHorizontalCount = 1;
  int32_t mPlacePagoraInSingleSeparation = 0;
};

} // namespace PagoraProcessor

void gridSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GridSRActivity>();
}
