#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class SaveFileActivity : public ProcessorActivity {
public:
  SaveFileActivity() : ProcessorActivity(VelSys::FourCC("SavF"), "SavePGFile", 0x8000) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void saveFileActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SaveFileActivity>();
}
