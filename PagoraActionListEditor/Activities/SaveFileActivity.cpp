#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FlattenOptions.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"

#include <array>
#include <string>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

} // namespace

// Saves the document, for the current version or one of the older version families.
class SaveFileActivity : public ProcessorActivity {
public:
  SaveFileActivity()
    : ProcessorActivity(FourCC("SavF"), "SavePGFile", 0x8000), mPreviewResolution(72),
      mTemplate("<file/>.pg", false, false), mFlattenTemplate("<file/>_Flat_1.tif", false, false),
      mCertifyInfoTemplate("<file/>.xml", false, false), mXMPTemplate("<file/>.xmp", false, false)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    auto flag = [&parameters](const char* key, int32_t& member, const char* name) {
      parameters.push_back(new ActivityParameter(14, FourCC(key), &member, name));
    };
    parameters.push_back(new ActivityParameter(9, FourCC("SOld"), &mCompatibility, "Compatibility"));
    flag("SRGB", mAddPreview, "AddPreview");
    flag("SpAA", mPreviewAntiAliasing, "PreviewAntiAliasing");
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mPreviewResolution, "PreviewResolution"));
    flag("HdLy", mAddHiddenLayers, "AddHiddenLayers");
    flag("SvSs", mAddSessionInfo, "AddSessionInfo");
    flag("SvXm", mSaveCertifyInfoInXML, "SaveCertifyInfoInXML");
    flag("SXmp", mSaveInfoInXMP, "SaveInfoInXMP");
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mFlattenTemplate, FourCC("SFlT"), "FlattenTemplate"));
    parameters.push_back(
      new StepKernel::TemplateParameter(mCertifyInfoTemplate, FourCC("SvXT"), "CertifyInfoTemplate"));
    parameters.push_back(new StepKernel::TemplateParameter(mXMPTemplate, FourCC("SXmT"), "XMPTemplate"));
    parameters.push_back(new ActivityParameter(0x200E, FourCC("SvPr"), &mSvPr, ""));
    flag("Pcea", mEmbedNoProfilesForPlacedPicture, "EmbedNoProfilesForPlacedPicture");
    flag("Pcep", mEmbedEntireProfileInPagoraFile, "EmbedEntireProfileInPagoraFile");
    flag("CpLn", mCopyLinksToOutput, "CopyLinksToOutput");
    mFlattenOptions.AddParameters(parameters);
    BuildVersionItems();
    mPreviewResolution.SetMinimumValue(10);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mAddPreview = 0;
    mPreviewAntiAliasing = 0;
    mEmbedNoProfilesForPlacedPicture = 0;
    mEmbedEntireProfileInPagoraFile = 0;
    mCopyLinksToOutput = 0;
    mFlattenOptions.SetupDefaults();
    mPreviewResolution.SetValue(72);
    mAddHiddenLayers = 1;
    mAddSessionInfo = 0;
    mSaveCertifyInfoInXML = 0;
    mSaveInfoInXMP = 0;
    mSvPr = 1;
    mCompatibility.SetSelection(0);
    mTemplate.SetupDefault();
    mFlattenTemplate.SetupDefault();
    mCertifyInfoTemplate.SetupDefault();
    mXMPTemplate.SetupDefault();
  }

private:
  // The items are fixed when the step is built: the Japanese family only for a user whose
  // first preferred language is exactly "ja". An item's value is its position.
  void BuildVersionItems()
  {
    std::vector<std::string> items = {"Pagora 18.x - 8.x"};
    const std::vector<std::string> languages = VelSys::LocalizationSupport::GetUserLanguagesVector();
    if (!languages.empty() && languages.front() == "ja")
      items.push_back("Pagora 7.5J");
    items.push_back("Pagora 7.5/7.0/6.5");
    items.push_back("Pagora 6.0");
    mItemCount = items.size();
    for (std::size_t i = 0; i < mItemCount; ++i) {
      mItemTexts[i] = items[i];
      mDescriptions[i] = mItemTexts[i].c_str();
      mValues[i] = static_cast<int32_t>(i);
    }
    mDescriptions[mItemCount] = nullptr;
    mValues[mItemCount] = 0;
    mCompatibility = VelGen::PopupDataModel(0, mValues.data(), mDescriptions.data());
  }

  VelGen::PopupDataModel mCompatibility;
  int32_t mAddPreview = 0;
  int32_t mPreviewAntiAliasing = 0;
  StepKernel::IntegerProperty mPreviewResolution;
  int32_t mAddHiddenLayers = 1;
  int32_t mAddSessionInfo = 0;
  int32_t mSaveCertifyInfoInXML = 0;
  int32_t mSaveInfoInXMP = 0;
  int32_t mSvPr = 1;
  int32_t mEmbedNoProfilesForPlacedPicture = 0;
  int32_t mEmbedEntireProfileInPagoraFile = 0;
  int32_t mCopyLinksToOutput = 0;
  StepKernel::Template mTemplate;
  StepKernel::Template mFlattenTemplate;
  StepKernel::Template mCertifyInfoTemplate;
  StepKernel::Template mXMPTemplate;
  FlattenOptions mFlattenOptions;
  // The popup's item texts and tables, owned for the life of the step.
  std::array<std::string, 4> mItemTexts;
  std::array<const char*, 5> mDescriptions{};
  std::array<int32_t, 5> mValues{};
  std::size_t mItemCount = 0;
};

} // namespace PagoraProcessor

void saveFileActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SaveFileActivity>();
}
