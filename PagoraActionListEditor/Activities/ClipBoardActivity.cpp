#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ClipBoardActivity : public ProcessorActivity {
public:
  ClipBoardActivity() : ProcessorActivity(VelSys::FourCC("ClpB"), "ClipBoard", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void ClipBoardActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ClipBoardActivity>();
}
