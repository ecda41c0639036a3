#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {
namespace {

class FitToPaperActivity : public ProcessorActivity {
public:
  FitToPaperActivity() : ProcessorActivity(VelSys::FourCC("FitP"), "FitToBorder", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace
} // namespace PagoraProcessor

void FitToPaperActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitToPaperActivity>();
}
