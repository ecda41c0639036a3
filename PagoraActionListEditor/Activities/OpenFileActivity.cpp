#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class OpenFileActivity : public ProcessorActivity {
public:
  OpenFileActivity() : ProcessorActivity(VelSys::FourCC("OpnF"), "OpenPGFile", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void OpenFileActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::OpenFileActivity>();
}
