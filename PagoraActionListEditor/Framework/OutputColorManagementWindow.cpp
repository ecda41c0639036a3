#include "Framework/OutputColorManagementWindow.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace {

using VelSys::FourCC;

Halix::ParameterLinkModel* NewLink(StepKernel::Activity& activity, const char* key)
{
  auto* link = new Halix::ParameterLinkModel;
  link->mActivity = &activity;
  link->mKey = FourCC(key);
  return link;
}

} // namespace

OutputColorManagementWindow::OutputColorManagementWindow(PagoraProcessor::OutputColorMgmtSettings& settings,
                                                         StepKernel::Activity& activity)
    : SettingsDialog(0x307, FourCC("COOP"), &activity), mSettings(settings),
      mOverrideAtOpening(settings.OverrideColorSettings), mLineArtAtOpening(settings.LineArtOutput),
      mRenderingIntentAtOpening(settings.RenderingIntent), mPressAtOpening(settings.PressColorProfile),
      mProoferAtOpening(settings.ProoferColorProfile)
{
  BeginContent(FourCC("COOP"), "COLOR MANAGEMENT");
  VelUI::VelUIPane* root = GetWindowPane();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mOverride = new HalixCheckBox(root, settings.OverrideColorSettings, Text("OVERRIDE COLOR SETTINGS"),
                                NewLink(activity, "Povo"));
  mOverride->AddListener(this);
  box->AddItem(mOverride, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  auto* group = new VelUI::VelUIPaneLabelledGroup(root, 0, Text("OUTPUT CMYK PROFILES"));
  auto* grid = new VelUI::VelUIGridLayout(3, 5, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 0);
  grid->SetColumnProportion(2, 1);
  auto path = [&](unsigned int row, const char* key, const char* link, StepKernel::FileProperty& file) {
    grid->SetItem(0, row, new Halix::Label(group, Text(key), NewLink(activity, link)), VelUI::kSizeHintFill,
                  VelUI::kSizeHintStandard);
    auto* field = new HalixRemoteEditPath(group, file, NewLink(activity, link), kSelectFile);
    field->SetMessage(Text(key));
    field->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    grid->SetItemOnRange(1, 2, row, row, field, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    return field;
  };
  auto popup = [&](unsigned int row, const char* key, const char* link, VelGen::PopupDataModel& model) {
    grid->SetItem(1, row, new Halix::Label(group, Text(key), NewLink(activity, link)), VelUI::kSizeHintFill,
                  VelUI::kSizeHintStandard);
    auto* field = new HalixPopup(group, model, NewLink(activity, link));
    grid->SetItem(2, row, field, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
    return field;
  };
  mPress = path(0, "PRESS COLOR PROFILE", "Pcge", settings.PressColorProfile);
  mProofer = path(1, "PROOFER COLOR PROFILE", "Pcou", settings.ProoferColorProfile);
  mLineArt = popup(2, "LINEART", "PcoL", settings.LineArtOutput);
  mRenderingIntent = popup(3, "RENDERING INTENT", "Pcrn", settings.RenderingIntent);
  group->SetLayout(grid);
  box->AddItem(group, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  SetContent(box);
  EndContent();
  EnableButtons();
  mPress->AddListener(this);
  mProofer->AddListener(this);
}

void OutputColorManagementWindow::EnableButtons()
{
  const bool on = mSettings.OverrideColorSettings != 0;
  mPress->SetEnabled(on);
  mProofer->SetEnabled(on);
  mLineArt->SetEnabled(on);
  mRenderingIntent->SetEnabled(on);
}

bool OutputColorManagementWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                      VelSys::BroadcastParameter* parameter)
{
  if (sender == mOverride && message == FourCC("phit"))
    EnableButtons();
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

void OutputColorManagementWindow::RestoreSelf()
{
  mSettings.OverrideColorSettings = mOverrideAtOpening;
  mSettings.LineArtOutput = mLineArtAtOpening;
  mSettings.RenderingIntent = mRenderingIntentAtOpening;
  mSettings.PressColorProfile = mPressAtOpening;
  mSettings.ProoferColorProfile = mProoferAtOpening;
}

OutputColorManagementWindow* EditOutputColorMgmtSettings(PagoraProcessor::OutputColorMgmtSettings& settings,
                                                         StepKernel::Activity& activity)
{
  return new OutputColorManagementWindow(settings, activity);
}
