#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class FullSRActivity : public ProcessorActivity {
public:
  FullSRActivity() : ProcessorActivity(VelSys::FourCC("SRFu"), "StepAndRepeat", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void FullSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FullSRActivity>();
}
