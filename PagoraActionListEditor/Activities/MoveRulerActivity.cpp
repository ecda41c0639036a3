/*
 * Defines the step that moves the ruler origin, relative either to the current ruler or to one of
 * nine positions of a page box, with a vertical and a horizontal offset. The step owns the values
 * and registers them as parameters; its pane edits the same members in place, so the step has to
 * outlive the pane. The position code is shared most widely: the picker writes it through a
 * reference, the pane puts in a default, and RulerPosition folds it and the reference mode into
 * one stored integer.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "VelGenLib/Numbers.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PagoraProcessor {

namespace {

// Distance between position codes and button IDs: code 24018, the centre, belongs to button
// 144018. Creating the buttons, selecting one and reading a click all rely on it, so these three
// must change together.
constexpr unsigned int kPositionIdBase = 120000;

// The nine positions of the box as image radio buttons, 3 by 3; a click writes the chosen
// position code. It has no link of its own: the pane marks the step changed.
class RulerPositionPane : public VelUI::VelUIPaneContaining {
public:
  // Keeps a reference to the caller's integer instead of a copy, so a click changes the owner's
  // value at once. That integer must live longer than this pane.
  RulerPositionPane(VelUI::VelUIPane* parent, int32_t& positionCode)
    : VelUI::VelUIPaneContaining(parent, 0), mPositionCode(positionCode)
  {
    // The order is tied to the stored codes: the index of a name decides its code, so swapping two
    // names would make existing steps show a different position.
    const char* const images[] = {"TopLeft",    "TopCenter", "TopRight",     "CenterLeft", "Center",
                                  "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
    auto* grid = new VelUI::VelUIGridLayout(3, 3, 0, 0);
    for (unsigned int i = 0; i < 3; ++i) {
      grid->SetColumnProportion(i, 0);
      grid->SetRowProportion(i, 0);
    }
    for (unsigned int i = 0; i < 9; ++i) {
      // Codes 24014 to 24022, row by row from the top left.
      auto* button = new VelUI::VelUIPaneImageRadioButton(this, kPositionIdBase + 24014 + i, images[i], "Manager");
      button->AddListener(this);
      mButtons.push_back(button);
      // The remainder is the column and the quotient the row: i = 5, CenterRight with code 24019,
      // lands in column 2 of row 1.
      grid->SetItem(i % 3, i / 3, button, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
    }
    SetLayout(grid);
  }

  // Stops listening while mButtons still exists; once this body ends the members are destroyed,
  // and a late message would reach a half-destroyed pane.
  ~RulerPositionPane() override { StopListening(); }

  // Selects the button of the position code, if one has it.
  void UpdateUI()
  {
    // Code 0 asks for ID 120000, which none of the nine buttons has, so the selection is then left
    // as it is.
    for (VelUI::VelUIPaneImageRadioButton* button : mButtons)
      if (button->GetID() == kPositionIdBase + static_cast<unsigned int>(mPositionCode))
        button->Select();
    Invalidate();
  }

  // Lets the surrounding pane listen to the same buttons, which it needs to mark the step as
  // changed.
  const std::vector<VelUI::VelUIPaneImageRadioButton*>& GetButtons() const { return mButtons; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == VelSys::FourCC("pvlu")) {
      // The sender only proves that the message comes from one of these buttons; the code itself
      // is taken from the selected ID, so 144022 gives 24022.
      for (VelUI::VelUIPaneImageRadioButton* button : mButtons) {
        if (sender == button) {
          mPositionCode = static_cast<int32_t>(button->GetIDOfSelectedRadioButton() - kPositionIdBase);
          break;
        }
      }
    }
    return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

private:
  int32_t& mPositionCode;
  std::vector<VelUI::VelUIPaneImageRadioButton*> mButtons;
};

} // namespace

class MoveRulerActivity : public ProcessorActivity {
public:
  // Where the ruler origin goes. Stored as one integer: 24023 for the current ruler position,
  // else the code of the box position (24014 top left .. 24022 bottom right).
  class RulerPosition : public StepKernel::BasicActionPreference {
  public:
    static constexpr int32_t kRelativeToCurrent = 24023;
    // Marks box mode in mReference. In that mode SaveToPWSDatum stores the position code, not this
    // number.
    static constexpr int32_t kRelativeToBox = 24025;
    static constexpr int32_t kTopLeft = 24014;
    static constexpr int32_t kBottomRight = 24022;

    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      // Code 0 means that no box position is set, so it is stored as 24023 even in box mode. A
      // reference of 24025 with code 24016 is stored as 24016; the same reference with code 0
      // becomes 24023.
      const bool current = mReference == kRelativeToCurrent || mPositionCode == 0;
      datum = PWSDatum(static_cast<int>(current ? kRelativeToCurrent : mPositionCode));
    }

    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      if (datum.GetDataType() == PWSDatum::kInteger)
        SetFromStoredNumber(datum.GetInteger());
      else
        mReference = kRelativeToBox;  // the position code stays as it was
    }

    bool ReadFromXml(const Xml::Element& element) override
    {
      // The base reads first; a number found in the text afterwards overrides its result. The
      // method returns true in either case, so a text without a number does not count as a
      // failure.
      BasicActionPreference::ReadFromXml(element);
      const std::string text = StepKernel::GetStoredValueText(element);
      // strtointmsg signals success with 0. Only when it fails does the short circuit go on to
      // StoredTextToInt32.
      int32_t number = 0;
      // A text that is no number at all leaves what the value tree gave.
      if (VelGen::strtointmsg(text.c_str(), &number, 0) == 0 || StepKernel::StoredTextToInt32(text, number))
        SetFromStoredNumber(number);
      return true;
    }

    int32_t mReference = kRelativeToCurrent;
    // Can hold a box code while mReference says current, so that switching back to the box in the
    // pane restores the earlier choice. Storing and reading back in that state resets it to 0.
    int32_t mPositionCode = 0;

  private:
    // Every number but 24023 counts as a box position. An unknown non-zero code is kept and stored
    // again unchanged, so reading and saving a step does not lose it.
    void SetFromStoredNumber(int32_t number)
    {
      if (number == kRelativeToCurrent) {
        mReference = kRelativeToCurrent;
        mPositionCode = 0;
      } else {
        mReference = kRelativeToBox;
        mPositionCode = number;
      }
    }
  };

  MoveRulerActivity() : ProcessorActivity(VelSys::FourCC("MvRu"), "MoveRuler", 0)
  {
    // The parameters receive the addresses of members, and the pane asks GetLink for the same
    // four-character keys. A key changed here has to change there too.
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, VelSys::FourCC("RuMP"), &mPosition, "MoveToPosition"));
    parameters.push_back(new ActivityParameter(4096, VelSys::FourCC("RuDv"), &mVerticalOffset, "VerticalOffset"));
    parameters.push_back(new ActivityParameter(4096, VelSys::FourCC("RuDh"), &mHorizontalOffset, "HorizontalOffset"));
    parameters.push_back(new ActivityParameter(9, VelSys::FourCC("RuBo"), &mBox, "Box"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // Mode and code are reset together; this is the same state that reading 24023 produces.
    mPosition.mReference = RulerPosition::kRelativeToCurrent;
    mPosition.mPositionCode = 0;
    mVerticalOffset = 0;
    mHorizontalOffset = 0;
    mBox.SetSelection(0);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class MoveRulerActivityPane;

  int32_t mVerticalOffset = 0;
  int32_t mHorizontalOffset = 0;
  RulerPosition mPosition;
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
};

// Relative to the current ruler or to one of nine positions of a box, shifted by two distances.
class MoveRulerActivity::MoveRulerActivityPane : public Halix::ActivityPane {
public:
  // The order matters: the widgets are built while the localization setup is pushed, then they
  // show the step's values, and only then are the listeners added, so that the initial selection
  // is not taken for a click.
  MoveRulerActivityPane(VelUI::VelUIPane* parent, MoveRulerActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mRuler(activity)
  {
    using VelSys::FourCC;
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto bold = [this, &text](const char* key) {
      auto* heading = new VelUI::VelUIPaneStaticText(this, 0, text(key), VelUI::kTextAlignLeft);
      heading->SetFontWeight(VelUI::kFontBold);
      return heading;
    };
    auto* grid = new VelUI::VelUIGridLayout(3, 5, 5, 5);
    grid->SetColumnProportion(1, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, bold("RELATIVE TO"));
    place(1, 0, bold("DISTANCE"));
    mCurrent = new Halix::PaneRadioButton(this, text("CURRENT POSITION"), GetLink(FourCC("RuMP")));
    place(0, 1, mCurrent);
    place(1, 1, new Halix::Label(this, text("VERTICAL"), GetLink(FourCC("RuDv"))));
    place(2, 1, new UnitDistanceEdit(this, activity.mVerticalOffset, GetLink(FourCC("RuDv")), false));
    mBorder = new Halix::PaneRadioButton(this, text("BORDER"), GetLink(FourCC("RuMP")));
    place(0, 2, mBorder);
    place(1, 2, new Halix::Label(this, text("HORIZONTAL"), GetLink(FourCC("RuDh"))));
    place(2, 2, new UnitDistanceEdit(this, activity.mHorizontalOffset, GetLink(FourCC("RuDh")), false));
    mBox = new BoxPopupMenu(this, activity.mBox, GetLink(FourCC("RuBo")), 0);
    place(0, 3, mBox);
    mPicker = new RulerPositionPane(this, activity.mPosition.mPositionCode);
    // The align layout keeps the picker at its standard size on the left instead of stretching it
    // over the cell.
    grid->SetItem(0, 4, new VelUI::VelUIAlignLayout(mPicker, VelUI::kAlignLeft, 0, kSizeHintStandard, kSizeHintStandard));
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    (activity.mPosition.mReference == RulerPosition::kRelativeToCurrent ? mCurrent : mBorder)->Select();
    mPicker->UpdateUI();
    UpdateBoxPosition();
    mCurrent->AddListener(this);
    mBorder->AddListener(this);
    mPicker->AddListener(this);
    for (VelUI::VelUIPaneImageRadioButton* button : mPicker->GetButtons())
      button->AddListener(this);
  }

  ~MoveRulerActivityPane() override { StopListening(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == VelSys::FourCC("phit") && (sender == mCurrent || sender == mBorder)) {
      // It does not matter which of the two buttons sent the message: the state of mCurrent alone
      // decides, and if it is not selected the mode is box.
      mRuler.mPosition.mReference =
        mCurrent->IsSelected() ? RulerPosition::kRelativeToCurrent : RulerPosition::kRelativeToBox;
      UpdateBoxPosition();
    } else if (message == VelSys::FourCC("pvlu")) {
      // A position chosen in the picker is an edit of the step like any other.
      for (VelUI::VelUIPaneImageRadioButton* button : mPicker->GetButtons())
        if (sender == button)
          mRuler.SetActivityDirty(true);
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  // The box and the picker only for a position in the box, which starts at the top left; a stored
  // code that no button carries stays until the operator picks one.
  void UpdateBoxPosition()
  {
    const bool inBox = mRuler.mPosition.mReference != RulerPosition::kRelativeToCurrent;
    if (inBox && mRuler.mPosition.mPositionCode == 0) {
      // Replaces 0 before the picker is shown. Otherwise no button would be selected, and saving
      // would turn the step back into current mode, because code 0 is stored as 24023.
      mRuler.mPosition.mPositionCode = RulerPosition::kTopLeft;
      mPicker->UpdateUI();
    }
    // Hiding changes nothing in the step: box and position code keep their values and reappear
    // when the operator returns to box mode.
    mBox->SetVisible(inBox);
    mPicker->SetVisible(inBox);
  }

  MoveRulerActivity& mRuler;
  Halix::PaneRadioButton* mCurrent = nullptr;
  Halix::PaneRadioButton* mBorder = nullptr;
  BoxPopupMenu* mBox = nullptr;
  RulerPositionPane* mPicker = nullptr;
};

VelUI::VelUIPane* MoveRulerActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new MoveRulerActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void MoveRulerActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::MoveRulerActivity>();
}
