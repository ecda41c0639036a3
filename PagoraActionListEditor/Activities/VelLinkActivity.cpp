#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/VelLinkParameters.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sSaveAsTypes[] = {static_cast<int32_t>(FourCC("fils")), static_cast<int32_t>(FourCC("lyrs"))};
const char* const sSaveAsTypeDescriptions[] = {"Files", "Layers", nullptr};

} // namespace

// Fills a document with the records of a data file and saves the result.
class VelLinkActivity : public ProcessorActivity {
public:
  VelLinkActivity()
    : ProcessorActivity(FourCC("VLnk"), "VelLink", 0), mOpenSettings(false),
      mLayerNameTemplate("<file/>_#<pagora:versioningname/>", false), mPreviewResolution(72),
      mSaveRecordsAs(0, sSaveAsTypes, sSaveAsTypeDescriptions),
      mTemplate("<file/>_<pagora:versioningname/>.pg", false, false)
  {
    mPreviewResolution.SetMinimumValue(10);
    VelLinkParameters& link = mParameters;
    StepKernel::ActivityParameterList& parameters = GetParameters();
    auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
      parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
    };
    using Property = StepKernel::BasicActionPreference;
    link.AddLayoutParameters(parameters);
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mLayerNameTemplate, FourCC("LNam"), "LayerNameTemplate"));
    add(14, "SvPr", &mSavePreferences, "SavePreferences");
    add(14, "SRGB", &mPreview, "SavePreview");
    add(18, "Reso", static_cast<Property*>(&mPreviewResolution), "SavePreviewResolution");
    add(9, "SavA", &mSaveRecordsAs, "SaveRecordsAs");
    add(18, "File", static_cast<Property*>(&mFileWithLinks), "PagoraFileWithLinks");
    mOpenSettings.AddParameters(parameters);
    add(9, "VLUn", static_cast<StepKernel::ChoiceModel*>(&link.mUnit), "Unit");
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mParameters.mDirection.SetValue(true);
    mParameters.SetupDefaults();
    mPreview = 0;
    mPreviewResolution.SetValue(72);
    mSavePreferences = 1;
    mSaveRecordsAs.SetSelection(FourCC("fils"));
    mOpenSettings.SetupDefaults();
    mTemplate.SetupDefault();
    mLayerNameTemplate.SetupDefault();
    mFileWithLinks.Reset();
  }

private:
  VelLinkParameters mParameters;
  OpenPGFileSettings mOpenSettings;
  StepKernel::NameTemplate mLayerNameTemplate;
  int32_t mPreview = 0;
  StepKernel::IntegerProperty mPreviewResolution;
  VelGen::PopupDataModel mSaveRecordsAs;
  StepKernel::Template mTemplate;
  StepKernel::FileProperty mFileWithLinks;
  int32_t mSavePreferences = 1;
};

} // namespace PagoraProcessor

void VelLinkActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::VelLinkActivity>();
}
