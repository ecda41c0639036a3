#include "Activities/PSImportActivity.h"

#include "Activities/ActivityInitializers.h"
#include "Activities/PSImportPane.h"
#include "Activities/PSImportColorList.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FontSettings.h"
#include "Framework/ImportSettings.h"
#include "Framework/InputColorMgmtSettings.h"
#include "Framework/ParameterDeclarations.h"
#include "Framework/PictureFolderMappingList.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "Framework/VexoInkBooksSettings.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;
using Entry = VelGen::PreferenceEntry;

const StepKernel::SeparationNameProperty sSeparation;

const Entry sCruiseFilterDescriptions[] = {
  {-1, Entry::kInteger, nullptr, FourCC("Crfi"), "Filter"},
  {-1, Entry::kInteger, nullptr, FourCC("Crle"), "Level"},
  {-1, Entry::kReal, nullptr, FourCC("Crva"), "Value"},
  {-1, Entry::kText, nullptr, FourCC("Crst"), "String"},
  {0, Entry::kEnd, nullptr, 0, nullptr},
};

const Entry sSeparationDescriptions[] = {
  {-1, Entry::kProperty, &sSeparation, FourCC("Psef"), "SeparationName"},
  {-1, Entry::kText, nullptr, FourCC("Pset"), "RemapTo"},
  {-1, Entry::kInteger, nullptr, FourCC("PseC"), "Cyan"},
  {-1, Entry::kInteger, nullptr, FourCC("PseM"), "Magenta"},
  {-1, Entry::kInteger, nullptr, FourCC("PseY"), "Yellow"},
  {-1, Entry::kInteger, nullptr, FourCC("PseK"), "Black"},
  {-1, Entry::kBoolean, nullptr, FourCC("PsCo"), "Convert"},
  {-1, Entry::kBoolean, nullptr, FourCC("PExc"), "ExcludeFromConversion"},
  {0, Entry::kEnd, nullptr, 0, nullptr},
};

// A colour byte of a stored record: the low 8 bits of its integer.
unsigned char ColorByte(const PWSRecord& record, const char* key, unsigned char absent)
{
  const PWSDatum* value = record.GetKey(FourCC(key));
  return value ? static_cast<unsigned char>(value->GetInteger()) : absent;
}

std::string StringOf(const PWSRecord& record, const char* key)
{
  const PWSDatum* value = record.GetKey(FourCC(key));
  return value ? value->GetString() : std::string();
}

} // namespace

PSImportActivity::CruiseList::CruiseList() : StepKernel::ListProperty(sCruiseFilterDescriptions) {}

PSImportActivity::SeparationList::SeparationList() : StepKernel::ListProperty(sSeparationDescriptions) {}

void PSImportActivity::SeparationList::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSList list;
  for (int i = 0; i < PSImportColorList::GetNumberOfItems(); ++i) {
    const PSImportColor& color = *PSImportColorList::GetColor(i);
    if (!(color.originFlags & PSImportColor::kUserDefined))
      continue;
    PWSRecord record;
    record.SetKey(FourCC("Psef"), PWSDatum(color.name));
    record.SetKey(FourCC("Pset"), PWSDatum(color.rename));
    record.SetKey(FourCC("PseC"), PWSDatum(static_cast<int>(color.cmyk[0])));
    record.SetKey(FourCC("PseM"), PWSDatum(static_cast<int>(color.cmyk[1])));
    record.SetKey(FourCC("PseY"), PWSDatum(static_cast<int>(color.cmyk[2])));
    record.SetKey(FourCC("PseK"), PWSDatum(static_cast<int>(color.cmyk[3])));
    record.SetKey(FourCC("PsCo"), PWSDatum(color.convert));
    record.SetKey(FourCC("PExc"), PWSDatum(color.exclude));
    record.SetItemId(mItemIds.Get(color));
    list.AppendItem(record);
  }
  datum = list;
}

