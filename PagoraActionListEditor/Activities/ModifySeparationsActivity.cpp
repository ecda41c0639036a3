#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ModifySeparationsActivity : public ProcessorActivity {
public:
  ModifySeparationsActivity() : ProcessorActivity(VelSys::FourCC("MoSp"), "ModifySeparations", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void modifySeparationsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifySeparationsActivity>();
}
