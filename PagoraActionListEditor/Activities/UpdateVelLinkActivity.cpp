#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/VelLinkParameters.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The extra key values: records of UTF-8 texts, the value in the internal smart-name form.
const VelGen::PreferenceEntry sUpdateVelLinkDescriptions[] = {
  {-1, 7, nullptr, FourCC("PKey"), "ParameterKey"},
  {-1, 7, nullptr, FourCC("PVal"), "ParameterValue"},
  {0, 5, nullptr, 0, nullptr},
};

} // namespace

// Refreshes the linked data of a document from one record of a data file.
class UpdateVelLinkActivity : public ProcessorActivity {
public:
  UpdateVelLinkActivity()
    : ProcessorActivity(FourCC("ULnk"), "UpdateVelLink", 0), mOpenSettings(false),
      mExtraKeyValues(sUpdateVelLinkDescriptions)
  {
    mOpenSettings.mInkBooks.SetActive(false);
    VelLinkParameters& link = mParameters;
    StepKernel::ActivityParameterList& parameters = GetParameters();
    auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
      parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
    };
    using Property = StepKernel::BasicActionPreference;
    link.AddLayoutParameters(parameters);
    add(18, "SlRc", static_cast<Property*>(&link.mSelectedRecord), "SelectedRecord");
    mOpenSettings.AddParameters(parameters);
    add(9, "VLUn", static_cast<StepKernel::ChoiceModel*>(&link.mUnit), "Unit");
    add(18, "ExKV", static_cast<Property*>(&mExtraKeyValues), "ExtraKeyValues");
  }

  // The direction keeps its value.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mParameters.mSelectedRecord.SetValue(0);
    mParameters.SetupDefaults();
    mExtraKeyValues.Reinitialise();
    mOpenSettings.SetupDefaults();
  }

private:
  VelLinkParameters mParameters;
  OpenPGFileSettings mOpenSettings;
  StepKernel::ListProperty mExtraKeyValues;
};

} // namespace PagoraProcessor

void UpdateVelLinkActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::UpdateVelLinkActivity>();
}
