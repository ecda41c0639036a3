#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class TiffOPIActivity : public ProcessorActivity {
public:
  TiffOPIActivity() : ProcessorActivity(VelSys::FourCC("TiOp"), "GenerateOPI", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void TiffOPIActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TiffOPIActivity>();
}
