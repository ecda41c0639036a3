#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ModifyPaintActivity : public ProcessorActivity {
public:
  ModifyPaintActivity() : ProcessorActivity(VelSys::FourCC("ModP"), "ModifyPaint", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void ModifyPaintActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyPaintActivity>();
}
