/*
 * Defines a job-file step for the Cylindrix device and the pane that edits it. The activity owns
 * the texts, the templates and the object flag, and its parameter list points at those same
 * members. The pane hands the members to its widgets by reference and keeps no copy itself, so
 * nothing has to be written back when it closes. SetupDefaultsSelf puts the starting values into
 * the members, and the function at the end registers the class.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Stored as the user typed them; the server parses them.
constexpr const char* kDefaultWidth = "2500.";
constexpr const char* kDefaultRepeat = "1365.";
constexpr const char* kDefaultShrink = "0.0";

} // namespace

// A job file of the Cylindrix plate-mounting device: cylinder width and repeat in millimetres,
// shrink in percent, and a job number made from a name template.
class CylindrixActivity : public ProcessorActivity {
public:
  // The parameters refer to members of this object, so the list is filled in the body, once the
  // members are constructed. A further setting needs a member, an entry here, a line in
  // SetupDefaultsSelf and, if the user is to edit it, a row in the pane.
  CylindrixActivity()
    : ProcessorActivity(FourCC("CylX"), "PictureList", 0x80),
      mTemplate("<file/>_matic.mom", false, false),
      mJobNumber("", false),
      mCylinderWidth(VelSys::Uni16StringFromUTF8(kDefaultWidth)),
      mCylinderRepeat(VelSys::Uni16StringFromUTF8(kDefaultRepeat)),
      mShrink(VelSys::Uni16StringFromUTF8(kDefaultShrink))
  {
    auto& parameters = GetParameters();
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mJobNumber, FourCC("MJbN"), "JobNumber"));
    parameters.push_back(new ActivityParameter(18, FourCC("MtWd"), &mCylinderWidth, "CylinderWidth"));
    parameters.push_back(new ActivityParameter(18, FourCC("MtRp"), &mCylinderRepeat, "CylinderRepeat"));
    parameters.push_back(new ActivityParameter(18, FourCC("MShr"), &mShrink, "Shrink"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mOnAllObjects, "OnAllObjects"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Takes the cylinder texts from the same constants as the constructor, so a step that was merely
  // constructed and one given its defaults hold the same width, repeat and shrink.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mTemplate.SetupDefault();
    mJobNumber.SetupDefault();
    mCylinderWidth.SetString(VelSys::Uni16StringFromUTF8(kDefaultWidth));
    mCylinderRepeat.SetString(VelSys::Uni16StringFromUTF8(kDefaultRepeat));
    mShrink.SetString(VelSys::Uni16StringFromUTF8(kDefaultShrink));
    mOnAllObjects = 1;
  }

private:
  // Being nested, the pane may use the private members directly; its definition follows the
  // activity's.
  class CylindrixActivityPane;

  StepKernel::Template mTemplate;
  StepKernel::NameTemplate mJobNumber;
  StepKernel::StringDataEntry mCylinderWidth;
  StepKernel::StringDataEntry mCylinderRepeat;
  StepKernel::StringDataEntry mShrink;
  int32_t mOnAllObjects = 1;  // 0: the selected objects only
};


// The cylinder values are free texts, stored as typed.
class CylindrixActivity::CylindrixActivityPane : public Halix::ActivityPane {
public:
  CylindrixActivityPane(VelUI::VelUIPane* parent, CylindrixActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Has to come before the text() calls, which look up their keys without naming a table.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // Columns 0 to 2 hold title, editor and unit; the rows run from 0 to 5, so a further setting
    // also needs a higher row count.
    auto* grid = new VelUI::VelUIGridLayout(3, 6, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetColumnProportion(2, 0);
    auto cell = [&](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    auto label = [&](unsigned int row, const Uni16String& title, const char* key) {
      cell(0, row, new Halix::Label(this, title, GetLink(FourCC(key))));
    };
    // Fills columns 1 and 2 of a row whose title label() has set. With row 2 and "MtRp", the
    // repeat's editor lands in cell (1, 2) and its unit in (2, 2), and title and editor get their
    // link from the same code.
    auto entry = [&](unsigned int row, StepKernel::StringDataEntry& value, const char* key, const Uni16String& unit) {
      cell(1, row, new Halix::StringEditEntry(this, value, GetLink(FourCC(key))));
      cell(2, row, new VelUI::VelUIPaneStaticText(this, 0, unit, VelUI::kTextAlignLeft));
    };
    label(0, text("JOB_NUMBER"), "MJbN");
    cell(1, 0, new Halix::TemplateButton(this, activity.mJobNumber, GetLink(FourCC("MJbN"))));
    label(1, text("CYLINDER_WIDTH"), "MtWd");
    entry(1, activity.mCylinderWidth, "MtWd", text("MM"));
    label(2, text("CYLINDER_REPEAT"), "MtRp");
    entry(2, activity.mCylinderRepeat, "MtRp", text("MM"));
    label(3, text("SHRINK"), "MShr");
    entry(3, activity.mShrink, "MShr", VelSys::Uni16StringFromUTF8("%"));
    label(4, text("OUTPUT"), "Tmpl");
    cell(1, 4, new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))));
    // Names its table in the call, unlike the text() lookups around it.
    label(5, VelSys::Localization::GetString("RUNMODE/OBJECTS", "PagoraProcessorUI", std::string()), "AAll");
    cell(1, 5, new RunModePane(this, activity.mOnAllObjects, GetLink(FourCC("AAll"))));
    SetLayout(grid);
    // The template editor names the job number by this label.
    activity.mJobNumber.SetNameLabel(text("JOB_NUMBER"));
    // Balances the push at the top, after the last text() call; without a window there is nothing
    // to pop from.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

// Stands below the pane class because new needs the complete type. The pane works on this
// activity's members, so the activity must outlive it.
VelUI::VelUIPane* CylindrixActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new CylindrixActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void cylindrixActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CylindrixActivity>();
}
