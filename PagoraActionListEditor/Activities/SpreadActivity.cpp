#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Not the corner codes of the generate-strokes activity: the server reads these.
const int32_t sCornersTable[] = {FourCC("CMit"), FourCC("CRou"), FourCC("CSqu")};
const char* const sCornersTableDescriptions[] = {"Mitered", "Rounded", "Square", nullptr};

constexpr int32_t kDefaultDistance = 47;
constexpr double kDefaultMiterLimit = 4.0;

} // namespace

class SpreadActivity : public ProcessorActivity {
public:
  SpreadActivity() : ProcessorActivity(FourCC("Sprd"), "Stroke", 0x80), mMiterLimit(kDefaultMiterLimit)
  {
    mMiterLimit.SetMinimumValue(0);
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("Dist"), &mDistance, "Distance"));
    parameters.push_back(new ActivityParameter(9, FourCC("Corn"), &mCorners, "Corners"));
    parameters.push_back(new ActivityParameter(18, FourCC("MiLi"), &mMiterLimit, "MiterLimit"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mDistance = kDefaultDistance;
    mCorners.SetSelection(FourCC("CMit"));
    mMiterLimit.SetValue(kDefaultMiterLimit);
    mApplyOnAll = 1;
  }

private:
  int32_t mDistance = 0;
  VelGen::PopupDataModel mCorners{0, sCornersTable, sCornersTableDescriptions};
  StepKernel::DoubleProperty mMiterLimit;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void SpreadActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SpreadActivity>();
}
