#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RegmarksSettings.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class GenerateRegmarksActivity : public ProcessorActivity {
public:
  GenerateRegmarksActivity() : ProcessorActivity(VelSys::FourCC("GRgM"), "GenerateRegmarks", 0), mOpenSettings(false)
  {
    mOpenSettings.mInkBooks.SetActive(false);
    mRegmarks.AddParameters(GetParameters());
    mOpenSettings.AddParameters(GetParameters());
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mOpenSettings.SetupDefaults();
    mRegmarks.SetupDefaults();
  }

private:
  RegmarksSettings mRegmarks;
  OpenPGFileSettings mOpenSettings;
};

} // namespace PagoraProcessor

void generateRegmarksActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GenerateRegmarksActivity>();
}
