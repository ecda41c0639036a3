#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneRadioButtonImp.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include <algorithm>

namespace VelUI {

VelUIPaneRadioButtonImp::~VelUIPaneRadioButtonImp() = default;

void VelUIRadioButtonGroup::AddButton(VelUIPaneRadioButton* button)
{
  if (!button || std::find(mButtons.begin(), mButtons.end(), button) != mButtons.end())
    return;
  mButtons.push_back(button);
  if (VelUIRadioButtonGroup* former = button->GetButtonGroup())
    former->RemoveButton(button);
  button->SetButtonGroup(this);
}

void VelUIRadioButtonGroup::RemoveButton(VelUIPaneRadioButton* button)
{
  auto found = std::find(mButtons.begin(), mButtons.end(), button);
  if (found == mButtons.end())
    return;
  mButtons.erase(found);
  button->SetButtonGroup(nullptr);
}

VelUIPaneRadioButton::VelUIPaneRadioButton(VelUIPane* parent, unsigned int id, const Uni16String& title)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateRadioButtonImp(this))
{
  mRadioImp = RequireKindImp<VelUIPaneRadioButtonImp>(*this, "a radio button");
  mRadioImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
  SetText(title);
}

VelUIPaneRadioButton::VelUIPaneRadioButton(VelUIPane* parent, unsigned int id) : VelUIPaneRadioButton(parent, id, Uni16String()) {}

// Leaving the group here keeps a group that outlives the button from holding a dead pointer.
VelUIPaneRadioButton::~VelUIPaneRadioButton()
{
  if (mGroup)
    mGroup->RemoveButton(this);
}

unsigned int VelUIPaneRadioButton::GetClassID() const { return VelSys::FourCC("radi"); }

VelUIPaneRadioButton::Buttons VelUIPaneRadioButton::GetButtons() const
{
  if (mGroup)
    return mGroup->GetButtons();
  Buttons buttons;
  const VelUIPane* parent = GetParent();
  if (!parent) {
    buttons.push_back(const_cast<VelUIPaneRadioButton*>(this));
    return buttons;
  }
  const unsigned int classID = GetClassID();
  for (unsigned int i = 0; i < parent->GetNrSubPanes(); ++i) {
    auto* child = const_cast<VelUIPane*>(parent->GetSubPane(i));
    if (child->GetClassID() == classID)
      if (auto* button = dynamic_cast<VelUIPaneRadioButton*>(child))
        buttons.push_back(button);
  }
  return buttons;
}

void VelUIPaneRadioButton::Select()
{
  for (VelUIPaneRadioButton* button : GetButtons())
    if (button != this)
      button->mRadioImp->SetSelectionState(VelUIPaneRadioButtonImp::kOff);
  mRadioImp->SetSelectionState(VelUIPaneRadioButtonImp::kOn);
  DoSendMessage(kPaneValueMessage);
}

void VelUIPaneRadioButton::Deselect() { mRadioImp->SetSelectionState(VelUIPaneRadioButtonImp::kOff); }

void VelUIPaneRadioButton::SetMixed() { mRadioImp->SetSelectionState(VelUIPaneRadioButtonImp::kMixed); }

bool VelUIPaneRadioButton::IsSelected() const { return mRadioImp->GetSelectionState() == VelUIPaneRadioButtonImp::kOn; }

void VelUIPaneRadioButton::SelectByIndex(unsigned int index)
{
  Buttons buttons = GetButtons();
  if (index < buttons.size())
    buttons[index]->Select();
}

void VelUIPaneRadioButton::SelectByID(unsigned int id)
{
  for (VelUIPaneRadioButton* button : GetButtons())
    if (button->GetID() == id) {
      button->Select();
      return;
    }
}

void VelUIPaneRadioButton::ShowSeveral(const std::vector<bool>& listed)
{
  Buttons buttons = GetButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->mRadioImp->SetSelectionState(listed[i] ? VelUIPaneRadioButtonImp::kMixed : VelUIPaneRadioButtonImp::kOff);
  DoSendMessage(kPaneValueMessage);
}

void VelUIPaneRadioButton::SelectByIndex(const std::vector<unsigned int>& indices)
{
  if (indices.size() == 1) {
    SelectByIndex(indices.front());
    return;
  }
  ShowSeveral(ListedByIndex(GetButtons().size(), indices));
}

void VelUIPaneRadioButton::SelectByID(const std::vector<unsigned int>& ids)
{
  if (ids.size() == 1) {
    SelectByID(ids.front());
    return;
  }
  ShowSeveral(ListedByID(GetButtons(), ids));
}

int VelUIPaneRadioButton::GetIndexOfSelectedRadioButton() const
{
  Buttons buttons = GetButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->IsSelected())
      return static_cast<int>(i);
  return -1;
}

unsigned int VelUIPaneRadioButton::GetIDOfSelectedRadioButton() const
{
  for (VelUIPaneRadioButton* button : GetButtons())
    if (button->IsSelected())
      return button->GetID();
  return 0;
}

void VelUIPaneRadioButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  Select();
  DoSendMessage(kPaneUserValueMessage);
  VelUIPane::DoHitActionSelf(parameters);
}

} // namespace VelUI
