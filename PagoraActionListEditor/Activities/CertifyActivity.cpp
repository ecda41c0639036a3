#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class CertifyActivity : public ProcessorActivity {
public:
  CertifyActivity() : ProcessorActivity(VelSys::FourCC("CPDF"), "Certify", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void certifyActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CertifyActivity>();
}
