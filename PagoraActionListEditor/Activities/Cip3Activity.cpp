/*
 * Defines a step with a resolution, its unit, an oversampling factor and an output name template,
 * and registers it. The constructor publishes the four members as parameters and sets the lower
 * limit of the resolution. The pane binds its controls to those same members and keeps no state of
 * its own. The oversampling popup takes its titles from a helper that walks the model, so the
 * translated text follows the value table.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/Localization.h"
#include "VelSys/Uni16String.h"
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

const int32_t sCip3UnitsTable[] = {0, 1};
// Matched to the values by position: 0 is ppi and 1 is ppcm. No count is passed with the list, so
// the nullptr marks its end.
const char* const sCip3UnitsDescriptions[] = {"ppi", "ppcm", nullptr};

// The stored value is the factor itself, not the position: factor 3 is at index 2.
const int32_t sCip3OversamplingTable[] = {1, 2, 3, 4, 5, 6, 7, 8};
const char* const sCip3OversamplingDescriptions[] = {"none",    "2 times", "3 times", "4 times", "5 times",
                                                      "6 times", "7 times", "8 times", nullptr};

// Shared by the constructor and SetupDefaultsSelf, so a new step and a reset one agree.
constexpr double kDefaultResolution = 72.0;

} // namespace

// Writes a CIP3 file with previews of the separations; the unit only says how the resolution
// number is meant.
class Cip3Activity : public ProcessorActivity {
public:
  Cip3Activity()
    : ProcessorActivity(FourCC("Cip3"), "CIP3Export", 0), mResolution(kDefaultResolution), mTemplate("<file/>.cip", false, false)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(9, FourCC("Samp"), &mOverSampling, "OverSampling"));
    // The template has a parameter class of its own and is passed by reference, without the
    // numeric type that the other three give.
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    // Rules out zero and negative resolutions; the default of 72 lies well above the limit.
    mResolution.SetMinimumValue(1);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(kDefaultResolution);
    mUnit.SetSelection(0);
    // Selection goes by value, so 1 means factor 1, "none", and not the second item.
    mOverSampling.SetSelection(1);
    mTemplate.SetupDefault();
  }

private:
  // Declared inside the activity so that the pane can bind to its private members.
  class Cip3ActivityPane;

  StepKernel::DoubleProperty mResolution;
  VelGen::PopupDataModel mUnit{0, sCip3UnitsTable, sCip3UnitsDescriptions};
  VelGen::PopupDataModel mOverSampling{1, sCip3OversamplingTable, sCip3OversamplingDescriptions};
  StepKernel::Template mTemplate;
};

namespace {

// The oversampling items read "None", then "2 times" to "8 times" in the user's language.
std::vector<Uni16String> OversamplingTitles(const VelGen::PopupDataModel& model, const Uni16String& none,
                                            const Uni16String& times)
{
  // Titles are added in the model's item order, so title n belongs to item n; skipping or sorting
  // items here would put wrong texts beside the factors.
  std::vector<Uni16String> titles;
  for (int i = 0; i < model.CountItems(); ++i) {
    const int32_t factor = model.GetItemValue(i);
    // The addition binds tighter than the conditional, so the word for "times" is not appended to
    // the first title. Value 1 gives the "none" text alone, and value 3 gives "3 " followed by the
    // translated word. The space comes from here, so the translation needs none in front.
    titles.push_back(factor == 1 ? none : VelSys::Uni16StringFromUTF8(std::to_string(factor) + ' ') + times);
  }
  return titles;
}

} // namespace

// The pattern of the smaller output panes: labels in the first column, every control writing
// its member through its link.
class Cip3Activity::Cip3ActivityPane : public Halix::ActivityPane {
public:
  Cip3ActivityPane(VelUI::VelUIPane* parent, Cip3Activity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(3, 3, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(2, 0);
    grid->SetItem(0, 0, new Halix::Label(this, text("OVERSAMPLING"), GetLink(FourCC("Samp"))), kSizeHintFill,
                  kSizeHintStandard);
    // Both words are fetched while the pane's localization setup is still pushed; the helper
    // itself does no lookup.
    grid->SetItem(1, 0,
                  new HalixPopup(this, activity.mOverSampling,
                                 OversamplingTitles(activity.mOverSampling, text("NONE"), text("TIMES")),
                                 GetLink(FourCC("Samp"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 1, new Halix::Label(this, text("PREVIEW_RESOLUTION"), GetLink(FourCC("Reso"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 1, new Halix::DoubleEditEntry(this, activity.mResolution, GetLink(FourCC("Reso")), 2),
                  kSizeHintFill, kSizeHintStandard);
    // Sits beside the number it qualifies. Nothing in this pane converts the resolution when the
    // unit changes: 72 ppi becomes 72 ppcm.
    grid->SetItem(2, 1, new HalixPopup(this, activity.mUnit, GetLink(FourCC("Unit"))), kSizeHintFill,
                  kSizeHintStandard);
    // This text is requested from Localization directly, so unlike the other labels it does not go
    // through the pane's own lookup.
    grid->SetItem(0, 2,
                  new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                                   GetLink(FourCC("Tmpl"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 2, new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* Cip3Activity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  // The pane keeps working on this activity's members, so the activity has to outlive it.
  return new Cip3ActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void cip3ActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::Cip3Activity>();
}
