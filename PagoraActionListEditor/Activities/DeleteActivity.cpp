#include "Activities/ActivityInitializers.h"
#include "Activities/DeleteActivity.h"
#include "Framework/ActivityRegistration.h"
#include "VelSys/FourCharCode.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::SeparationNameProperty sSeparation;
const StepKernel::LayerNameProperty sLayer;
const VelGen::PreferenceEntry sDeleteDescriptions[] = {
  {-1, 18, &sSeparation, FourCC("SepL"), "Name"},
  {-1, 18, &sLayer, FourCC("LayL"), "LayerName"},
  {0, 5, nullptr, 0, nullptr},
};

const int32_t sDeleteSeparationTable[] = {static_cast<int32_t>(FourCC("Leav")), static_cast<int32_t>(FourCC("Remo")),
                                          static_cast<int32_t>(FourCC("Incl"))};
const char* const sDeleteSeparationDescriptions[] = {"Leave As Is", "Remove", "Only Include", nullptr};

} // namespace

DeleteActivity::DeleteActivity()
  : ProcessorActivity(FourCC("DelO"), "Delete", 0x80), mSeparationList(sDeleteDescriptions, FourCC("Sepn")),
    mLayerList(sDeleteDescriptions, FourCC("pnam")),
    mSeparationOption(0, sDeleteSeparationTable, sDeleteSeparationDescriptions)
{
  StepKernel::ActivityParameterList& parameters = GetParameters();
  parameters.push_back(new ActivityParameter(14, FourCC("Obje"), &mDeleteObjects, "DeleteObjects"));
  parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "DeleteAllObjects"));
  parameters.push_back(new ActivityParameter(14, FourCC("USep"), &mUnusedSeparations, "DeleteUnusedSeparations"));
  parameters.push_back(new ActivityParameter(270, FourCC("Sepa"), &mSeparationsValue, "DeleteSeparations"));
  parameters.push_back(new ActivityParameter(14, FourCC("ULay"), &mUnusedLayers, "DeleteUnusedLayers"));
  parameters.push_back(new ActivityParameter(14, FourCC("NPLy"), &mNonPrintingLayers, "DeleteNonPrintingLayers"));
  parameters.push_back(new ActivityParameter(14, FourCC("DLay"), &mDeleteLayers, "DeleteLayers"));
  parameters.push_back(new ActivityParameter(18, FourCC("SepL"), &mSeparationList, "SeparationList"));
  parameters.push_back(new ActivityParameter(9, FourCC("SpRm"), &mSeparationOption, "DeleteSeparationOption"));
  parameters.push_back(new ActivityParameter(18, FourCC("LayL"), &mLayerList, "LayerList"));
  parameters.push_back(new ActivityParameter(14, FourCC("Link"), &mDeleteLinks, "DeleteLinks"));
  parameters.push_back(new ActivityParameter(14, FourCC("RDie"), &mTechnical, "Technical Separations"));
  parameters.push_back(new ActivityParameter(14, FourCC("RTra"), &mVarnish, "Varnish Separations"));
  parameters.push_back(new ActivityParameter(14, FourCC("ROPa"), &mOpaque, "Opaque Separations"));
}

DeleteActivity::~DeleteActivity() = default;

void DeleteActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mDeleteObjects = 1;
  mDeleteLinks = 0;
  mApplyOnAll = 1;
  mUnusedSeparations = 0;
  mUnusedLayers = 0;
  mNonPrintingLayers = 0;
  mSeparationsValue = -1;
  mDeleteLayers = 0;
  mSeparationOption.SetSelection(FourCC("Leav"));
  mSeparationList.Clear();
  mLayerList.Clear();
  mTechnical = 0;
  mVarnish = 0;
  mOpaque = 0;
}

void DeleteActivity::TakeSeparationsValue()
{
  if (mSeparationsValue < 0)
    return;
  mSeparationOption.SetSelection(mSeparationsValue != 0 ? FourCC("Remo") : FourCC("Leav"));
}

} // namespace PagoraProcessor

void DeleteActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DeleteActivity>();
}
