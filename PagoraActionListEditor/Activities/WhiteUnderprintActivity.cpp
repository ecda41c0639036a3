#include "Activities/ActivityInitializers.h"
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
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PaneSegmentedButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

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
  return static_cast<int32_t>(2 * VelDB::getppi() / 25.4);
}

} // namespace

class WhiteUnderprintActivity : public ProcessorActivity {
public:
  WhiteUnderprintActivity()
    : ProcessorActivity(FourCC("WiUn"), "WhiteUnderprint", 0x80),
      mCorners(0, sCornersTable, sCornersTableDescriptions), mAction(0, sActionTable, sActionDescriptions)
  {
    mCorners.SetSelection(FourCC("mitr"));
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Sepa"), &mInk, "InkName"));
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
  WhiteUnderprintActivityPane(VelUI::VelUIPane* parent, WhiteUnderprintActivity& activity,
                              const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mUnderprint(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    mMiterLimit.SetMinimumValue(1);
    mMiterLimit.SetMaximumValue(500);
    mMiterLimit.SetValue(activity.mMiterLimit);
    mShownMiterLimit = mMiterLimit.GetValue();

    auto* ink = new Halix::StringEditEntry(this, activity.mInk, GetLink(FourCC("Sepa")),
                                           VelUI::VelUIPaneEditEntry::kModeNormal);
    auto* offset = new UnitDistanceEdit(this, activity.mOffset, GetLink(FourCC("Offs")), false);
    offset->SetMinValue(0);
    offset->SetMaxValue(VelDB::getppi() * 100.0 / 72);
    mSpread = new ProcessorUI::PaneSegmentedButton(this, GetLink(FourCC("SpCh")));
    mCorners = new ProcessorUI::PaneSegmentedButton(this, GetLink(FourCC("Corn")));
    SetupSegments();
    mSpread->Set(activity.mSpread != 0 ? 0 : 1, true);
    // A stored corner that none of the three stands for shows no segment pressed.
    const int32_t corner = activity.mCorners.GetValue();
    if (!activity.mCorners.HasUnlistedValue())
      mCorners->Set(corner == static_cast<int32_t>(FourCC("mitr")) ? 2 : corner == static_cast<int32_t>(FourCC("roun")) ? 0 : 1,
                    true);
    mShownSpread = mSpread->IsSet(0);
    mShownCorner = PressedCorner();

    auto* grid = new VelUI::VelUIGridLayout(3, 11, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    grid->SetColumnProportion(2, 1);
    auto label = [this](const char* key, const char* link) {
      return new Halix::Label(this, GetUIString(key), GetLink(FourCC(link)));
    };
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    auto span = [grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(1, 2, row, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    auto left = [grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(2, row, new VelUI::VelUILeftAlignLayout(pane, 0, kSizeHintStandard, kSizeHintStandard));
    };
    place(0, 0, label("SEPARATION", "Sepa"));
    span(0, ink);
    place(0, 1, label("OFFSET", "Offs"));
    place(1, 1, offset);
    left(1, mSpread);
    place(0, 2, label("CORNERS", "Corn"));
    place(1, 2, mCorners);
    mMiterField = new Halix::DoubleEditEntry(this, mMiterLimit, GetLink(FourCC("Mitr")), 2);
    mMiterField->SetPrototypeText(std::string("12345"));
    mMiterField->SetTooltip(GetUIString("MITER LIMIT"));
    left(2, mMiterField);
    span(3, new HalixCheckBox(this, activity.mOnlyVisibleParts, GetUIString("ONLY VISIBLE PARTS"),
                              GetLink(FourCC("VisP"))));
    place(0, 4, label("ACTION", "WuAc"));
    mAdd = new Halix::PaneRadioButton(this, GetUIString("ADD"), GetLink(FourCC("WuAc")));
    mSubtract = new Halix::PaneRadioButton(this, GetUIString("SUBTRACT"), GetLink(FourCC("WuAc")));
    // A stored action that is neither shows neither selected.
    if (!activity.mAction.HasUnlistedValue())
      (activity.mAction.GetValue() == static_cast<int32_t>(FourCC("WhAd")) ? mAdd : mSubtract)->Select();
    mShownAction = SelectedAction();
    place(1, 4, mAdd);
    place(2, 4, mSubtract);
    place(0, 5,
          new Halix::Label(this, VelSys::Localization::GetString("APPLY_ON", "PagoraProcessorUI", std::string()),
                           GetLink(FourCC("AAll"))));
    span(5, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))));
    SetLayout(grid);
    UpdateGeometry();
    mMiterField->SetVisible(mCorners->IsSet(2));
    mCorners->AddListener(this);
    mSpread->AddListener(this);
  }

  ~WhiteUnderprintActivityPane() override { StopListening(); }

  Uni16String GetUIString(const char* key) const
  {
    return VelSys::Localization::GetString(std::string("WHITE UNDERPRINT/") + key, "PagoraProcessorUI",
                                           std::string());
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == VelSys::FourCC("phit") && (sender == mCorners || sender == mSpread)) {
      mUnderprint.SetActivityDirty(true);
      mMiterField->SetVisible(mCorners->IsSet(2));
    }
    return VelUI::VelUIPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  void CommitChangesSelf() override
  {
    if (mMiterLimit.GetValue() != mShownMiterLimit)
      mUnderprint.mMiterLimit = mMiterLimit.GetValue();
    if (mSpread->IsSet(0) != mShownSpread)
      mUnderprint.mSpread = mSpread->IsSet(0) ? 1 : 0;
    if (PressedCorner() != mShownCorner && PressedCorner() >= 0)
      mUnderprint.mCorners.SetSelection(FourCC(PressedCorner() == 2 ? "mitr" : PressedCorner() == 0 ? "roun" : "bevl"));
    if (SelectedAction() != mShownAction && SelectedAction() >= 0)
      mUnderprint.mAction.SetSelection(FourCC(SelectedAction() == 0 ? "WhAd" : "WhSu"));
    mShownMiterLimit = mMiterLimit.GetValue();
    mShownSpread = mSpread->IsSet(0);
    mShownCorner = PressedCorner();
    mShownAction = SelectedAction();
  }

private:
  // -1 while nothing is pressed or selected (a stored value that no button stands for).
  int PressedCorner() const
  {
    return mCorners->IsSet(2) ? 2 : mCorners->IsSet(0) ? 0 : mCorners->IsSet(1) ? 1 : -1;
  }
  int SelectedAction() const { return mAdd->IsSelected() ? 0 : mSubtract->IsSelected() ? 1 : -1; }

  void SetupSegments()
  {
    struct Segment {
      ProcessorUI::PaneSegmentedButton* button;
      int segment;
      const char* image;
      const char* prefix;
      const char* tooltip;
    };
    mSpread->SetNumberOfSegments(2);
    mCorners->SetNumberOfSegments(3);
    const Segment segments[] = {
      {mSpread, 0, "Spread", "Manager", "SPREAD"},     {mSpread, 1, "Choke", "Manager", "CHOKE"},
      {mCorners, 0, "join_round", "trapX", "ROUND"},   {mCorners, 1, "join_bevel", "trapX", "BEVELED"},
      {mCorners, 2, "join_miter", "trapX", "MITERED"},
    };
    for (const Segment& s : segments) {
      s.button->SetImage(s.segment, s.image, s.prefix);
      s.button->SetBehavior(s.segment, VelUI::VelUIPaneSegmentedButton::kSelectOne);
      s.button->SetTooltip(s.segment, GetUIString(s.tooltip));
    }
  }

  WhiteUnderprintActivity& mUnderprint;
  StepKernel::DoubleProperty mMiterLimit;
  double mShownMiterLimit = 0;
  bool mShownSpread = true;
  int mShownCorner = 2;
  int mShownAction = 0;
  ProcessorUI::PaneSegmentedButton* mSpread = nullptr;
  ProcessorUI::PaneSegmentedButton* mCorners = nullptr;
  Halix::DoubleEditEntry* mMiterField = nullptr;
  Halix::PaneRadioButton* mAdd = nullptr;
  Halix::PaneRadioButton* mSubtract = nullptr;
};

VelUI::VelUIPane* WhiteUnderprintActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                             const StepKernel::acteditpartyp* edit)
{
  return new WhiteUnderprintActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void WhiteUnderprintActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::WhiteUnderprintActivity>();
}
