#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class DifferenceActivity : public ProcessorActivity {
public:
  DifferenceActivity() : ProcessorActivity(VelSys::FourCC("Diff"), "Difference", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void differenceActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DifferenceActivity>();
}
