/*
 * Defines a step that stores a layer name template, a flag for moving objects, a top or bottom
 * position and an apply-on-all flag, and registers it. The constructor publishes the four members
 * as parameters, and the pane binds one control to each of them. Building the pane also writes to
 * the activity, since it gives the template its localized label.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The stored values are four-character codes, not 0 and 1, so code that sets or reads the position
// has to use LTop and LBot.
const int32_t sPositionTable[] = {static_cast<int32_t>(FourCC("LTop")), static_cast<int32_t>(FourCC("LBot"))};
const char* const sPositionDescriptions[] = {"Top", "Bottom", nullptr};

} // namespace

class CreateLayerActivity : public ProcessorActivity {
public:
  // The members are initialised in the order they are declared, not in the order of this list:
  // mApplyOnAll comes first and mPosition last.
  CreateLayerActivity()
    : ProcessorActivity(FourCC("CrLa"), "CreateLayer", 0x80), mTemplate("Layer <file/>", false),
      mPosition(0, sPositionTable, sPositionDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    // The template goes in by reference through its own parameter class; the other three pass an
    // address and a numeric type.
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new ActivityParameter(14, FourCC("MvSl"), &mMoveSelections, "MoveSelections"));
    parameters.push_back(new ActivityParameter(9, FourCC("LPos"), &mPosition, "Position"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // The template restores itself, so its default text is not repeated here.
    mTemplate.SetupDefault();
    mMoveSelections = 0;
    // Selects by value. A position such as 0 would not match either code in the table.
    mPosition.SetSelection(FourCC("LTop"));
    mApplyOnAll = 1;
  }

private:
  class CreateLayerActivityPane;

  int32_t mApplyOnAll = 1;
  StepKernel::NameTemplate mTemplate;
  int32_t mMoveSelections = 0;
  VelGen::PopupDataModel mPosition;
};

// The name template, the move flag, the position and the apply-on choice; every widget writes
// its member at once.
class CreateLayerActivity::CreateLayerActivityPane : public Halix::ActivityPane {
public:
  CreateLayerActivityPane(VelUI::VelUIPane* parent, CreateLayerActivity& activity,
                          const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(2, 4, 5, 10);
    grid->SetColumnProportion(0, 0);
    grid->SetItem(0, 0, new Halix::Label(this, text("LAYER NAME"), GetLink(FourCC("Tmpl"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 0, new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))), kSizeHintFill,
                  kSizeHintStandard);
    // The check box carries its own text, which is why row 1 has no separate label.
    auto* move = new HalixCheckBox(this, activity.mMoveSelections, text("MOVE_OBJECTS"), GetLink(FourCC("MvSl")));
    grid->SetItemOnRange(0, 1, 1, 1, move, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 2, new Halix::Label(this, text("POSITION"), GetLink(FourCC("LPos"))), kSizeHintFill,
                  kSizeHintStandard);
    // The titles follow the order of sPositionTable: ON_TOP belongs to LTop and ON_BOTTOM to LBot.
    // Reordering one list alone would make the popup show the opposite of what it stores.
    auto* position = new HalixPopup(this, activity.mPosition, {text("ON_TOP"), text("ON_BOTTOM")},
                                    GetLink(FourCC("LPos")));
    grid->SetItem(1, 2, position, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 3, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 3, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    // Has to come before the pop below, because text() still needs the pushed setup. The label is
    // set on the activity's own template, so it is not limited to this pane's controls.
    activity.mTemplate.SetNameLabel(text("LAYER NAME"));
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* CreateLayerActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                         const StepKernel::acteditpartyp* edit)
{
  // The pane writes into this activity while it is open, so the activity has to live longer than
  // the pane.
  return new CreateLayerActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void CreateLayerActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CreateLayerActivity>();
}
