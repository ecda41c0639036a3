#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class PSOutputActivity : public ProcessorActivity {
public:
  PSOutputActivity() : ProcessorActivity(VelSys::FourCC("PSOu"), "PrintToFile", 0x8000) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void PSOutputActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PSOutputActivity>();
}
