// The classic trapping step's pane: the general settings above the DISTANCE, DIRECTION and
// SPECIALS tabs, with the trapper version rule applied to the controls.
#include "Activities/TrappingActivity.h"
#include "Activities/TrappingPairsWindow.h"

#include "Framework/FlattenOptionsWindow.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <string>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;
using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

// Wraps a control in a layout that gives it its standard size at the left of its cell; set into
// the grid directly with kSizeHintFill, it would be stretched across the column.
VelUI::VelUILayout* LeftAligned(VelUI::VelUIPane* pane)
{
  return new VelUI::VelUILeftAlignLayout(pane, 0, kSizeHintStandard, kSizeHintStandard);
}

// The value of the item a popup shows: each item carries its stored value as its command, and
// a stored value that no item carries shows as an extra item of its own (SelectStoredValue).
int32_t ShownValue(const VelUI::VelUIPanePopup& popup)
{
  // No selection, or an index outside the items, reads as 0, so GetCommandID is asked only about
  // items that exist. The result is the command and not the position: in the corners popup the
  // third item, index 2, gives 3.
  const int item = popup.GetSelectedItem();
  return item >= 0 && item < popup.GetNumberOfItems() ? static_cast<int32_t>(popup.GetCommandID(item)) : 0;
}

} // namespace

// The controls write to the step in two ways. Check boxes, distance fields, the version popup and
// the apply-on pane are built on the activity's own values. The number fields work on models held
// here and reach the parameters only in CommitChangesSelf, while the other popups are copied by
// the listener when they change. The pane keeps references into the activity, which must therefore
// outlive it.
class TrappingActivityPane : public Halix::ActivityPane {
public:
  TrappingActivityPane(VelUI::VelUIPane* parent, TrappingActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mTrapping(activity), mThreshold(20), mBlackMargin(85),
      mIntensity(100), mMiter(4.0)
  {
    // The three percentages share the range 0 to 100. The parameters themselves are not held to
    // it, which is why the stored numbers are kept apart in mStored.
    for (StepKernel::IntegerProperty* model : {&mThreshold, &mBlackMargin, &mIntensity}) {
      model->SetMinimumValue(0);
      model->SetMaximumValue(100);
    }
    mMiter.SetMinimumValue(1.0);
    mMiter.SetMaximumValue(4.0);
    TrappingActivity::TrapParameters& p = activity.GetTrapParameters();

    // Pushed before the first caption is made, so that the header and the three tab builders look
    // up their keys under this setup; it is popped once the layout is set.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* header = new VelUI::VelUIGridLayout(3, 8, 5, 5);
    header->SetColumnProportion(0, 0);
    mRemoveTraps = CheckBox(this, p.RemoveTraps, "REMOVE TRAPS FIRST", "TRem");
    header->SetItem(1, 0, mRemoveTraps, kSizeHintFill, kSizeHintStandard);
    header->SetItem(0, 1, Label(this, "TRAPPER VERSION", "TVer"), kSizeHintFill, kSizeHintStandard);
    // Built on the activity's version model, so a choice is already in that model when the
    // listener runs, and UpdateAfterVersionChanged reads it from there and not from the popup.
    mVersion = new HalixPopup(this, activity.GetVersionModel(), GetLink(FourCC("TVer")));
    header->SetItem(1, 1, LeftAligned(mVersion));
    header->SetItem(0, 2, Label(this, "INSERT TRAPS", "TOut"), kSizeHintFill, kSizeHintStandard);
    mInsertTraps = Popup(this, "TOut", {"BLENDED", "OPAQUE"});
    header->SetItem(1, 2, LeftAligned(mInsertTraps));
    auto* output = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    mFlattenButton = new VelUI::VelUIPaneButton(this, 0, VelSys::Uni16StringFromUTF8("..."));
    output->AddItem(mFlattenButton, 0, kSizeHintStandard, kSizeHintStandard);
    output->AddItem(new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                                     GetLink(FourCC("Tmpl"))),
                    0, kSizeHintStandard, kSizeHintStandard);
    mTemplate = new Halix::TemplateButton(this, activity.GetOpaqueTrapTemplate(), GetLink(FourCC("Tmpl")));
    output->AddItem(mTemplate, 0, kSizeHintStandard, kSizeHintStandard);
    header->SetItem(2, 2, output);
    header->SetItem(0, 3, Label(this, "APPLY_ON", "AAll"), kSizeHintFill, kSizeHintStandard);
    mApplyOn = new RunModePane(this, activity.GetApplyOn(), GetLink(FourCC("AAll")));
    header->SetItem(1, 3, mApplyOn, kSizeHintFill, kSizeHintStandard);
    // The three builders below also fill the control members that the listener registration and
    // the state updates use, so they must run before either.
    auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
    CreateTrapDistancePane(tabs->AppendTabPane(Text("DISTANCE")));
    CreateDirectionPane(tabs->AppendTabPane(Text("DIRECTION")));
    CreateInputPane(tabs->AppendTabPane(Text("SPECIALS")));
    header->SetItemOnRange(0, 2, 4, 4, tabs, kSizeHintFill, kSizeHintFill);
    // Row 4 holds the tabs and is the one given a proportion here, so spare height is meant for
    // them and not for the rows above.
    header->SetRowProportion(4, 1);
    SetLayout(header);
    // Counterpart of PushLocalizationSetup above. It has to stay behind the last caption lookup of
    // this constructor.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // Registered only now because the tab builders have just set these pointers. The list type is
    // spelled out since the controls have different classes and a bare braced list could not be
    // deduced. A new control whose change must update other controls or parameters has to be added
    // here as well as in ListenToMessageSelf.
    for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{
             mVersion, mInsertTraps, mFlattenButton, mIntoColor, mIntoBlack, mIntoCT, mColorError, mBlackError,
             mCorners, mClipTraps, mThresholdEntry, mBlackMarginEntry, mIntensityEntry, mKeepAway, mSplitGradations,
             mGradationMode, mTrapImages, mAllSeparations, mImageToImage, mImageMode, mPairsButton, mDetectGaps,
             mVectorize, mMaximumSize, mWhiteFrame, mHandleAsOne})
      pane->AddListener(this);

