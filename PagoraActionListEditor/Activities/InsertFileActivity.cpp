#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// TrimBox carries 4 and ArtBox 3, in this order.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

} // namespace

// Brings another file into the document: inserted as content or placed as a picture.
class InsertFileActivity : public ProcessorActivity {
public:
  InsertFileActivity()
    : ProcessorActivity(FourCC("InsF"), "InsertPGFile", 0), mUseBox(0, sBoxTable, sBoxTableDescriptions),
      mAlignOnBoxOnPlace(0, sBoxTable, sBoxTableDescriptions), mAlignOnBoxOnInsert(0, sBoxTable, sBoxTableDescriptions),
      mPage(1), mOpenSettings(false)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    auto flag = [&parameters](const char* key, int32_t& member, const char* name) {
      parameters.push_back(new ActivityParameter(14, FourCC(key), &member, name));
    };
    parameters.push_back(new ActivityParameter(18, FourCC("IFil"), &mName, "Name"));
    flag("Plac", mPlacePicture, "PlacePicture");
    flag("OvSp", mOverwriteSeparation, "OverwriteSeparation");
    parameters.push_back(new ActivityParameter(9, FourCC("CBox"), &mUseBox, "UseBox"));
    parameters.push_back(new ActivityParameter(9, FourCC("ABox"), &mAlignOnBoxOnPlace, "AlignOnBox On Place"));
    parameters.push_back(new ActivityParameter(9, FourCC("ABxI"), &mAlignOnBoxOnInsert, "AlignOnBox On Insert"));
    flag("Merg", mMerge, "Merge Layers with same Name");
    flag("PGsi", mPlacePagoraInSingleSeparation, "PlacePagoraInSingleSeparation");
    flag("ROCh", mRecognizeTiffChannels, "RecognizeTiffChannels");
    flag("IISE", mIgnoreScreeningErrors, "IgnoreScreeningErrors");
    parameters.push_back(new ActivityParameter(18, FourCC("IPag"), &mPage, "Page"));
    flag("OvLi", mOverrideVelLinkFromInsertedFile, "OverrideVelLinkFromInsertedFile");
    mOpenSettings.AddParameters(parameters);
    mPage.SetMinimumValue(1);
  }

  // The single-separation flag keeps the constructor's value.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mName.Reset();
    mOverwriteSeparation = 0;
    mPlacePicture = 0;
    mOverrideVelLinkFromInsertedFile = 0;
    mMerge = 0;
    mUseBox.SetSelection(0);
    mAlignOnBoxOnPlace.SetSelection(0);
    mAlignOnBoxOnInsert.SetSelection(0);
    mRecognizeTiffChannels = 1;
    mPage.SetValue(1);
    mIgnoreScreeningErrors = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  StepKernel::FileProperty mName;
  int32_t mPlacePicture = 0;
  int32_t mOverwriteSeparation = 0;
  VelGen::PopupDataModel mUseBox;
  VelGen::PopupDataModel mAlignOnBoxOnPlace;
  VelGen::PopupDataModel mAlignOnBoxOnInsert;
  int32_t mMerge = 0;
  int32_t mPlacePagoraInSingleSeparation = 0;
  int32_t mRecognizeTiffChannels = 1;
  int32_t mIgnoreScreeningErrors = 0;
  StepKernel::IntegerProperty mPage;
  int32_t mOverrideVelLinkFromInsertedFile = 0;
  OpenPGFileSettings mOpenSettings;
};

} // namespace PagoraProcessor

void insertFileActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InsertFileActivity>();
}
