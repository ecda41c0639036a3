#include "SnareUI/RenameSessionWindow.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace SnareUI::ColorPairsUI {

RenameSessionWindow::RenameSessionWindow(const std::string& currentID, const std::vector<std::string>& sessionIDs)
    : VelUIYesNoWindow(776, VelSys::FourCC("RTrS"), VelSys::FourCC("null"), nullptr), mCurrentID(currentID),
      mSessionIDs(sessionIDs), mName(std::make_unique<VelUI::VelUIPersistentStringModel>(VelSys::Uni16StringFromUTF8(currentID)))
{
  SetText(Localize("RENAME SESSION WINDOW/RENAME SESSION") + VelSys::Uni16StringFromUTF8(" \"" + currentID + "\""));
  VelUI::VelUIPane* root = GetWindowPane();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  box->AddItem(new VelUI::VelUIPaneLabel(root, 0u, Localize("RENAME SESSION WINDOW/NEW NAME:")), 0, VelUI::kSizeHintFill,
               VelUI::kSizeHintStandard);
  mField = new VelUI::VelUIPaneEditEntry(root, 0u);
  mField->SetPrototypeText(std::string("A session name of some length"));
  mField->SetModel(mName.get());
  box->AddItem(mField, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetContent(box);
  SetYesButton(Localize("OK"), true);
  SetCancelButton(Localize("CANCEL"), true);
}

RenameSessionWindow::~RenameSessionWindow() { mField->SetModel(nullptr); }

std::string RenameSessionWindow::GetNewName() const { return VelSys::UTF8FromUni16String(mName->GetString()); }

void RenameSessionWindow::ShowSelfAfter()
{
  // Before the base runs the modal loop of an application-modal window.
  mField->SetFocus();
  mField->SetSelection(0, -1);
  VelUIYesNoWindow::ShowSelfAfter();
}

void RenameSessionWindow::YesSelf()
{
  mField->UpdateModel();
  const std::string name = GetNewName();
  const char* refusal = nullptr;
  if (name.empty())
    refusal = "RENAME SESSION WINDOW/SESSION NAME CANNOT BE EMPTY";
  else if (name != mCurrentID && std::find(mSessionIDs.begin(), mSessionIDs.end(), name) != mSessionIDs.end())
    refusal = "RENAME SESSION WINDOW/SESSION NAMES MUST BE UNIQUE";
  if (refusal) {
    DoShowModalWindow(new VelUI::VelUIAlertWindow(775, 0, Localize(refusal), Localize("OK")));
    return;
  }
  VelUIYesNoWindow::YesSelf();
}

} // namespace SnareUI::ColorPairsUI
