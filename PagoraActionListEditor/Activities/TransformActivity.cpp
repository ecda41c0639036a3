#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The scales are shown in per cent.
constexpr double kPercentFactor = 0.01;
// One degree in radians, one unit in the last place above the double nearest to 0.0174532925,
// so that 90 degrees converts to exactly the shear limit.
constexpr double kDegreeFactor = 0.017453292500000002;
constexpr double kShearLimit = 1.570796325;

template <class Property>
void SetFactor(Property& property, double factor)
{
  property.mFactor = factor;
  property.DoSendMessage(StepKernel::kModelChangedMessage);
}

} // namespace

class TransformActivity : public ProcessorActivity {
public:
  TransformActivity()
    : ProcessorActivity(FourCC("Trnf"), "Transform", 0x80), mVerticalScale(1.0), mHorizontalScale(1.0),
      mRotationAngle(0.0), mShear(0.0), mCount(1)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4098, FourCC("Dv  "), &mVerticalOffset, "VerticalOffset"));
    parameters.push_back(new ActivityParameter(4098, FourCC("Dh  "), &mHorizontalOffset, "HorizontalOffset"));
    parameters.push_back(new ActivityParameter(18, FourCC("Scav"), &mVerticalScale, "VerticalScale"));
    parameters.push_back(new ActivityParameter(18, FourCC("Scah"), &mHorizontalScale, "HorizontalScale"));
    parameters.push_back(new ActivityParameter(18, FourCC("Angl"), &mRotationAngle, "RotationAngle"));
    parameters.back().SetContent("Radian");
    parameters.push_back(new ActivityParameter(18, FourCC("Shea"), &mShear, "Shear"));
    parameters.push_back(new ActivityParameter(14, FourCC("Copy"), &mMakeCopy, "MakeCopy"));
    parameters.push_back(new ActivityParameter(18, FourCC("Coun"), &mCount, "Count"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tpai"), &mTransformPaints, "TransformPaints"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tpat"), &mTransformPaths, "TransformPaths"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tnot"), &mTransformNotes, "TransformNotes"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tmas"), &mTransformSoftMasks, "TransformSoftMasks"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tstk"), &mScaleStrokes, "ScaleStrokes"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tcen"), &mCenterPaint, "CenterPaint"));
    parameters.push_back(new ActivityParameter(14, FourCC("TrBx"), &mAdjustBoxes, "AdjustBoxes"));
    parameters.push_back(new ActivityParameter(14, FourCC("URul"), &mUseRulerAsCenter, "UseRulerAsCenter"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);

    mCount.SetMinimumValue(1);
    SetFactor(mVerticalScale, kPercentFactor);
    SetFactor(mHorizontalScale, kPercentFactor);
    mShear.SetMinimumValue(-kShearLimit);
    mShear.SetMaximumValue(kShearLimit);
    SetFactor(mRotationAngle, kDegreeFactor);
    SetFactor(mShear, kDegreeFactor);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mApplyOnAll = 1;
    mMakeCopy = 0;
    mCount.SetValue(1);
    mHorizontalOffset = 0;
    mVerticalOffset = 0;
    mVerticalScale.SetValue(1.0);
    mHorizontalScale.SetValue(1.0);
    mRotationAngle.SetValue(0.0);
    mShear.SetValue(0.0);
    mTransformPaints = 1;
    mTransformPaths = 1;
    mTransformNotes = 0;
    mTransformSoftMasks = 1;
    mScaleStrokes = 1;
    mCenterPaint = 0;
    mAdjustBoxes = 0;
    mUseRulerAsCenter = 0;
  }

private:
  double mVerticalOffset = 0;
  double mHorizontalOffset = 0;
  StepKernel::DoubleProperty mVerticalScale;
  StepKernel::DoubleProperty mHorizontalScale;
  StepKernel::DoubleProperty mRotationAngle;  // radians
  StepKernel::DoubleProperty mShear;          // radians
  int32_t mMakeCopy = 0;
  StepKernel::IntegerProperty mCount;
  int32_t mTransformPaints = 1;
  int32_t mTransformPaths = 1;
  int32_t mTransformNotes = 0;
  int32_t mTransformSoftMasks = 1;
  int32_t mScaleStrokes = 1;
  int32_t mCenterPaint = 0;
  int32_t mAdjustBoxes = 0;
  int32_t mUseRulerAsCenter = 0;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void transformActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TransformActivity>();
}
