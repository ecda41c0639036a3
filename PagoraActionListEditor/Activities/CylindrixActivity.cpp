#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class CylindrixActivity : public ProcessorActivity {
public:
  CylindrixActivity() : ProcessorActivity(VelSys::FourCC("CylX"), "PictureList", 0x80) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void cylindrixActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CylindrixActivity>();
}
