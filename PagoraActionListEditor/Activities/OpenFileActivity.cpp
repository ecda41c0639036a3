#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

// Opens a document: only the document-opening settings, in their full form with the folder
// replacement.
class OpenFileActivity : public ProcessorActivity {
public:
  OpenFileActivity() : ProcessorActivity(VelSys::FourCC("OpnF"), "OpenPGFile", 0), mSettings(true)
  {
    mSettings.AddParameters(GetParameters());
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mSettings.SetupDefaults(); }

private:
  OpenPGFileSettings mSettings;
};

} // namespace PagoraProcessor

void OpenFileActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::OpenFileActivity>();
}
