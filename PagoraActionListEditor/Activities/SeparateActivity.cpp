/*
 * Defines the step that holds two gap distances and a column count, and the pane in which the user
 * edits them. The step lists its members as parameters under four-letter keys, and the pane uses
 * the same keys to tie each label and field to its parameter. The fields work directly on the
 * step's members, so the step has to outlive its pane. The initializer at the end registers the
 * step class.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

class SeparateActivity : public ProcessorActivity {
public:
  SeparateActivity() : ProcessorActivity(VelSys::FourCC("PSep"), "Separate", 0)
  {
    using VelSys::FourCC;
    StepKernel::ActivityParameterList& parameters = GetParameters();
    // Each entry takes the address of a member, so the list describes this one object; the keys
    // have to match those passed to GetLink in the pane.
    parameters.push_back(new ActivityParameter(4096, FourCC("VGap"), &mVerticalGap, "VerticalGap"));
    parameters.push_back(new ActivityParameter(4096, FourCC("HGap"), &mHorizontalGap, "HorizontalGap"));
    parameters.push_back(new ActivityParameter(18, FourCC("Colu"), &mColumns, "Columns"));
    // Zero is both the lowest count allowed and the default that SetupDefaultsSelf writes.
    mColumns.SetMinimumValue(0);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mVerticalGap = 0;
    mHorizontalGap = 0;
    mColumns.SetValue(0);
  }

private:
  class SeparateActivityPane;

  int32_t mVerticalGap = 0;
  int32_t mHorizontalGap = 0;
  StepKernel::IntegerProperty mColumns;
};

// The two gaps in the user's length unit and the number of columns; the fields write the
// activity.
class SeparateActivity::SeparateActivityPane : public Halix::ActivityPane {
public:
  SeparateActivityPane(VelUI::VelUIPane* parent, SeparateActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelSys::FourCC;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(3, 3, 5, 5);
    // Columns 0 and 2 get proportion 0, so spare width is left to column 1, where the edit fields
    // stand.
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(2, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("VERTICAL_GAP"), GetLink(FourCC("VGap"))));
    place(1, 0, new UnitDistanceEdit(this, activity.mVerticalGap, GetLink(FourCC("VGap")), false));
    place(0, 1, new Halix::Label(this, text("HORIZONTAL_GAP"), GetLink(FourCC("HGap"))));
    place(1, 1, new UnitDistanceEdit(this, activity.mHorizontalGap, GetLink(FourCC("HGap")), false));
    place(0, 2, new Halix::Label(this, text("COLUMNS"), GetLink(FourCC("Colu"))));
    place(1, 2, new Halix::IntegerEditEntry(this, activity.mColumns, GetLink(FourCC("Colu"))));
    SetLayout(grid);
    // The pop has to come after the last text() call, because the labels' keys are looked up while
    // this setup is pushed.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* SeparateActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new SeparateActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void separateActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SeparateActivity>();
}
