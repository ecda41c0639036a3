#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class SelectorActivity : public ProcessorActivity {
public:
  SelectorActivity() : ProcessorActivity(VelSys::FourCC("SelO"), "Selector", 0x100) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void SelectorActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SelectorActivity>();
}
