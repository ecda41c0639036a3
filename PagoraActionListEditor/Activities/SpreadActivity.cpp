#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class SpreadActivity : public ProcessorActivity {
public:
  SpreadActivity() : ProcessorActivity(VelSys::FourCC("Sprd"), "Stroke", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void SpreadActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SpreadActivity>();
}
