/*
 * Defines a step activity that holds the station-number settings, and the pane that edits them.
 * The activity owns the values and offers them as parameters; the pane places the widgets of a
 * StationNumberGroup in a grid and adds rows of its own for text size, text colour and a reset
 * button. A widget message goes to the group first, then to the pane's own reset test, and in the
 * end to the base pane. Size and colour are edited directly in the activity's members, while the
 * number text waits in the group for the commit.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/StationNumberGroup.h"
#include "Activities/StepRepeatPaneSupport.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FontSettings.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/StationNumberSettings.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/TemplateButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/ActivityParameter.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The codes and the names run in parallel, so a new colour needs an entry at the same position in
// both; only the names end in a null pointer.
const int32_t sNestedTextColor[] = {FourCC("NRgC"), FourCC("NRDC")};
const char* const sTextColorDescriptions[] = {"Registration Color", "Darkest Color", nullptr};

// 10 points in internal units.
int32_t DefaultTextSize()
{
  // A point is 1/72 inch, so at 720 units per inch the result is 7200 / 72 = 100.
  return VelSys::iround((10 * VelDB::getppi()) / 72);
}

} // namespace

class StationNumbersActivity : public ProcessorActivity {
public:
  // The text size gets its default here too, so that it holds a usable value before
  // SetupDefaultsSelf has run.
  StationNumbersActivity() : ProcessorActivity(FourCC("StNu"), "StationNumbers", 0), mTextSize(DefaultTextSize())
  {
    auto& parameters = GetParameters();
    for (const char* key :
         {"Nsta", "Ndir", "Nsna", "Nzig", "Nnu0", "Nnu1", "NnuT", "Nver", "Nhor", "Nori", "Nnum", "NStS"})
      parameters.push_back(mStationNumbers.NewParameter(FourCC(key)));
    parameters.push_back(new ActivityParameter(16384, FourCC("NTsz"), &mTextSize, "TextSize"));
    parameters.push_back(new ActivityParameter(9, FourCC("NTCo"), &mTextColor, "TextColor"));
    mFonts.AddParameters(parameters);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mFonts.SetupDefaults();
    mStationNumbers.SetupDefaults();
    mTextColor.SetSelection(FourCC("NRgC"));
    mTextSize = DefaultTextSize();
  }

private:
  // Being nested, the pane may reach the activity's private values, which its widgets edit in
  // place.
  class StationNumbersActivityPane;

  StationNumberSettings mStationNumbers;
  int32_t mTextSize;
  VelGen::PopupDataModel mTextColor{0, sNestedTextColor, sTextColorDescriptions};
  FontSettings mFonts;
};

// The station-number values in one grid, with the text size and colour and a RESET button that
// puts the placement back to its defaults. The number text reaches the step on commit.
class StationNumbersActivity::StationNumbersActivityPane : public Halix::ActivityPane {
public:
  StationNumbersActivityPane(VelUI::VelUIPane* parent, StationNumbersActivity& activity,
                             const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mNumbers(activity), mGroup(*this, activity.mStationNumbers)
  {
    // The texts below are looked up while this setup is in force, so the matching pop has to come
    // after the last widget is made.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* grid = new VelUI::VelUIGridLayout(3, 8, 5, 5);
    // With columns 0 and 2 at proportion 0, spare width goes to the fields in column 1.
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(2, 0);
    auto span = [grid](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(0, 2, row, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    };
    span(0, mGroup.CreateFromSingleFileBox(this));
    span(1, CreateOffsetGroup());
    mGroup.PlaceTextAndNumberRows(this, grid, 2, 3);
    // The button pointer is null until the rows above are placed, so this cannot move before that
    // call.
    mGroup.GetTemplateButton()->AddListener(this);
    Put(grid, 0, 4, new Halix::Label(this, Text("TEXT_SIZE"), GetLink(FourCC("NTsz"))));
    mTextSize = new TextUnitEdit(this, activity.mTextSize, GetLink(FourCC("NTsz")));
    Put(grid, 1, 4, mTextSize);
    Put(grid, 0, 5, new Halix::Label(this, Text("TEXT COLOR"), GetLink(FourCC("NTCo"))));
    mTextColor = new HalixPopup(this, activity.mTextColor, GetLink(FourCC("NTCo")));
    mTextColor->AddListener(this);
    // The align layout keeps the popup at its standard width at the left, where Put would stretch
    // it across the cell.
    grid->SetItem(1, 5,
                  new VelUI::VelUILeftAlignLayout(mTextColor, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard));
    span(6, CreateOrderGroup());
    mReset = new VelUI::VelUIPaneButton(this, 0, Text("RESET"));
    mReset->AddListener(this);
    grid->SetItem(0, 7, mReset, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // The values are shown last because these calls reach into the widgets made above.
    mGroup.ShowValues();
    mTextSize->UpdateString();
    mTextColor->Update();
  }

  ~StationNumbersActivityPane() override
  {
    // Members such as mGroup are destroyed after this body but before the base class, so children
    // left to the base would outlive the models they show. Listening stops first, so that no
    // message from a dying child reaches a half-destroyed pane.
    StopListening();
    DeleteChildren(*this);
  }

  VelUI::VelUIPane* CreateOffsetGroup() { return mGroup.CreateOffsetGroup(this); }
  VelUI::VelUIPane* CreateOrderGroup() { return mGroup.CreateOrderGroup(this); }

  // Puts the placement of the numbers back: first number, offsets and origin, colour, size and
  // start corner. The order, the kinds of number and the text stay.
  void ResetStationNumbers()
  {
    // The values are written straight into the activity; the offsets, origin, text size and start
    // corner are then refreshed one by one, as their widgets would otherwise go on showing the old
    // values.
    StationNumberSettings& s = mNumbers.mStationNumbers;
    s.mFirstNumber.SetValue(1);
    s.mVerticalOffset = s.mHorizontalOffset = 0;
    s.mOrigin.SetSelection(StationNumberSettings::kCenterOrigin);
    mGroup.GetOrigin()->UpdateUI();
    mNumbers.mTextColor.SetSelection(FourCC("NRgC"));
    mGroup.GetVerticalOffset()->UpdateString();
    mGroup.GetHorizontalOffset()->UpdateString();
    mNumbers.mTextSize = DefaultTextSize();
    mTextSize->UpdateString();
    s.mStart.SetSelection(0);
    mGroup.GetStart()->UpdateUI();
    // The reset is the user's edit: without the mark, saving would keep the old values.
    mActivity.SetActivityDirty(true);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The group is asked first, and a message it claims is not tested for the reset. The base
    // class below gets the message in either case.
    if (!mGroup.Listen(sender, message) && message == FourCC("phit") && sender == mReset)
      ResetStationNumbers();
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  void CommitChangesSelf() override { mGroup.Commit(); }

private:
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }

  StationNumbersActivity& mNumbers;
  StationNumberGroup mGroup;
  // These widgets are children of the pane and are deleted with them, so the pointers must not be
  // deleted separately.
  TextUnitEdit* mTextSize = nullptr;
  HalixPopup* mTextColor = nullptr;
  VelUI::VelUIPaneButton* mReset = nullptr;
};

VelUI::VelUIPane* StationNumbersActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                            const StepKernel::acteditpartyp* edit)
{
  return new StationNumbersActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void stationNumbersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StationNumbersActivity>();
}
