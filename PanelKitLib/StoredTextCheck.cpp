/*
 * Decides whether text typed into a field may go on to an action list, and tells the user when it
 * may not. Accepts compares the typed text with what the field showed; after a refusal,
 * TellRefused raises a modal alert and then returns the focus. The check holds no state, so one
 * shared object can serve many fields.
 */
#include "PanelKitLib/StoredTextCheck.h"

#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIPane.h"

namespace Halix {

bool StoredTextCheck::Accepts(const Uni16String& typed, const Uni16String& shown) const
{
  if (!VelSys::HoldsUrlPassword(typed))
    return true;
  // Only the mask, standing for a password the list holds, is no password typed.
  return VelSys::MaskUrlPasswordInValue(typed) == typed && VelSys::HoldsUrlPassword(shown);
}

void StoredTextCheck::TellRefused(VelUI::VelUIPane& field, const Uni16String& typed) const
{
  // The alert runs modally and the field may be destroyed meanwhile, so only the token, not the
  // reference, may be consulted afterwards.
  const std::weak_ptr<const void> alive = field.GetLifeToken();
  TellPasswordNotStored(typed);
  if (!alive.expired())
    field.SetFocus();
}

std::shared_ptr<const VelUI::VelUITypedTextCheck> GetStoredTextCheck()
{
  static const auto check = std::make_shared<const StoredTextCheck>();
  return check;
}

void TellPasswordNotStored(const Uni16String& text)
{
  if (!VelUI::gApplication)
    return;
  Uni16String message = VelSys::Localization::GetString("FOLDER __FOLDER__ PASSWORD NOT STORED", "ProcessorSetupUI");
  // The text is masked before it enters the message, which keeps the password off the screen.
  VelSys::ReplaceAllSubstrings(message, u"__FOLDER__", VelSys::MaskUrlPasswordInValue(text));
  auto* alert = new VelUI::VelUIAlertWindow(0x308, VelSys::FourCC("Xerr"), VelSys::FourCC("null"), nullptr);
  alert->SetYesButton(VelSys::Localization::GetString("OK"), true);
  alert->SetMessage(message);
  alert->SetIcon(VelUI::kIconCaution);
  alert->Place(nullptr);
  // Returns once answered; the alert deletes itself.
  VelUI::gApplication->DoShowModalWindow(alert, nullptr);
}

} // namespace Halix
