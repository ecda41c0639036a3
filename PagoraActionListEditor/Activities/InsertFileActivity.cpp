#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class InsertFileActivity : public ProcessorActivity {
public:
  InsertFileActivity() : ProcessorActivity(VelSys::FourCC("InsF"), "InsertPGFile", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void insertFileActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InsertFileActivity>();
}
