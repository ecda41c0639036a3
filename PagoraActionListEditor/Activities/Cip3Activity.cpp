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

const int32_t sCip3UnitsTable[] = {0, 1};
const char* const sCip3UnitsDescriptions[] = {"ppi", "ppcm", nullptr};

const int32_t sCip3OversamplingTable[] = {1, 2, 3, 4, 5, 6, 7, 8};
const char* const sCip3OversamplingDescriptions[] = {"none",    "2 times", "3 times", "4 times", "5 times",
                                                      "6 times", "7 times", "8 times", nullptr};

constexpr double kDefaultResolution = 72.0;

} // namespace

// Writes a CIP3 file with previews of the separations; the unit only says how the resolution
// number is meant.
class Cip3Activity : public ProcessorActivity {
public:
  Cip3Activity()
    : ProcessorActivity(FourCC("Cip3"), "CIP3Export", 0), mResolution(kDefaultResolution), mTemplate("<file/>.cip", false, false)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(9, FourCC("Samp"), &mOverSampling, "OverSampling"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    mResolution.SetMinimumValue(1);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(kDefaultResolution);
    mUnit.SetSelection(0);
    mOverSampling.SetSelection(1);
    mTemplate.SetupDefault();
  }

private:
  StepKernel::DoubleProperty mResolution;
  VelGen::PopupDataModel mUnit{0, sCip3UnitsTable, sCip3UnitsDescriptions};
  VelGen::PopupDataModel mOverSampling{1, sCip3OversamplingTable, sCip3OversamplingDescriptions};
  StepKernel::Template mTemplate;
};

} // namespace PagoraProcessor

void cip3ActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::Cip3Activity>();
}
