#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class TabularSRActivity : public ProcessorActivity {
public:
  TabularSRActivity() : ProcessorActivity(VelSys::FourCC("SRTb"), "StepAndRepeat", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void tabularSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TabularSRActivity>();
}
