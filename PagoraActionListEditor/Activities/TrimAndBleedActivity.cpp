#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class TrimAndBleedActivity : public ProcessorActivity {
public:
  TrimAndBleedActivity() : ProcessorActivity(VelSys::FourCC("TrBl"), "StepAndRepeat", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void trimAndBleedActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TrimAndBleedActivity>();
}
