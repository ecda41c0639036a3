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

constexpr int32_t kMaximumPercent = 100000;

void LimitToPercentRange(StepKernel::IntegerProperty& property)
{
  property.mPercent = true;
  property.SetMinimumValue(0);
  property.SetMaximumValue(kMaximumPercent);
}

} // namespace

class FitToBorderActivity : public ProcessorActivity {
public:
  FitToBorderActivity()
    : ProcessorActivity(FourCC("BorT"), "FitToBorder", 0x80), mRoundScale(0), mScaleLimit(kMaximumPercent)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("CuBo"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(18, FourCC("Rsca"), &mRoundScale, "RoundScale"));
    parameters.push_back(new ActivityParameter(18, FourCC("ScLm"), &mScaleLimit, "ScaleLimit"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
    parameters.push_back(new ActivityParameter(14, FourCC("Bnot"), &mFitNotes, "FitNotes"));
    parameters.push_back(new ActivityParameter(14, FourCC("ScPr"), &mScaleProportionally, "ScaleProportionally"));
    LimitToPercentRange(mRoundScale);
    LimitToPercentRange(mScaleLimit);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mBox.SetSelection(0);
    mRoundScale.SetValue(0);
    mScaleLimit.SetValue(kMaximumPercent);
    mApplyOnAll = 1;
    mFitNotes = 0;
    mScaleProportionally = 1;
  }

private:
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  StepKernel::IntegerProperty mRoundScale;
  StepKernel::IntegerProperty mScaleLimit;
  int32_t mApplyOnAll = 1;
  int32_t mFitNotes = 0;
  int32_t mScaleProportionally = 1;
};

} // namespace PagoraProcessor

void FitToBorderActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitToBorderActivity>();
}
