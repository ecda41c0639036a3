#include "Activities/SelectFileActivity.h"

#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;
using Field = VelGen::PreferenceEntry;

const int32_t sSelectFromOptions[] = {FourCC("SInp"), FourCC("Sact")};
const char* const sSelectFromDescriptions[] = {"From Inputs", "From Actions", nullptr};
const int32_t sFileFormatOptions[] = {FourCC("Pago"), FourCC("PDF_"), FourCC("PS__")};
const char* const sFileFormatDescriptions[] = {"Pagora", "PDF", "PS", nullptr};
const int32_t sBoxTable[] = {FourCC("Medi"), FourCC("Crop"), FourCC("Blee"), FourCC("ArtB"), FourCC("Trim")};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "ArtBox", "TrimBox", nullptr};
const int32_t sOrientationOptions[] = {FourCC("OrAl"), FourCC("OrPt"), FourCC("OrLs")};
const char* const sOrientationDescriptions[] = {"All", "Portrait", "Landscape", nullptr};

const VelGen::PopupDataModel sSelectFromModel(0, sSelectFromOptions, sSelectFromDescriptions);
const VelGen::PopupDataModel sFileFormatModel(0, sFileFormatOptions, sFileFormatDescriptions);
const VelGen::PopupDataModel sBoxModel(0, sBoxTable, sBoxTableDescriptions);
const VelGen::PopupDataModel sOrientationModel(0, sOrientationOptions, sOrientationDescriptions);

// The fields of a selection record; 'Ssta' and 'Sval' mean different things in the two kinds.
const Field sSelectListDescriptions[] = {
  {-1, Field::kText, nullptr, FourCC("Sopt"), "Option"},
  {-1, Field::kText, nullptr, FourCC("Sstr"), "OptionString"},
  {-1, Field::kInteger, nullptr, FourCC("Ssta"), "Start"},
  {-1, Field::kInteger, nullptr, FourCC("Send"), "End"},
  {-1, Field::kInteger, nullptr, FourCC("Sval"), "OptionValue"},
  {-1, Field::kInteger, nullptr, FourCC("PgOp"), "PageOption"},
  {-1, Field::kInteger, nullptr, FourCC("PgCt"), "PageCount"},
  {-1, Field::kBoolean, nullptr, FourCC("Sall"), "AllFiles"},
  {-1, Field::kEnumeration, &sBoxModel, FourCC("ABox"), "Box"},
  {-1, Field::kEnumeration, &sFileFormatModel, FourCC("SFFm"), "FileFormat"},
  {-1, Field::kDistance, nullptr, FourCC("BWmi"), "BoxMinimumWidth"},
  {-1, Field::kDistance, nullptr, FourCC("BWma"), "BoxMaximumWidth"},
  {-1, Field::kDistance, nullptr, FourCC("BHmi"), "BoxMinimumHeight"},
  {-1, Field::kDistance, nullptr, FourCC("BHma"), "BoxMaximumHeight"},
  {-1, Field::kEnumeration, &sOrientationModel, FourCC("BOri"), "DocumentOrientation"},
  {-1, Field::kEnumeration, &sSelectFromModel, FourCC("From"), "SelectFrom"},
  {-1, Field::kText, nullptr, FourCC("FrmL"), "SelectFromLabel"},
  {-1, Field::kBoolean, nullptr, FourCC("OvFS"), "Overwrite File SmartName"},
  {0, Field::kEnd, nullptr, 0, nullptr},
};

constexpr uint32_t kKind = FourCC("Sopt");
constexpr uint32_t kAllFiles = FourCC("Sall");
constexpr uint32_t kOverwrite = FourCC("OvFS");
constexpr uint32_t kSelectFrom = FourCC("From");
constexpr uint32_t kLabel = FourCC("FrmL");
constexpr uint32_t kNameCondition = FourCC("Sval");
constexpr int kIsAnything = 4;

} // namespace

