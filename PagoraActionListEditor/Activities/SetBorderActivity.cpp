/*
 * Defines the step that sets a page box from sizes, and the pane that edits it, including a 3 by 3
 * group of radio buttons for the tile direction. The step exposes its members as keyed parameters;
 * the pane's controls work on those same members and reach the parameters through links made from
 * the same keys. The direction group translates between button IDs and the values of the popup
 * model. The pane also listens to its own check box, so that the starting box can be chosen only
 * while that option is on. The initializer at the end registers this step and runs three further
 * border initializers.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Four times the row plus the column, counted from the top left: 3, 7 and 11 never occur.
const int32_t sTileDirectionTable[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
// Entry i names the direction stored at entry i of the value table, so the two have to be changed
// together. The null ends the list; the radio group stops at nine and does not read it.
const char* const sTileDirectionDescriptions[] = {"TopLeft",    "TopCenter",    "TopRight",
                                                  "CenterLeft", "Center",       "CenterRight",
                                                  "BottomLeft", "BottomCenter", "BottomRight",
                                                  nullptr};
// These are stored values, not positions in a table. Center is row 1, column 1, so 4 * 1 + 1 = 5,
// although it stands at index 4 of the direction table.
constexpr int32_t kCenter = 5;
constexpr int32_t kMediaBox = 0;
constexpr int32_t kTrimBox = 4;

// A button's ID is this base plus its direction value, so TopLeft is 100000 and BottomRight is
// 100010. Subtracting the base gives the value back.
constexpr unsigned int kDirectionIdBase = 100000;

// The nine tile directions as image radio buttons, 3 by 3; the user's choice selects the
// direction in the model. The link (may be null) is owned and gives the public-parameter menu.
class DirectionRadioGroup : public VelUI::VelUIPaneContaining, public Halix::ParameterLinkMixin {
public:
  DirectionRadioGroup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, Halix::ParameterLinkModel* link)
    : VelUI::VelUIPaneContaining(parent, 0), Halix::ParameterLinkMixin(link), mModel(model)
  {
    auto* grid = new VelUI::VelUIGridLayout(3, 3, 5, 0);
    for (unsigned int i = 0; i < 3; ++i) {
      grid->SetColumnProportion(i, 0);
      grid->SetRowProportion(i, 0);
    }
    // The index i runs row by row, which is the order of the tables. For i = 5 the button gets
    // value 6, ID 100006 and the name "CenterRight", and stands in column 5 % 3 = 2, row 5 / 3 =
    // 1.
    for (unsigned int i = 0; i < 9; ++i) {
      auto* button = new VelUI::VelUIPaneImageRadioButton(
        this, kDirectionIdBase + static_cast<unsigned int>(sTileDirectionTable[i]), sTileDirectionDescriptions[i],
        "Manager");
      button->AddListener(this);
      mButtons.push_back(button);
      grid->SetItem(i % 3, i / 3, button, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
    }
    SetLayout(grid);
    // The comparison is by ID, so the model's value has to be one from the direction table; with a
    // value such as 3 no button matches and the group starts without a selection.
    const unsigned int selected = kDirectionIdBase + static_cast<unsigned int>(model.GetValue());
    for (VelUI::VelUIPaneImageRadioButton* button : mButtons)
      if (button->GetID() == selected)
        button->Select();
  }

  ~DirectionRadioGroup() override
  {
    // Listening ends before the link is deleted, because the message handler passes the link on to
    // MarkActivityDirty.
    StopListening();
    delete mLink;
  }

  const std::vector<VelUI::VelUIPaneImageRadioButton*>& GetButtons() const { return mButtons; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The new direction is taken from the ID of the selected button, not from the ID of the
    // sender. If 100008 is selected, the model gets 8, "BottomLeft". The loop only makes sure that
    // the message came from one of this group's buttons; the message then goes on to the base
    // class in either case.
    if (message == FourCC("pvlu")) {
      for (VelUI::VelUIPaneImageRadioButton* button : mButtons) {
        if (sender == button) {
          mModel.SetSelection(static_cast<int32_t>(button->GetIDOfSelectedRadioButton() - kDirectionIdBase));
          // A choice is an edit of the step like any other.
          Halix::MarkActivityDirty(mLink);
          break;
        }
      }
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

class SetBorderActivity : public ProcessorActivity {
public:
  SetBorderActivity() : ProcessorActivity(FourCC("BorS"), "FitBorder", 0)
  {
    auto& parameters = GetParameters();
    // The first argument follows the kind of member: 9 for the popup models, 14 for the on/off
    // integers and 4096 for the lengths. The keys "Dv  " and "Dh  " end in two spaces to make up
    // four characters, and the pane has to spell them the same way.
    parameters.push_back(new ActivityParameter(9, FourCC("CuBo"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(14, FourCC("OtBx"), &mStartFromOtherBox, "StartFromOtherBox"));
    parameters.push_back(new ActivityParameter(9, FourCC("FBox"), &mFromBox, "FromBox"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tidi"), &mTileDirection, "TileDirection"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Dv  "), &mVerticalSize, "BorderVertical"));
    parameters.push_back(new ActivityParameter(4096, FourCC("Dh  "), &mHorizontalSize, "BorderHorizontal"));
    parameters.push_back(new ActivityParameter(4096, FourCC("TiEv"), &mExtraVerticalSize, "BorderDv"));
    parameters.push_back(new ActivityParameter(4096, FourCC("TiEh"), &mExtraHorizontalSize, "BorderDh"));
    parameters.push_back(new ActivityParameter(14, FourCC("Copy"), &mCopyToAll, "BorderCopyToAll"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // SetSelection takes a stored value, so this picks "Center" by its value 5 and not the entry
    // at index 5.
    mTileDirection.SetSelection(kCenter);
    mBox.SetSelection(kMediaBox);
    mFromBox.SetSelection(kTrimBox);
    mVerticalSize = mHorizontalSize = mExtraVerticalSize = mExtraHorizontalSize = 0;
    mCopyToAll = 0;
    mStartFromOtherBox = 0;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class SetBorderActivityPane;

  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  VelGen::PopupDataModel mFromBox{0, kPageBoxValues, kPageBoxDescriptions};
  // Built at "CenterRight"; the default is "Center".
  VelGen::PopupDataModel mTileDirection{5, sTileDirectionTable, sTileDirectionDescriptions};
  // On/off switch for mFromBox: zero disables the starting box's popup in the pane, though its
  // selection stays stored.
  int32_t mStartFromOtherBox = 0;
  int32_t mVerticalSize = 0;
  int32_t mHorizontalSize = 0;
  int32_t mExtraVerticalSize = 0;
  int32_t mExtraHorizontalSize = 0;
  int32_t mCopyToAll = 0;
};

// The box to set and its sizes, or the box it starts from with the extra sizes and the tile
// direction.
class SetBorderActivity::SetBorderActivityPane : public Halix::ActivityPane {
public:
  SetBorderActivityPane(VelUI::VelUIPane* parent, SetBorderActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mBorder(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // Rows 0 and 1 hold the two boxes, rows 2 to 5 the four sizes and row 6 the copy option. Only
    // column 1 has a nonzero proportion, so the popups and edit fields take the spare width.
    auto* grid = new VelUI::VelUIGridLayout(4, 7, 5, 5);
    const unsigned int proportions[] = {0, 1, 0, 0};
    for (unsigned int column = 0; column < 4; ++column)
      grid->SetColumnProportion(column, proportions[column]);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("BORDER"), GetLink(FourCC("CuBo"))));
    place(1, 0, new BoxPopupMenu(this, activity.mBox, GetLink(FourCC("CuBo")), 0));
    mStartFromBox = new HalixCheckBox(this, activity.mStartFromOtherBox, text("START_FROM_BOX"), GetLink(FourCC("OtBx")));
    place(0, 1, mStartFromBox);
    mFromBox = new BoxPopupMenu(this, activity.mFromBox, GetLink(FourCC("FBox")), 0);
    place(1, 1, mFromBox);
    struct Row {
      const char* label;
      const char* key;
      int32_t& value;
    };
    // Each row refers to the step's own member, so an edit field made from r.value still works on
    // the step after this local array is gone. The order here is the order on screen, and the keys
    // have to match those of the constructor.
    const Row rows[] = {{"VERTICAL SIZE", "Dv  ", activity.mVerticalSize},
                        {"HORIZONTAL SIZE", "Dh  ", activity.mHorizontalSize},
                        {"EXTRA VERTICAL SIZE", "TiEv", activity.mExtraVerticalSize},
                        {"EXTRA HORIZONTAL SIZE", "TiEh", activity.mExtraHorizontalSize}};
    unsigned int row = 2;
    for (const Row& r : rows) {
      place(0, row, new Halix::Label(this, text(r.label), GetLink(FourCC(r.key))));
      auto* edit = new UnitDistanceEdit(this, r.value, GetLink(FourCC(r.key)), false);
      mDistances.push_back(edit);
      place(1, row, edit);
      ++row;
    }
    mDirection = new DirectionRadioGroup(this, activity.mTileDirection, GetLink(FourCC("Tidi")));
    // The range is given as first and last column, then first and last row: the directions fill
    // column 3 beside the four size rows, and the check box below spans columns 0 and 1 of row 6.
    // A further size row would need both ranges and the grid's row count changed.
    grid->SetItemOnRange(3, 3, 2, 5, mDirection, kSizeHintFill, kSizeHintStandard);
    grid->SetItemOnRange(0, 1, 6, 6,
                         new HalixCheckBox(this, activity.mCopyToAll, text("COPY_TO_ALL_BORDERS"), GetLink(FourCC("Copy"))),
                         kSizeHintFill, kSizeHintStandard);
    SetLayout(grid);
    mStartFromBox->AddListener(this);
    mFromBox->AddListener(this);
    // The listener reacts only to later clicks, so the popup's first state has to be set here from
    // the stored flag.
    mFromBox->SetEnabled(activity.mStartFromOtherBox != 0);
    for (UnitDistanceEdit* edit : mDistances)
      edit->UpdateString();
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }

  // Stops the messages before the members that the handler uses are destroyed.
  ~SetBorderActivityPane() override { StopListening(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The state is read from the step and not from the check box, so this relies on the box having
    // stored its new value by the time "phit" arrives. Disabling the popup leaves the step's
    // mFromBox selection as it is.
    if (message == FourCC("phit") && sender == mStartFromBox)
      mFromBox->SetEnabled(mBorder.mStartFromOtherBox != 0);
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  SetBorderActivity& mBorder;
  HalixCheckBox* mStartFromBox = nullptr;
  BoxPopupMenu* mFromBox = nullptr;
  std::vector<UnitDistanceEdit*> mDistances;
  DirectionRadioGroup* mDirection = nullptr;
};

VelUI::VelUIPane* SetBorderActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new SetBorderActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Registers the step defined here and then runs the initializers of three related border steps, so
// a caller needs just this one call for the group.
void borderActivitiesInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SetBorderActivity>();
  FitBorderActivityInitialize();
  FitToBorderActivityInitialize();
  BorderClipActivityInitialize();
}
