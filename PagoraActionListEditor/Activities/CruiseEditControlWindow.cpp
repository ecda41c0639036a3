#include "Activities/CruiseEditControlWindow.h"

#include "Activities/CruiseFilter.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Models/VelUIBoxLayout.h"

#include <algorithm>

namespace {

constexpr unsigned int kWindowID = VelSys::FourCC("CrCW");
// An application-modal dialog in the dialog layer, not resizable.
constexpr unsigned int kWindowLayer = 0x308;
// The values the entry accepts.
constexpr double kLimit = 1000000000.0;

Uni16String DefaultText(const char* key)
{
  return VelSys::Localization::GetString(key, std::string(), std::string());
}

} // namespace

CruiseEditControlWindow::CruiseEditControlWindow(const char* titleKey, const std::string& unitText, double* value,
                                                 std::string* name, bool* confirmed)
    : VelUI::VelUIYesNoWindow(kWindowLayer, kWindowID, kWindowID, nullptr), mValue(value), mName(name),
      mConfirmed(confirmed)
{
  mProperty.SetMinimumValue(-kLimit);
  mProperty.SetMaximumValue(kLimit);
  PushLocalizationSetup(kWindowID, "PagoraProcessorUI");
  SetText(GetLocalizedStringAsUni16String(titleKey));
  VelUI::VelUIPane* root = GetWindowPane();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 15, 5);
  if (mValue != nullptr) {
    // A stored value beyond the entry's range is shown and handed back as it is unless the
    // operator types another.
    mProperty.SetValue(*mValue);
    mValueEntry = new Halix::DoubleEditEntry(root, mProperty, nullptr, 2);
    box->AddItem(mValueEntry, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    box->AddItem(new VelUI::VelUIPaneStaticText(root, 0, VelSys::Uni16StringFromUTF8(unitText), VelUI::kTextAlignLeft),
                 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  } else {
    mNameEntry = new VelUI::VelUIPaneEditEntry(root, 0, VelUI::VelUIPaneEditEntry::kModeNormal);
    mNameEntry->SetText(mName != nullptr ? VelSys::Uni16StringFromUTF8(*mName) : Uni16String());
    box->AddItem(mNameEntry, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  }
  SetContent(box);
  root->UpdateGeometry();
  SetCancelButton(DefaultText("CANCEL"), true);
  SetYesButton(DefaultText("OK"), true);
  Pack();
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  SetMinAndMaxSize(std::max(width, 260u), height, 0, 0);
  Place(nullptr);
  PopLocalizationSetup();
}

CruiseEditControlWindow::~CruiseEditControlWindow() = default;

void CruiseEditControlWindow::YesSelf()
{
  // An entry that still has the focus may hold an edit not accepted yet (a text it refuses
  // stopped the answer before this). Without an edit nothing is written: the value shown
  // rounded to two decimals is not read back.
  if (mValueEntry != nullptr && mValueEntry->HasFocus())
    mValueEntry->UpdateModel();
  const double value = mProperty.GetValue();
  const Uni16String text = mNameEntry != nullptr ? mNameEntry->GetText() : Uni16String();
  VelUI::VelUIYesNoWindow::YesSelf();
  if (mValue != nullptr)
    *mValue = value;
  else if (mName != nullptr)
    *mName = VelSys::UTF8FromUni16String(text);
  if (mConfirmed != nullptr)
    *mConfirmed = true;
}

namespace Halix {

namespace {

// Runs the dialog; the yes/no window's own application-modal loop of kind 8 returns when it
// closed. The window deletes itself later, so only the caller's variables are read after.
void RunDialog(CruiseEditControlWindow* window)
{
  VelUI::VelUIPane* entry = window->GetValueEntry();
  if (entry == nullptr)
    entry = window->GetNameEntry();
  entry->SetFocus();
  if (VelUI::gApplication != nullptr)
    VelUI::gApplication->DoShowModalWindow(window, nullptr);
  else
    window->Show(nullptr);
}

} // namespace

bool EditCruiseFloat(VelCruise::FilterParameterizedFloatTyp& control, double& value)
{
  double entered = value;
  bool confirmed = false;
  RunDialog(new CruiseEditControlWindow("ENTER VALUE", control.GetUnitText(), &entered, nullptr, &confirmed));
  if (confirmed)
    value = entered;
  return confirmed;
}

bool EditCruiseString(VelCruise::FilterParameterizedNameTyp&, std::string& name)
{
  std::string entered = name;
  bool confirmed = false;
  RunDialog(new CruiseEditControlWindow("ENTER STRING", std::string(), nullptr, &entered, &confirmed));
  if (confirmed)
    name = entered;
  return confirmed;
}

} // namespace Halix
