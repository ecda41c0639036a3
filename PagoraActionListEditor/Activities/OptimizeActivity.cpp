#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class OptimizeActivity : public ProcessorActivity {
public:
  OptimizeActivity() : ProcessorActivity(VelSys::FourCC("Opti"), "Optimize", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void optimizeActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::OptimizeActivity>();
}
