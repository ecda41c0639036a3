/*
 * Adds two items to a widget's contextual menu and carries out the chosen one: the first toggles
 * whether the linked parameter is public, the second edits its localised name in a modal dialog.
 * Setup gives the items command numbers, and execution tells them apart by these. The dialog
 * returns its answer through two variables of the caller, since the window may no longer exist by
 * then. The entry points check link and activity, and the helpers inside rely on that.
 */
#include "PanelKitLib/PublicParameterMenu.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIStringModel.h"

namespace Halix {

namespace {

constexpr unsigned int kLocalizedNameWindowLayer = 0x308;
constexpr unsigned int kLocalizedNameWindowID = VelSys::FourCC("LNam");
constexpr short kCheckMark = 18;

// The texts of the menu and the dialog buttons come from the default table.
Uni16String DefaultTableText(const char* key) { return VelSys::Localization::GetString(key, "", ""); }

// The activity must not be null; the entry points test it before coming here. The result may be
// null, which IsLinkedParameterPublic allows for.
ActivityParameter* FindPublicParameter(const ParameterLinkModel& link)
{
  return StepKernel::FindParameterRecursively(link.mActivity->GetParameters(), link.mKey, true);
}

bool IsLinkedParameterPublic(const ParameterLinkModel& link, const ActivityParameter* parameter)
{
  // A parameter that was found answers for itself; otherwise the activity's list of public
  // parameters is asked by key and sub-key.
  return parameter ? parameter->IsPublic(link.mSubKey)
                   : link.mActivity->GetPublicParameterList().IsPublic(link.mKey, link.mSubKey);
}

// Edits one localised name. The yes/no window's own application-modal loop runs while it is
// shown; the caller reads the answer after that returns.
class LocalizedNameWindow : public VelUI::VelUIYesNoWindow {
public:
  // `result` is input as well as output: it must hold the present name on entry, because the edit
  // field starts with it.
  LocalizedNameWindow(Uni16String* result, bool* confirmed, const std::string& parameterName)
      : VelUIYesNoWindow(kLocalizedNameWindowLayer, kLocalizedNameWindowID, kLocalizedNameWindowID, nullptr),
        mResult(result), mConfirmed(confirmed), mNameModel(*result)
  {
    const Uni16String title = GetLocalizedStringAsUni16String("LOCALIZED NAME");
    Uni16String windowTitle = title;
    if (!parameterName.empty())
      windowTitle += u" (" + VelSys::Uni16StringFromUTF8(parameterName) + u")";
    SetText(windowTitle);

    auto* content = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    content->AddItem(new Label(GetWindowPane(), title, nullptr), 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mNameEntry = new VelUI::VelUIPaneEditEntry(GetWindowPane(), 0, VelUI::VelUIPaneEditEntry::kModeNormal);
    mNameEntry->SetModel(&mNameModel);
    content->AddItem(mNameEntry, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    SetContent(content);
    SetYesButton(DefaultTableText("OK"), true);
    SetCancelButton(DefaultTableText("CANCEL"), true);
    SetMinAndMaxSize(300, 50, 0, 0);
  }

  ~LocalizedNameWindow() override
  {
    // mNameModel is destroyed before the base class part of the window, so the entry must stop
    // pointing to it first.
    if (mNameEntry)
      mNameEntry->SetModel(nullptr);
  }

  VelUI::VelUIPaneEditEntry* GetNameEntry() const { return mNameEntry; }

protected:
  // The only place that writes the caller's variables, so any other way of closing leaves the name
  // and the flag as they were.
  void YesSelf() override
  {
    // An entry that still has the focus has not been accepted yet.
    mNameEntry->UpdateModel();
    VelUIYesNoWindow::YesSelf();
    *mResult = mNameModel.GetString();
    *mConfirmed = true;
  }

private:
  // The caller's, valid while the dialog runs; the window itself may be gone when the caller
  // reads them.
  Uni16String* mResult;
  bool* mConfirmed;
  // A copy of the name to type into; the caller's text stays untouched until YesSelf.
  VelUI::VelUIPersistentStringModel mNameModel;
  VelUI::VelUIPaneEditEntry* mNameEntry = nullptr; // owned by the pane tree
};

void TogglePublic(const ParameterLinkModel& link)
{
  ActivityParameter* parameter = FindPublicParameter(link);
  // Uses the same lookup as the check mark in the menu, so the toggle reverses the state the user
  // saw there.
  const bool state = IsLinkedParameterPublic(link, parameter);
  link.mActivity->GetPublicParameterList().SetPublic(link.mKey, link.mSubKey, !state);
  link.mActivity->SetActivityDirty(true);
}

void EditLocalizedName(const ParameterLinkModel& link)
{
  ActivityParameter* parameter = StepKernel::FindParameter(link.mActivity->GetParameters(), link.mKey);
  if (!parameter)
    return;
  Uni16String current = VelSys::Uni16StringFromUTF8(parameter->GetLocalizedName(link.mSubKey));
  // Kept aside because the dialog overwrites `current` when it is confirmed.
  const Uni16String previous = current;

  bool confirmed = false;
  auto* window = new LocalizedNameWindow(&current, &confirmed, parameter->GetName());
  window->GetWindowPane()->UpdateGeometry();
  window->Pack();
  window->Place(nullptr);
  window->GetNameEntry()->SetFocus();
  // Showing the dialog runs its modal loop; the window deletes itself later once answered.
  if (VelUI::gApplication)
    VelUI::gApplication->DoShowModalWindow(window, nullptr);
  else
    window->Show(nullptr);
  if (!confirmed)
    return;
  parameter->SetLocalizedName(VelSys::UTF8FromUni16String(current), link.mSubKey);
  // Confirming the name without changing it leaves the activity's dirty state alone.
  if (current != previous)
    link.mActivity->SetActivityDirty(true);
}

} // namespace

void SetupPublicContextualMenu(VelUI::VelUIMenu* menu, ParameterLinkModel& link)
{
  if (!menu || !link.mActivity)
    return;
  const ActivityParameter* parameter = FindPublicParameter(link);
  std::string suffix;
  // Names the parameter in the item when it is known: one called "Gain" adds " (Gain)" to the
  // text. With no parameter or an empty name the suffix stays empty, so no bare brackets appear.
  if (parameter && !parameter->GetName().empty())
    suffix = " (" + parameter->GetName() + ")";
  auto* publicItem = new VelUI::VelUIMenuItem(DefaultTableText("ctxm/menu/PUBLIC") + VelSys::Uni16StringFromUTF8(suffix),
                                              menu, nullptr);
  publicItem->SetCommandID(kPublicParameterCommand);
  if (IsLinkedParameterPublic(link, parameter))
    publicItem->SetMark(kCheckMark);
  // Added even when no parameter was found; EditLocalizedName then returns without opening the
  // dialog.
  auto* nameItem = new VelUI::VelUIMenuItem(DefaultTableText("ctxm/menu/LOCALIZED NAME") + u"...", menu, nullptr);
  nameItem->SetCommandID(kLocalizedNameCommand);
}

void ExecutePublicContextualMenu(VelUI::VelUIMenuItem* item, ParameterLinkModel& link)
{
  if (!item || !link.mActivity)
    return;
  // Other command numbers fall through both tests and do nothing.
  if (item->GetCommandID() == kPublicParameterCommand)
    TogglePublic(link);
  else if (item->GetCommandID() == kLocalizedNameCommand)
    EditLocalizedName(link);
}

// Takes a pointer so that widgets can pass their link unchecked; a null one adds nothing to the
// menu.
void SetupLinkContextualMenu(ParameterLinkModel* link, VelUI::VelUIMenu* menu)
{
  if (link)
    SetupPublicContextualMenu(menu, *link);
}

void ExecuteLinkContextualMenu(ParameterLinkModel* link, VelUI::VelUIMenuItem* item)
{
  if (link)
    ExecutePublicContextualMenu(item, *link);
}

} // namespace Halix
