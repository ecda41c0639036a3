/*
 * Runs the separations dialog, which works on the output step in two ways. The mapping list and
 * the two check boxes change their data directly, so the constructor takes a snapshot that
 * RestoreSelf can write back. The exclude patterns are copied into mExcludeModel, and YesSelf
 * writes them to the activity. The mapping list stays empty until SetSeparationMappingsModel
 * supplies its model, and both lists report their add requests to ListenToMessageSelf.
 */
#include "Activities/PSSeparationsWindow.h"

#include "Activities/PSOutputActivity.h"
#include "Framework/SeparationMappings.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PaneListView.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Models/VelUIBoolModel.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelLocker.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <algorithm>

namespace Halix {

namespace {

using PagoraProcessor::SeparationMapping;
using VelSys::FourCC;
using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

// The cells of the mapping list. Every from name is taken as typed, the process colours too.
class SourceSeparationMappingConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    // The cast is unchecked, here and in the convertors below, so these columns may show only a
    // model whose rows are SeparationMapping objects.
    return static_cast<const SeparationMapping&>(model).GetFrom();
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    static_cast<SeparationMapping&>(model).SetFrom(text);
  }
};

class TargetSeparationMappingConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    return static_cast<const SeparationMapping&>(model).GetTo();
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    static_cast<SeparationMapping&>(model).SetTo(text);
  }
};

class ToPrintSeparationConvertor : public VelUI::VelUIBoolConvertor {
public:
  bool GetBool(const VelUI::VelUIModel& model) const override
  {
    return static_cast<const SeparationMapping&>(model).IsToBePrinted();
  }
  void SetBool(VelUI::VelUIModel& model, bool value) override
  {
    static_cast<SeparationMapping&>(model).SetToBePrinted(value);
  }
};

// Locks the print toggle of a row for which CanSetToPrint answers false; the other rows can be
// toggled.
class PrintSeparationLocker : public VelUI::VelUIModelLocker {
public:
  bool IsLocked(const VelUI::VelUIModel& model) const override
  {
    return !PagoraProcessor::CanSetToPrint(static_cast<const SeparationMapping&>(model));
  }
};

// The print column borrows them; they hold nothing, so one of each serves every window and
// outlives the cells.
ToPrintSeparationConvertor& PrintConvertor()
{
  static ToPrintSeparationConvertor convertor;
  return convertor;
}

PrintSeparationLocker& PrintLocker()
{
  static PrintSeparationLocker locker;
  return locker;
}

} // namespace

