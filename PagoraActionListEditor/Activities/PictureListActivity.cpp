#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// TrimBox carries 4 and ArtBox 3, in this order.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};
constexpr int32_t kTrimBox = 4;

} // namespace

// Places the pictures of a picture list into the document.
class PictureListActivity : public ProcessorActivity {
public:
  PictureListActivity()
    : ProcessorActivity(FourCC("PLst"), "ImportPictureList", 0), mOpenSettings(false),
      mUseBox(0, sBoxTable, sBoxTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("LBox"), &mUseBox, "UseBox"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("PGsi"), &mPlacePagoraInSingleSeparation, "PlacePagoraInSingleSeparation"));
    mOpenSettings.AddParameters(parameters);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mUseBox.SetSelection(kTrimBox);
    mPlacePagoraInSingleSeparation = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  OpenPGFileSettings mOpenSettings;
  int32_t mPlacePagoraInSingleSeparation = 0;
  VelGen::PopupDataModel mUseBox;
};

} // namespace PagoraProcessor

void pictureListActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PictureListActivity>();
}
