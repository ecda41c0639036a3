/*
 * Defines and registers the step that holds the settings of a white underprint, along with the
 * pane that edits them. Some controls are bound straight to the step's members. Others are read at
 * commit, by the pane for the action and by a shared helper for the spread, corner and miter
 * settings. For the action, the pane remembers what it last showed, so that a commit can tell a
 * user's change from a value merely displayed.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/SpreadCornerSegments.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/PopupDataModel.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <memory>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Codes and names match by position in both pairs of tables here; the nullptr ends the names and
// has no code beside it.
const int32_t sCornersTable[] = {static_cast<int32_t>(FourCC("mitr")), static_cast<int32_t>(FourCC("roun")),
                                 static_cast<int32_t>(FourCC("bevl"))};
const char* const sCornersTableDescriptions[] = {"Mitered", "Rounded", "Bevel", nullptr};

const int32_t sActionTable[] = {static_cast<int32_t>(FourCC("WhAd")), static_cast<int32_t>(FourCC("WhSu"))};
const char* const sActionDescriptions[] = {"Add", "Subtract", nullptr};

// The offset before defaults are set: a fixed count of internal units.
constexpr int32_t kInitialOffset = 80;

// 2 mm in internal units, truncated toward zero.
int32_t DefaultOffset()
{
  // At 72 units per inch this is 144 / 25.4 = 5.67, which becomes 5. The resolution is asked for
  // at each call, so the result follows the value in force when defaults are set.
  return static_cast<int32_t>(2 * VelDB::getppi() / 25.4);
}

} // namespace

class WhiteUnderprintActivity : public ProcessorActivity {
public:
  // Lists each setting under the code that the pane uses as its link. The corner choice is
  // selected by code first, so it starts as mitered before any defaults are set.
  WhiteUnderprintActivity()
    : ProcessorActivity(FourCC("WiUn"), "WhiteUnderprint", 0x80),
      mCorners(0, sCornersTable, sCornersTableDescriptions), mAction(0, sActionTable, sActionDescriptions)
  {
    mCorners.SetSelection(FourCC("mitr"));
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Sepa"), &mInk, "InkName"));
    // Refers to the parameter pushed last, so this line must stay directly behind the ink's own
    // push; one inserted between them would receive the content name instead.
    parameters.back().SetContent("SeparationName");
    parameters.push_back(new ActivityParameter(4096, FourCC("Offs"), &mOffset, "Offset"));
    parameters.push_back(new ActivityParameter(14, FourCC("SpCh"), &mSpread, "Spread"));
    parameters.push_back(new ActivityParameter(9, FourCC("Corn"), &mCorners, "Corners"));
    parameters.push_back(new ActivityParameter(2, FourCC("Mitr"), &mMiterLimit, "MiterLimit"));
    parameters.push_back(new ActivityParameter(14, FourCC("VisP"), &mOnlyVisibleParts, "Only Visible Parts"));
    parameters.push_back(new ActivityParameter(9, FourCC("WuAc"), &mAction, "Action"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mInk.SetString(VelSys::Uni16StringFromUTF8("Opaque White"));
    // Replaces the fixed starting offset with one computed from the resolution, so the two can
    // differ until defaults are set.
    mOffset = DefaultOffset();
    mSpread = 1;
    mCorners.SetSelection(FourCC("mitr"));
    mMiterLimit = 4.0;
    mOnlyVisibleParts = 1;
    mAction.SetSelection(FourCC("WhAd"));
    mApplyOnAll = 1;
  }

private:
  class WhiteUnderprintActivityPane;

  StepKernel::StringDataEntry mInk;
  int32_t mOffset = kInitialOffset;
  int32_t mSpread = 1;
  VelGen::PopupDataModel mCorners;
  double mMiterLimit = 4.0;
  int32_t mOnlyVisibleParts = 1;
  VelGen::PopupDataModel mAction;
  int32_t mApplyOnAll = 1;
};

// The ink, the offset with spread or choke, the corner join with its miter limit, the
// visible-parts flag, the action and the apply-on choice. The miter limit, spread or choke, the
// corner join and the action are written back by the commit, and only when the user changed
// them.
class WhiteUnderprintActivity::WhiteUnderprintActivityPane : public Halix::ActivityPane {
public:
  // Creates the ink field and the segment helper first, then fills the grid row by row. Rows 0 and
  // 3 to 5 are placed here, and the helper is given the rows from 1 on.
  WhiteUnderprintActivityPane(VelUI::VelUIPane* parent, WhiteUnderprintActivity& activity,
                              const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mUnderprint(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* ink = new Halix::StringEditEntry(this, activity.mInk, GetLink(FourCC("Sepa")),
                                           VelUI::VelUIPaneEditEntry::kModeNormal);
    // Receives references to the step's members, and this pane to build in. The pointer is still
    // null while the helper is being constructed, which the listener allows for.
    mSegments = std::make_unique<SpreadCornerSegments>(*this, "WHITE UNDERPRINT/", activity.mOffset,
                                                       activity.mSpread, activity.mCorners, activity.mMiterLimit, 500);

    auto* grid = new VelUI::VelUIGridLayout(3, 11, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    grid->SetColumnProportion(2, 1);
    auto label = [this](const char* key, const char* link) {
      // The key is completed by the prefix in GetUIString: "ACTION" is looked up as "WHITE
      // UNDERPRINT/ACTION".
      return new Halix::Label(this, GetUIString(key), GetLink(FourCC(link)));
    };
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    // Covers columns 1 to 2 of a single row, so a wide control takes the space that the two action
    // buttons share in row 4.
    auto span = [grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(1, 2, row, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, label("SEPARATION", "Sepa"));
    span(0, ink);
    // Row 3 is filled next, so the helper has rows 1 and 2 to itself; if it came to need more, the
    // rows below would have to move down.
    mSegments->PlaceRows(grid, 1);
    span(3, new HalixCheckBox(this, activity.mOnlyVisibleParts, GetUIString("ONLY VISIBLE PARTS"),
                              GetLink(FourCC("VisP"))));
    place(0, 4, label("ACTION", "WuAc"));
    mAdd = new Halix::PaneRadioButton(this, GetUIString("ADD"), GetLink(FourCC("WuAc")));
    mSubtract = new Halix::PaneRadioButton(this, GetUIString("SUBTRACT"), GetLink(FourCC("WuAc")));
    // A stored action that is neither shows neither selected.
    if (!activity.mAction.HasUnlistedValue())
      (activity.mAction.GetValue() == static_cast<int32_t>(FourCC("WhAd")) ? mAdd : mSubtract)->Select();
    // Taken after the stored action has been shown, as the baseline for the commit: 0 for Add, 1
    // for Subtract, -1 if neither is selected.
    mShownAction = SelectedAction();
    place(1, 4, mAdd);
    place(2, 4, mSubtract);
    place(0, 5, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))));
    span(5, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))));
    SetLayout(grid);
    UpdateGeometry();
    // Comes last, when the controls exist and the layout is in place.
    mSegments->StartListening();
  }

  // The body runs before the members are destroyed, so listening ends while the segment helper
  // still exists.
  ~WhiteUnderprintActivityPane() override { StopListening(); }

  Uni16String GetUIString(const char* key) const
  {
    return VelSys::Localization::GetString(std::string("WHITE UNDERPRINT/") + key, "PagoraProcessorUI",
                                           std::string());
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // A message can arrive before the constructor has assigned the helper; it is then passed on
    // without it.
    if (mSegments)
      mSegments->Listen(sender, message);
    return VelUI::VelUIPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // Writes the action only if the selection differs from the baseline and is a real choice. With
  // Add shown (0) and Subtract picked (1), "WhSu" is stored. With an unlisted stored action both
  // values are -1, so the stored value is kept as it was.
  void CommitChangesSelf() override
  {
    mSegments->Commit(mUnderprint.mSpread, mUnderprint.mCorners, mUnderprint.mMiterLimit);
    if (SelectedAction() != mShownAction && SelectedAction() >= 0)
      mUnderprint.mAction.SetSelection(FourCC(SelectedAction() == 0 ? "WhAd" : "WhSu"));
    // Moves the baseline to what was just committed, so a second commit without a new choice
    // writes nothing.
    mShownAction = SelectedAction();
  }

private:
  // -1 while neither is selected (a stored action that neither stands for).
  int SelectedAction() const { return mAdd->IsSelected() ? 0 : mSubtract->IsSelected() ? 1 : -1; }

  // The commit writes through this reference, so the step has to outlive the pane.
  WhiteUnderprintActivity& mUnderprint;
  int mShownAction = 0;
  std::unique_ptr<SpreadCornerSegments> mSegments;
  Halix::PaneRadioButton* mAdd = nullptr;
  Halix::PaneRadioButton* mSubtract = nullptr;
};

VelUI::VelUIPane* WhiteUnderprintActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                             const StepKernel::acteditpartyp* edit)
{
  // Passes the step itself, not a copy, so what the pane commits lands in the step being edited.
  return new WhiteUnderprintActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void WhiteUnderprintActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::WhiteUnderprintActivity>();
}
