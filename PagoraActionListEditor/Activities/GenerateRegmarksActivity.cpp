#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class GenerateRegmarksActivity : public ProcessorActivity {
public:
  GenerateRegmarksActivity() : ProcessorActivity(VelSys::FourCC("GRgM"), "GenerateRegmarks", 0) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void generateRegmarksActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GenerateRegmarksActivity>();
}
