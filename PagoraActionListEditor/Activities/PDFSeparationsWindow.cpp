/*
 * Runs a modal-style settings window over one step, in either an exclude form (mapping table, two
 * check boxes, pattern list) or an include form (pattern list alone). The edits take two paths.
 * Patterns are edited in a private list and reach the step on acceptance, while check boxes and
 * mapping rows change the live objects at once, so their opening values are kept and written back
 * on restore. The mappings model is handed in separately after construction, and the snapshot it
 * is restored from is taken at that moment.
 */
#include "Activities/PDFSeparationsWindow.h"

#include "Activities/PDFOutputActivity.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringListModel.h"

#include <string>

namespace Halix {

namespace {

using VelSys::FourCC;
using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

constexpr unsigned long kHit = FourCC("phit");
constexpr int kVisibleRows = 6;
const char* const kPrototypeName = "PANTONE 246 CVC";
// What a new pattern starts as.
const char* const kNewPattern = "xx*";

// Returns a raw heap object; each call site passes it straight to the control being built and
// keeps no pointer of its own.
ParameterLinkModel* NewLink(StepKernel::Activity& activity, const char* key)
{
  auto* link = new ParameterLinkModel;
  link->mActivity = &activity;
  link->mKey = FourCC(key);
  return link;
}

// The source name of a mapping row. The process colours cannot be remapped: such a name
// (spelt exactly so) leaves the old one in place and the cell shows it again.
class SourceSeparationMappingConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const auto* mapping = dynamic_cast<const PagoraProcessor::SeparationMapping*>(&model);
    return mapping != nullptr ? mapping->GetFrom() : Uni16String();
  }

  // The comparison is case-sensitive and covers the whole name: "Cyan" is refused, but "cyan" or
  // "Cyan 2" goes through to SetFrom. The refusal still notifies, although nothing changed,
  // because the cell would otherwise go on showing the typed text.
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    auto* mapping = dynamic_cast<PagoraProcessor::SeparationMapping*>(&model);
    if (mapping == nullptr)
      return;
    const std::string name = VelSys::UTF8FromUni16String(text);
    for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"}) {
      if (name == process) {
        mapping->NotifyModelChanged();
        return;
      }
    }
    mapping->SetFrom(text);
  }
};

// Unlike the source column, this one takes process colours too, so a spot colour can be mapped
// onto "Black".
class TargetSeparationMappingConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const auto* mapping = dynamic_cast<const PagoraProcessor::SeparationMapping*>(&model);
    return mapping != nullptr ? mapping->GetTo() : Uni16String();
  }

  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    if (auto* mapping = dynamic_cast<PagoraProcessor::SeparationMapping*>(&model))
      mapping->SetTo(text);
  }
};

// Turns a row count into a preferred height: 6 rows of 18 units ask for 108.
void ShowRows(PaneListView& view, int rows)
{
  view.GetFrame()->SetPreferedSize(0, static_cast<unsigned int>(rows * view.GetRowHeight()));
}

} // namespace

