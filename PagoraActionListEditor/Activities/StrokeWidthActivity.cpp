#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

class StrokeWidthActivity : public ProcessorActivity {
public:
  StrokeWidthActivity() : ProcessorActivity(VelSys::FourCC("StWd"), "Stroke", 0x80)
  {
    GetParameters().push_back(new ActivityParameter(4096, VelSys::FourCC("Wdth"), &mStrokeWidth, "StrokeWidth"));
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mStrokeWidth = MillimetresToUnits(1);
    mApplyOnAll = 1;
  }

private:
  int32_t mStrokeWidth = 100;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void strokeWidthActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StrokeWidthActivity>();
}
