#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ComparePDFActivity : public ProcessorActivity {
public:
  ComparePDFActivity() : ProcessorActivity(VelSys::FourCC("DPDF"), "ComparePDF", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void ComparePDFActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ComparePDFActivity>();
}
