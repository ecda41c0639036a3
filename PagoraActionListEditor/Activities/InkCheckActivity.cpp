#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class InkCheckActivity : public ProcessorActivity {
public:
  InkCheckActivity() : ProcessorActivity(VelSys::FourCC("IChk"), "CIP3Export", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void inkCheckActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InkCheckActivity>();
}
