#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class TrappingActivity : public ProcessorActivity {
public:
  TrappingActivity() : ProcessorActivity(VelSys::FourCC("Trap"), "VectorTrapping", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void trappingActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TrappingActivity>();
}
