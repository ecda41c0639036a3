#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sModeTable[] = {0, 1, 2};
const char* const sModeDescriptions[] = {"Illustrator 3.0", "Illustrator 5.0", "Illustrator 7.0", nullptr};

const int32_t sSampleTable[] = {1, 2, 4, 8};
const char* const sSampleDescriptions[] = {"No_Sampling", "2_Times", "4_Times", "8_Times", nullptr};

constexpr int32_t kDefaultMultistepResolution = 100;

} // namespace

// Exports the document as an Illustrator file of the chosen version.
class IllustratorOutputActivity : public ProcessorActivity {
public:
  IllustratorOutputActivity()
    : ProcessorActivity(FourCC("ILLO"), "IllustratorExport", 0),
      mMultistepResolution(kDefaultMultistepResolution),
      mTemplate("<file/>.ill", false, false)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("ITrp"), &mIncludeTraps, "IncludeTraps"));
    parameters.push_back(new ActivityParameter(14, FourCC("ITrO"), &mOutputFullyTransparentObjects,
                                               "OutputFullyTransparentObjects"));
    parameters.push_back(new ActivityParameter(9, FourCC("IMod"), &mCompatibility, "Compatibility"));
    parameters.push_back(new ActivityParameter(18, FourCC("IRes"), &mMultistepResolution, "MultistepResolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("Isam"), &mSample, "Sample"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    mMultistepResolution.SetMinimumValue(2);
  }

  // A new step samples twice, unlike a freshly constructed instance.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mIncludeTraps = 1;
    mOutputFullyTransparentObjects = 0;
    mCompatibility.SetSelectionIndex(2);
    mMultistepResolution.SetValue(kDefaultMultistepResolution);
    mSample.SetSelectionIndex(1);
    mTemplate.SetupDefault();
  }

private:
  int32_t mIncludeTraps = 1;
  int32_t mOutputFullyTransparentObjects = 0;
  VelGen::PopupDataModel mCompatibility{2, sModeTable, sModeDescriptions};
  StepKernel::IntegerProperty mMultistepResolution;
  VelGen::PopupDataModel mSample{0, sSampleTable, sSampleDescriptions};
  StepKernel::Template mTemplate;
};

} // namespace PagoraProcessor

void illustratorOutputActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::IllustratorOutputActivity>();
}
