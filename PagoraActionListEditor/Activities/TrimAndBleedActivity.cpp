/*
 * Sets up a step that trims objects on four sides and gives them a bleed, each either typed in or
 * taken from the single document. The activity holds the values and lists them as parameters,
 * while its pane hands those same members to the controls and keeps no copies of its own. The two
 * check boxes steer the rest: their messages arrive in ListenToMessageSelf, which calls
 * UpdateTrimAndBleed to bring the trim mode into line, and that ends in ShowEnabling, which
 * switches the fields on or off. The free function at the end registers the activity.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/StepRepeatPaneSupport.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Runs parallel to the descriptions below: value 0 is Automatic and value 1 is Interactive. The
// pane compares with these numbers directly, so a change here must be followed there.
const int32_t sTrimModeTable[] = {0, 1};
const char* const sTrimModeDescriptions[] = {"Automatic", "Interactive", nullptr};

} // namespace

class TrimAndBleedActivity : public ProcessorActivity {
public:
  // Each parameter receives the address of a member, so the members must stay in place while the
  // list is in use. The four-character codes reappear in the GetLink calls of the pane, which tie
  // each control to its parameter, so both sides must change together.
  TrimAndBleedActivity() : ProcessorActivity(FourCC("TrBl"), "StepAndRepeat", 0x80)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(4096, FourCC("Blee"), &mBleed, "Bleed"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Clit"), &mClipTop, "ClipTop"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Clib"), &mClipBottom, "ClipBottom"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Clil"), &mClipLeft, "ClipLeft"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Clir"), &mClipRight, "ClipRight"));
    parameters.push_back(new ActivityParameter(14, FourCC("NTrS"), &mTrimFromSingle, "TrimFromSingle"));
    parameters.push_back(new ActivityParameter(14, FourCC("NBlS"), &mBleedFromSingle, "BleedFromSingle"));
    parameters.push_back(new ActivityParameter(9, FourCC("NTrM"), &mTrimMode, "TrimMode"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Gives a new step its values. They differ from the member initialisers in one point: the bleed
  // starts at 0 in a bare object, but at 2 mm here.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // 20/254 of an inch is 2 mm, scaled by the units per inch: with 25400 units per inch the
    // result would be 20 * 25400 / 254 = 2000.
    mBleed = VelSys::muldiv(20, VelDB::getppi(), 254);  // 2 mm
    mClipTop = mClipBottom = mClipLeft = mClipRight = 0;
    mTrimFromSingle = mBleedFromSingle = 0;
    mTrimMode.SetSelection(0);
    mApplyOnAll = 1;
  }

private:
  class TrimAndBleedActivityPane;

  int32_t mBleed = 0;
  int32_t mClipTop = 0;
  int32_t mClipBottom = 0;
  int32_t mClipLeft = 0;
  int32_t mClipRight = 0;
  int32_t mTrimFromSingle = 0;
  int32_t mBleedFromSingle = 0;
  VelGen::PopupDataModel mTrimMode{0, sTrimModeTable, sTrimModeDescriptions};  // used with TrimFromSingle
  int32_t mApplyOnAll = 1;
};

// The trim, given or taken from the single document (interactively or automatically), the
// bleed, given or taken from it, and the objects to work on.
class TrimAndBleedActivity::TrimAndBleedActivityPane : public Halix::ActivityPane {
public:
  // The two group functions create the controls and fill the member pointers, so they have to run
  // before the selection, UpdateString and ShowEnabling calls further down, which dereference
  // them.
  TrimAndBleedActivityPane(VelUI::VelUIPane* parent, TrimAndBleedActivity& activity,
                           const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mTrim(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Pushed before the groups are built, because they look up their texts while they are being
    // created; popped again once the layout is complete.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(CreateTrimGroup(), 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(CreateBleedGroup(), 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(CreateApplyOnRow(this, activity.mApplyOnAll, 5), 0);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // Shown as the mode the step uses: without the trim from the single document that is
    // Automatic. The stored mode changes only when the user changes the trim. A stored mode
    // that is neither shows neither selected.
    if (activity.mTrimFromSingle == 0 || !activity.mTrimMode.HasUnlistedValue())
      (activity.mTrimFromSingle != 0 && activity.mTrimMode.GetValue() == 1 ? mInteractive : mAutomatic)->Select();
    for (UnitDistanceEdit* edit : {mTop, mBottom, mLeft, mRight, mBleed})
      edit->UpdateString();
    // Sets only what is enabled. UpdateTrimAndBleed is not used here because it would write the
    // mode, and opening the pane must leave the stored mode as it is.
    ShowEnabling();
  }

  // Ends the listening first, so that no control message reaches the handler while the pane is
  // being taken down.
  ~TrimAndBleedActivityPane() override { StopListening(); }

  // The radios only with the trim from the single document (otherwise Automatic); the four
  // trim edits only without it; the bleed edit only without the bleed from it.
  void UpdateTrimAndBleed()
  {
    // Leaving the single document resets the stored mode. For example, with Interactive chosen,
    // clearing the check box stores 0, and ticking it again brings back Automatic, not
    // Interactive.
    if (mTrim.mTrimFromSingle == 0) {
      mTrim.mTrimMode.SetSelection(0);
      mAutomatic->Select();
    } else if (mTrim.mTrimMode.HasUnlistedValue()) {
      // An empty index list clears the selection. This is reached when the bleed check box is hit
      // while the trim mode holds a value outside the table, which is thereby left as it was.
      mInteractive->SelectByIndex(std::vector<unsigned int>{});
    } else {
      (mTrim.mTrimMode.GetValue() == 1 ? mInteractive : mAutomatic)->Select();
    }
    ShowEnabling();
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // Either radio may report the change, so the mode is read from the Interactive one alone:
    // selected gives 1, otherwise 0.
    if (message == FourCC("pvlu") && (sender == mInteractive || sender == mAutomatic)) {
      mTrim.mTrimMode.SetSelection(mInteractive->IsSelected() ? 1 : 0);
      UpdateTrimAndBleed();
    } else if (message == FourCC("phit") && (sender == mTrimFromSingle || sender == mBleedFromSingle)) {
      UpdateTrimAndBleed();
    }
    // Handled messages go on to the base class too; this class consumes none of them.
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  // Depends on the localization setup that the constructor pushes, so it is meant for use while
  // the groups are being built.
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }

  // Derives the enabled state from the two flags and touches no values. Typed trims therefore
  // survive while their fields are disabled and show again when the check box is cleared.
  void ShowEnabling()
  {
    const bool fromSingle = mTrim.mTrimFromSingle != 0;
    mInteractive->SetEnabled(fromSingle);
    mAutomatic->SetEnabled(fromSingle);
    const bool own = !fromSingle;
    for (UnitDistanceEdit* edit : {mTop, mBottom, mLeft, mRight})
      edit->SetEnabled(own);
    mBleed->SetEnabled(mTrim.mBleedFromSingle == 0);
  }

  // Builds the trim controls and stores them in the members as a side effect. The controls get the
  // group as their parent, while the pane itself is the one that listens.
  VelUI::VelUIPane* CreateTrimGroup()
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Text("TRIM"));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    mTrimFromSingle =
      new HalixCheckBox(group, mTrim.mTrimFromSingle, Text("GET_FROM_SINGLE"), GetLink(FourCC("NTrS")));
    // Both radios share one parameter link, since together they show the single trim mode value.
    mInteractive = new Halix::PaneRadioButton(group, Text("INTERACTIVE"), GetLink(FourCC("NTrM")));
    mAutomatic = new Halix::PaneRadioButton(group, Text("AUTOMATIC"), GetLink(FourCC("NTrM")));
    // The element type is spelled out because the pointers have different classes and a plain
    // braced list could not deduce a common one.
    for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{mTrimFromSingle, mInteractive, mAutomatic}) {
      pane->AddListener(this);
      box->AddItem(pane, 0, kSizeHintFill, kSizeHintStandard);
    }
    // The fields are arranged as a cross: top in columns 2 and 3 of row 0, left in 0 and 1 and
    // right in 4 and 5 of row 1, bottom in 2 and 3 of row 2. The label columns do not stretch.
    auto* grid = new VelUI::VelUIGridLayout(7, 3, 5, 5);
    for (unsigned int column : {0u, 2u, 4u, 6u})
      grid->SetColumnProportion(column, 0);
    // Takes the value by reference, so that the field is handed the activity's own member. The
    // minimum of 0 rules out a negative trim.
    auto edit = [&](int32_t& value, const char* key) {
      auto* field = new UnitDistanceEdit(group, value, GetLink(FourCC(key)), false);
      field->SetMinValue(0);
      field->SetPrototypeText(std::string("1234567890"));
      return field;
    };
    Put(grid, 2, 0, new Halix::Label(group, Text("TOP"), GetLink(FourCC("Clit"))));
    Put(grid, 3, 0, mTop = edit(mTrim.mClipTop, "Clit"));
    Put(grid, 0, 1, new Halix::Label(group, Text("LEFT"), GetLink(FourCC("Clil"))));
    Put(grid, 1, 1, mLeft = edit(mTrim.mClipLeft, "Clil"));
    Put(grid, 4, 1, new Halix::Label(group, Text("RIGHT"), GetLink(FourCC("Clir"))));
    Put(grid, 5, 1, mRight = edit(mTrim.mClipRight, "Clir"));
    Put(grid, 2, 2, new Halix::Label(group, Text("BOTTOM"), GetLink(FourCC("Clib"))));
    Put(grid, 3, 2, mBottom = edit(mTrim.mClipBottom, "Clib"));
    box->AddItem(grid, 0);
    group->SetLayout(box);
    return group;
  }

  // Same pattern as the trim group: the check box in row 0 decides whether the bleed field in row
  // 1 is enabled, and both pointers are stored for later use.
  VelUI::VelUIPane* CreateBleedGroup()
  {
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Text("BLEED"));
    auto* grid = new VelUI::VelUIGridLayout(3, 2, 5, 5);
    grid->SetColumnProportion(2, 0);
    mBleedFromSingle =
      new HalixCheckBox(group, mTrim.mBleedFromSingle, Text("GET_FROM_SINGLE"), GetLink(FourCC("NBlS")));
    // Without this listener the bleed field would not be enabled or disabled when the box is hit.
    mBleedFromSingle->AddListener(this);
    Put(grid, 0, 0, mBleedFromSingle);
    Put(grid, 0, 1, new Halix::Label(group, Text("BLEED"), GetLink(FourCC("Blee"))));
    mBleed = new UnitDistanceEdit(group, mTrim.mBleed, GetLink(FourCC("Blee")), false);
    mBleed->SetMinValue(0);
    mBleed->AddListener(this);
    Put(grid, 1, 1, mBleed);
    group->SetLayout(grid);
    return group;
  }

  // A reference, so the activity has to outlive its pane.
  TrimAndBleedActivity& mTrim;
  // These pointers are filled by the two group functions. The controls are created with a parent
  // pane, and this class does not delete them.
  HalixCheckBox* mTrimFromSingle = nullptr;
  HalixCheckBox* mBleedFromSingle = nullptr;
  Halix::PaneRadioButton* mInteractive = nullptr;
  Halix::PaneRadioButton* mAutomatic = nullptr;
  UnitDistanceEdit* mTop = nullptr;
  UnitDistanceEdit* mBottom = nullptr;
  UnitDistanceEdit* mLeft = nullptr;
  UnitDistanceEdit* mRight = nullptr;
  UnitDistanceEdit* mBleed = nullptr;
};

// Placed after the pane class because creating the pane needs its complete definition.
VelUI::VelUIPane* TrimAndBleedActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                          const StepKernel::acteditpartyp* edit)
{
  return new TrimAndBleedActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void trimAndBleedActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TrimAndBleedActivity>();
}
