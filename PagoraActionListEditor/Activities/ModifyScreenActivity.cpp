#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ModifyScreenActivity : public ProcessorActivity {
public:
  ModifyScreenActivity() : ProcessorActivity(VelSys::FourCC("MScr"), "ModifyScreen", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void modifyScreenActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyScreenActivity>();
}
