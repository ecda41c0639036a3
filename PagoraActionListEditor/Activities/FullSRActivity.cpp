/*
 * Defines the step-and-repeat activity, its three-tab pane and the row of pattern buttons shown on
 * one of the tabs. The activity owns the repeat settings and the file-opening settings and binds
 * both to parameters. Many controls write straight into the repeat settings, while counts, gap
 * counts and distortions are held in the pane until the commit. The pane's listener keeps
 * dependent settings in step: repeat mode with counts and sizes, angle with margins and
 * distortions, pattern with the enabled stagger controls. The activity type is registered by the
 * function at the end.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/StepRepeatPaneSupport.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RepeatSettings.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PaneStaticText.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace PagoraProcessor {

// Both settings blocks are members, so the addresses handed to the parameter list last as long as
// the activity does.
class FullSRActivity : public ProcessorActivity {
public:
  // The stored order differs from the order of the members in RepeatSettings.
  FullSRActivity() : ProcessorActivity(VelSys::FourCC("SRFu"), "StepAndRepeat", 0), mOpenSettings(false)
  {
    using VelSys::FourCC;
    auto& parameters = GetParameters();
    RepeatSettings& r = mRepeat;
    // CylC is the vertical size and CylL the horizontal one. The pane looks up its links by these
    // same codes, so a code changed here must also be changed in the Build functions.
    parameters.push_back(new ActivityParameter(4096, FourCC("CylC"), &r.mVerticalSize, "VerticalSize"));
    parameters.push_back(new ActivityParameter(4096, FourCC("CylL"), &r.mHorizontalSize, "HorizontalSize"));
    parameters.push_back(new ActivityParameter(9, FourCC("BoxU"), &r.mBox, "UseBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("Rfix"), &r.mFixStep, "FixStep"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuMa"), &r.mCutMarks, "CutMarks"));
    parameters.push_back(new ActivityParameter(14, FourCC("KpBl"), &r.mKeepBleeds, "KeepBleeds"));
    parameters.push_back(new ActivityParameter(4096, FourCC("MarV"), &r.mVerticalMargin, "VerticalMargin"));
    parameters.push_back(new ActivityParameter(4096, FourCC("MarH"), &r.mHorizontalMargin, "HorizontalMargin"));
    parameters.push_back(new ActivityParameter(4096, FourCC("StOf"), &r.mStaggerOffset, "StaggerOffset"));
    parameters.push_back(new ActivityParameter(0, FourCC("StOp"), &r.mStaggerOffsetOption, "StaggerOffsetOption"));
    parameters.push_back(new ActivityParameter(14, FourCC("CoSt"), &r.mContinuousStagger, "ContinuousStagger"));
    parameters.push_back(new ActivityParameter(14, FourCC("InPL"), &r.mIncludePartialLabels, "IncludePartialLabels"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("NCPL"), &r.mDoNotClipPartialLabels, "DoNotClipPartialLabels"));
    parameters.push_back(new ActivityParameter(9, FourCC("Patt"), &r.mPattern, "Pattern"));
    parameters.push_back(new ActivityParameter(0, FourCC("RMod"), &r.mRepeatMode, "RepeatMode"));
    parameters.push_back(new ActivityParameter(0, FourCC("GAnv"), &r.mGapAfterVerticalCount, "GapAfterVerticalCount"));
    parameters.push_back(
      new ActivityParameter(0, FourCC("GAnh"), &r.mGapAfterHorizontalCount, "GapAfterHorizontalCount"));
    parameters.push_back(new ActivityParameter(4096, FourCC("VGap"), &r.mVerticalGap, "VerticalGap"));
    parameters.push_back(new ActivityParameter(4096, FourCC("HGap"), &r.mHorizontalGap, "HorizontalGap"));
    parameters.push_back(new ActivityParameter(0, FourCC("NCoV"), &r.mVerticalCount, "VerticalCount"));
    parameters.push_back(new ActivityParameter(0, FourCC("NCoH"), &r.mHorizontalCount, "HorizontalCount"));
    parameters.push_back(new ActivityParameter(3, FourCC("VDis"), &r.mVerticalDistortion, "VerticalDistortion"));
    parameters.push_back(new ActivityParameter(3, FourCC("HDis"), &r.mHorizontalDistortion, "HorizontalDistortion"));
    parameters.push_back(new ActivityParameter(14, FourCC("PGsi"), &r.mPlacePagoraInSingleSeparation,
                                               "PlacePagoraInSingleSeparation"));
    parameters.push_back(new ActivityParameter(9, FourCC("Rang"), &r.mAngle, "Angle"));
    parameters.push_back(new ActivityParameter(14, FourCC("AltV"), &r.mAlternateVertically, "Alternate Vertically"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("AltH"), &r.mAlternateHorizontally, "Alternate Horizontally"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Blee"), &r.mBleed, "Bleed"));
    // The file-opening settings add their own parameters, after those of the repeat.
    mOpenSettings.AddParameters(parameters);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mRepeat.SetupDefaults();
    mOpenSettings.SetupDefaults();
  }

private:
  class FullSRActivityPane;

  RepeatSettings mRepeat;
  OpenPGFileSettings mOpenSettings;
};


namespace {

using VelSys::FourCC;

// The stagger group sends this message when a pattern is picked, and the pane's listener takes it
// as a user's change of whichever control sent it.
constexpr unsigned long kUserValue = FourCC("pvlu");
// Clicks on the check boxes and on the file settings button are handled under this message.
constexpr unsigned long kHit = FourCC("phit");
// A button's id is this base plus its pattern number, so subtracting the base gives the pattern
// back: the button for pattern 5 has the id base + 5.
constexpr unsigned int kStaggerIdBase = FourCC("STAG");

// The seven staggering patterns as image radio buttons, in the order of the pattern model's
// entries; a click selects the pattern in the model and is passed on to the group's listeners.
class StaggerRadioGroup : public VelUI::VelUIPaneContaining, public Halix::ParameterLinkMixin {
public:
  // The model is only referenced and has to outlive the group. The link passes into the group's
  // ownership, and the destructor deletes it.
  StaggerRadioGroup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, Halix::ParameterLinkModel* link)
    : VelUI::VelUIPaneContaining(parent, 0), Halix::ParameterLinkMixin(link), mModel(model)
  {
    // The position in the row is not the pattern number: the fourth button stands for pattern 5.
    // Moving an entry only moves its button, but changing its number changes what gets stored.
    static const struct {
      int32_t pattern;
      const char* image;
    } kButtons[] = {{0, "PatternRectangular"}, {1, "PatternHorMin1"}, {2, "PatternVertMin1"},
                    {5, "PatternHorizontal"},  {6, "PatternVertical"}, {3, "PatternHorRound"},
                    {4, "PatternVertRound"}};
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    for (const auto& b : kButtons) {
      auto* button = new VelUI::VelUIPaneImageRadioButton(this, kStaggerIdBase + static_cast<unsigned int>(b.pattern),
                                                          b.image, "Manager");
      button->AddListener(this);
      mButtons.push_back(button);
      box->AddItem(button, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    }
    SetLayout(box);
    // Runs after the loop because it works through mButtons.front(), which needs at least one
    // button.
    UpdateUI();
  }

  // The buttons are not deleted here, as they were created as children of this pane.
  ~StaggerRadioGroup() override
  {
    StopListening();
    delete mLink;
  }

  // Selects the button of the model's pattern; none for a stored pattern that no button shows.
  void UpdateUI()
  {
    // SelectByID is called on the first button but acts on the whole radio group. The match is
    // tested beforehand, and an empty id list clears the selection when there is none.
    const unsigned int id = kStaggerIdBase + static_cast<unsigned int>(mModel.GetValue());
    const bool shown = std::any_of(mButtons.begin(), mButtons.end(),
                                   [id](const VelUI::VelUIPaneImageRadioButton* button) { return button->GetID() == id; });
    if (shown)
      mButtons.front()->SelectByID(id);
    else
      mButtons.front()->SelectByID(std::vector<unsigned int>{});
    Invalidate();
  }

  const std::vector<VelUI::VelUIPaneImageRadioButton*>& GetButtons() const { return mButtons; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // Only messages from the group's own buttons count. The pattern is stored before the message
    // goes out, so a listener that reads the model in response finds the new one.
    if (message == kUserValue && std::find(mButtons.begin(), mButtons.end(), sender) != mButtons.end()) {
      const unsigned int id = mButtons.front()->GetIDOfSelectedRadioButton();
      mModel.SetSelection(static_cast<int32_t>(id - kStaggerIdBase));
      // Sent again from the group itself, because the pane compares the sender with mPattern and
      // does not know the single buttons.
      DoSendMessage(kUserValue, parameter);
    }
    return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&) override
  {
    Halix::SetupLinkContextualMenu(mLink, menu);
  }
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override { Halix::ExecuteLinkContextualMenu(mLink, item); }

private:
  VelGen::PopupDataModel& mModel;
  std::vector<VelUI::VelUIPaneImageRadioButton*> mButtons;
};

} // namespace

// GENERAL (counts or fill size, margins, gaps, distortion, bleed, angle), PATTERN (staggering)
// and ADVANCED (page box, single separation, document-open settings). The counts, gap counts
// and distortions wait in the pane's own properties until the commit; everything else is
// written at once. Building the pane changes no stored value: the count and fill-size rule
// runs on the user's switches only.
class FullSRActivity::FullSRActivityPane : public Halix::ActivityPane {
public:
  // The controls must exist before the stored state is shown: the Select and Update calls and
  // RepeatUpdate use pointers that the three Build functions fill in. Counts, gap counts and
  // distortions are then copied from the settings; the other fields edit the settings in place.
  FullSRActivityPane(VelUI::VelUIPane* parent, FullSRActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mFull(activity), mRepeat(activity.mRepeat)
  {
    // Both label counts get a lower limit of 1; the gap counts are given none here.
    mVerticalCount.SetMinimumValue(1);
    mHorizontalCount.SetMinimumValue(1);
    for (StepKernel::DoubleProperty* distortion : {&mVerticalDistortion, &mHorizontalDistortion}) {
      distortion->mPercent = true;
      distortion->SetMinimumValue(-100);
      distortion->SetMaximumValue(100);
    }
    // Text() depends on this setup, so it is popped only after all three tabs are built.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
    BuildGeneral(tabs->AppendTabPane(Text("GENERAL")));
    BuildPattern(tabs->AppendTabPane(Text("PATTERN")));
    BuildAdvanced(tabs->AppendTabPane(Text("ADVANCED")));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(tabs, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // The baseline for AngleUpdate: the user's first change of angle is measured against the
    // stored one.
    mLastAngle = mRepeat.mAngle.GetValue();
    (mRepeat.mRepeatMode != 0 ? mFillSize : mCount)->Select();
    (mRepeat.mStaggerOffsetOption != 0 ? mHalf : mCustomOffset)->Select();
    mAngle->Update();
    mVerticalCount.SetValue(mRepeat.mVerticalCount);
    mHorizontalCount.SetValue(mRepeat.mHorizontalCount);
    mVerticalGapCount.SetValue(mRepeat.mGapAfterVerticalCount);
    mHorizontalGapCount.SetValue(mRepeat.mGapAfterHorizontalCount);
    mVerticalDistortion.SetValue(mRepeat.mVerticalDistortion);
    mHorizontalDistortion.SetValue(mRepeat.mHorizontalDistortion);
    // Read back from the properties, so that CountChanged compares with what they really hold.
    mAcceptedCounts = {mVerticalCount.GetValue(), mHorizontalCount.GetValue()};
    // This only enables and disables controls. RepeatModeUpdate is left out on purpose of the rule
    // above: in fill-size mode it would reset both counts to 1, and in counting mode it would
    // clear the sizes.
    RepeatUpdate();
  }

  ~FullSRActivityPane() override
  {
    // Comes first, so that no message raised while the children are deleted reaches a pane that is
    // being destroyed.
    StopListening();
    // The entries over the pane's own properties go before the properties.
    DeleteChildren(*this);
  }

  // The sender decides what has to follow. Value changes and clicks are told apart by the message,
  // and the base class sees each message afterwards, whether it was handled here or not.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // Asked for each message, ahead of the branches, since a user's edit may arrive under a
    // message other than kUserValue.
    const bool edited = mEdits.IsUserChange(sender, message);
    if (message == kUserValue || edited) {
      if (sender == mPattern) {
        RepeatUpdate();
        // The group only stores the pattern in its model, so the activity is marked as changed
        // here.
        mActivity.SetActivityDirty(true);
      } else if (sender == mCount || sender == mFillSize) {
        // 0 stands for counting and 1 for filling a size. Both buttons share this branch, so the
        // mode is read from mCount whichever of them sent the message. It must be set before
        // RepeatModeUpdate, which acts on it.
        mRepeat.mRepeatMode = mCount->IsSelected() ? 0 : 1;
        RepeatModeUpdate();
        RepeatUpdate();
      } else if (sender == mCustomOffset || sender == mHalf) {
        // 0 takes the typed offset and 1 the half one. RepeatUpdate then leaves the offset field
        // enabled only for 0.
        mRepeat.mStaggerOffsetOption = mCustomOffset->IsSelected() ? 0 : 1;
        RepeatUpdate();
      } else if (sender == mAngle) {
        AngleUpdate();
      } else if (sender == mVerticalSize || sender == mHorizontalSize) {
        // Counting leaves both sizes at 0, so two zeros must not switch the mode. Any other size
        // does: with 3 by 4 labels, typing a vertical size selects fill size, and RepeatModeUpdate
        // turns the counts into 1 by 1.
        if (mRepeat.mVerticalSize != 0 || mRepeat.mHorizontalSize != 0) {
          if (mRepeat.mRepeatMode != 1) {
            mRepeat.mRepeatMode = 1;
            mFillSize->Select();
            RepeatModeUpdate();
          }
          RepeatUpdate();
        }
      } else if (sender == mVerticalCountEntry || sender == mHorizontalCountEntry) {
        CountChanged();
      } else if (sender == mStaggerOffset) {
        mRepeat.mStaggerOffsetOption = 0;
        mPattern->UpdateUI();
        RepeatUpdate();
      } else {
        RepeatUpdate();
      }
    } else if (message == kHit) {
      // Apart from this button, hits come from check boxes. Ticking the one for partial labels has
      // to enable the one that leaves them unclipped, hence the update.
      if (sender == mFileSettings)
        EditOpenPagoraFileSettings(mFull.mOpenSettings, mFull);
      else
        RepeatUpdate();
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // Writes all six values, edited or not. An unedited distortion was widened from the setting to a
  // double, and narrowing it to float again gives back the same float.
  void CommitChangesSelf() override
  {
    mRepeat.mVerticalCount = mVerticalCount.GetValue();
    mRepeat.mHorizontalCount = mHorizontalCount.GetValue();
    mRepeat.mGapAfterVerticalCount = mVerticalGapCount.GetValue();
    mRepeat.mGapAfterHorizontalCount = mHorizontalGapCount.GetValue();
    mRepeat.mVerticalDistortion = static_cast<float>(mVerticalDistortion.GetValue());
    mRepeat.mHorizontalDistortion = static_cast<float>(mHorizontalDistortion.GetValue());
  }

private:
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }
  Halix::ParameterLinkModel* Link(const char* key) const { return GetLink(FourCC(key)); }
  // Hands the pointer back with its own type, so a control can be created, listened to and stored
  // in one expression. A control created without it does not report to the pane, and the controls
  // that depend on it would not follow.
  template <typename T>
  T* Listened(T* pane)
  {
    pane->AddListener(this);
    return pane;
  }

  // Column 0 names the row, columns 1 and 3 hold the vertical and the horizontal value, and
  // columns 2 and 4 take the words behind the gap counts. From the bleed row on, column 3 holds
  // check boxes instead.
  void BuildGeneral(VelUI::VelUIPaneContaining* page)
  {
    auto* grid = new VelUI::VelUIGridLayout(5, 12, 5, 5);
    for (unsigned int column : {0u, 2u, 4u})
      grid->SetColumnProportion(column, 0);
    Put(grid, 1, 0, new VelUI::VelUIPaneStaticText(page, 0, Text("VERTICAL"), VelUI::kTextAlignLeft));
    Put(grid, 3, 0, new VelUI::VelUIPaneStaticText(page, 0, Text("HORIZONTAL"), VelUI::kTextAlignLeft));

    // Count and fill size link to the same mode parameter. Neither button is bound to the mode
    // itself; the listener turns the selection into its number.
    mCount = Listened(new Halix::PaneRadioButton(page, Text("COUNT"), Link("RMod")));
    Put(grid, 0, 1, mCount);
    // Edits the pane's property and not the setting, so a typed count reaches the activity only at
    // the commit.
    mVerticalCountEntry = Listened(new Halix::IntegerEditEntry(page, mVerticalCount, Link("NCoV")));
    Put(grid, 1, 1, mVerticalCountEntry);
    mHorizontalCountEntry = Listened(new Halix::IntegerEditEntry(page, mHorizontalCount, Link("NCoH")));
    Put(grid, 3, 1, mHorizontalCountEntry);

    mFillSize = Listened(new Halix::PaneRadioButton(page, Text("FILL SIZE"), Link("RMod")));
    Put(grid, 0, 2, mFillSize);
    // Bound to the setting itself. The pointer is kept because RepeatModeUpdate clears the sizes
    // and then has to refresh both texts.
    mVerticalSize = Listened(new UnitDistanceEdit(page, mRepeat.mVerticalSize, Link("CylC"), false));
    Put(grid, 1, 2, mVerticalSize);
    mHorizontalSize = Listened(new UnitDistanceEdit(page, mRepeat.mHorizontalSize, Link("CylL"), false));
    Put(grid, 3, 2, mHorizontalSize);

    Put(grid, 0, 3, new Halix::Label(page, Text("MARGIN"), Link("MarV")));
    // Both margin fields are kept in members because AngleUpdate swaps the margins and must
    // refresh the texts. The gap fields below need no pointer, as nothing else in the pane changes
    // a gap.
    mVerticalMargin = Listened(new UnitDistanceEdit(page, mRepeat.mVerticalMargin, Link("MarV"), false));
    Put(grid, 1, 3, mVerticalMargin);
    mHorizontalMargin = Listened(new UnitDistanceEdit(page, mRepeat.mHorizontalMargin, Link("MarH"), false));
    Put(grid, 3, 3, mHorizontalMargin);

    Put(grid, 0, 4, new Halix::Label(page, Text("GAP"), Link("VGap")));
    Put(grid, 1, 4, Listened(new UnitDistanceEdit(page, mRepeat.mVerticalGap, Link("VGap"), false)));
    Put(grid, 3, 4, Listened(new UnitDistanceEdit(page, mRepeat.mHorizontalGap, Link("HGap"), false)));

    Put(grid, 0, 5, new Halix::Label(page, Text("AFTER"), Link("GAnv")));
    Put(grid, 1, 5, Listened(new Halix::IntegerEditEntry(page, mVerticalGapCount, Link("GAnv"))));
    Put(grid, 2, 5, new Halix::PaneStaticText(page, Text("LABELS"), Link("GAnv")));
    Put(grid, 3, 5, Listened(new Halix::IntegerEditEntry(page, mHorizontalGapCount, Link("GAnh"))));
    Put(grid, 4, 5, new Halix::PaneStaticText(page, Text("LABELS"), Link("GAnh")));

    Put(grid, 0, 6, new Halix::Label(page, Text("DISTORT"), nullptr));
    // AngleUpdate swaps the distortions through their properties, so these entries need not be
    // remembered.
    Put(grid, 1, 6, Listened(new Halix::DoubleEditEntry(page, mVerticalDistortion, Link("VDis"), 4)));
    Put(grid, 3, 6, Listened(new Halix::DoubleEditEntry(page, mHorizontalDistortion, Link("HDis"), 4)));

    Put(grid, 0, 7, new Halix::Label(page, Text("BLEED"), Link("Blee")));
    Put(grid, 1, 7, Listened(new UnitDistanceEdit(page, mRepeat.mBleed, Link("Blee"), false)));
    Put(grid, 3, 7, Listened(new HalixCheckBox(page, mRepeat.mKeepBleeds, Text("KEEP BLEEDS"), Link("KpBl"))));

    Put(grid, 0, 8, new Halix::Label(page, Text("ANGLE"), Link("Rang")));
    mAngle = Listened(new HalixPopup(page, mRepeat.mAngle, AngleTitles(" "), Link("Rang")));
    Put(grid, 1, 8, mAngle);
    auto* alternate = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    auto addToRow = [alternate](VelUI::VelUIPane* pane) {
      alternate->AddItem(pane, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    };
    // The two check boxes carry no text; the picture after each one shows what it does.
    addToRow(Listened(new HalixCheckBox(page, mRepeat.mAlternateVertically, Link("AltV"))));
    addToRow(new VelUI::VelUIPaneImage(page, 0, "AlternatingVertical", "Manager"));
    addToRow(Listened(new HalixCheckBox(page, mRepeat.mAlternateHorizontally, Link("AltH"))));
    addToRow(new VelUI::VelUIPaneImage(page, 0, "AlternatingHorizontal", "Manager"));
    grid->SetItem(3, 8, alternate);

    Put(grid, 0, 9, Listened(new HalixCheckBox(page, mRepeat.mCutMarks, Text("CUT MARKS"), Link("CuMa"))));
    page->SetLayout(grid);
  }

  // Apart from the pattern group, the controls remembered here are those that RepeatUpdate enables
  // or disables to suit the pattern.
  void BuildPattern(VelUI::VelUIPaneContaining* page)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 15, 5);
    auto* patternRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    Uni16String patternTitle = Text("PATTERN");
    patternTitle += VelSys::Uni16StringFromUTF8(":");
    patternRow->AddItem(new Halix::PaneStaticText(page, patternTitle, Link("Patt")), 0, kSizeHintFill,
                        kSizeHintStandard);
    // Link is called afresh for the group, although the title has the same code. The group deletes
    // the link it is given, so that pointer must not be shared with another control.
    mPattern = Listened(new StaggerRadioGroup(page, mRepeat.mPattern, Link("Patt")));
    patternRow->AddItem(mPattern, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(patternRow, 0);
    box->AddItem(new VelUI::VelUIAreaLayout(25, 25), 0);

    auto* offsetRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    offsetRow->AddItem(new Halix::PaneStaticText(page, Text("STAGGER OFFSET"), Link("StOp")), 0, kSizeHintFill,
                       kSizeHintStandard);
    // Has no text of its own, as the distance field beside it shows what it selects.
    mCustomOffset = Listened(new Halix::PaneRadioButton(page, Link("StOp")));
    offsetRow->AddItem(mCustomOffset, 0, kSizeHintFill, kSizeHintStandard);
    mStaggerOffset = Listened(new UnitDistanceEdit(page, mRepeat.mStaggerOffset, Link("StOf"), false));
    offsetRow->AddItem(mStaggerOffset, 1, kSizeHintFill, kSizeHintStandard);
    mHalf = Listened(new Halix::PaneRadioButton(page, Text("HALF"), Link("StOp")));
    offsetRow->AddItem(mHalf, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(offsetRow, 0);
    box->AddItem(new VelUI::VelUIAreaLayout(15, 15), 0);

    mContinuous = Listened(
      new HalixCheckBox(page, mRepeat.mContinuousStagger, Text("CONTINUOUS STAGGER"), Link("CoSt")));
    mIncludePartial = Listened(
      new HalixCheckBox(page, mRepeat.mIncludePartialLabels, Text("INCLUDE PARTIAL LABELS"), Link("InPL")));
    mDoNotClip = Listened(
      new HalixCheckBox(page, mRepeat.mDoNotClipPartialLabels, Text("DO NOT CLIP PARTIAL LABELS"), Link("NCPL")));
    for (VelUI::VelUIPane* check : {mContinuous, mIncludePartial, mDoNotClip})
      box->AddItem(check, 0, kSizeHintFill, kSizeHintStandard);
    page->SetLayout(box);
  }

  void BuildAdvanced(VelUI::VelUIPaneContaining* page)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(new Halix::PaneStaticText(page, Text("PAGEBOXES"), nullptr), 0, kSizeHintFill, kSizeHintStandard);
    auto* boxRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    boxRow->AddItem(new Halix::Label(page, Text("USE BOX"), Link("BoxU")), 0, kSizeHintFill, kSizeHintStandard);
    boxRow->AddItem(Listened(new BoxPopupMenu(page, mRepeat.mBox, Link("BoxU"), 0)), 0, kSizeHintFill,
                    kSizeHintStandard);
    box->AddItem(boxRow, 0);
    box->AddItem(new VelUI::VelUIAreaLayout(15, 15), 0);
    // Not listened to, because no other control depends on it.
    box->AddItem(new HalixCheckBox(page, mRepeat.mPlacePagoraInSingleSeparation,
                                   Text("PLACE SINGLESEPARATION PAGORA FILE IN SINGLE SEPARATION"), Link("PGsi")),
                 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(new VelUI::VelUIAreaLayout(15, 15), 0);
    // Remembered so that the listener can tell this button's hit from those of the check boxes.
    mFileSettings = Listened(new VelUI::VelUIPaneButton(page, 0, Text("FILE AND FONTS SETTINGS")));
    box->AddItem(new VelUI::VelUILeftAlignLayout(mFileSettings, 0, VelUI::kSizeHintStandard, kSizeHintStandard), 0);
    page->SetLayout(box);
  }

  // Fill size keeps one label each way; counting drops the sizes.
  void RepeatModeUpdate()
  {
    // The accepted counts must follow the reset. If they stayed at 3 by 4, the next accept of an
    // untouched count entry would take 1 by 1 for newly typed figures, and CountChanged would
    // switch back to counting.
    if (mRepeat.mRepeatMode == 1) {
      mVerticalCount.SetValue(1);
      mHorizontalCount.SetValue(1);
      mAcceptedCounts = {1, 1};
      return;
    }
    if (mVerticalCount.GetValue() == 0)
      mVerticalCount.SetValue(1);
    if (mHorizontalCount.GetValue() == 0)
      mHorizontalCount.SetValue(1);
    // The settings are cleared directly and not through their fields, so each field has to be told
    // to refresh its text.
    mRepeat.mVerticalSize = mRepeat.mHorizontalSize = 0;
    mVerticalSize->UpdateString();
    mHorizontalSize->UpdateString();
  }

  // Stagger controls by pattern: none for Rectangular, offset and continuity for the straight
  // staggers, partial labels for every staggered pattern.
  void RepeatUpdate()
  {
    // Patterns 5 and 6 are treated like 1 and 2: 5 - 4 = 1 and 6 - 4 = 2. Patterns 0 to 4 keep
    // their number, so 3 and 4 count as staggered but not as straight.
    const int32_t pattern = mRepeat.mPattern.GetValue();
    const int32_t group = pattern > 4 ? pattern - 4 : pattern;
    const bool straight = group == 1 || group == 2;
    mStaggerOffset->SetEnabled(straight && mRepeat.mStaggerOffsetOption == 0);
    // The element type is spelled out because the list mixes check box and radio button pointers,
    // from which none could be deduced.
    for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{mContinuous, mCustomOffset, mHalf})
      pane->SetEnabled(straight);
    mIncludePartial->SetEnabled(group != 0);
    // Disabling leaves the stored flag as it is, so the choice is still there when partial labels
    // are included again.
    mDoNotClip->SetEnabled(group != 0 && mRepeat.mIncludePartialLabels != 0);
  }

  // A quarter turn swaps what is vertical and what horizontal; a half turn keeps it.
  void AngleUpdate()
  {
    const int32_t angle = mRepeat.mAngle.GetValue();
    // Only the lowest bit matters, as it differs when the two angles are an odd number of quarter
    // turns apart. From 0 to 1 or from 2 to 3 it flips and the values are swapped; from 1 to 3 it
    // stays and nothing moves.
    if (((angle ^ mLastAngle) & 1) != 0) {
      // The distortions are swapped in the pane's properties and wait for the commit, while the
      // margins below are swapped in the settings at once.
      const double vertical = mVerticalDistortion.GetValue();
      mVerticalDistortion.SetValue(mHorizontalDistortion.GetValue());
      mHorizontalDistortion.SetValue(vertical);
      std::swap(mRepeat.mVerticalMargin, mRepeat.mHorizontalMargin);
      mVerticalMargin->UpdateString();
      mHorizontalMargin->UpdateString();
    }
    // Without this, a turn from 0 to 1 and then to 3 would be measured from 0 both times and swap
    // twice, although the second step is a half turn.
    mLastAngle = angle;
    RepeatUpdate();
  }

  // A count typed in fill-size mode switches back to counting. A text the entry refused
  // changed no count and changes nothing else.
  void CountChanged()
  {
    const std::pair<int32_t, int32_t> counts(mVerticalCount.GetValue(), mHorizontalCount.GetValue());
    if (counts == mAcceptedCounts)
      return;
    // Recorded before any correction. If a count comes in as 0 and is set to 1 below, the next
    // accept differs from the recorded 0 and is handled as a change.
    mAcceptedCounts = counts;
    // A count of zero or less becomes 1, and the method returns before the mode is touched.
    if (mVerticalCount.GetValue() <= 0) {
      mVerticalCount.SetValue(1);
      if (mHorizontalCount.GetValue() <= 0)
        mHorizontalCount.SetValue(1);
      return;
    }
    if (mHorizontalCount.GetValue() <= 0) {
      mHorizontalCount.SetValue(1);
      return;
    }
    // Typing 3 over a vertical count of 1 in fill-size mode ends up here. The mode becomes
    // counting, and RepeatModeUpdate clears both sizes but leaves the 3 by 1 alone, since it
    // replaces only zero counts in that mode.
    if (mRepeat.mRepeatMode == 1) {
      mRepeat.mRepeatMode = 0;
      mCount->Select();
      RepeatModeUpdate();
    }
    RepeatUpdate();
  }

  FullSRActivity& mFull;
  // Refers to the settings inside mFull, so whatever is written through it is in the activity at
  // once, without a commit.
  RepeatSettings& mRepeat;
  int32_t mLastAngle = 0;
  std::pair<int32_t, int32_t> mAcceptedCounts;  // the counts at the last accept of a count entry
  StepKernel::IntegerProperty mVerticalCount{0};
  StepKernel::IntegerProperty mHorizontalCount{0};
  StepKernel::IntegerProperty mVerticalGapCount{0};
  StepKernel::IntegerProperty mHorizontalGapCount{0};
  StepKernel::DoubleProperty mVerticalDistortion{0.0};
  StepKernel::DoubleProperty mHorizontalDistortion{0.0};
  UserEdits mEdits;

  // The pointers from here on are filled in by the Build functions. The pane does not delete them
  // one by one; DeleteChildren in the destructor removes the controls.
  Halix::PaneRadioButton* mCount = nullptr;
  Halix::PaneRadioButton* mFillSize = nullptr;
  Halix::IntegerEditEntry* mVerticalCountEntry = nullptr;
  Halix::IntegerEditEntry* mHorizontalCountEntry = nullptr;
  UnitDistanceEdit* mVerticalSize = nullptr;
  UnitDistanceEdit* mHorizontalSize = nullptr;
  UnitDistanceEdit* mVerticalMargin = nullptr;
  UnitDistanceEdit* mHorizontalMargin = nullptr;
  UnitDistanceEdit* mStaggerOffset = nullptr;
  Halix::PaneRadioButton* mCustomOffset = nullptr;
  Halix::PaneRadioButton* mHalf = nullptr;
  HalixCheckBox* mContinuous = nullptr;
  HalixCheckBox* mIncludePartial = nullptr;
  HalixCheckBox* mDoNotClip = nullptr;
  StaggerRadioGroup* mPattern = nullptr;
  HalixPopup* mAngle = nullptr;
  VelUI::VelUIPaneButton* mFileSettings = nullptr;
};

// The pane keeps a reference to this activity, which therefore has to outlive it.
VelUI::VelUIPane* FullSRActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new FullSRActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Stands outside the namespace, hence the qualified names.
void FullSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FullSRActivity>();
}
