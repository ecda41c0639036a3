#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The trim box is 4 and the art box 3, though they stand in the opposite order: stored steps
// rely on these values.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};
constexpr int32_t kTrimBox = 4;

} // namespace

class ApplyPictureActivity : public ProcessorActivity {
public:
  ApplyPictureActivity()
    : ProcessorActivity(FourCC("Apic"), "ApplyPicture", 0x80), mCenterBox(0, sBoxTable, sBoxTableDescriptions)
  {
    mCenterBox.SetSelection(kTrimBox);
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("Cbox"), &mCenterBox, "CenterBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("RmUn"), &mRemoveUnused, "RemoveUnusedSeparations"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("PGsi"), &mSingleSeparation, "PlacePagoraInSingleSeparation"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mCenterBox.SetSelection(kTrimBox);
    mRemoveUnused = 0;
    mSingleSeparation = 0;
    mApplyOnAll = 1;
  }

private:
  int32_t mRemoveUnused = 0;
  int32_t mSingleSeparation = 0;
  VelGen::PopupDataModel mCenterBox;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void applyPictureActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ApplyPictureActivity>();
}
