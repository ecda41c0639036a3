#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class StationNumbersActivity : public ProcessorActivity {
public:
  StationNumbersActivity() : ProcessorActivity(VelSys::FourCC("StNu"), "StationNumbers", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void stationNumbersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StationNumbersActivity>();
}
