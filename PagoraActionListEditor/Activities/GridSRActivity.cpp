#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class GridSRActivity : public ProcessorActivity {
public:
  GridSRActivity() : ProcessorActivity(VelSys::FourCC("SRGr"), "StepAndRepeat", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void gridSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GridSRActivity>();
}
