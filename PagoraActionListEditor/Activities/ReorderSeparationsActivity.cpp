#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ReorderSeparationsActivity : public ProcessorActivity {
public:
  ReorderSeparationsActivity() : ProcessorActivity(VelSys::FourCC("ROSP"), "ReorderSeparations", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void reorderSeparationsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ReorderSeparationsActivity>();
}
