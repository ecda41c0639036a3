/*
 * Registers a processor step with two settings, an output resolution and a file name template, and
 * builds the pane that edits them. The constructor enters both members in the parameter list by
 * address, SetupDefaultsSelf resets them, and CreateActivityPane makes a pane whose entries are
 * given those same members, so the pane has no copying step of its own. Parameters and pane
 * entries are tied by the keys 'Res_' and 'Tmpl', which must be spelled alike in both places.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

constexpr int32_t kDefaultResolution = 72;

} // namespace

// An OPI low-resolution image of the document. Its resolution is keyed 'Res_', not 'Reso'.
class TiffOPIActivity : public ProcessorActivity {
public:
  TiffOPIActivity() : ProcessorActivity(FourCC("TiOp"), "GenerateOPI", 0), mTemplate("<file/>.lr", false, false), mResolution(kDefaultResolution)
  {
    auto& parameters = GetParameters();
    // The entry is given the address of mResolution, so the list relies on this object staying
    // where it is.
    parameters.push_back(new ActivityParameter(18, FourCC("Res_"), &mResolution, "Resolution"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    mResolution.SetMinimumValue(10);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(kDefaultResolution);
    mTemplate.SetupDefault();
  }

private:
  class TiffOPIActivityPane;

  StepKernel::Template mTemplate;
  StepKernel::IntegerProperty mResolution;
};


class TiffOPIActivity::TiffOPIActivityPane : public Halix::ActivityPane {
public:
  TiffOPIActivityPane(VelUI::VelUIPane* parent, TiffOPIActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Pushed before the first lookup through text() and popped only after the last one, as the
    // keys are looked up under this setup.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(3, 2, 5, 5);
    // Only the middle column has a share of the spare width, so the entries grow with the pane
    // while labels and unit do not.
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetColumnProportion(2, 0);
    grid->SetItem(0, 0, new Halix::Label(this, text("OUTPUT_RESOLUTION"), GetLink(FourCC("Res_"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 0, new Halix::IntegerEditEntry(this, activity.mResolution, GetLink(FourCC("Res_"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(2, 0, new VelUI::VelUIPaneStaticText(this, 0, text("PPI"), VelUI::kTextAlignLeft), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(0, 1,
                  new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                                   GetLink(FourCC("Tmpl"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 1, new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    // The setup is popped through the window, so without a window this step is skipped.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* TiffOPIActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new TiffOPIActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void TiffOPIActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TiffOPIActivity>();
}
