#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class JoinActivity : public ProcessorActivity {
public:
  JoinActivity() : ProcessorActivity(VelSys::FourCC("Join"), "Join", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void JoinActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::JoinActivity>();
}
