#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ClipActivity : public ProcessorActivity {
public:
  ClipActivity() : ProcessorActivity(VelSys::FourCC("Clip"), "Clip", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void ClipActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ClipActivity>();
}
