#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class NestedSRActivity : public ProcessorActivity {
public:
  NestedSRActivity() : ProcessorActivity(VelSys::FourCC("SRNs"), "StepAndRepeat", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void nestedSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::NestedSRActivity>();
}
