/*
 * Offers a step with a distance, a corner shape, a miter limit and a run mode, registered under
 * the code Sprd. The step object ties its values to parameter codes, and its pane places controls
 * over those same values, so no write-back from the pane is coded here. The pane listens to the
 * corner popup to keep the miter limit field enabled for mitered corners alone. It holds a
 * reference to the step, which therefore has to outlive it.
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
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Not the corner codes of the generate-strokes activity: the server reads these.
const int32_t sCornersTable[] = {FourCC("CMit"), FourCC("CRou"), FourCC("CSqu")};
// Runs parallel to sCornersTable, so entry 1, Rounded, describes CRou; a corner added to one table
// needs its place in the other, and the null pointer stays last.
const char* const sCornersTableDescriptions[] = {"Mitered", "Rounded", "Square", nullptr};

constexpr int32_t kDefaultDistance = 47;
constexpr double kDefaultMiterLimit = 4.0;

} // namespace

class SpreadActivity : public ProcessorActivity {
public:
  SpreadActivity() : ProcessorActivity(FourCC("Sprd"), "Stroke", 0x80), mMiterLimit(kDefaultMiterLimit)
  {
    mMiterLimit.SetMinimumValue(0);
    auto& parameters = GetParameters();
    // The parameters are given the addresses of members, so Dist stands for mDistance itself; the
    // pane passes the same codes to GetLink, and the two have to agree.
    parameters.push_back(new ActivityParameter(4096, FourCC("Dist"), &mDistance, "Distance"));
    parameters.push_back(new ActivityParameter(9, FourCC("Corn"), &mCorners, "Corners"));
    parameters.push_back(new ActivityParameter(18, FourCC("MiLi"), &mMiterLimit, "MiterLimit"));
    AddApplyOnAllParameter(parameters, &mApplyOnAll);
  }

  // Until defaults or stored values are set, the distance is 0 and the corner selection is 0,
  // which is none of the listed codes.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mDistance = kDefaultDistance;
    mCorners.SetSelection(FourCC("CMit"));
    mMiterLimit.SetValue(kDefaultMiterLimit);
    mApplyOnAll = 1;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class SpreadActivityPane;

  int32_t mDistance = 0;
  VelGen::PopupDataModel mCorners{0, sCornersTable, sCornersTableDescriptions};
  StepKernel::DoubleProperty mMiterLimit;
  int32_t mApplyOnAll = 1;
};

// Distance, corners with the miter limit of mitered corners, and the run mode.
class SpreadActivity::SpreadActivityPane : public Halix::ActivityPane {
public:
  SpreadActivityPane(VelUI::VelUIPane* parent, SpreadActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mSpread(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Pushed before the first text lookup and popped after the last control is made, so that the
    // lookups in between use this setup.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(2, 6, 5, 5);
    grid->SetColumnProportion(0, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("DISTANCE"), GetLink(FourCC("Dist"))));
    place(1, 0, new UnitDistanceEdit(this, activity.mDistance, GetLink(FourCC("Dist")), false));
    place(0, 1, new Halix::Label(this, text("CORNERS"), GetLink(FourCC("Corn"))));
    mCorners = new HalixPopup(this, activity.mCorners, GetLink(FourCC("Corn")));
    place(1, 1, mCorners);
    place(0, 2, new Halix::Label(this, text("MITER LIMIT"), GetLink(FourCC("MiLi"))));
    mMiterLimit = new Halix::DoubleEditEntry(this, activity.mMiterLimit, GetLink(FourCC("MiLi")), 2);
    place(1, 2, mMiterLimit);
    place(0, 3, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))));
    place(1, 3, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))));
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // Both controls have to exist by now, because UpdateMiterLimit uses both pointers. The direct
    // call sets the field for the stored corner before any change: with CRou stored it opens
    // disabled.
    mCorners->AddListener(this);
    UpdateMiterLimit();
  }

  // Stops listening while the members that ListenToMessageSelf reads still exist; they are
  // destroyed after this body.
  ~SpreadActivityPane() override { StopListening(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The popup's message still goes on to the base class afterwards, like the rest, so this check
    // adds to the base handling and does not replace it.
    if (message == FourCC("pvlu") && sender == mCorners)
      UpdateMiterLimit();
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  // Only mitered corners have a miter limit.
  void UpdateMiterLimit() { mMiterLimit->SetEnabled(mSpread.mCorners.GetValue() == static_cast<int32_t>(FourCC("CMit"))); }

  SpreadActivity& mSpread;
  HalixPopup* mCorners = nullptr;
  Halix::DoubleEditEntry* mMiterLimit = nullptr;
};

VelUI::VelUIPane* SpreadActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new SpreadActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void SpreadActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SpreadActivity>();
}
