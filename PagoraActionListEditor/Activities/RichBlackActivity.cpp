#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sCornersTable[] = {static_cast<int32_t>(FourCC("mitr")), static_cast<int32_t>(FourCC("roun")),
                                 static_cast<int32_t>(FourCC("bevl"))};
const char* const sCornersTableDescriptions[] = {"Mitered", "Rounded", "Bevel", nullptr};

// A fixed count of internal units, not a length: stored steps rely on it.
constexpr int32_t kDefaultOffset = 80;

} // namespace

class RichBlackActivity : public ProcessorActivity {
public:
  RichBlackActivity()
    : ProcessorActivity(FourCC("RchK"), "RichBlack", 0x80), mCorners(0, sCornersTable, sCornersTableDescriptions)
  {
    mCorners.SetSelection(FourCC("mitr"));
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("ToIk"), &mToInk, "To InkName"));
    parameters.back().SetContent("SeparationName");
    parameters.push_back(new ActivityParameter(18, FourCC("Adik"), &mAddInk, "Add InkName"));
    parameters.back().SetContent("SeparationName");
    parameters.push_back(new ActivityParameter(2, FourCC("AdDs"), &mAddInkDensity, "Add InkDensity"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Offs"), &mOffset, "Offset"));
    parameters.push_back(new ActivityParameter(14, FourCC("SpCh"), &mSpread, "Spread"));
    parameters.push_back(new ActivityParameter(9, FourCC("Corn"), &mCorners, "Corners"));
    parameters.push_back(new ActivityParameter(2, FourCC("Mitr"), &mMiterLimit, "MiterLimit"));
    parameters.push_back(new ActivityParameter(2, FourCC("MiDs"), &mMinDensity, "MinDensity"));
    parameters.push_back(new ActivityParameter(14, FourCC("Pure"), &mPureInksOnly, "PureInks Only"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mToInk.SetString(VelSys::Uni16StringFromUTF8("Black"));
    mAddInk.SetString(VelSys::Uni16StringFromUTF8("Cyan"));
    mAddInkDensity = 80.0;
    mOffset = kDefaultOffset;
    mSpread = 1;
    mCorners.SetSelection(FourCC("mitr"));
    mMiterLimit = 4.0;
    mMinDensity = 70.0;
    mPureInksOnly = 0;
    mApplyOnAll = 1;
  }

private:
  StepKernel::StringDataEntry mToInk;
  StepKernel::StringDataEntry mAddInk;
  double mAddInkDensity = 80.0;
  int32_t mOffset = kDefaultOffset;
  int32_t mSpread = 1;
  VelGen::PopupDataModel mCorners;
  double mMiterLimit = 4.0;
  double mMinDensity = 70.0;
  int32_t mPureInksOnly = 0;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void RichBlackActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::RichBlackActivity>();
}
