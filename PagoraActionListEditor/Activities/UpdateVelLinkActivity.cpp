#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class UpdateVelLinkActivity : public ProcessorActivity {
public:
  UpdateVelLinkActivity() : ProcessorActivity(VelSys::FourCC("ULnk"), "UpdateVelLink", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void UpdateVelLinkActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::UpdateVelLinkActivity>();
}
