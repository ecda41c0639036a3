#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

constexpr double kNumberTolerance = 0.05;
constexpr double kImageTolerance = 2.0;

} // namespace

class ComparePDFActivity : public ProcessorActivity {
public:
  ComparePDFActivity()
    : ProcessorActivity(FourCC("DPDF"), "ComparePDF", 0), mNumberTolerance(kNumberTolerance),
      mImageTolerance(kImageTolerance)
  {
    mNumberTolerance.SetMinimumValue(0);
    mImageTolerance.SetMinimumValue(0);
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("NuTo"), &mNumberTolerance, "Number Tolerance"));
    parameters.push_back(new ActivityParameter(18, FourCC("ImTo"), &mImageTolerance, "Image Tolerance"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mNumberTolerance.SetValue(kNumberTolerance);
    mImageTolerance.SetValue(kImageTolerance);
  }

private:
  StepKernel::DoubleProperty mNumberTolerance;
  StepKernel::DoubleProperty mImageTolerance;
};

} // namespace PagoraProcessor

void ComparePDFActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ComparePDFActivity>();
}