// The two opening values are copied in the initialiser list, before the check boxes are bound to
// the same fields of the step. The mapping list and the exclude box are built in exclude mode
// only, so both pointers stay null in include mode and later methods must test them.
PDFSeparationsWindow::PDFSeparationsWindow(PagoraProcessor::PDFOutputActivity& activity, bool excludeMode)
  : SettingsDialog(0x1307, FourCC("PDsp"), &activity),
    mPDFActivity(activity),
    mExcludeMode(excludeMode),
    mNames(std::make_unique<PagoraProcessor::IdentifiedStringList>()),
    mExportOnlyUsedAtOpening(activity.mExportOnlyUsedSeparations),
    mEnableExcludeAtOpening(activity.mEnableExclude)
{
  BeginContent(FourCC("PDsp"), excludeMode ? "EXCLUDE SEPARATIONS" : "INCLUDE SEPARATIONS");
  VelUI::VelUIPane* root = GetWindowPane();
  auto* content = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);

  if (mExcludeMode) {
    auto* group = new VelUI::VelUIPaneLabelledGroup(root, 0, Text("SEPARATION MAPPINGS"));
    mMappingsList = new DynamicListPane(group, true, NewLink(activity, "PSos"));
    PaneListView& view = *mMappingsList->GetListView();
    view.SetNumberOfColumns(2);
    view.SetColumnName(0, Text("MAP SEPARATION FROM"));
    view.SetColumnName(1, Text("MAP SEPARATION TO"));
    view.SetColumnSelectable(0, false);
    view.SetColumnSelectable(1, false);
    view.SetShowHeader(true);
    auto* source = new VelUI::VelUIEditEntryRenderer(new SourceSeparationMappingConvertor, nullptr);
    source->SetPrototypeText(VelSys::Uni16StringFromUTF8(kPrototypeName));
    view.SetRenderer(0, source);
    auto* target = new VelUI::VelUIEditEntryRenderer(new TargetSeparationMappingConvertor, nullptr);
    target->SetPrototypeText(VelSys::Uni16StringFromUTF8(kPrototypeName));
    view.SetRenderer(1, target);
    ShowRows(view, kVisibleRows);
    auto* groupBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    groupBox->AddItem(mMappingsList, 1, kSizeHintFill, kSizeHintFill);
    group->SetLayout(groupBox);
    content->AddItem(group, 1, kSizeHintFill, kSizeHintFill);

    // Bound directly to the step's field, so a click takes effect without waiting for YesSelf;
    // RestoreSelf has to undo it.
    content->AddItem(new HalixCheckBox(root, activity.mExportOnlyUsedSeparations, Text("EXPORT ONLY USED SEPARATIONS"),
                                       NewLink(activity, "SSep")),
                     0, kSizeHintFill, kSizeHintStandard);
    mExcludeBox = new HalixCheckBox(root, activity.mEnableExclude, Text("EXCLUDE"), NewLink(activity, "PSEE"));
    mExcludeBox->AddListener(this);
    content->AddItem(mExcludeBox, 0, kSizeHintFill, kSizeHintStandard);
  } else {
    auto* heading = new VelUI::VelUIPaneStaticText(root, 0, Text("INCLUDE SEPARATIONS"), VelUI::kTextAlignLeft);
    heading->SetFontWeight(VelUI::kFontBold);
    content->AddItem(heading, 0, kSizeHintFill, kSizeHintStandard);
  }

  mNamesList = new DynamicListPane(root, true, NewLink(activity, mExcludeMode ? "PSOE" : "InSL"));
  PaneListView& names = *mNamesList->GetListView();
  names.SetNumberOfColumns(1);
  names.SetRenderer(0, new StringViewRenderer(new VelUI::VelUIDefaultStringConvertor, nullptr));
  ShowRows(names, kVisibleRows);
  mNamesList->AddListener(this);
  content->AddItem(mNamesList, 1, kSizeHintFill, kSizeHintFill);
  // Sets the state for opening; later clicks on the exclude box update it in ListenToMessageSelf.
  if (mExcludeMode)
    mNamesList->SetEnabled(activity.mEnableExclude != 0);
  SetContent(content);
  EndContent();

  // A list marked as stored empty shows no rows, whatever its pattern vector holds. Otherwise
  // pattern i travels with item id i, so the two vectors must run in parallel.
  const PagoraProcessor::ExcludeSeparationList& patterns = mExcludeMode ? activity.mExclude : activity.mInclude;
  for (std::size_t i = 0; i < patterns.GetPatterns().size() && !patterns.IsStoredEmptyList(); ++i)
    mNames->AddString(patterns.GetPatterns()[i], patterns.GetItemIds()[i]);
  mNamesList->SetListModel(mNames.get());
  if (mMappingsList != nullptr)
    mMappingsList->AddListener(this);
}

// Members are destroyed before the base class destructor runs, so mNames would go while the list
// pane could still point at it. Both lists therefore let go of their models first. The mappings
// are only detached, not deleted, since the window holds them by plain pointer.
PDFSeparationsWindow::~PDFSeparationsWindow()
{
  if (mMappingsList != nullptr)
    mMappingsList->SetListModel(nullptr);
  mNamesList->SetListModel(nullptr);
}

