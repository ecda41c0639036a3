#include "Framework/PositionPanes.h"

#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace {

constexpr unsigned long kUserValueMessage = VelSys::FourCC("pvlu");
constexpr unsigned long kHitMessage = VelSys::FourCC("phit");
constexpr unsigned int kOriginIdBase = 110000;
constexpr unsigned int kStartIdBase = 120000;
const char* const kImageGroup = "Manager";

} // namespace

PositionRadioGroup::PositionRadioGroup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model,
                                       Halix::ParameterLinkModel* link, unsigned int idBase)
    : VelUI::VelUIPaneContaining(parent, 0), Halix::ParameterLinkMixin(link), mModel(model), mIdBase(idBase)
{
}

PositionRadioGroup::~PositionRadioGroup()
{
  StopListening();
  delete mLink;
}

void PositionRadioGroup::BuildButtons(const std::vector<const char*>& names,
                                      const std::vector<std::pair<int, int>>& cells)
{
  auto* grid = new VelUI::VelUIGridLayout(3, 3, 0, 0);
  for (unsigned int i = 0; i < 3; ++i) {
    grid->SetColumnProportion(i, 0);
    grid->SetRowProportion(i, 0);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const unsigned int id = mIdBase + static_cast<unsigned int>(mModel.GetItemValue(static_cast<int>(i)));
    auto* button = new VelUI::VelUIPaneImageRadioButton(this, id, names[i], kImageGroup);
    button->AddListener(this);
    mButtons.push_back(button);
    grid->SetItem(static_cast<unsigned int>(cells[i].first), static_cast<unsigned int>(cells[i].second), button,
                  VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  }
  SetLayout(grid);
}

void PositionRadioGroup::UpdateUI()
{
  const unsigned int id = mIdBase + static_cast<unsigned int>(mModel.GetValue());
  VelUI::VelUIPaneImageRadioButton* shown = nullptr;
  for (VelUI::VelUIPaneImageRadioButton* button : mButtons)
    if (!shown && button->GetID() == id)
      shown = button;
  if (shown) {
    shown->Select();
  } else {
    // A stored value that no corner stands for: no corner is shown chosen.
    for (VelUI::VelUIPaneImageRadioButton* button : mButtons)
      button->Deselect();
  }
  Invalidate();
}

bool PositionRadioGroup::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  if (message == kUserValueMessage) {
    for (VelUI::VelUIPaneImageRadioButton* button : mButtons) {
      if (sender == button) {
        const unsigned int id = button->GetIDOfSelectedRadioButton();
        mModel.SetSelection(static_cast<int32_t>(id - mIdBase));
        Halix::MarkActivityDirty(mLink);
        break;
      }
    }
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void PositionRadioGroup::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  Halix::SetupLinkContextualMenu(mLink, menu);
}

void PositionRadioGroup::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  Halix::ExecuteLinkContextualMenu(mLink, item);
}

OriginRadioGroup::OriginRadioGroup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model,
                                   Halix::ParameterLinkModel* link)
    : PositionRadioGroup(parent, model, link, kOriginIdBase)
{
  const std::vector<const char*> names = {"TopLeft",    "TopCenter", "TopRight",     "CenterLeft", "Center",
                                          "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < 9; ++i)
    cells.emplace_back(i % 3, i / 3);
  BuildButtons(names, cells);
  UpdateUI();
}

StartRadioGroup::StartRadioGroup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model,
                                 Halix::ParameterLinkModel* link)
    : PositionRadioGroup(parent, model, link, kStartIdBase)
{
  BuildButtons({"TopLeft", "TopRight", "BottomLeft", "BottomRight"}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
}

RunModePane::RunModePane(VelUI::VelUIPane* parent, int& runMode, Halix::ParameterLinkModel* link)
    : VelUI::VelUIPaneContaining(parent, 0), Halix::ParameterLinkMixin(link), mRunMode(runMode)
{
  auto text = [](const char* key) {
    return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
  };
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  mAll = new Halix::PaneRadioButton(this, text("RUNMODE/ALL"), nullptr);
  mSelections = new Halix::PaneRadioButton(this, text("RUNMODE/SELECTIONS_ONLY"), nullptr);
  box->AddItem(mAll, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  box->AddItem(mSelections, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  SetLayout(box);
  mAll->AddListener(this);
  mSelections->AddListener(this);
  if (mRunMode != 0)
    mAll->Select();
  else
    mSelections->Select();
}

RunModePane::~RunModePane()
{
  StopListening();
  delete mLink;
}

bool RunModePane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                      VelSys::BroadcastParameter* parameter)
{
  if (message == kHitMessage && (sender == mAll || sender == mSelections)) {
    const int all = mAll->IsSelected() ? 1 : 0;
    if (all != mRunMode) {
      mRunMode = all;
      Halix::MarkActivityDirty(mLink);
    }
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void RunModePane::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  Halix::SetupLinkContextualMenu(mLink, menu);
}

void RunModePane::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  Halix::ExecuteLinkContextualMenu(mLink, item);
}

Halix::Label* CreateApplyOnLabel(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link)
{
  return new Halix::Label(parent, VelSys::Localization::GetString("APPLY_ON", "PagoraProcessorUI", std::string()),
                          link);
}

VelUI::VelUIBoxLayout* CreateApplyOnRow(Halix::ActivityPane* pane, int& applyOnAll, unsigned int border)
{
  auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, border, 5);
  row->AddItem(CreateApplyOnLabel(pane, pane->GetLink(VelSys::FourCC("AAll"))), 0, VelUI::kSizeHintFill,
               VelUI::kSizeHintStandard);
  row->AddItem(new RunModePane(pane, applyOnAll, pane->GetLink(VelSys::FourCC("AAll"))), 0, VelUI::kSizeHintFill,
               VelUI::kSizeHintStandard);
  return row;
}

RunModeActivityPane::RunModeActivityPane(VelUI::VelUIPane* parent, StepKernel::Activity& activity, int& applyOnAll,
                                         const StepKernel::acteditpartyp* edit)
  : Halix::ActivityPane(parent, activity, edit)
{
  PushLocalizationSetup("PagoraProcessorUI");
  auto* grid = new VelUI::VelUIGridLayout(2, 1, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 0);
  grid->SetItem(0, 0, CreateApplyOnLabel(this, GetLink(VelSys::FourCC("AAll"))), VelUI::kSizeHintFill,
                VelUI::kSizeHintStandard);
  grid->SetItem(1, 0, new RunModePane(this, applyOnAll, GetLink(VelSys::FourCC("AAll"))), VelUI::kSizeHintFill,
                VelUI::kSizeHintStandard);
  SetLayout(grid);
  if (VelUI::VelUIWindow* window = GetWindow())
    window->PopLocalizationSetup();
}
