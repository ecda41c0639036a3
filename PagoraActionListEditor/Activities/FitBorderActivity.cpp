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

// The page boxes preceded by 99 for all of them.
constexpr int32_t kAllBoxes = 99;
const int32_t sBoxOrAllTable[] = {kAllBoxes, 0, 1, 2, 4, 3};
const char* const sBoxOrAllDescriptions[] = {"All", "MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

const int32_t sDirectionTable[] = {FourCC("Both"), FourCC("Vert"), FourCC("Hori")};
const char* const sDirectionDescriptions[] = {"Vertically & Horizontally", "Only Vertically", "Only Horizontally",
                                              nullptr};

} // namespace

class FitBorderActivity : public ProcessorActivity {
public:
  FitBorderActivity() : ProcessorActivity(FourCC("BorF"), "FitBorder", 0x80)
  {
    GetParameters().push_back(new ActivityParameter(9, FourCC("CuBo"), &mBox, "Box"));
    GetParameters().push_back(new ActivityParameter(9, FourCC("BDir"), &mDirection, "Direction"));
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mBox.SetSelection(kAllBoxes);
    mDirection.SetSelection(FourCC("Both"));
    mApplyOnAll = 1;
  }

private:
  // Built at "ArtBox"; the default is "All".
  VelGen::PopupDataModel mBox{5, sBoxOrAllTable, sBoxOrAllDescriptions};
  VelGen::PopupDataModel mDirection{0, sDirectionTable, sDirectionDescriptions};
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void FitBorderActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitBorderActivity>();
}