// The two switches are copied in the initializer list, before the check boxes are given references
// to the activity's own ints.
PSSeparationsWindow::PSSeparationsWindow(PagoraProcessor::PSOutputActivity& activity)
  : SettingsDialog(0x1307, FourCC("PSsp"), &activity),
    mActivity(activity),
    mSearchAtOpening(activity.SearchSeparations()),
    mEnableExcludeAtOpening(activity.EnableExclude())
{
  const PagoraProcessor::ExcludeSeparationList& exclude = activity.GetExcludeSeparations();
  std::vector<VelUI::VelUIModel*> rows;
  rows.reserve(exclude.GetPatterns().size());
  // A list marked as stored empty gives no rows, whatever its patterns hold. YesSelf asks for the
  // same mark before it writes.
  for (std::size_t i = 0; i < exclude.GetPatterns().size() && !exclude.IsStoredEmptyList(); ++i) {
    auto* row = new VelUI::VelUIPersistentStringModel(exclude.GetPatterns()[i]);
    // The id is tied to the row object and not to its position: if the second of three rows is
    // deleted, the third still finds its own id when the dialog is confirmed.
    mExcludeIds.Set(*row, exclude.GetItemIds()[i]);
    rows.push_back(row);
  }
  // One insertion: the view lays its rows out once.
  mExcludeModel.InsertItems(0, rows);
  const PagoraProcessor::SeparationMappings& mappings = activity.GetOutputSeparations();
  // Copies the fields by value, since the mapping objects themselves are edited while the dialog
  // is open and may be removed from the list.
  for (int i = 0; i < mappings.GetNumberOfItems(); ++i) {
    const SeparationMapping* row = mappings.GetMapping(i);
    mMappingsAtOpening.push_back({row->GetFrom(), row->GetTo(), row->IsToBePrinted(), row->GetItemIds()});
  }

  BeginContent(FourCC("PSsp"), "SEPARATIONS");
  VelUI::VelUIPane* root = GetWindowPane();
  auto* group = new VelUI::VelUIPaneLabelledGroup(root, 0, Text("SEPARATION MAPPINGS"));
  // Created without a model; the rows appear once SetSeparationMappingsModel is called.
  mMappingList = new DynamicListPane(group, true, new ParameterLinkModel{&activity, FourCC("PSos"), 0});
  PaneListView& view = *mMappingList->GetListView();
  view.SetNumberOfColumns(3);
  view.SetColumnName(0, Text("MAP SEPARATION FROM"));
  view.SetColumnName(1, Text("MAP SEPARATION TO"));
  view.SetColumnName(2, Text("PRINT SEPARATION?"));
  // Proportion 0 keeps the print column out of the sharing of spare width, which goes to the two
  // name columns.
  view.SetColumnProportion(2, 0);
  for (int column = 0; column < 3; ++column)
    view.SetColumnSelectable(column, false);
  view.SetShowHeader(true);
  // At least 40 wide, and wide enough for its title.
  view.SetColumnMinimumWidth(2, std::max(40, view.GetDesiredColumnWidth(2)));
  auto* from = new VelUI::VelUIEditEntryRenderer(new SourceSeparationMappingConvertor, nullptr);
  from->SetPrototypeText(VelSys::Uni16StringFromUTF8("PANTONE 246 CVC"));
  view.SetRenderer(0, from);
  auto* to = new VelUI::VelUIEditEntryRenderer(new TargetSeparationMappingConvertor, nullptr);
  to->SetPrototypeText(VelSys::Uni16StringFromUTF8("PANTONE 246 CVC"));
  view.SetRenderer(1, to);
  view.SetRenderer(2, new VelUI::VelUIBoolModelImageToggleRenderer("Print", "VelFileInfo_UI", Uni16String(),
                                                                    &PrintConvertor(), &PrintLocker()));
  auto* groupBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  groupBox->SetSizeHints(kSizeHintFill, kSizeHintFill);
  groupBox->AddItem(mMappingList, 1, kSizeHintFill, kSizeHintFill);
  group->SetLayout(groupBox);

  // SearchSeparations and EnableExclude return references, so the boxes are given the activity's
  // ints themselves. That is why a close without OK has to reset them.
  mSearchBox = new HalixCheckBox(root, activity.SearchSeparations(), Text("SEARCH UNUSED SEPARATIONS"),
                                 new ParameterLinkModel{&activity, FourCC("SSep"), 0});
  mExcludeBox = new HalixCheckBox(root, activity.EnableExclude(), Text("EXCLUDE"),
                                  new ParameterLinkModel{&activity, FourCC("PSEE"), 0});
  mExcludeList = new DynamicListPane(root, true, new ParameterLinkModel{&activity, FourCC("PSOE"), 0});
  mExcludeList->GetListView()->SetNumberOfColumns(1);
  mExcludeList->GetListView()->SetRenderer(
    0, new VelUI::VelUIEditEntryRenderer(new VelUI::VelUIDefaultStringConvertor, nullptr));
  // This list shows the window's own copy, so adding, editing or deleting a pattern leaves the
  // activity alone until OK.
  mExcludeList->SetListModel(&mExcludeModel);

  auto* excludeColumn = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  excludeColumn->SetSizeHints(kSizeHintFill, kSizeHintFill);
  excludeColumn->AddItem(mExcludeBox, 0, kSizeHintFill, kSizeHintStandard);
  excludeColumn->AddItem(mExcludeList, 1, kSizeHintFill, kSizeHintFill);
  auto* content = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  // The mapping group and the exclude column both have a stretch of 1 and share the spare height
  // equally; the search box between them has 0 and keeps its standard height.
  content->AddItem(group, 1, kSizeHintFill, kSizeHintFill);
  content->AddItem(mSearchBox, 0, kSizeHintFill, kSizeHintStandard);
  content->AddItem(excludeColumn, 1);
  SetContent(content);
  EndContent();
  // As wide as the user likes, never smaller than packed.
  unsigned int width = 0;
  unsigned int height = 0;
  // Asked for after EndContent, when the layout is complete, because this size becomes the
  // minimum.
  GetSize(width, height);
  SetMinAndMaxSize(width, height, 3000, 0);

  // Listening starts last, so no list message reaches the handler while the window is still being
  // built.
  mExcludeList->AddListener(this);
  mMappingList->AddListener(this);
}

