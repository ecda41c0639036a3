#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class PrintCheckActivity : public ProcessorActivity {
public:
  PrintCheckActivity() : ProcessorActivity(VelSys::FourCC("PChk"), "Thumbnail", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void printCheckActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PrintCheckActivity>();
}
