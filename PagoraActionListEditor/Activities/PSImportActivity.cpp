/*
 * Implements the PostScript and PDF import step: it binds the settings to stored parameters,
 * resets them to defaults and converts its two lists to and from records. Each list keeps its
 * entries in its own container, so the save, read and XML methods here work on that container.
 * Saving builds a PWSList from the entries, and reading replaces the entries by the records found.
 * TakeTouches tells which entries changed, and WriteItemToXml then writes single entries by
 * position. For the separations these positions come from tables that TakeTouches rebuilds, so it
 * has to run before entries are written singly.
 */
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
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;
using Entry = VelGen::PreferenceEntry;

// The separation table below holds a pointer to this object, so it has to live as long as the
// table.
const StepKernel::SeparationNameProperty sSeparation;

// The list's constructor and WriteItemToXml both use this table, so both describe a control by the
// same keys. The kEnd row closes it and has to stay last.
const Entry sCruiseFilterDescriptions[] = {
  {-1, Entry::kInteger, nullptr, FourCC("Crfi"), "Filter"},
  {-1, Entry::kInteger, nullptr, FourCC("Crle"), "Level"},
  {-1, Entry::kReal, nullptr, FourCC("Crva"), "Value"},
  {-1, Entry::kText, nullptr, FourCC("Crst"), "String"},
  {0, Entry::kEnd, nullptr, 0, nullptr},
};

// The keys here are the ones RecordOf writes and ReadFromPWSDatum looks up. A key changed or added
// in one of the three places has to follow in the other two.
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

// A missing key reads as an empty string, so a record without it cannot be told from one that
// stores empty text.
std::string StringOf(const PWSRecord& record, const char* key)
{
  const PWSDatum* value = record.GetKey(FourCC(key));
  return value ? value->GetString() : std::string();
}

} // namespace

PSImportActivity::CruiseList::CruiseList() : StepKernel::ListProperty(sCruiseFilterDescriptions) {}

PSImportActivity::CruiseList::~CruiseList() = default;

// With an equal count the new controls are compared with the held ones position by position, so
// swapping two different controls touches both. With another count the positions no longer
// correspond, and the whole is touched.
void PSImportActivity::CruiseList::SetControls(std::vector<PWSRecord> controls)
{
  if (controls.size() != mControls.size()) {
    mTouches.TouchWhole();
    mControls = std::move(controls);
    return;
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    PWSRecord& held = mControls[i];
    // The item id is compared as well as the record: a control with equal values that stands for
    // another stored item still counts as changed.
    if (held == controls[i] && held.GetItemId() == controls[i].GetItemId())
      continue;
    // The touch is noted under the element's address. The new record is then moved into the same
    // element, so the address still names this row when TakeTouches asks for it.
    mTouches.TouchItem(&held);
    held = std::move(controls[i]);
  }
}

void PSImportActivity::CruiseList::Reinitialise()
{
  mTouches.TouchWhole();
  mControls.clear();
  StepKernel::ListProperty::Reinitialise();
}

void PSImportActivity::CruiseList::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSList list;
  for (const PWSRecord& control : mControls)
    list.AppendItem(control);
  datum = list;
}

void PSImportActivity::CruiseList::ReadFromPWSDatum(const PWSDatum& datum)
{
  // A datum that is not a list leaves the controls and their touches as they were, whereas an
  // empty list removes all controls.
  if (datum.GetDataType() != PWSDatum::kList)
    return;
  mTouches.TouchWhole();
  mControls.clear();
  mControls.reserve(static_cast<std::size_t>(datum.CountListItems()));
  // List items count from 1, while the controls count from 0.
  for (int32_t i = 1; i <= datum.CountListItems(); ++i)
    mControls.emplace_back(*datum.GetListItem(i));
}

StepKernel::ListProperty::Touches PSImportActivity::CruiseList::TakeTouches()
{
  // Rows are identified by the same element addresses that SetControls passed to TouchItem.
  return mTouches.Take(CountControls(), [this](int32_t row) -> const void* { return &mControls[row]; });
}

void PSImportActivity::CruiseList::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  // The position counts from 0 and the written item number from 1, so position 0 is written as
  // item 1.
  StepKernel::WritePWSListItemToXml(item, position + 1, GetControl(position), sCruiseFilterDescriptions);
}

PSImportActivity::SeparationList::SeparationList() : StepKernel::ListProperty(sSeparationDescriptions) {}

PSImportActivity::SeparationList::~SeparationList() = default;

// The colour bytes are widened to int so that they are stored as integers, which is how ColorByte
// reads them back. The item id comes from mItemIds, so an entry read from a record keeps the id of
// that record.
PWSRecord PSImportActivity::SeparationList::RecordOf(const PSImportColor& color) const
{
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
  return record;
}

