/*
 * Implements a processing step that repeats artwork in a grid, with the pane that edits it. The
 * activity's constructor ties its members to four-character parameter keys, and CreateActivityPane
 * builds a pane whose controls work on those members. What the controls do not write themselves
 * goes through ListenToMessageSelf: the fill direction, the steps that react to a new angle, and
 * the window for the file settings. The pane's models have to be alive while its controls exist,
 * which governs both the order of its members and its destructor.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/StepRepeatGroups.h"
#include "Activities/StepRepeatPaneSupport.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RepeatSettings.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/NumericPropertyModels.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneSpinButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUISpinModel.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

// Runs parallel to sStartCornerDescriptions: position 2 holds value 2 and is "BottomLeft". Both
// lists need the same order, and the descriptions end with a nullptr that has no value here.
const int32_t sStartCornerTable[] = {0, 1, 2, 3};
const char* const sStartCornerDescriptions[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", nullptr};

// A value for SetSelection, not a position in the list. The 4 in the declaration of mBox is a
// starting position and means the ArtBox entry there.
constexpr int32_t kTrimBox = 4;

using VelSys::FourCC;

// A count as the spin buttons step it: one up or down within the property's range; a step is
// the user's edit.
class CountSpinModel : public Halix::IntegerPropertyModel, public VelUI::VelUISpinModel {
public:
  // The property is the one shown by the edit field beside the spin button, so typing and stepping
  // change the same count.
  CountSpinModel(StepKernel::IntegerProperty& count, StepKernel::Activity& activity)
    : IntegerPropertyModel(count), mActivity(activity)
  {
  }
  void Increment() override { StepBy(1); }
  void Decrement() override { StepBy(-1); }

private:
  void StepBy(int step)
  {
    StepKernel::IntegerProperty& count = GetProperty();
    // Widened before the addition: 2147483647 plus 1 becomes 2147483648 and compares as above the
    // maximum, where a 32-bit sum would overflow.
    const int64_t value = static_cast<int64_t>(count.GetValue()) + step;
    // A step past either limit is dropped and does not mark the activity dirty. With the pane's
    // minimum of 0, Decrement at 1 stores 0, and at 0 it computes -1 and returns here.
    if (value < count.mMinimum || value > count.mMaximum)
      return;
    count.SetValue(static_cast<int32_t>(value));
    mActivity.SetActivityDirty(true);
  }

  StepKernel::Activity& mActivity;
};

} // namespace

// The members are the storage behind both the parameters and the pane's controls, which refer to
// them directly. The activity therefore has to outlive a pane opened on it.
class GridSRActivity : public ProcessorActivity {
public:
  GridSRActivity() : ProcessorActivity(FourCC("SRGr"), "StepAndRepeat", 0), mOpenSettings(false)
  {
    // The keys identify the values in a stored step, and the pane repeats them in its Link calls.
    // A key changed here has to be changed there too, and steps stored under the old key would no
    // longer match.
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("CylC"), &mVerticalSize, "VerticalSize"));
    parameters.push_back(new ActivityParameter(4096, FourCC("CylL"), &mHorizontalSize, "HorizontalSize"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Rpdv"), &mVerticalStep, "VerticalStep"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Rpdh"), &mHorizontalStep, "HorizontalStep"));
    parameters.push_back(new ActivityParameter(9, FourCC("BoxU"), &mBox, "UseBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("CuMa"), &mCutMarks, "CutMarks"));
    parameters.push_back(new ActivityParameter(9, FourCC("Nsta"), &mStartCorner, "StartCorner"));
    parameters.push_back(new ActivityParameter(0, FourCC("Ndir"), &mDirection, "Direction"));
    parameters.push_back(new ActivityParameter(14, FourCC("Nsna"), &mSnake, "Snake"));
    parameters.push_back(new ActivityParameter(14, FourCC("KpBl"), &mKeepBleeds, "KeepBleeds"));
    parameters.push_back(new ActivityParameter(14, FourCC("RMat"), &mFilenamesMustMatch, "FilenamesMustMatch"));
    parameters.push_back(new ActivityParameter(0, FourCC("RGAn"), &mGridAngle, "GridAngle"));
    parameters.push_back(new ActivityParameter(0, FourCC("NCoV"), &mVerticalCount, "VerticalCount"));
    parameters.push_back(new ActivityParameter(0, FourCC("NCoH"), &mHorizontalCount, "HorizontalCount"));
    parameters.push_back(new ActivityParameter(14, FourCC("PGsi"), &mPlacePagoraInSingleSeparation,
                                               "PlacePagoraInSingleSeparation"));
    mOpenSettings.AddParameters(parameters);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Apart from the page box, the members assigned directly here get the same values as their
  // initialisers. A new member needs a line here as well, or SetupDefaults would leave it at
  // whatever the instance held before.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mFilenamesMustMatch = 0;
    mBox.SetSelection(kTrimBox);
    mGridAngle = 0;
    mVerticalCount = mHorizontalCount = 1;
    mVerticalSize = mHorizontalSize = 0;
    mVerticalStep = mHorizontalStep = 0;
    mCutMarks = 0;
    mKeepBleeds = 0;
    mSnake = 0;
    mDirection = 0;
    mStartCorner.SetSelection(0);
    mPlacePagoraInSingleSeparation = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  // Nested so that it can bind controls to the activity's private members without accessors.
  class Pane;

  OpenPGFileSettings mOpenSettings;
  int32_t mVerticalSize = 0;
  int32_t mHorizontalSize = 0;
  int32_t mVerticalStep = 0;
  int32_t mHorizontalStep = 0;
  // Built at "ArtBox": a stored step without 'BoxU' keeps it.
  VelGen::PopupDataModel mBox{4, kPageBoxValues, kPageBoxDescriptions};
  int32_t mCutMarks = 0;
  VelGen::PopupDataModel mStartCorner{0, sStartCornerTable, sStartCornerDescriptions};
  int32_t mDirection = 0;  // 0 vertical, 1 horizontal
  int32_t mSnake = 0;
  int32_t mKeepBleeds = 0;
  int32_t mFilenamesMustMatch = 0;
  int32_t mGridAngle = 0;  // entry value 0 to 3: 0, 90, 180, 270 degrees
  int32_t mVerticalCount = 1;
  int32_t mHorizontalCount = 1;
  int32_t mPlacePagoraInSingleSeparation = 0;
};

// The grid of copies (counts, fill size, steps), the order in which it is filled, the angle,
// the page box and the options. The counts and the angle wait in the pane's own models until
// the commit; everything else is written at once.
class GridSRActivity::Pane : public Halix::ActivityPane {
public:
  // Takes angles in degrees as well as entry values.
  using AngleModel = RepeatSettings::AngleModel;

  Pane(VelUI::VelUIPane* parent, GridSRActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mGrid(activity), mVerticalSpin(mVerticalCount, activity),
      mHorizontalSpin(mHorizontalCount, activity), mSteps(activity.mVerticalStep, activity.mHorizontalStep)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Zero is a permitted count, although a new step starts with 1 by 1.
    for (StepKernel::IntegerProperty* count : {&mVerticalCount, &mHorizontalCount})
      count->SetMinimumValue(0);
    // Working copies: edits to the counts change these properties and leave the activity's numbers
    // alone until CommitChangesSelf copies them back.
    mVerticalCount.SetValue(activity.mVerticalCount);
    mHorizontalCount.SetValue(activity.mHorizontalCount);
    // A stored angle that no entry carries (45) is kept and shown as an extra item, not as 0.
    mAngle.SelectChoiceValue(activity.mGridAngle);

    // The texts are the tabular step and repeat's.
    VelUI::VelUIWindow* window = GetWindow();
    // The group builders look up their titles through Text, so they have to run between this push
    // and the pop below. Both are guarded by the same window pointer, which keeps them paired when
    // there is no window.
    if (window != nullptr)
      window->PushLocalizationSetup(FourCC("SRTb"), "PagoraProcessorUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(CreateLayoutGroup(), 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(CreateOrderGroup(), 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(CreateOptionsGroup(), 0, kSizeHintFill, kSizeHintStandard);
    mFileSettings = new VelUI::VelUIPaneButton(this, 0, Text("FILE_AND_FONTS_SETTINGS"));
    mFileSettings->AddListener(this);
    box->AddItem(mFileSettings, 0, kSizeHintFill, kSizeHintStandard);
    SetLayout(box);
    if (window != nullptr)
      window->PopLocalizationSetup();

    // The starting point for the first FollowAngle call. If entry 1 is stored and the user picks
    // 2, the steps must be told of a change from 1 to 2; left at its initial 0, this member would
    // report 0 to 2.
    mLastAngle = mAngle.GetValue();
    (activity.mDirection != 0 ? mHorizontal : mVertical)->Select();
    // The radio controls exist only after CreateOrderGroup has run, so their initial state is set
    // at the end.
    mStart->UpdateUI();
  }

  // The controls refer to models that are members of this pane, such as the counts, the spin
  // models and the angle. C++ destroys those members right after this body and before the base
  // class destructor, so the children are deleted here while the models still exist. Listening
  // stops first, so that no message reaches the pane while they go.
  ~Pane() override
  {
    StopListening();
    DeleteChildren(*this);
  }

  // Reacts to the angle popup, the direction buttons and the settings button, then passes the
  // message on to the base class whether or not it was handled here.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("pvlu") && sender == mAnglePopup) {
      // Lets the commit write the angle. From here on the popup's value replaces the stored one,
      // even if that was an angle without an entry.
      mAngleChosen = true;
      const int32_t angle = mAngle.GetValue();
      // Needs the old and the new angle, so mLastAngle is updated only afterwards. Going from
      // entry 0 to 1 and then to 3 calls this with (0, 1) and then (1, 3).
      mSteps.FollowAngle(mLastAngle, angle);
      mLastAngle = angle;
    } else if (message == FourCC("phit")) {
      // The state of mVertical decides, not the sender, so a message from either button gives the
      // same result.
      if (sender == mVertical || sender == mHorizontal)
        mGrid.mDirection = mVertical->IsSelected() ? 0 : 1;
      else if (sender == mFileSettings)
        EditOpenPagoraFileSettings(mGrid.mOpenSettings, mGrid);
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // A stored angle that no entry carries stays as stored until the user picks one.
  void CommitChangesSelf() override
  {
    // With 45 stored and no pick, the flag is still false and mGridAngle remains 45.
    if (mAngleChosen)
      mGrid.mGridAngle = mAngle.GetValue();
    mGrid.mVerticalCount = mVerticalCount.GetValue();
    mGrid.mHorizontalCount = mHorizontalCount.GetValue();
  }

private:
  // Depends on the localization setup pushed by the constructor, so it is meant for calls made
  // while the pane is being built.
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }
  Halix::ParameterLinkModel* Link(const char* key) const { return GetLink(FourCC(key)); }

  // Fills row 1 with the counts, row 2 with the fill size and row 3 with the steps.
  // CreateRepeatLayoutGroup supplies both the group and, through its second argument, the grid
  // that the rest is placed in.
  VelUI::VelUIPane* CreateLayoutGroup()
  {
    VelUI::VelUIGridLayout* grid = nullptr;
    VelUI::VelUIPane* group = CreateRepeatLayoutGroup(*this, grid);
    const struct {
      unsigned int column;
      StepKernel::IntegerProperty* count;
      CountSpinModel* spin;
      const char* key;
    } counts[] = {{1, &mVerticalCount, &mVerticalSpin, "NCoV"}, {3, &mHorizontalCount, &mHorizontalSpin, "NCoH"}};
    // Each count takes two columns, the field and the spin button next to it: the vertical count
    // uses columns 1 and 2, the horizontal one 3 and 4.
    for (const auto& c : counts) {
      Put(grid, c.column, 1, new Halix::IntegerEditEntry(group, *c.count, Link(c.key)));
      auto* spin = new VelUI::VelUIPaneSpinButton(group, 0);
      // The model is a member of the pane, one of the reasons why ~Pane deletes the controls
      // itself.
      spin->SetModel(c.spin);
      spin->SetConvertor(new VelUI::VelUIDefaultSpinConvertor);
      Put(grid, c.column + 1, 1, spin);
    }
    Put(grid, 0, 2, new Halix::Label(group, Text("FILL_SIZE"), nullptr));
    // Unlike the counts, the sizes are bound to the activity's own members, so an edit needs no
    // step in CommitChangesSelf.
    auto* verticalSize = new UnitDistanceEdit(group, mGrid.mVerticalSize, Link("CylC"), false);
    auto* horizontalSize = new UnitDistanceEdit(group, mGrid.mHorizontalSize, Link("CylL"), false);
    for (UnitDistanceEdit* size : {verticalSize, horizontalSize}) {
      size->SetMinValue(0);
      size->AddListener(this);
    }
    Put(grid, 1, 2, verticalSize);
    Put(grid, 3, 2, horizontalSize);
    Put(grid, 0, 3, new Halix::Label(group, Text("STEP"), nullptr));
    // mSteps was built on the activity's two step members, so the fields it places and FollowAngle
    // act on the same values.
    mSteps.Place(*this, group, grid, 3, Link("Rpdv"), Link("Rpdh"));
    group->SetLayout(grid);
    return group;
  }

  VelUI::VelUIPane* CreateOrderGroup()
  {
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Text("ORDER"));
    auto* grid = new VelUI::VelUIGridLayout(3, 2, 5, 10);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    Put(grid, 0, 0, new HalixCheckBox(group, mGrid.mSnake, Text("SNAKE"), Link("Nsna")));
    mStart = new StartRadioGroup(group, mGrid.mStartCorner, Link("Nsta"));
    mStart->AddListener(this);
    // The arguments are first and last column, then first and last row: the corner selector fills
    // column 1 over rows 0 and 1, beside the two stacked direction buttons.
    grid->SetItemOnRange(1, 1, 0, 1, mStart, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    // Both buttons link to one parameter and neither is given mDirection. The constructor selects
    // the right one, and ListenToMessageSelf writes the choice back.
    mVertical = new Halix::PaneRadioButton(group, Text("VERTICAL"), Link("Ndir"));
    mHorizontal = new Halix::PaneRadioButton(group, Text("HORIZONTAL"), Link("Ndir"));
    mVertical->AddListener(this);
    mHorizontal->AddListener(this);
    Put(grid, 2, 0, mVertical);
    Put(grid, 2, 1, mHorizontal);
    group->SetLayout(grid);
    return group;
  }

  VelUI::VelUIPane* CreateOptionsGroup()
  {
    // Each row joins the activity's flag, the title key and the parameter key of one check box.
    const RepeatOption options[] = {{&mGrid.mCutMarks, "CUT_MARKS", "CuMa"},
                                    {&mGrid.mFilenamesMustMatch, "FILE_NAMES_MUST_MATCH", "RMat"},
                                    {&mGrid.mPlacePagoraInSingleSeparation, "PAGORA_IN_SINGLE_SEPARATION", "PGsi"}};
    // mAnglePopup is handed over to be filled in; ListenToMessageSelf needs it to recognise the
    // popup as a sender.
    return CreateRepeatOptionsGroup(*this, mAngle, AngleTitles(" "), "RGAn", mGrid.mBox, options, mAnglePopup);
  }

  GridSRActivity& mGrid;
  // Declared ahead of the spin models, because members are constructed in this order and each spin
  // model is built on its count.
  StepKernel::IntegerProperty mVerticalCount{0};
  StepKernel::IntegerProperty mHorizontalCount{0};
  CountSpinModel mVerticalSpin;
  CountSpinModel mHorizontalSpin;
  AngleModel mAngle;
  int32_t mLastAngle = 0;
  bool mAngleChosen = false;
  RepeatSteps mSteps;
  // These pointers serve to recognise senders and to set the initial state. The controls are
  // deleted as children of the pane, not through them.
  StartRadioGroup* mStart = nullptr;
  Halix::PaneRadioButton* mVertical = nullptr;
  Halix::PaneRadioButton* mHorizontal = nullptr;
  HalixPopup* mAnglePopup = nullptr;
  VelUI::VelUIPaneButton* mFileSettings = nullptr;
};

VelUI::VelUIPane* GridSRActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new Pane(parent, *this, edit);
}

} // namespace PagoraProcessor

void gridSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GridSRActivity>();
}
