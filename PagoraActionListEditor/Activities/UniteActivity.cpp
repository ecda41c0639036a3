#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class UniteActivity : public ProcessorActivity {
public:
  UniteActivity() : ProcessorActivity(VelSys::FourCC("Unit"), "Unite", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void UniteActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::UniteActivity>();
}
