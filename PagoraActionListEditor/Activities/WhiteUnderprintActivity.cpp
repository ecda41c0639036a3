#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sCornersTable[] = {static_cast<int32_t>(FourCC("mitr")), static_cast<int32_t>(FourCC("roun")),
                                 static_cast<int32_t>(FourCC("bevl"))};
const char* const sCornersTableDescriptions[] = {"Mitered", "Rounded", "Bevel", nullptr};

const int32_t sActionTable[] = {static_cast<int32_t>(FourCC("WhAd")), static_cast<int32_t>(FourCC("WhSu"))};
const char* const sActionDescriptions[] = {"Add", "Subtract", nullptr};

// The offset before defaults are set: a fixed count of internal units.
constexpr int32_t kInitialOffset = 80;

// 2 mm in internal units, truncated toward zero.
int32_t DefaultOffset()
{
  return static_cast<int32_t>(2 * VelDB::getppi() / 25.4);
}

} // namespace

class WhiteUnderprintActivity : public ProcessorActivity {
public:
  WhiteUnderprintActivity()
    : ProcessorActivity(FourCC("WiUn"), "WhiteUnderprint", 0x80),
      mCorners(0, sCornersTable, sCornersTableDescriptions), mAction(0, sActionTable, sActionDescriptions)
  {
    mCorners.SetSelection(FourCC("mitr"));
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Sepa"), &mInk, "InkName"));
    parameters.back().SetContent("SeparationName");
    parameters.push_back(new ActivityParameter(4096, FourCC("Offs"), &mOffset, "Offset"));
    parameters.push_back(new ActivityParameter(14, FourCC("SpCh"), &mSpread, "Spread"));
    parameters.push_back(new ActivityParameter(9, FourCC("Corn"), &mCorners, "Corners"));
    parameters.push_back(new ActivityParameter(2, FourCC("Mitr"), &mMiterLimit, "MiterLimit"));
    parameters.push_back(new ActivityParameter(14, FourCC("VisP"), &mOnlyVisibleParts, "Only Visible Parts"));
    parameters.push_back(new ActivityParameter(9, FourCC("WuAc"), &mAction, "Action"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mInk.SetString(VelSys::Uni16StringFromUTF8("Opaque White"));
    mOffset = DefaultOffset();
    mSpread = 1;
    mCorners.SetSelection(FourCC("mitr"));
    mMiterLimit = 4.0;
    mOnlyVisibleParts = 1;
    mAction.SetSelection(FourCC("WhAd"));
    mApplyOnAll = 1;
  }

private:
  StepKernel::StringDataEntry mInk;
  int32_t mOffset = kInitialOffset;
  int32_t mSpread = 1;
  VelGen::PopupDataModel mCorners;
  double mMiterLimit = 4.0;
  int32_t mOnlyVisibleParts = 1;
  VelGen::PopupDataModel mAction;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void WhiteUnderprintActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::WhiteUnderprintActivity>();
}
