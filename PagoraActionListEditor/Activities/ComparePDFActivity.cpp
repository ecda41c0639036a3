/*
 * Defines a step that holds two tolerances, one for numbers and one for images, and registers it.
 * Both are bounded properties of the activity: the constructor sets their start values and lower
 * limits and publishes them as parameters. The pane's two entries edit these properties directly,
 * so it needs no commit code.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Both start values are used by the constructor and by SetupDefaultsSelf, so changing them here
// keeps new and reset steps the same.
constexpr double kNumberTolerance = 0.05;
constexpr double kImageTolerance = 2.0;

} // namespace

class ComparePDFActivity : public ProcessorActivity {
public:
  ComparePDFActivity()
    : ProcessorActivity(FourCC("DPDF"), "ComparePDF", 0), mNumberTolerance(kNumberTolerance),
      mImageTolerance(kImageTolerance)
  {
    // Zero is the lowest value allowed; a negative tolerance would have no meaning.
    mNumberTolerance.SetMinimumValue(0);
    mImageTolerance.SetMinimumValue(0);
    StepKernel::ActivityParameterList& parameters = GetParameters();
    // NuTo and ImTo are used again for the pane's links, so a changed code has to be changed there
    // too.
    parameters.push_back(new ActivityParameter(18, FourCC("NuTo"), &mNumberTolerance, "Number Tolerance"));
    parameters.push_back(new ActivityParameter(18, FourCC("ImTo"), &mImageTolerance, "Image Tolerance"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mNumberTolerance.SetValue(kNumberTolerance);
    mImageTolerance.SetValue(kImageTolerance);
  }

private:
  // Being nested lets the pane bind to the private properties.
  class ComparePDFActivityPane;

  StepKernel::DoubleProperty mNumberTolerance;
  StepKernel::DoubleProperty mImageTolerance;
};

// The two tolerances; the fields write the activity's properties.
class ComparePDFActivity::ComparePDFActivityPane : public Halix::ActivityPane {
public:
  ComparePDFActivityPane(VelUI::VelUIPane* parent, ComparePDFActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    // Names its localization table in every call, so this pane has no setup to push or pop.
    auto text = [](const char* key) {
      return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
    };
    auto* grid = new VelUI::VelUIGridLayout(2, 2, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    // Takes the column before the row: place(1, 0, ...) lands to the right of place(0, 0, ...),
    // not below it. The grid pointer is captured by value, which is enough because only the object
    // it points to is changed.
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("COMPAREPDF/NUMBER TOLERANCE"), GetLink(FourCC("NuTo"))));
    place(1, 0, new Halix::DoubleEditEntry(this, activity.mNumberTolerance, GetLink(FourCC("NuTo")), 2));
    place(0, 1, new Halix::Label(this, text("COMPAREPDF/IMAGE TOLERANCE"), GetLink(FourCC("ImTo"))));
    place(1, 1, new Halix::DoubleEditEntry(this, activity.mImageTolerance, GetLink(FourCC("ImTo")), 2));
    SetLayout(grid);
  }
};

VelUI::VelUIPane* ComparePDFActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new ComparePDFActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void ComparePDFActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ComparePDFActivity>();
}