// A null pointer gives an empty snapshot and makes RestoreSelf skip the mappings. Calling this
// again replaces the snapshot, so a restore then goes back to the rows as they were at the latest
// call.
void PDFSeparationsWindow::SetSeparationMappingsModel(PagoraProcessor::SeparationMappings* mappings)
{
  mMappings = mappings;
  mMappingsAtOpening = mappings != nullptr ? RowsOf(*mappings) : std::vector<MappingRow>();
  if (mMappingsList != nullptr)
    mMappingsList->SetListModel(mappings);
}

// Copies each row's values instead of keeping pointers, so the snapshot survives edits and Clear,
// and two snapshots can be compared with ==. RestoreSelf unpacks the fields in this same order:
// from, to, print flag, ids.
std::vector<PDFSeparationsWindow::MappingRow> PDFSeparationsWindow::RowsOf(
  const PagoraProcessor::SeparationMappings& mappings)
{
  std::vector<MappingRow> rows;
  for (int i = 0; i < mappings.GetNumberOfItems(); ++i) {
    const PagoraProcessor::SeparationMapping* mapping = mappings.GetMapping(i);
    rows.emplace_back(mapping->GetFrom(), mapping->GetTo(), mapping->IsToBePrinted(), mapping->GetItemIds());
  }
  return rows;
}

bool PDFSeparationsWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                               VelSys::BroadcastParameter* parameter)
{
  // Add requests end here, even when no mappings model is set and nothing is appended; the base
  // class doesn't see them.
  if (message == kDynamicListAddMessage) {
    if (sender == mNamesList)
      mNames->AddString(VelSys::Uni16StringFromUTF8(kNewPattern));
    else if (sender == mMappingsList && mMappings != nullptr)
      mMappings->AppendMapping();
    return true;
  }
  // Reads the step's field, not the box, so the box must have stored its value before this message
  // arrives. The message then still goes on to the base class.
  if (message == kHit && mExcludeBox != nullptr && sender == mExcludeBox)
    mNamesList->SetEnabled(mPDFActivity.mEnableExclude != 0);
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

// Only the patterns need copying, as the other settings are already in the step. They are written
// before the base class handles the acceptance.
void PDFSeparationsWindow::YesSelf()
{
  std::vector<Uni16String> patterns;
  std::vector<uint64_t> ids;
  for (int i = 0; i < mNames->GetNumberOfItems(); ++i) {
    patterns.push_back(mNames->GetString(i));
    ids.push_back(mNames->GetRowItemId(i));
  }
  PagoraProcessor::ExcludeSeparationList& list = mExcludeMode ? mPDFActivity.mExclude : mPDFActivity.mInclude;
  // A list stored as empty that still has no rows is left untouched, which keeps its stored form.
  // If the user deletes the last row of an ordinary list, the empty vectors are written.
  if (!patterns.empty() || !list.IsStoredEmptyList())
    list.SetSeparations(std::move(patterns), std::move(ids));
  SettingsDialog::YesSelf();
}

// The pattern list needs no undoing, because its edits stay in mNames until YesSelf. Unchanged
// mappings return early, which spares the model a needless clear and rebuild.
void PDFSeparationsWindow::RestoreSelf()
{
  mPDFActivity.mExportOnlyUsedSeparations = mExportOnlyUsedAtOpening;
  mPDFActivity.mEnableExclude = mEnableExcludeAtOpening;
  if (mMappings == nullptr || RowsOf(*mMappings) == mMappingsAtOpening)
    return;
  // Rebuilds all rows in their opening order, so added, deleted and edited rows are undone alike.
  // SetFrom is called directly, without the convertor's process colour check, so a row that opened
  // with "Cyan" as its source gets it back. The saved ids are put back as well, replacing whatever
  // the appended row started with.
  mMappings->Clear();
  for (const auto& [from, to, print, ids] : mMappingsAtOpening) {
    PagoraProcessor::SeparationMapping& mapping = mMappings->AppendMapping();
    mapping.SetFrom(from);
    mapping.SetTo(to);
    mapping.SetToBePrinted(print);
    mapping.SetItemIds(ids);
  }
}

} // namespace Halix