void PSImportActivity::SeparationList::ReadFromPWSDatum(const PWSDatum& datum)
{
  PSImportColorList::BeginAction();
  PSImportColorList::Clear();
  ForEachStoredRecord(datum, [this](const PWSRecord& record) {
    const int before = PSImportColorList::GetNumberOfItems();
    // A record without colour values (older or hand-made files) reads as an entry
    // without colour rather than as white.
    AddColorMapping(StringOf(record, "Psef"), StringOf(record, "Pset"), ColorByte(record, "PseC", 0),
                    ColorByte(record, "PseM", 0), ColorByte(record, "PseY", 0),
                    ColorByte(record, "PseK", PSImportColor::kNoColor), PSImportColor::kUserDefined,
                    FlagOr(record, "PsCo", false), FlagOr(record, "PExc", false));
    if (PSImportColorList::GetNumberOfItems() > before)
      mItemIds.Set(*PSImportColorList::GetColor(before), record.GetItemId());
  });
  PSImportColorList::EndAction();
}

PSImportActivity::PSImportActivity()
  : ProcessorActivity(FourCC("PSIN"), "PSImport", 0), mTemplate("<file/>_1.tif", false, false),
    mReportTemplate("<file/>_report.pdf", false, false), mRePreflightTemplate("<file/>_repreflight.pdf", false, false)
{
  auto& parameters = GetParameters();
  parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
  parameters.push_back(new StepKernel::TemplateParameter(mReportTemplate, FourCC("Crep"), "ReportTemplate"));
  parameters.push_back(
    new StepKernel::TemplateParameter(mRePreflightTemplate, FourCC("C.tm"), "RePreflightTemplate"));
  DeclareFlag(parameters, "Pnbm", mFailOnNonseparableBlendmodes, "FailOnNonseparableBlendmodes");
  DeclareFlag(parameters, "Ptcs", mFailOnTransIncompatibleCS, "FailOnTransIncompatibleCS");
  DeclareFlag(parameters, "PfTJ", mFailIfTransOnExistingJob, "FailIfTransOnExistingJob");
  DeclareProperty(parameters, "CRUS", mCruiseSettings, "CruiseSettings");
  DeclareFlag(parameters, "Srep", mSaveCruiseReport, "SaveCruiseReport");
  DeclareProperty(parameters, "Inkb", mInkBook, "InkBook");
  DeclareProperty(parameters, "Colb", mColorBook, "ColorBook");
  DeclareProperty(parameters, "Psep", mSeparations, "Separations");
  mImportSettings.AddParameters(parameters);
  DeclareProperty(parameters, "PRoo", mOPIRootFolder, "OPI RootFolder");
  DeclareProperty(parameters, "Ceir", mCertifiedInputProfile, "CertifiedInputProfile");
  DeclareFlag(parameters, "C.io", mImportOnOff, "ImportOnOff");
  DeclareFlag(parameters, "C.rp", mRePreflight, "RePreflight");
  DeclareFlag(parameters, "C.ov", mOverwrite, "Overwrite");
  DeclareFlag(parameters, "C.bx", mReportBBox, "ReportBBox");
  mFontSettings.AddParameters(parameters);
  DeclareFlag(parameters, "Pult", mUseRealText, "UseRealText");
  mColorManagement.AddParameters(parameters);
  DeclareProperty(parameters, "PFmp", mFolderMappings, "FolderMappings");
  mInkBooks.AddParameters(parameters);
}

VelUI::VelUIPane* PSImportActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new Halix::PSImportPane(parent, *this, edit);
}

void PSImportActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mImportSettings.SetupDefaults();
  mSaveCruiseReport = 0;
  mInkBook.Reset();
  mColorBook.Reset();
  mUseRealText = 0;
  mFontSettings.SetupDefaults();
  mCruiseSettings.Reinitialise();
  mFailOnNonseparableBlendmodes = 1;
  mFailOnTransIncompatibleCS = 1;
  mFailIfTransOnExistingJob = 1;
  mTemplate.SetupDefault();
  mReportTemplate.SetupDefault();
  mRePreflightTemplate.SetupDefault();
  mImportOnOff = 0;
  mRePreflight = 0;
  mReportBBox = 0;
  mOverwrite = 0;
  mCertifiedInputProfile.Reset();
  mColorManagement.SetupDefaults();
  mInkBooks.SetupDefaults();
}

} // namespace PagoraProcessor

void PSImportActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PSImportActivity>();
}
