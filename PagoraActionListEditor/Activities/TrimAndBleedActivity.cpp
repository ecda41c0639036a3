#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sTrimModeTable[] = {0, 1};
const char* const sTrimModeDescriptions[] = {"Automatic", "Interactive", nullptr};

} // namespace

class TrimAndBleedActivity : public ProcessorActivity {
public:
  TrimAndBleedActivity() : ProcessorActivity(FourCC("TrBl"), "StepAndRepeat", 0x80)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("Blee"), &mBleed, "Bleed"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Clit"), &mClipTop, "ClipTop"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Clib"), &mClipBottom, "ClipBottom"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Clil"), &mClipLeft, "ClipLeft"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Clir"), &mClipRight, "ClipRight"));
    parameters.push_back(new ActivityParameter(14, FourCC("NTrS"), &mTrimFromSingle, "TrimFromSingle"));
    parameters.push_back(new ActivityParameter(14, FourCC("NBlS"), &mBleedFromSingle, "BleedFromSingle"));
    parameters.push_back(new ActivityParameter(9, FourCC("NTrM"), &mTrimMode, "TrimMode"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mBleed = VelSys::muldiv(20, VelDB::getppi(), 254);  // 2 mm
    mClipTop = mClipBottom = mClipLeft = mClipRight = 0;
    mTrimFromSingle = mBleedFromSingle = 0;
    mTrimMode.SetSelection(0);
    mApplyOnAll = 1;
  }

private:
  int32_t mBleed = 0;
  int32_t mClipTop = 0;
  int32_t mClipBottom = 0;
  int32_t mClipLeft = 0;
  int32_t mClipRight = 0;
  int32_t mTrimFromSingle = 0;
  int32_t mBleedFromSingle = 0;
  VelGen::PopupDataModel mTrimMode{0, sTrimModeTable, sTrimModeDescriptions};  // used with TrimFromSingle
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void trimAndBleedActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TrimAndBleedActivity>();
}
