#include "Activities/LayerVersioningActivity.h"

#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/RecordRows.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelDB/Layer.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const VelGen::PreferenceEntry sVersionDescriptions[] = {
  {-1, 7, nullptr, FourCC("LKey"), "TemplateKey"},
  {-1, 7, nullptr, FourCC("pnam"), "Name"},
  {-1, 18, nullptr, FourCC("LayL"), "LayerList"},
  {-1, 14, nullptr, FourCC("FMis"), "FailIfMissing"},
  {0, 5, nullptr, 0, nullptr},
};

constexpr const char* kDefaultTemplate = "<file/>_<pagora:versioningname/>.pg";
constexpr int32_t kPreviewResolution = 72;

} // namespace

bool VersionLayerList::IsVersionLayer(jobstr*, const VelDB::Layer* layer, bool ignoreCase) const
{
  if (!layer)
    return false;
  for (VersionLayer& item : mLayers) {
    if (VelSys::match(layer->GetName().c_str(), VelSys::UTF8FromUni16String(item.name).c_str(), ignoreCase)) {
      item.matched = true;
      return true;
    }
  }
  return false;
}

VersionsTreeModel::VersionsTreeModel() : StepKernel::ListProperty(sVersionDescriptions) {}

VersionsTreeModel::~VersionsTreeModel() = default;

VersionLayerList& VersionsTreeModel::AddVersion(const Uni16String& name, const Uni16String& templateKey)
{
  mVersions.push_back(std::make_unique<VersionLayerList>(name, templateKey));
  return *mVersions.back();
}

void VersionsTreeModel::SaveToPWSDatum(PWSDatum& datum) const
{
  SaveRowRecords(mVersions, datum, [](const std::unique_ptr<VersionLayerList>& version, PWSRecord& record) {
    record.SetKey(FourCC("pnam"), PWSDatum(version->GetName()));
    record.SetKey(FourCC("LKey"), PWSDatum(version->GetTemplateKey()));
    PWSDatum layers;
    SaveRowRecords(version->GetLayers(), layers, [](const VersionLayer& layer, PWSRecord& item) {
      item.SetKey(FourCC("pnam"), PWSDatum(layer.name));
      item.SetKey(FourCC("FMis"), PWSDatum(layer.failIfMissing));
    });
    record.SetKey(FourCC("LayL"), layers);
  });
}

void VersionsTreeModel::ReadFromPWSDatum(const PWSDatum& datum)
{
  mVersions.clear();
  ForEachStoredRecord(datum, [this](const PWSRecord& record) {
    VersionLayerList& version = AddVersion(TextOf(record, "pnam"), TextOf(record, "LKey"));
    PWSDatum layers;
    record.GetKey(FourCC("LayL"), layers);
    ForEachStoredRecord(layers, [&version](const PWSRecord& item) {
      version.AddLayer({TextOf(item, "pnam"), Uni16String(), FlagOr(item, "FMis", false), false});
    });
  });
}

LayerVersioningActivity::BaseLayerList::BaseLayerList() : StepKernel::ListProperty(sVersionDescriptions) {}

void LayerVersioningActivity::BaseLayerList::SaveToPWSDatum(PWSDatum& datum) const
{
  SaveRowRecords(mNames, datum,
                 [](const Uni16String& name, PWSRecord& record) { record.SetKey(FourCC("pnam"), PWSDatum(name)); });
}

void LayerVersioningActivity::BaseLayerList::ReadFromPWSDatum(const PWSDatum& datum)
{
  mNames.clear();
  ForEachStoredRecord(datum, [this](const PWSRecord& record) { mNames.push_back(TextOf(record, "pnam")); });
}

LayerVersioningActivity::LayerVersioningActivity()
  : ProcessorActivity(FourCC("LayV"), "LayerVersioning", 0), mTemplate(kDefaultTemplate, false, false),
    mPreviewResolution(kPreviewResolution)
{
  StepKernel::ActivityParameterList& parameters = GetParameters();
  parameters.push_back(new ActivityParameter(0, FourCC("BMod"), &mBaseLayerMode, "BaseLayerMode"));
  parameters.push_back(new ActivityParameter(18, FourCC("BRan"), &mBaseLayerRange, "BaseLayerRange"));
  parameters.push_back(new ActivityParameter(0, FourCC("VMod"), &mVersionLayerMode, "VersionLayerMode"));
  parameters.push_back(new ActivityParameter(18, FourCC("BasL"), &mBaseLayers, "BaseLayerList"));
  parameters.push_back(new ActivityParameter(18, FourCC("VerL"), &mVersions, "VersionLayerList"));
  parameters.push_back(new ActivityParameter(14, FourCC("FExL"), &mFailIfExtraLayers, "FailIfExtraLayers"));
  parameters.push_back(new ActivityParameter(14, FourCC("IgnC"), &mIgnoreCase, "IgnoreCase"));
  parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
  parameters.push_back(new ActivityParameter(14, FourCC("SvPv"), &mSaveWithPreview, "SaveWithPreview"));
  parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mPreviewResolution, "SavePreviewResolution"));
  parameters.push_back(new ActivityParameter(14, FourCC("SvSs"), &mIncludeCertifiedPDFInfo, "IncludeCertifiedPDFInfo"));
  mPreviewResolution.SetMinimumValue(2);
}

LayerVersioningActivity::~LayerVersioningActivity() = default;

void LayerVersioningActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mFailIfExtraLayers = 0;
  mVersionLayerMode = 1;
  mBaseLayerMode = 1;
  mPreviewResolution.SetValue(kPreviewResolution);
  mIncludeCertifiedPDFInfo = 1;
  mIgnoreCase = 1;
  mSaveWithPreview = 0;
  mBaseLayerRange.SetString(Uni16String());
  mBaseLayers.Clear();
  mVersions.Clear();
  mTemplate.SetupDefault();
}

} // namespace PagoraProcessor

void layerVersioningActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::LayerVersioningActivity>();
}
