#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class IllustratorOutputActivity : public ProcessorActivity {
public:
  IllustratorOutputActivity() : ProcessorActivity(VelSys::FourCC("ILLO"), "IllustratorExport", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void illustratorOutputActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::IllustratorOutputActivity>();
}
