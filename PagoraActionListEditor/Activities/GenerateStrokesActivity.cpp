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

const int32_t sCapsTable[] = {FourCC("butt"), FourCC("roun"), FourCC("squr")};
const char* const sCapsTableDescriptions[] = {"Butt", "Rounded", "Square", nullptr};

const int32_t sCornersTable[] = {FourCC("mitr"), FourCC("roun"), FourCC("bevl"), FourCC("squr"), FourCC("psmi")};
const char* const sCornersTableDescriptions[] = {"Mitered", "Rounded", "Bevel", "Square", "PS Mitered", nullptr};

// An unset dash or gap: stored steps carry it, so it is not 0.
constexpr int32_t kNoDash = -5;

} // namespace

class GenerateStrokesActivity : public ProcessorActivity {
public:
  GenerateStrokesActivity() : ProcessorActivity(FourCC("Strk"), "Stroke", 0x80)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("Wdth"), &mStrokeWidth, "StrokeWidth"));
    parameters.push_back(new ActivityParameter(4096, FourCC("LfIn"), &mLeftPart, "Left/Outside"));
    parameters.push_back(new ActivityParameter(4096, FourCC("RgOu"), &mRightPart, "Right/Inside"));
    parameters.push_back(new ActivityParameter(9, FourCC("Caps"), &mCaps, "Caps"));
    parameters.push_back(new ActivityParameter(9, FourCC("Corn"), &mCorners, "Corners"));
    parameters.push_back(new ActivityParameter(3, FourCC("MiLi"), &mMiterLimit, "MiterLimit"));
    parameters.push_back(new ActivityParameter(14, FourCC("Dash"), &mDashed, "Dashed"));
    parameters.push_back(new ActivityParameter(4096, FourCC("DaOf"), &mDashOffset, "DashOffset"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Das1"), &mDashes[0], "1stDash"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Gap1"), &mGaps[0], "1stGap"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Das2"), &mDashes[1], "2ndDash"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Gap2"), &mGaps[1], "2ndGap"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Das3"), &mDashes[2], "3rdDash"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Gap3"), &mGaps[2], "3rdGap"));
    parameters.push_back(new ActivityParameter(18, FourCC("SpNa"), &mSeparationName, "SeparationName"));
    parameters.push_back(new ActivityParameter(18, FourCC("SInk"), &mInkBook, "InkBook"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
    parameters.push_back(new ActivityParameter(14, FourCC("StCr"), &mStrokeCropBox, "StrokeCropBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("StTr"), &mStrokeTrimBox, "StrokeTrimBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("StBl"), &mStrokeBleedBox, "StrokeBleedBox"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mStrokeWidth = mLeftPart = mRightPart = 0;
    mCaps.SetSelection(FourCC("butt"));
    mCorners.SetSelection(FourCC("psmi"));
    mMiterLimit = 1.0f;
    mDashed = 0;
    mDashOffset = 0;
    for (int i = 0; i < 3; ++i)
      mDashes[i] = mGaps[i] = kNoDash;
    mSeparationName.SetString(VelSys::Uni16StringFromUTF8("Strokes"));
    mInkBook.Reset();
    mApplyOnAll = 1;
    mStrokeCropBox = mStrokeTrimBox = mStrokeBleedBox = 0;
  }

private:
  int32_t mStrokeWidth = 0;
  int32_t mLeftPart = 0;
  int32_t mRightPart = 0;
  int32_t mDashed = 0;
  int32_t mDashOffset = 0;
  int32_t mDashes[3] = {kNoDash, kNoDash, kNoDash};
  int32_t mGaps[3] = {kNoDash, kNoDash, kNoDash};
  float mMiterLimit = 4.0f;
  StepKernel::StringDataEntry mSeparationName{VelSys::Uni16StringFromUTF8("Strokes")};
  StepKernel::FileProperty mInkBook;
  VelGen::PopupDataModel mCaps{0, sCapsTable, sCapsTableDescriptions};
  VelGen::PopupDataModel mCorners{0, sCornersTable, sCornersTableDescriptions};
  int32_t mApplyOnAll = 1;
  int32_t mStrokeCropBox = 0;
  int32_t mStrokeTrimBox = 0;
  int32_t mStrokeBleedBox = 0;
};

} // namespace PagoraProcessor

void StrokeActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GenerateStrokesActivity>();
}
