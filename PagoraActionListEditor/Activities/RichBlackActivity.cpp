#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class RichBlackActivity : public ProcessorActivity {
public:
  RichBlackActivity() : ProcessorActivity(VelSys::FourCC("RchK"), "RichBlack", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void RichBlackActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::RichBlackActivity>();
}
