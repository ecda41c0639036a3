#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Four times the row plus the column, counted from the top left: 3, 7 and 11 never occur.
const int32_t sTileDirectionTable[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
const char* const sTileDirectionDescriptions[] = {"TopLeft",    "TopCenter",    "TopRight",
                                                  "CenterLeft", "Center",       "CenterRight",
                                                  "BottomLeft", "BottomCenter", "BottomRight",
                                                  nullptr};
constexpr int32_t kCenter = 5;
constexpr int32_t kMediaBox = 0;
constexpr int32_t kTrimBox = 4;

} // namespace

class SetBorderActivity : public ProcessorActivity {
public:
  SetBorderActivity() : ProcessorActivity(FourCC("BorS"), "FitBorder", 0)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("CuBo"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(14, FourCC("OtBx"), &mStartFromOtherBox, "StartFromOtherBox"));
    parameters.push_back(new ActivityParameter(9, FourCC("FBox"), &mFromBox, "FromBox"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tidi"), &mTileDirection, "TileDirection"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Dv  "), &mVerticalSize, "BorderVertical"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Dh  "), &mHorizontalSize, "BorderHorizontal"));
    parameters.push_back(new ActivityParameter(4096, FourCC("TiEv"), &mExtraVerticalSize, "BorderDv"));
    parameters.push_back(new ActivityParameter(4096, FourCC("TiEh"), &mExtraHorizontalSize, "BorderDh"));
    parameters.push_back(new ActivityParameter(14, FourCC("Copy"), &mCopyToAll, "BorderCopyToAll"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mTileDirection.SetSelection(kCenter);
    mBox.SetSelection(kMediaBox);
    mFromBox.SetSelection(kTrimBox);
    mVerticalSize = mHorizontalSize = mExtraVerticalSize = mExtraHorizontalSize = 0;
    mCopyToAll = 0;
    mStartFromOtherBox = 0;
  }

private:
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  VelGen::PopupDataModel mFromBox{0, kPageBoxValues, kPageBoxDescriptions};
  // Built at "CenterRight"; the default is "Center".
  VelGen::PopupDataModel mTileDirection{5, sTileDirectionTable, sTileDirectionDescriptions};
  int32_t mStartFromOtherBox = 0;
  int32_t mVerticalSize = 0;
  int32_t mHorizontalSize = 0;
  int32_t mExtraVerticalSize = 0;
  int32_t mExtraHorizontalSize = 0;
  int32_t mCopyToAll = 0;
};

} // namespace PagoraProcessor

void borderActivitiesInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SetBorderActivity>();
  FitBorderActivityInitialize();
  FitToBorderActivityInitialize();
  BorderClipActivityInitialize();
}
