/*
 * Defines a step that stores how content is to be fitted to a page box: the box, a rounding and a
 * limit for the scale, a proportional flag, a notes flag and the run mode. The constructor
 * publishes these members as parameters and restricts the two scale properties to one common
 * range. The pane then offers a widget for each setting, tied to its parameter by the
 * four-character code and not by position. Codes must therefore match between the constructor and
 * the pane.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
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
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Serves as the upper bound of both scale properties and as the initial and default value of
// mScaleLimit, so the limit starts at the top of its range.
constexpr int32_t kMaximumPercent = 100000;

// Changes the property in place, so it must be given the member itself. The range runs from 0 to
// 100000, and the starting values 0 and 100000 are its two ends; a default outside it would
// conflict with these bounds.
void LimitToPercentRange(StepKernel::IntegerProperty& property)
{
  property.mPercent = true;
  property.SetMinimumValue(0);
  property.SetMaximumValue(kMaximumPercent);
}

} // namespace

class FitToBorderActivity : public ProcessorActivity {
public:
  FitToBorderActivity()
    : ProcessorActivity(FourCC("BorT"), "FitToBorder", 0x80), mRoundScale(0), mScaleLimit(kMaximumPercent)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("CuBo"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(18, FourCC("Rsca"), &mRoundScale, "RoundScale"));
    parameters.push_back(new ActivityParameter(18, FourCC("ScLm"), &mScaleLimit, "ScaleLimit"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
    // The order here differs from the pane, which shows the proportional flag in row 3 and the
    // notes in row 5. That does no harm to the links, which go by code.
    parameters.push_back(new ActivityParameter(14, FourCC("Bnot"), &mFitNotes, "FitNotes"));
    parameters.push_back(new ActivityParameter(14, FourCC("ScPr"), &mScaleProportionally, "ScaleProportionally"));
    // The parameters above already point to these two properties, so setting the range afterwards
    // still reaches the objects they refer to.
    LimitToPercentRange(mRoundScale);
    LimitToPercentRange(mScaleLimit);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // This 0 is a box value, while the 0 in mBox's initialiser is a position in kPageBoxValues.
    mBox.SetSelection(0);
    mRoundScale.SetValue(0);
    // Repeats the constructor's starting value, as the lines around it repeat the member
    // initialisers; a changed default has to be changed in both places.
    mScaleLimit.SetValue(kMaximumPercent);
    mApplyOnAll = 1;
    mFitNotes = 0;
    mScaleProportionally = 1;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class FitToBorderActivityPane;

  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  StepKernel::IntegerProperty mRoundScale;
  StepKernel::IntegerProperty mScaleLimit;
  int32_t mApplyOnAll = 1;
  int32_t mFitNotes = 0;
  int32_t mScaleProportionally = 1;
};

// The box to fit to, the rounding and limit of the scale, proportions, run mode and notes.
class FitToBorderActivity::FitToBorderActivityPane : public Halix::ActivityPane {
public:
  FitToBorderActivityPane(VelUI::VelUIPane* parent, FitToBorderActivity& activity,
                          const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    // Shortens the lookups below, and is valid only between the push above and the pop at the end.
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(2, 6, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("BORDER"), GetLink(FourCC("CuBo"))));
    place(1, 0, new BoxPopupMenu(this, activity.mBox, GetLink(FourCC("CuBo")), 0));
    place(0, 1, new Halix::Label(this, text("SCALE_ROUND_TO"), GetLink(FourCC("Rsca"))));
    place(1, 1, new Halix::IntegerEditEntry(this, activity.mRoundScale, GetLink(FourCC("Rsca"))));
    place(0, 2, new Halix::Label(this, text("LIMIT_SCALE_TO"), GetLink(FourCC("ScLm"))));
    place(1, 2, new Halix::IntegerEditEntry(this, activity.mScaleLimit, GetLink(FourCC("ScLm"))));
    place(0, 3, new Halix::Label(this, text("SCALE_PROPORTIONALLY"), GetLink(FourCC("ScPr"))));
    // No text is passed, because the label in column 0 already names the setting.
    place(1, 3, new HalixCheckBox(this, activity.mScaleProportionally, GetLink(FourCC("ScPr"))));
    place(0, 4, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))));
    place(1, 4, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))));
    // Here the check box brings its own text, so cell (0, 5) stays empty and the box lines up with
    // the widgets above. A further setting needs a seventh row in the grid.
    place(1, 5, new HalixCheckBox(this, activity.mFitNotes, text("NOTES"), GetLink(FourCC("Bnot"))));
    SetLayout(grid);
    // The setup is popped only after the last text lookup, and only if the pane has a window to
    // pop it from.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* FitToBorderActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                         const StepKernel::acteditpartyp* edit)
{
  return new FitToBorderActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void FitToBorderActivityInitialize()
{
  // Only the type is passed on, and no activity is created in this function.
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitToBorderActivity>();
}