SelectFileItemModel::SelectFileItemModel(SelectFileListModel& list, const std::string& kind, const PWSRecord& settings,
                                         bool allFiles)
  : mList(&list), mSettings(settings), mKind(kind), mAllFiles(allFiles),
    mSelectFrom(0, sSelectFromOptions, sSelectFromDescriptions)
{
  if (const PWSDatum* from = mSettings.GetKey(kSelectFrom))
    mSelectFrom.SetSelection(static_cast<int32_t>(from->GetEnumeration()));
  if (const PWSDatum* label = mSettings.GetKey(kLabel))
    mLabel = label->GetString();
  if (const PWSDatum* overwrite = mSettings.GetKey(kOverwrite))
    mOverwrite = overwrite->GetBool();
}

void SelectFileItemModel::SaveToRecord(PWSRecord& out)
{
  mSettings.SetKey(kKind, PWSDatum(mKind));
  mSettings.SetKey(kAllFiles, PWSDatum(mAllFiles));
  mSettings.SetKey(kOverwrite, PWSDatum(mOverwrite));
  mSettings.SetKey(kSelectFrom, PWSDatum::MakeEnumeration(static_cast<uint32_t>(mSelectFrom.GetValue())));
  mSettings.SetKey(kLabel, PWSDatum(mLabel));
  out = mSettings;
}

bool SelectFileItemModel::CanBeDeleted() const
{
  if (mList->GetEntryCount() > 1)
    return true;
  return mList->FindIndex(this) != 0;
}

SelectFileListModel::SelectFileListModel() : StepKernel::ListProperty(sSelectListDescriptions) {}

SelectFileListModel::~SelectFileListModel() = default;

int SelectFileListModel::FindIndex(const SelectFileItemModel* entry) const
{
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    if (mEntries[i].get() == entry)
      return static_cast<int>(i);
  }
  return -1;
}

void SelectFileListModel::MakeSelectAnyFile()
{
  PWSRecord record;
  record.SetKey(kNameCondition, PWSDatum(kIsAnything));
  mEntries.push_back(std::make_unique<SelectFileItemModel>(*this, "N", record, false));
}

void SelectFileListModel::SaveToPWSDatum(PWSDatum& value) const
{
  PWSList list;
  for (const auto& entry : mEntries) {
    PWSRecord record;
    entry->SaveToRecord(record);
    list.AppendItem(record);
  }
  value = list;
}

void SelectFileListModel::ReadFromPWSDatum(const PWSDatum& value)
{
  StepKernel::ListProperty::ReadFromPWSDatum(value);
  mEntries.clear();
  const PWSList list(value);
  for (int32_t i = 1; i <= list.CountItems(); ++i) {
    const PWSRecord record(*list.GetItem(i));
    const PWSDatum* kindValue = record.GetKey(kKind);
    const std::string kind = kindValue ? kindValue->GetString() : std::string();
    if (kind.empty() || (kind[0] != 'A' && kind[0] != 'N'))
      continue;
    const PWSDatum* allFiles = record.GetKey(kAllFiles);
    mEntries.push_back(std::make_unique<SelectFileItemModel>(*this, kind, record, allFiles && allFiles->GetBool()));
  }
  if (mEntries.empty())
    MakeSelectAnyFile();
}

SelectFileActivity::SelectFileActivity() : StepKernel::Activity(FourCC("SelF"), "SelectFile", 0)
{
  GetParameters().push_back(new ActivityParameter(18, FourCC("SelL"), &mSelectList, "SelectList"));
}

SelectFileActivity::~SelectFileActivity() = default;

void SelectFileActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mSelectList.RemoveAllEntries();
  mSelectList.MakeSelectAnyFile();
}

} // namespace PagoraProcessor

void SelectFileInitialise()
{
  auto* prototype = new PagoraProcessor::SelectFileActivity;
  // A repeated call finds the kind registered, and the registry then deletes the new prototype.
  const unsigned id = prototype->GetActivityID();
  StepKernel::Activity::RegisterActivity(prototype);
  StepKernel::Activity::RegisterActivityCreator(id, &StepKernel::CreateActivity<PagoraProcessor::SelectFileActivity>);
}
