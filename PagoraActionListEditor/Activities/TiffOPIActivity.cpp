#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

constexpr int32_t kDefaultResolution = 72;

} // namespace

// An OPI low-resolution image of the document. Its resolution is keyed 'Res_', not 'Reso'.
class TiffOPIActivity : public ProcessorActivity {
public:
  TiffOPIActivity() : ProcessorActivity(FourCC("TiOp"), "GenerateOPI", 0), mTemplate("<file/>.lr", false, false), mResolution(kDefaultResolution)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Res_"), &mResolution, "Resolution"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    mResolution.SetMinimumValue(10);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(kDefaultResolution);
    mTemplate.SetupDefault();
  }

private:
  StepKernel::Template mTemplate;
  StepKernel::IntegerProperty mResolution;
};

} // namespace PagoraProcessor

void TiffOPIActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TiffOPIActivity>();
}
