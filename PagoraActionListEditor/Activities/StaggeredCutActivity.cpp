#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class StaggeredCutActivity : public ProcessorActivity {
public:
  StaggeredCutActivity() : ProcessorActivity(VelSys::FourCC("STCU"), "StaggeredCut", 0x8000) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void StaggeredCutActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StaggeredCutActivity>();
}
