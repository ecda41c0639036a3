#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class DeleteActivity : public ProcessorActivity {
public:
  DeleteActivity() : ProcessorActivity(VelSys::FourCC("DelO"), "Delete", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void DeleteActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DeleteActivity>();
}
