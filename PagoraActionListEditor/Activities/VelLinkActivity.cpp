#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class VelLinkActivity : public ProcessorActivity {
public:
  VelLinkActivity() : ProcessorActivity(VelSys::FourCC("VLnk"), "VelLink", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void VelLinkActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::VelLinkActivity>();
}
