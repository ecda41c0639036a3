#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class PSImportActivity : public ProcessorActivity {
public:
  PSImportActivity() : ProcessorActivity(VelSys::FourCC("PSIN"), "PSImport", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void PSImportActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PSImportActivity>();
}
