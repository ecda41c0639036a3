#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class SeparateActivity : public ProcessorActivity {
public:
  SeparateActivity() : ProcessorActivity(VelSys::FourCC("PSep"), "Separate", 0)
  {
    using VelSys::FourCC;
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("VGap"), &mVerticalGap, "VerticalGap"));
    parameters.push_back(new ActivityParameter(4096, FourCC("HGap"), &mHorizontalGap, "HorizontalGap"));
    parameters.push_back(new ActivityParameter(18, FourCC("Colu"), &mColumns, "Columns"));
    mColumns.SetMinimumValue(0);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mVerticalGap = 0;
    mHorizontalGap = 0;
    mColumns.SetValue(0);
  }

private:
  int32_t mVerticalGap = 0;
  int32_t mHorizontalGap = 0;
  StepKernel::IntegerProperty mColumns;
};

} // namespace PagoraProcessor

void separateActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SeparateActivity>();
}
