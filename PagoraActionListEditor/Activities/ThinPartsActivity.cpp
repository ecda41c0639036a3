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

const int32_t sWhichPartsToFixTypes[] = {FourCC("FxAl"), FourCC("FxBT")};
const char* const sWhichPartsToFixDescriptions[] = {"FIX ALL", "FIX ONLY BETWEEN THICK PARTS", nullptr};

constexpr double kDefaultThresholdMillimetres = 0.35;

} // namespace

class ThinPartsActivity : public ProcessorActivity {
public:
  ThinPartsActivity()
    : ProcessorActivity(FourCC("Thin"), "ThinParts", 0x80), mThreshold(MillimetresToUnits(kDefaultThresholdMillimetres))
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("Tres"), &mThreshold, "Threshold"));
    parameters.push_back(new ActivityParameter(9, FourCC("WhiF"), &mWhichParts, "Which parts to fix"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mThreshold = MillimetresToUnits(kDefaultThresholdMillimetres);
    mWhichParts.SetSelection(FourCC("FxAl"));
    mApplyOnAll = 1;
  }

private:
  int32_t mThreshold;
  VelGen::PopupDataModel mWhichParts{0, sWhichPartsToFixTypes, sWhichPartsToFixDescriptions};
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void ThinPartsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ThinPartsActivity>();
}
