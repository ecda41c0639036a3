#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The trim box is 4 and the art box 3, though they stand in the opposite order: stored steps
// rely on these values.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};
constexpr int32_t kTrimBox = 4;

} // namespace

class ApplyPictureActivity : public ProcessorActivity {
public:
  ApplyPictureActivity()
    : ProcessorActivity(FourCC("Apic"), "ApplyPicture", 0x80), mCenterBox(0, sBoxTable, sBoxTableDescriptions)
  {
    mCenterBox.SetSelection(kTrimBox);
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("Cbox"), &mCenterBox, "CenterBox"));
    parameters.push_back(new ActivityParameter(14, FourCC("RmUn"), &mRemoveUnused, "RemoveUnusedSeparations"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("PGsi"), &mSingleSeparation, "PlacePagoraInSingleSeparation"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mCenterBox.SetSelection(kTrimBox);
    mRemoveUnused = 0;
    mSingleSeparation = 0;
    mApplyOnAll = 1;
  }

private:
  class ApplyPictureActivityPane;

  int32_t mRemoveUnused = 0;
  int32_t mSingleSeparation = 0;
  VelGen::PopupDataModel mCenterBox;
  int32_t mApplyOnAll = 1;
};

// The centring box, the two separation flags and the apply-on choice, top to bottom.
class ApplyPictureActivity::ApplyPictureActivityPane : public Halix::ActivityPane {
public:
  ApplyPictureActivityPane(VelUI::VelUIPane* parent, ApplyPictureActivity& activity,
                           const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* boxRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    boxRow->AddItem(new Halix::Label(this, text("CENTER_PICTURE_ON"), GetLink(FourCC("Cbox"))), 0, kSizeHintFill,
                    kSizeHintStandard);
    boxRow->AddItem(new BoxPopupMenu(this, activity.mCenterBox, GetLink(FourCC("Cbox")), 0), 0, kSizeHintFill,
                    kSizeHintStandard);
    box->AddItem(boxRow, 0);
    box->AddItem(
      new HalixCheckBox(this, activity.mRemoveUnused, text("REMOVE_UNUSED_SEPARATIONS"), GetLink(FourCC("RmUn"))), 0,
      kSizeHintFill, kSizeHintStandard);
    box->AddItem(new HalixCheckBox(this, activity.mSingleSeparation, text("PLACE_PG_IN_SINGLE_SEPARATION"),
                                   GetLink(FourCC("PGsi"))),
                 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(CreateApplyOnRow(this, activity.mApplyOnAll, 5), 0);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* ApplyPictureActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                          const StepKernel::acteditpartyp* edit)
{
  return new ApplyPictureActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void applyPictureActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ApplyPictureActivity>();
}
