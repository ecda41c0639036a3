#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class ImportRegistrationMarksActivity : public ProcessorActivity {
public:
  ImportRegistrationMarksActivity() : ProcessorActivity(VelSys::FourCC("RegF"), "ImportRegmarks", 0x8000) {}

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override {}
};

} // namespace PagoraProcessor

void importRegmarksActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ImportRegistrationMarksActivity>();
}
