#include "Framework/SettingsDialog.h"

#include "StepKernel/Activity.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIModalizableObject.h"

Uni16String ButtonText(const char* key) { return VelSys::Localization::GetString(key, std::string(), std::string()); }

SettingsDialog::SettingsDialog(unsigned int layer, unsigned int code, StepKernel::Activity* activity)
    : VelUI::VelUIYesNoWindow(layer, code, code, nullptr), mActivity(activity)
{
  if (mActivity != nullptr)
    mWasDirty = mActivity->IsActivityDirty();
}

void SettingsDialog::BeginContent(unsigned int module, const char* titleKey)
{
  PushLocalizationSetup(module, "PagoraProcessorUI");
  SetText(Text(titleKey));
}

Uni16String SettingsDialog::Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }

void SettingsDialog::EndContent()
{
  SetCancelButton(ButtonText("CANCEL"), true);
  SetYesButton(ButtonText("OK"), true);
  GetWindowPane()->UpdateGeometry();
  Pack();
  Place(nullptr);
  PopLocalizationSetup();
}

void SettingsDialog::Open(VelUI::VelUIModalizableObject* host)
{
  if (host != nullptr)
    host->DoShowModalWindow(this);
  else if (VelUI::gApplication != nullptr)
    VelUI::gApplication->DoShowModalWindow(this);
  else
    Reveal();
}

bool SettingsDialog::DoCloseSelf()
{
  const bool closes = VelUI::VelUIYesNoWindow::DoCloseSelf();
  if (closes && GetAnswer() != VelUI::kAnswerYes && !mRestored) {
    mRestored = true;
    RestoreSelf();
    if (mActivity != nullptr)
      mActivity->SetActivityDirty(mWasDirty);
  }
  return closes;
}
