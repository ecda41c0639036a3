/*
 * Implements an export step for Illustrator files, with the pane that edits its settings. The
 * activity registers its members as parameters, and the pane binds one control to each of them,
 * linked by the same four-character key. The pane handles no messages and keeps no state of its
 * own, so once its constructor has built the grid, edits go directly from the controls to the
 * activity.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/Localization.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Position and value coincide here: position 2 is value 2, "Illustrator 7.0". The descriptions
// follow the same order and end with a nullptr.
const int32_t sModeTable[] = {0, 1, 2};
const char* const sModeDescriptions[] = {"Illustrator 3.0", "Illustrator 5.0", "Illustrator 7.0", nullptr};

// Position and value differ here: position 1 is value 2, "2_Times", and position 3 is value 8.
// Code that selects an entry has to know which of the two it is passing.
const int32_t sSampleTable[] = {1, 2, 4, 8};
const char* const sSampleDescriptions[] = {"No_Sampling", "2_Times", "4_Times", "8_Times", nullptr};

constexpr int32_t kDefaultMultistepResolution = 100;

} // namespace

// Exports the document as an Illustrator file of the chosen version.
class IllustratorOutputActivity : public ProcessorActivity {
public:
  IllustratorOutputActivity()
    : ProcessorActivity(FourCC("ILLO"), "IllustratorExport", 0),
      mMultistepResolution(kDefaultMultistepResolution),
      mTemplate("<file/>.ill", false, false)
  {
    // The pane repeats these keys for its labels and controls, so the two sets have to be kept the
    // same.
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("ITrp"), &mIncludeTraps, "IncludeTraps"));
    parameters.push_back(new ActivityParameter(14, FourCC("ITrO"), &mOutputFullyTransparentObjects,
                                               "OutputFullyTransparentObjects"));
    parameters.push_back(new ActivityParameter(9, FourCC("IMod"), &mCompatibility, "Compatibility"));
    parameters.push_back(new ActivityParameter(18, FourCC("IRes"), &mMultistepResolution, "MultistepResolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("Isam"), &mSample, "Sample"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    // 2 is the lowest permitted resolution, so 0 and 1 are out of range.
    mMultistepResolution.SetMinimumValue(2);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // A new step samples twice, unlike a freshly constructed instance.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mIncludeTraps = 1;
    mOutputFullyTransparentObjects = 0;
    // Takes a position, not a value. Both are 2 in this list, which gives "Illustrator 7.0", the
    // same entry the member is constructed with.
    mCompatibility.SetSelectionIndex(2);
    mMultistepResolution.SetValue(kDefaultMultistepResolution);
    // Position 1 selects the value 2. Passing 2 would select the value 4 instead.
    mSample.SetSelectionIndex(1);
    mTemplate.SetupDefault();
  }

private:
  class IllustratorOutputActivityPane;

  int32_t mIncludeTraps = 1;
  int32_t mOutputFullyTransparentObjects = 0;
  VelGen::PopupDataModel mCompatibility{2, sModeTable, sModeDescriptions};
  StepKernel::IntegerProperty mMultistepResolution;
  // Starts at position 0, which is the value 1, "No_Sampling".
  VelGen::PopupDataModel mSample{0, sSampleTable, sSampleDescriptions};
  StepKernel::Template mTemplate;
};


// Labels in the first column, the controls beside them; every control writes its member.
class IllustratorOutputActivity::IllustratorOutputActivityPane : public Halix::ActivityPane {
public:
  // The activity is not kept in a member, but the controls hold on to its values, so it still has
  // to outlive the pane.
  IllustratorOutputActivityPane(VelUI::VelUIPane* parent, IllustratorOutputActivity& activity,
                                const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Has to come before the text lambda is used, and stays in force until the window's pop at the
    // end.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(3, 6, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(2, 0);
    // Puts a label in column 0 and its control in column 1 of the same row. The key links the
    // label; the control is created with its own link, so each call names the key twice and both
    // have to match.
    auto row = [&](unsigned int row, const Uni16String& label, const char* key, VelUI::VelUIPane* control) {
      grid->SetItem(0, row, new Halix::Label(this, label, GetLink(FourCC(key))), kSizeHintFill, kSizeHintStandard);
      grid->SetItem(1, row, control, kSizeHintFill, kSizeHintStandard);
    };
    row(0, text("INCLUDE_TRAPS"), "ITrp", new HalixCheckBox(this, activity.mIncludeTraps, GetLink(FourCC("ITrp"))));
    row(1, text("OUTPUT_FULLY_TRANSPARENT_OBJECTS"), "ITrO",
        new HalixCheckBox(this, activity.mOutputFullyTransparentObjects, GetLink(FourCC("ITrO"))));
    row(2, text("MULTISTEP_RESOLUTION"), "IRes",
        new Halix::IntegerEditEntry(this, activity.mMultistepResolution, GetLink(FourCC("IRes"))));
    // Column 2 is used only for this unit, next to the multistep resolution in row 2.
    grid->SetItem(2, 2, new VelUI::VelUIPaneStaticText(this, 0, text("PPI"), VelUI::kTextAlignLeft), kSizeHintFill,
                  kSizeHintStandard);
    // The version names are the same in every language.
    std::vector<Uni16String> versions;
    // Titles are collected by position, so title i belongs to entry i of mCompatibility; the three
    // entries give positions 0 to 2. The sample popup below is created without such a list.
    for (int i = 0; i < activity.mCompatibility.CountItems(); ++i)
      versions.push_back(VelSys::Uni16StringFromUTF8(activity.mCompatibility.GetDescription(i)));
    row(3, text("COMPATIBILITY"), "IMod",
        new HalixPopup(this, activity.mCompatibility, versions, GetLink(FourCC("IMod"))));
    row(4, text("DOWNSAMPLE_IMAGES"), "Isam", new HalixPopup(this, activity.mSample, GetLink(FourCC("Isam"))));
    row(5, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()), "Tmpl",
        new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))));
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* IllustratorOutputActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new IllustratorOutputActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void illustratorOutputActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::IllustratorOutputActivity>();
}