// Entries are stored in row order without gaps, so a stored position can be lower than its row:
// with rows 0 and 2 user-defined, row 2 is stored at position 1.
void PSImportActivity::SeparationList::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSList list;
  for (int i = 0; i < PSImportColorList::GetNumberOfItems(); ++i) {
    const PSImportColor& color = *PSImportColorList::GetColor(i);
    if (color.originFlags & PSImportColor::kUserDefined)
      list.AppendItem(RecordOf(color));
  }
  datum = list;
}

// Collects all records first and then replaces the entries in one go. The mappings and itemIds
// vectors run in parallel, one element per record, because the ids can be assigned only once the
// entries exist.
void PSImportActivity::SeparationList::ReadFromPWSDatum(const PWSDatum& datum)
{
  std::vector<ColorMapping> mappings;
  std::vector<uint64_t> itemIds;
  ForEachStoredRecord(datum, [&](const PWSRecord& record) {
    ColorMapping& mapping = mappings.emplace_back();
    mapping.name = StringOf(record, "Psef");
    mapping.rename = StringOf(record, "Pset");
    // A record without colour values (older or hand-made files) reads as an entry
    // without colour rather than as white.
    mapping.cmyk[0] = ColorByte(record, "PseC", 0);
    mapping.cmyk[1] = ColorByte(record, "PseM", 0);
    mapping.cmyk[2] = ColorByte(record, "PseY", 0);
    mapping.cmyk[3] = ColorByte(record, "PseK", PSImportColor::kNoColor);
    mapping.origin = PSImportColor::kUserDefined;
    mapping.convert = FlagOr(record, "PsCo", false);
    mapping.exclude = FlagOr(record, "PExc", false);
    itemIds.push_back(record.GetItemId());
  });
  // Clearing and refilling are bracketed as one action; each BeginAction needs its EndAction.
  BeginAction();
  Clear();
  // The result has one slot per mapping, null where no new entry was made. For records named A, B,
  // A it is a, b, null: the third record is merged into the first entry, which keeps the id of the
  // first record.
  const std::vector<PSImportColor*> made = AddColorMappings(mappings);
  for (std::size_t i = 0; i < made.size(); ++i)
    if (made[i])
      mItemIds.Set(*made[i], itemIds[i]);
  EndAction();
}

StepKernel::ListProperty::Touches PSImportActivity::SeparationList::TakeTouches()
{
  // Turns touched rows into stored positions using the tables of the previous call, and rebuilds
  // the tables when the whole is touched. Looking up a row in mStoredPositions relies on the rows
  // being those the tables were built from.
  Touches touches = TakeRowTouches();
  auto stored = [this](int32_t row) {
    return (PSImportColorList::GetColor(row)->originFlags & PSImportColor::kUserDefined) != 0;
  };
  if (!touches.whole) {
    // A row that joined or left the stored entries moves those after it.
    for (int32_t& row : touches.items) {
      // Compares whether the row is stored now with whether it was stored at the last rebuild.
      // With rows 0, 2 and 3 stored, the positions are 0, -1, 1, 2. If row 1 becomes user-defined,
      // rows 2 and 3 move to positions 2 and 3, so single touches no longer suffice.
      if (stored(row) != (mStoredPositions[static_cast<std::size_t>(row)] >= 0)) {
        touches.whole = true;
        break;
      }
      row = mStoredPositions[static_cast<std::size_t>(row)];
    }
    if (!touches.whole) {
      // Rows that were not stored and still are not have been mapped to -1; their changes do not
      // concern the stored parameter.
      touches.items.erase(std::remove(touches.items.begin(), touches.items.end(), -1), touches.items.end());
      return touches;
    }
  }
  // Some items may already have been turned into positions when the loop stopped, so the mixed
  // list is dropped; the whole flag stands for all of them.
  touches.items.clear();
  const int32_t rows = PSImportColorList::GetNumberOfItems();
  mStoredPositions.assign(static_cast<std::size_t>(rows), -1);
  mStoredRows.clear();
  for (int32_t row = 0; row < rows; ++row) {
    if (stored(row)) {
      mStoredPositions[static_cast<std::size_t>(row)] = static_cast<int32_t>(mStoredRows.size());
      mStoredRows.push_back(row);
    }
  }
  return touches;
}

void PSImportActivity::SeparationList::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  // The positions are those of the last touches taken; rows changed since are not placed.
  if (IsTouched() || position < 0 || position >= static_cast<int32_t>(mStoredRows.size())) {
    StepKernel::ListProperty::WriteItemToXml(position, item);
    return;
  }
  const PSImportColor& color = *PSImportColorList::GetColor(mStoredRows[static_cast<std::size_t>(position)]);
  StepKernel::WritePWSListItemToXml(item, position + 1, RecordOf(color), sSeparationDescriptions);
}

// Parameters are appended in the order of these calls, and the settings groups add theirs at the
// point where AddParameters is called. Moving a call therefore changes the order of the list.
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

// The pane gets this activity itself, so edits in the pane change the members directly.
VelUI::VelUIPane* PSImportActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new Halix::PSImportPane(parent, *this, edit);
}

// The flag values repeat the member initialisers in the class, so a changed default has to be
// changed in both places for a new activity and a reset one to agree.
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