    // Fills the old-value slots from the step as it was opened, so that a later version change has
    // the user's values to give back even if nothing else was edited before.
    p.SaveParameters();
    // Taken from the parameters and not from the models, because a model has limits and may not
    // hold an out-of-range number unchanged.
    mStored = {p.MitreRatio, p.Threshold, p.BlackMargin, p.Intensity};
    mShownIntoColor = p.DistanceIntoColor;
    // From here the models and popups are loaded from the parameters. This has to be finished
    // before mShown is read back from them, or the commit would take the loading itself for an
    // edit by the operator.
    mMiter.SetValue(p.MitreRatio);
    mThreshold.SetValue(p.Threshold);
    mBlackMargin.SetValue(p.BlackMargin);
    mIntensity.SetValue(p.Intensity);
    mMiterEntry->Update();
    for (Halix::IntegerEditEntry* entry : {mThresholdEntry, mBlackMarginEntry, mIntensityEntry})
      entry->Update();
    // Selection goes by stored value, not by position: corners stored as 3 select SQUARE, the
    // third item.
    mCorners->SelectStoredValue(0, p.Corners);
    mInsertTraps->SelectStoredValue(0, p.OutputTrapsOpaque);
    mColorError->SelectStoredValue(0, p.ColorCenterError);
    mBlackError->SelectStoredValue(0, p.BlackCenterError);
    mGradationMode->SelectStoredValue(0, p.SpreadGradationIntoFlat);
    mImageMode->SelectStoredValue(0, p.TrapCTMode);
    // What the controls show now is what the commit writes back unless the operator changes it.
    mShown = {mMiter.GetValue(), mThreshold.GetValue(), mBlackMargin.GetValue(), mIntensity.GetValue(),
              ShownValue(*mInsertTraps), ShownValue(*mColorError), ShownValue(*mBlackError),
              ShownValue(*mGradationMode), ShownValue(*mImageMode)};
    // Showing a step changes none of its values: the version rule is applied to the controls'
    // states here, and to the values only when the operator chooses a version.
    UpdateAfterVersionChanged(false);
  }

  // Stops the messages first, while the members are still alive; otherwise a control could report
  // to a pane that is already partly destroyed.
  ~TrappingActivityPane() override { StopListening(); }

  // Handles 'pvlu' from the popups, 'pval' from the into-colour distance and 'phit' from buttons
  // and check boxes. Whether or not a branch matched, the message is then passed on to the base
  // class, whose answer is returned.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    TrappingActivity::TrapParameters& p = mTrapping.GetTrapParameters();
    // The sender is known only as a Broadcaster, and that part of a control need not lie at the
    // control's own address, so both sides are compared as Broadcaster pointers.
    auto is = [sender](const VelUI::VelUIPane* pane) { return sender == static_cast<const VelSys::Broadcaster*>(pane); };
    if (message == FourCC("pvlu")) {
      if (is(mVersion)) {
        // The operator has chosen a version, so the values it rules are changed too; the
        // constructor passes false to leave them alone.
        UpdateAfterVersionChanged(true);
      } else if (is(mInsertTraps)) {
        p.OutputTrapsOpaque = ShownValue(*mInsertTraps);
        mFlattenButton->SetEnabled(p.OutputTrapsOpaque == 1);
        mTemplate->SetEnabled(p.OutputTrapsOpaque == 1);
        mTrapping.SetActivityDirty(true);
      } else if (is(mColorError)) {
        // A new colour error overwrites the black one, even if black was set to another value
        // before. For a different black error the operator has to choose colour first and black
        // afterwards.
        p.ColorCenterError = ShownValue(*mColorError);
        p.BlackCenterError = p.ColorCenterError;
        mBlackError->SelectStoredValue(0, p.BlackCenterError);
        mTrapping.SetActivityDirty(true);
      } else if (is(mBlackError)) {
        p.BlackCenterError = ShownValue(*mBlackError);
        mTrapping.SetActivityDirty(true);
      } else if (is(mCorners)) {
        p.Corners = ShownValue(*mCorners);
        // The miter ratio can be edited only while the corners are mitered, stored as 0.
        mMiterEntry->SetEnabled(p.Corners == 0);
        mTrapping.SetActivityDirty(true);
      } else if (is(mGradationMode)) {
        p.SpreadGradationIntoFlat = ShownValue(*mGradationMode);
        // The gradation mode is among the fields with an old-value slot. Saving at once makes this
        // choice the one given back after a version that forces another.
        p.SaveParameters();
        mTrapping.SetActivityDirty(true);
      } else if (is(mImageMode)) {
        p.TrapCTMode = ShownValue(*mImageMode);
        mTrapping.SetActivityDirty(true);
      }
    } else if (message == FourCC("pval") && is(mIntoColor)) {
      // A refused entry shows the old value again: only a new distance is copied.
      if (p.DistanceIntoColor == mShownIntoColor)
        return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
      // Remembering the new distance first makes a repeated message with the same number end in
      // the early return above, so black and CT distances that were set apart from colour
      // afterwards are not overwritten again.
      mShownIntoColor = p.DistanceIntoColor;
      // Black and CT follow the colour distance. With colour 100, black 50 and CT 70, entering 120
      // for colour sets all three to 120.
      p.DistanceIntoBlack = p.DistanceIntoColor;
      p.DistanceIntoCT = p.DistanceIntoColor;
      // Must come after the copies: it compares the black distance with the colour one, finds them
      // equal now, and so disables the black error and brings it in line with the colour error.
      UpdateCenterErrorState();
      // The two fields edit the parameters in place but do not see the assignment above, so their
      // text is refreshed by hand.
      mIntoBlack->UpdateString();
      mIntoCT->UpdateString();
    } else if (message == FourCC("phit")) {
      if (is(mFlattenButton)) {
        // The window gets the step besides the options, so no dirty mark is set in this branch,
        // unlike for the pairs below.
        DoShowModalWindow(CreateFlattenOptionsWindow(mTrapping.GetFlattenOptions(), mTrapping));
      } else if (is(mPairsButton)) {
        (new Halix::TrappingPairsWindow(mTrapping.GetTrappingPairs()))->OpenModal();
        // Marked without asking whether the window changed a pair, so merely opening it also
        // counts as a change.
        mTrapping.SetActivityDirty(true);
      } else if (is(mWhiteFrame) || is(mHandleAsOne)) {
        // Both boxes decide whether the maximum size can be edited, and each has an old-value slot
        // that only the version allowing the box may write; UpdateSmallObjects does both.
        UpdateSmallObjects();
      } else if (is(mClipTraps) || is(mSplitGradations) || is(mAllSeparations)) {
        // The boxes are built on the parameter fields, so only the old-value slots are left to
        // bring up to date.
        p.SaveParameters();
      } else if (is(mTrapImages)) {
        // The all-separations option depends on image trapping being on. Its own value is kept
        // while it is disabled, so it shows again as it was when images are trapped once more.
        mAllSeparations->SetEnabled(p.TrapperVersionValue != TrappingActivity::kFourStage && p.TrapCT != 0);
        p.SaveParameters();
      }
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // Compares what the controls hold now with mShown. Popups go through `copy`, which leaves the
  // field alone when nothing differs; numbers go through `number`, which writes in both cases.
  void CommitChangesSelf() override
  {
    // A value the operator left alone keeps its stored form, also one outside a control's range.
    TrappingActivity::TrapParameters& p = mTrapping.GetTrapParameters();
    // Leaving the field untouched is enough for popups, because the listener has already written
    // each change of these five, including one back to the first choice.
    auto copy = [](int32_t& field, int now, int shown) {
      if (now != shown)
        field = now;
    };
    copy(p.OutputTrapsOpaque, ShownValue(*mInsertTraps), mShown.insertTraps);
    copy(p.ColorCenterError, ShownValue(*mColorError), mShown.colorError);
    copy(p.BlackCenterError, ShownValue(*mBlackError), mShown.blackError);
    // The number fields are written by this commit alone: one typed back as it was shown stores
    // the value stored then again, where a change committed before would stay.
    p.MitreRatio = mMiter.GetValue() != mShown.miter ? static_cast<float>(mMiter.GetValue()) : mStored.miter;
    // If a stored 120 were shown as 100, typing 80 and committing stores 80; typing 100 again and
    // committing brings back 120. Skipping the write, as `copy` does, would leave the 80 in place.
    auto number = [](int32_t& field, int now, int shown, int32_t stored) { field = now != shown ? now : stored; };
    number(p.Threshold, mThreshold.GetValue(), mShown.threshold, mStored.threshold);
    number(p.BlackMargin, mBlackMargin.GetValue(), mShown.blackMargin, mStored.blackMargin);
    number(p.Intensity, mIntensity.GetValue(), mShown.intensity, mStored.intensity);
    copy(p.SpreadGradationIntoFlat, ShownValue(*mGradationMode), mShown.gradationMode);
    copy(p.TrapCTMode, ShownValue(*mImageMode), mShown.imageMode);
  }

private:
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }

  // Callers give a caption the same link code as the control it belongs to, such as "DCol" for
  // both. Within the class the name Label means this function, so the control type has to be
  // written Halix::Label.
  Halix::Label* Label(VelUI::VelUIPane* parent, const char* key, const char* link)
  {
    return new Halix::Label(parent, Text(key), GetLink(FourCC(link)));
  }

  // The box keeps working on `value`, so pass a field that lives as long as the pane, such as one
  // of the step's parameters, and not a local copy.
  HalixCheckBox* CheckBox(VelUI::VelUIPane* parent, int32_t& value, const char* key, const char* link)
  {
    return new HalixCheckBox(parent, value, Text(key), GetLink(FourCC(link)));
  }

  // Each item carries the value it stores: 0, 1, ... unless `values` names them.
  HalixPopup* Popup(VelUI::VelUIPane* parent, const char* link, std::initializer_list<const char*> keys,
                    std::initializer_list<unsigned int> values = {})
  {
    auto* popup = new HalixPopup(parent, GetLink(FourCC(link)));
    unsigned int id = 0;
    // `values` must be empty or as long as `keys`: {0, 1, 3} gives SQUARE the 3. If it ran out
    // early, the remaining items would count from 0 again and share commands with earlier ones.
    const unsigned int* value = values.begin();
    for (const char* key : keys)
      popup->AddString(Text(key), value != values.end() ? *value++ : id++);
    return popup;
  }

  // Fills a centre error popup whose commands are the stored codes: 0 for OFF, then 1 for "15 %"
  // up to 6 for "0.5 %". The order of the texts therefore defines what is stored, and a new step
  // may only be added at the end without changing the meaning of existing values.
  void CreateErrorOptions(HalixPopup* popup) const
  {
    popup->AddString(Text("OFF"), 0);
    unsigned int id = 1;
    for (const char* text : {"15 %", "8 %", "4 %", "2 %", "1 %", "0.5 %"})
      popup->AddString(VelSys::Uni16StringFromUTF8(text), id++);
  }

  // Builds the DISTANCE tab as a grid: one row for each of the three distances, with a centre
  // error beside colour and black, then the corners with their miter ratio and the clipping
  // option.
  void CreateTrapDistancePane(VelUI::VelUIPaneContaining* tab)
  {
    TrappingActivity::TrapParameters& p = mTrapping.GetTrapParameters();
    auto* grid = new VelUI::VelUIGridLayout(3, 10, 10, 10);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    for (auto [column, key] : {std::pair{1u, "DISTANCE"}, std::pair{2u, "CENTER ERROR"}}) {
      auto* title = new VelUI::VelUIPaneStaticText(tab, 0, Text(key), VelUI::kTextAlignLeft);
      title->SetFontWeight(VelUI::kFontBold);
      grid->SetItem(column, 0, title, kSizeHintFill, kSizeHintStandard);
    }
    // Makes the caption and field of one row. The field edits `value` directly, so distances need
    // no part in CommitChangesSelf; the field is returned for the listener and for later
    // refreshes.
    auto distance = [&](unsigned int row, const char* key, const char* link, int32_t& value) {
      grid->SetItem(0, row, Label(tab, key, link), kSizeHintFill, kSizeHintStandard);
      auto* field = new UnitDistanceEdit(tab, value, GetLink(FourCC(link)), false);
      grid->SetItem(1, row, field, kSizeHintFill, kSizeHintStandard);
      return field;
    };
    mIntoColor = distance(1, "INTO COLOR", "DCol", p.DistanceIntoColor);
    mColorError = new HalixPopup(tab, GetLink(FourCC("TCCe")));
    CreateErrorOptions(mColorError);
    grid->SetItem(2, 1, LeftAligned(mColorError));
    mIntoBlack = distance(2, "INTO BLACK", "DBlk", p.DistanceIntoBlack);
    mBlackError = new HalixPopup(tab, GetLink(FourCC("TBCe")));
    CreateErrorOptions(mBlackError);
    grid->SetItem(2, 2, LeftAligned(mBlackError));
    mIntoCT = distance(3, "INTO CT", "DCT_", p.DistanceIntoCT);
    grid->SetItem(0, 4, new VelUI::VelUIAreaLayout(1, 20));
    grid->SetItem(0, 5, Label(tab, "CORNERS", "Corn"), kSizeHintFill, kSizeHintStandard);
    // Square is stored as 3.
    mCorners = Popup(tab, "Corn", {"MITERED", "ROUNDED", "SQUARE"}, {0, 1, 3});
    grid->SetItem(1, 5, LeftAligned(mCorners));
    auto* miter = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    miter->AddItem(Label(tab, "MITER", "TMat"), 0, kSizeHintStandard, kSizeHintStandard);
    // Works on mMiter, a double with limits, and not on the float parameter; the commit converts
    // the ratio back.
    mMiterEntry = new Halix::DoubleEditEntry(tab, mMiter, GetLink(FourCC("TMat")), 2);
    mMiterEntry->SetPrototypeText(std::string("123456"));
    miter->AddItem(mMiterEntry, 0, kSizeHintStandard, kSizeHintStandard);
    grid->SetItem(2, 5, miter);
    mClipTraps = CheckBox(tab, p.ClipChokes, "CLIP TRAPS", "TCli");
    grid->SetItem(1, 6, mClipTraps, kSizeHintFill, kSizeHintStandard);
    tab->SetLayout(grid);
  }

  // Builds the DIRECTION tab from three groups, for colour, gradations and images, with the pairs
  // button below them. The percentages use the pane's models, while the check boxes are tied to
  // the parameters.
  void CreateDirectionPane(VelUI::VelUIPaneContaining* tab)
  {
    TrappingActivity::TrapParameters& p = mTrapping.GetTrapParameters();
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);

    auto* color = new VelUI::VelUIPaneLabelledGroup(tab, 0, Text("COLOR"));
    auto* colorGrid = new VelUI::VelUIGridLayout(2, 4, 5, 5);
    colorGrid->SetColumnProportion(0, 0);
    // Makes one captioned number row. Since the entry edits a model of the pane, a further number
    // added here also needs a load in the constructor, a place in mShown and mStored, and a line
    // in the commit.
    auto entry = [&](unsigned int row, const char* key, const char* link, StepKernel::IntegerProperty& model) {
      colorGrid->SetItem(0, row, Label(color, key, link), kSizeHintFill, kSizeHintStandard);
      auto* field = new Halix::IntegerEditEntry(color, model, GetLink(FourCC(link)));
      colorGrid->SetItem(1, row, LeftAligned(field));
      return field;
    };
    mThresholdEntry = entry(0, "SEPARATION THRESHOLD", "TTrh", mThreshold);
    mBlackMarginEntry = entry(1, "BLACK MARGIN", "TBMa", mBlackMargin);
    mIntensityEntry = entry(2, "TRAP INTENSITY", "TrIn", mIntensity);
    mKeepAway = CheckBox(color, p.KeepAwayRichBlack, "KEEP AWAY RICH BLACK", "CRBW");
    colorGrid->SetItem(1, 3, mKeepAway, kSizeHintFill, kSizeHintStandard);
    color->SetLayout(colorGrid);
    box->AddItem(color, 0, kSizeHintFill, kSizeHintStandard);

    auto* gradations = new VelUI::VelUIPaneLabelledGroup(tab, 0, Text("GRADATIONS"));
    auto* gradationGrid = new VelUI::VelUIGridLayout(2, 2, 5, 5);
    gradationGrid->SetColumnProportion(0, 0);
    mSplitGradations = CheckBox(gradations, p.SplitGradation, "SPLIT GRADATIONS", "Sgra");
    gradationGrid->SetItem(1, 0, mSplitGradations, kSizeHintFill, kSizeHintStandard);
    gradationGrid->SetItem(0, 1, Label(gradations, "GRADATION MODE", "SgrF"), kSizeHintFill, kSizeHintStandard);
    // The order gives the stored values: 0 steps into gradations, 1 goes toward the flat tint. The
    // image mode popup below follows the same pattern.
    mGradationMode = Popup(gradations, "SgrF", {"STEP INTO GRADATIONS", "ALWAYS TOWARD FLAT"});
    gradationGrid->SetItem(1, 1, LeftAligned(mGradationMode));
    gradations->SetLayout(gradationGrid);
    box->AddItem(gradations, 0, kSizeHintFill, kSizeHintStandard);

    auto* images = new VelUI::VelUIPaneLabelledGroup(tab, 0, Text("IMAGES"));
    auto* imageGrid = new VelUI::VelUIGridLayout(3, 4, 5, 5);
    imageGrid->SetColumnProportion(0, 0);
    imageGrid->SetColumnProportion(1, 0);
    mTrapImages = CheckBox(images, p.TrapCT, "TRAP IMAGES", "TrCT");
    imageGrid->SetItemOnRange(0, 1, 0, 0, mTrapImages, kSizeHintFill, kSizeHintStandard);
    imageGrid->SetItem(0, 1, new VelUI::VelUIAreaLayout(20, 10));
    mAllSeparations = CheckBox(images, p.CTAllSeparations, "ALL SEPARATIONS", "TCTa");
    imageGrid->SetItem(2, 0, mAllSeparations, kSizeHintFill, kSizeHintStandard);
    mImageToImage = CheckBox(images, p.TrapCTToCT, "IMAGE TO IMAGE", "TCtC");
    imageGrid->SetItem(2, 1, mImageToImage, kSizeHintFill, kSizeHintStandard);
    imageGrid->SetItem(1, 2, Label(images, "IMAGE MODE", "TCTm"), kSizeHintFill, kSizeHintStandard);
    mImageMode = Popup(images, "TCTm", {"STEP INTO IMAGES", "ALWAYS TOWARD IMAGE"});
    imageGrid->SetItem(2, 2, LeftAligned(mImageMode));
    images->SetLayout(imageGrid);
    box->AddItem(images, 0, kSizeHintFill, kSizeHintStandard);

    mPairsButton = new VelUI::VelUIPaneButton(tab, 0, Text("TRAPPING PAIRS"));
    box->AddItem(LeftAligned(mPairsButton), 0);
    tab->SetLayout(box);
  }

  // Builds the SPECIALS tab. Its controls all edit the parameters in place, so nothing from this
  // tab is written by the commit.
  void CreateInputPane(VelUI::VelUIPaneContaining* tab)
  {
    TrappingActivity::TrapParameters& p = mTrapping.GetTrapParameters();
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 15, 5);
    auto* input = new VelUI::VelUIPaneLabelledGroup(tab, 0, Text("INPUT"));
    auto* inputBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 15, 10);
    mDetectGaps = CheckBox(input, p.DetectSmallGaps, "DETECT SMALL GAPS", "TSma");
    inputBox->AddItem(mDetectGaps, 0, kSizeHintFill, kSizeHintStandard);
    mVectorize = CheckBox(input, p.VectorizeOpacityMasks, "VECTORIZE OPACITY MASKS", "TVec");
    inputBox->AddItem(mVectorize, 0, kSizeHintFill, kSizeHintStandard);
    input->SetLayout(inputBox);
    box->AddItem(input, 0, kSizeHintFill, kSizeHintStandard);

    auto* small = new VelUI::VelUIPaneLabelledGroup(tab, 0, Text("SMALL OBJECTS"));
    auto* smallGrid = new VelUI::VelUIGridLayout(2, 3, 15, 10);
    smallGrid->SetColumnProportion(0, 0);
    smallGrid->SetItem(0, 0, Label(small, "MAXIMUM SIZE", "TWFS"), kSizeHintFill, kSizeHintStandard);
    mMaximumSize = new TextUnitEdit(small, p.WhiteFrameMaxSize, GetLink(FourCC("TWFS")));
    mMaximumSize->SetPrototypeText(std::string("123456789"));
    smallGrid->SetItem(1, 0, LeftAligned(mMaximumSize));
    mWhiteFrame = CheckBox(small, p.WhiteFrame, "ADD WHITE FRAME", "TWFr");
    smallGrid->SetItem(1, 1, mWhiteFrame, kSizeHintFill, kSizeHintStandard);
    mHandleAsOne = CheckBox(small, p.HandleAsOne, "HANDLE AS ONE", "TOne");
    smallGrid->SetItem(1, 2, mHandleAsOne, kSizeHintFill, kSizeHintStandard);
    small->SetLayout(smallGrid);
    box->AddItem(small, 0, kSizeHintFill, kSizeHintStandard);
    tab->SetLayout(box);
  }

  // Keeps the black error tied to the colour error while both distances are equal. It may change a
  // parameter, so it is called after an edit and not while the pane is being opened.
  void UpdateCenterErrorState()
  {
    TrappingActivity::TrapParameters& p = mTrapping.GetTrapParameters();
    mBlackError->SetEnabled(p.DistanceIntoBlack != p.DistanceIntoColor
                            && p.TrapperVersionValue != TrappingActivity::kFourStage);
    // The popup is selected again only when the value really changes, for example from black 4 to
    // colour 2 once both distances are the same.
    if (p.DistanceIntoBlack == p.DistanceIntoColor && p.BlackCenterError != p.ColorCenterError) {
      p.BlackCenterError = p.ColorCenterError;
      mBlackError->SelectStoredValue(0, p.BlackCenterError);
    }
  }

  // Saves the small-object option that the working version lets the operator set, and enables the
  // maximum size while that option is on. It relies on TrapperVersionValue being current.
  void UpdateSmallObjects()
  {
    TrappingActivity::TrapParameters& p = mTrapping.GetTrapParameters();
    // Only the option open to the operator is saved. Under another version the field may hold a
    // forced value, and saving that would lose the user's choice: with the white frame on in
    // kCommercial the slot gets 1, and kPackaging leaves that 1 alone.
    if (p.TrapperVersionValue == TrappingActivity::kCommercial)
      p.OldWhiteFrame = p.WhiteFrame;
    else if (p.TrapperVersionValue == TrappingActivity::kFourStage)
      p.OldHandleAsOne = p.HandleAsOne;
    // In kPackaging neither side can hold, so the size stays disabled whatever the two options
    // contain.
    mMaximumSize->SetEnabled((p.TrapperVersionValue == TrappingActivity::kFourStage && p.HandleAsOne != 0)
                             || (p.TrapperVersionValue == TrappingActivity::kCommercial && p.WhiteFrame != 0));
  }

  // With `apply`, the chosen version forces or gives back the values it rules first; in every
  // case the controls show the values and the version's enabled states.
  void UpdateAfterVersionChanged(bool apply)
  {
    TrappingActivity::TrapParameters& p = mTrapping.GetTrapParameters();
    // Read from the model and not from TrapperVersionValue, which still holds the previous version
    // when the operator has just chosen another.
    const int32_t version = mTrapping.GetVersionModel().GetValue();
    if (apply) {
      // Has to run before the controls are refreshed and before the states below are worked out,
      // as those depend on values that the version may just have changed, such as Corners and
      // TrapCT.
      p.ApplyTrapperVersion(version);
      // The fields were changed behind the controls, so the boxes and popups are told to show them
      // again. A further field ruled by the version needs its control refreshed here too.
      for (HalixCheckBox* box : {mSplitGradations, mClipTraps, mTrapImages, mAllSeparations, mImageToImage,
                                 mWhiteFrame, mHandleAsOne})
        box->UpdateCheck();
      mGradationMode->SelectStoredValue(0, p.SpreadGradationIntoFlat);
      mCorners->SelectStoredValue(0, p.Corners);
      mImageMode->SelectStoredValue(0, p.TrapCTMode);
      mBlackError->SelectStoredValue(0, p.BlackCenterError);
      mTrapping.SetActivityDirty(true);
    } else {
      // Records the version without forcing any field, since UpdateSmallObjects below and the
      // listener later decide by TrapperVersionValue.
      p.TrapperVersionValue = version;
    }
    const bool fourStage = version == TrappingActivity::kFourStage;
    // Repeats only the enabling condition of UpdateCenterErrorState. Calling that function would
    // also align the black error with the colour error, and so change a step that is merely being
    // shown.
    mBlackError->SetEnabled(p.DistanceIntoBlack != p.DistanceIntoColor && !fourStage);
    mSplitGradations->SetEnabled(!fourStage);
    mGradationMode->SetEnabled(!fourStage);
    mClipTraps->SetEnabled(!fourStage);
    mCorners->SetEnabled(!fourStage);
    mMiterEntry->SetEnabled(p.Corners == 0);
    mVectorize->SetEnabled(fourStage);
    mTrapImages->SetEnabled(!fourStage);
    // Two conditions must hold: a version other than four-stage, and image trapping switched on.
    // The listener repeats the same test when the image box is hit.
    mAllSeparations->SetEnabled(!fourStage && p.TrapCT != 0);
    mImageToImage->SetEnabled(fourStage);
    mImageMode->SetEnabled(fourStage);
    mWhiteFrame->SetEnabled(version == TrappingActivity::kCommercial);
    mHandleAsOne->SetEnabled(fourStage);
    // Relies on TrapperVersionValue, which both branches above have set by now.
    UpdateSmallObjects();
    mInsertTraps->SetEnabled(fourStage);
    // The flattening options can be opened only for opaque output in the four-stage version;
    // blended output, 0, keeps the button disabled.
    mFlattenButton->SetEnabled(fourStage && p.OutputTrapsOpaque == 1);
    mTemplate->SetEnabled(fourStage);
    mDetectGaps->SetEnabled(fourStage);
  }

  // The control values read back right after loading, used by the commit to tell an edit from an
  // untouched control. It covers the values the commit writes; Corners is absent because the
  // listener alone stores it.
  struct Shown {
    double miter = 0;
    int threshold = 0;
    int blackMargin = 0;
    int intensity = 0;
    int insertTraps = 0;
    int colorError = 0;
    int blackError = 0;
    int gradationMode = 0;
    int imageMode = 0;
  };

  // The number fields' values as stored when the pane was made.
  struct Stored {
    // Kept as float, the parameter's own type, so an untouched ratio goes back exactly as it was
    // stored, without a detour through the double model.
    float miter = 0;
    int32_t threshold = 0;
    int32_t blackMargin = 0;
    int32_t intensity = 0;
  };

  TrappingActivity& mTrapping;
  // Edit models for the number fields. They are apart from the parameters, so what is typed
  // reaches the step only with a commit.
  StepKernel::IntegerProperty mThreshold;
  StepKernel::IntegerProperty mBlackMargin;
  StepKernel::IntegerProperty mIntensity;
  StepKernel::DoubleProperty mMiter;
  Shown mShown;
  Stored mStored;
  int32_t mShownIntoColor = 0; // the into-colour distance last copied, or as shown first
  // The control pointers are null until the constructor and its tab builders have set them; code
  // that uses them must run after that.
  HalixCheckBox* mRemoveTraps = nullptr;
  HalixPopup* mVersion = nullptr;
  HalixPopup* mInsertTraps = nullptr;
  VelUI::VelUIPaneButton* mFlattenButton = nullptr;
  Halix::TemplateButton* mTemplate = nullptr;
  RunModePane* mApplyOn = nullptr;
  UnitDistanceEdit* mIntoColor = nullptr;
  UnitDistanceEdit* mIntoBlack = nullptr;
  UnitDistanceEdit* mIntoCT = nullptr;
  HalixPopup* mColorError = nullptr;
  HalixPopup* mBlackError = nullptr;
  HalixPopup* mCorners = nullptr;
  Halix::DoubleEditEntry* mMiterEntry = nullptr;
  HalixCheckBox* mClipTraps = nullptr;
  Halix::IntegerEditEntry* mThresholdEntry = nullptr;
  Halix::IntegerEditEntry* mBlackMarginEntry = nullptr;
  Halix::IntegerEditEntry* mIntensityEntry = nullptr;
  HalixCheckBox* mKeepAway = nullptr;
  HalixCheckBox* mSplitGradations = nullptr;
  HalixPopup* mGradationMode = nullptr;
  HalixCheckBox* mTrapImages = nullptr;
  HalixCheckBox* mAllSeparations = nullptr;
  HalixCheckBox* mImageToImage = nullptr;
  HalixPopup* mImageMode = nullptr;
  VelUI::VelUIPaneButton* mPairsButton = nullptr;
  HalixCheckBox* mDetectGaps = nullptr;
  HalixCheckBox* mVectorize = nullptr;
  TextUnitEdit* mMaximumSize = nullptr;
  HalixCheckBox* mWhiteFrame = nullptr;
  HalixCheckBox* mHandleAsOne = nullptr;
};

// Each call makes a new pane on this same step, so edits go to the step's own values and not to a
// copy. The step must stay alive until the pane is gone.
VelUI::VelUIPane* TrappingActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new TrappingActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor
