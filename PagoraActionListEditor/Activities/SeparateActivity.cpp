#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class SeparateActivity : public ProcessorActivity {
public:
  SeparateActivity() : ProcessorActivity(VelSys::FourCC("PSep"), "Separate", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void separateActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SeparateActivity>();
}