PSSeparationsWindow::~PSSeparationsWindow()
{
  StopListening();
  // mExcludeModel is a member and is destroyed right after this body, before the base class
  // destructor runs, so the list must let go of it here. The mappings belong to someone else, and
  // their list is detached as well.
  mExcludeList->SetListModel(nullptr);
  mMappingList->SetListModel(nullptr);
}

// The pointer is kept beside the list's own because the add message appends through it. The
// mappings must therefore outlive the window or be replaced by another call.
void PSSeparationsWindow::SetSeparationMappingsModel(PagoraProcessor::SeparationMappings* mappings)
{
  mMappings = mappings;
  mMappingList->SetListModel(mappings);
}

bool PSSeparationsWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter* parameter)
{
  if (message == kDynamicListAddMessage) {
    if (sender == mExcludeList) {
      // The new row gets the starter text "xx*" and no id of its own, and exists only in the
      // dialog's copy for now.
      mExcludeModel.PushBackItem(new VelUI::VelUIPersistentStringModel(VelSys::Uni16StringFromUTF8("xx*")));
      return true;
    }
    // Without a model there is nothing to append to, so the message goes on to the base class.
    // With one, the new mapping is added to the live data at once, unlike the exclude row above.
    if (sender == mMappingList && mMappings != nullptr) {
      mMappings->AppendMapping();
      return true;
    }
  }
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

void PSSeparationsWindow::YesSelf()
{
  std::vector<Uni16String> patterns;
  std::vector<uint64_t> ids;
  for (int i = 0; i < mExcludeModel.GetNumberOfItems(); ++i) {
    // The cast holds because the constructor and the add message put nothing but persistent string
    // models into this list.
    const auto& row = static_cast<const VelUI::VelUIPersistentStringModel&>(*mExcludeModel.GetItem(i));
    patterns.push_back(row.GetString());
    // Patterns and ids are filled in step: entry i of one belongs to entry i of the other.
    ids.push_back(mExcludeIds.Get(row));
  }
  PagoraProcessor::ExcludeSeparationList& exclude = mActivity.GetExcludeSeparations();
  // Skips the write in one case: no rows, and a list already marked as stored empty, whose stored
  // form is thus kept. Deleting the last row of an ordinary list still writes an empty one, and a
  // row added to a stored empty list is written too.
  if (!patterns.empty() || !exclude.IsStoredEmptyList())
    exclude.SetSeparations(std::move(patterns), std::move(ids));
  SettingsDialog::YesSelf();
}

void PSSeparationsWindow::RestoreSelf()
{
  mActivity.SearchSeparations() = mSearchAtOpening;
  mActivity.EnableExclude() = mEnableExcludeAtOpening;
  PagoraProcessor::SeparationMappings& mappings = mActivity.GetOutputSeparations();
  // The rows are rebuilt and not compared: with A and B at opening, and A deleted and C added
  // since, the list is emptied and gets A and B again in their old order. The SeparationMappings
  // object stays the same, so pointers to it remain valid.
  mappings.Clear();
  for (const MappingRow& row : mMappingsAtOpening) {
    SeparationMapping& mapping = mappings.AppendMapping();
    mapping.SetFrom(row.from);
    mapping.SetToBePrinted(row.print);
    mapping.SetTo(row.to);
    // The item ids come back with the texts, so a rebuilt row still belongs to the stored items it
    // was read from.
    mapping.SetItemIds(row.ids);
  }
}

} // namespace Halix
