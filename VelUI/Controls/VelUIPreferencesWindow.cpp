/*
 * Runs a window of pages whose bar, page switching and answer row are made by its platform half.
 * The window keeps its own list of page containers, in the same order as the half's, so page
 * changes go through both. Answer buttons report to ListenToMessageSelf, which calls the virtual
 * answer methods; these store the answer and close the window. For an application-modal window,
 * ShowSelfAfter starts the modal loop and DoCloseSelf ends it once the close is accepted.
 */
#include "VelUI/Controls/VelUIPreferencesWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPreferencesWindowImp.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindowImp.h"
#include "VelSys/FourCharCode.h"
#include <stdexcept>

namespace VelUI {

namespace {

constexpr unsigned int kApplicationModalKind = 8;

std::unique_ptr<VelUIWindowImp> MakePreferencesHalf(VelUIWindow* window)
{
  std::unique_ptr<VelUIWindowImp> half = VelUIImpFactory::Instance()->CreatePreferencesWindowImp(window);
  // A cross cast: one object must implement both the window half and the preferences half. A null
  // half fails the test too, so the constructor never goes on without one.
  if (!dynamic_cast<VelUIPreferencesWindowImp*>(half.get()))
    throw std::logic_error("the factory's preferences window half is no VelUIPreferencesWindowImp");
  return half;
}

} // namespace

VelUIPreferencesWindowImp::~VelUIPreferencesWindowImp() = default;

// The half is made before the VelUIWindow base is constructed, so the factory may store the window
// pointer it gets but must not use the window yet.
VelUIPreferencesWindow::VelUIPreferencesWindow(unsigned int layer, unsigned int id, const char* table)
    : VelUIWindow(layer, id, table, MakePreferencesHalf(this)),
      mModalLoop(std::make_unique<VelUIApplicationModalLoop>(this))
{
  // A second view of the half passed to the base, not another object, so it is not deleted here.
  mPreferencesImp = dynamic_cast<VelUIPreferencesWindowImp*>(GetImp());
}

// The loop was built with a pointer to this window, so it goes while the window is still whole.
VelUIPreferencesWindow::~VelUIPreferencesWindow() { mModalLoop.reset(); }

VelUIPaneContaining* VelUIPreferencesWindow::AppendTabPane(const Uni16String& label, const std::string& imageName,
                                                           const std::string& imagePrefix)
{
  return InsertTabPane(GetNumberOfTabs(), label, imageName, imagePrefix);
}

VelUIPaneContaining* VelUIPreferencesWindow::InsertTabPane(int position, const Uni16String& label,
                                                           const std::string& imageName, const std::string& imagePrefix)
{
  if (position < 0 || position > GetNumberOfTabs())
    return nullptr;
  VelUIPaneContaining* page = mPreferencesImp->InsertTabPage(position, label, imageName, imagePrefix);
  if (!page)
    return nullptr;
  // Entered only after the half has made the page, so a failure leaves both lists unchanged.
  mPages.insert(mPages.begin() + position, page);
  // Tests the count and not a first-time flag, so a page added after all others were removed is
  // selected as well.
  if (mPages.size() == 1)
    SetActiveTab(0);
  return page;
}

VelUIPaneContaining* VelUIPreferencesWindow::GetTabPane(int index) const
{
  return index >= 0 && index < GetNumberOfTabs() ? mPages[static_cast<size_t>(index)] : nullptr;
}

// Shared by ExtractTabPane, which hands the container on, and RemoveTabPane, which deletes it; out
// of range both get null.
std::unique_ptr<VelUIPaneContaining> VelUIPreferencesWindow::TakePage(int index)
{
  VelUIPaneContaining* page = GetTabPane(index);
  if (!page)
    return nullptr;
  // The half goes first, while the index still means the same page in both lists.
  mPreferencesImp->RemoveTabPage(index);
  mPages.erase(mPages.begin() + index);
  // The container must leave the pane tree before the unique_ptr takes it, or the tree would still
  // refer to a pane its new owner may delete.
  if (VelUIPane* parent = page->GetParent())
    parent->RemoveSubPane(page);
  return std::unique_ptr<VelUIPaneContaining>(page);
}

std::unique_ptr<VelUIPaneContaining> VelUIPreferencesWindow::ExtractTabPane(int index) { return TakePage(index); }

void VelUIPreferencesWindow::RemoveTabPane(int index) { TakePage(index).reset(); }

void VelUIPreferencesWindow::SetActiveTab(int index) { mPreferencesImp->SelectTabPage(index); }

int VelUIPreferencesWindow::GetActiveTab() const { return mPreferencesImp->GetSelectedTabPage(); }

// Makes the row on first use and listens to it once. The setters call this before they touch
// mButtonRow, which is null until then.
VelUIPaneYesNo& VelUIPreferencesWindow::ButtonRow()
{
  if (!mButtonRow) {
    mButtonRow = mPreferencesImp->InsertYesNoPane();
    if (!mButtonRow)
      throw std::logic_error("the preferences window half made no answer row");
    mButtonRow->AddListener(this);
  }
  return *mButtonRow;
}

void VelUIPreferencesWindow::SetYesButton(const Uni16String& title, bool accept)
{
  ButtonRow().SetYesButton(title);
  // The button exists by now, since the call above made it. Passing false does not clear an accept
  // pane set earlier.
  if (accept)
    SetAcceptPaneID(mButtonRow->GetYesButton()->GetID());
  GetWindowPane()->UpdateGeometry();
}

void VelUIPreferencesWindow::SetYesToAllButton(const Uni16String& title)
{
  ButtonRow().SetYesToAllButton(title);
  GetWindowPane()->UpdateGeometry();
}

void VelUIPreferencesWindow::SetNoButton(const Uni16String& title)
{
  ButtonRow().SetNoButton(title);
  GetWindowPane()->UpdateGeometry();
}

void VelUIPreferencesWindow::SetCancelButton(const Uni16String& title, bool reject)
{
  ButtonRow().SetCancelButton(title);
  if (reject)
    SetRejectPaneID(mButtonRow->GetCancelButton()->GetID());
  GetWindowPane()->UpdateGeometry();
}

void VelUIPreferencesWindow::SetApplyButton(const Uni16String& title)
{
  ButtonRow().SetApplyButton(title);
  GetWindowPane()->UpdateGeometry();
}

VelUIPaneButton* VelUIPreferencesWindow::AddButton(const Uni16String& title, VelUIPaneYesNo::ButtonType type)
{
  VelUIPaneButton* button = ButtonRow().AddButton(title, type);
  GetWindowPane()->UpdateGeometry();
  return button;
}

VelUIPaneButton* VelUIPreferencesWindow::GetYesButton() const { return mButtonRow ? mButtonRow->GetYesButton() : nullptr; }
VelUIPaneButton* VelUIPreferencesWindow::GetYesToAllButton() const
{
  return mButtonRow ? mButtonRow->GetYesToAllButton() : nullptr;
}
VelUIPaneButton* VelUIPreferencesWindow::GetNoButton() const { return mButtonRow ? mButtonRow->GetNoButton() : nullptr; }
VelUIPaneButton* VelUIPreferencesWindow::GetCancelButton() const
{
  return mButtonRow ? mButtonRow->GetCancelButton() : nullptr;
}
VelUIPaneButton* VelUIPreferencesWindow::GetApplyButton() const
{
  return mButtonRow ? mButtonRow->GetApplyButton() : nullptr;
}

// The hooks stand in the field order of YesNoRowHooks, with null in the place of noToAll. They
// call virtual methods, so a derived window's overrides take effect.
bool VelUIPreferencesWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                 VelSys::BroadcastParameter* parameter)
{
  // No to all is not offered here.
  if (sender && sender == mButtonRow)
    DispatchYesNoRowMessage(message, parameter,
                            {[this] { YesSelf(); }, [this] { NoSelf(); }, [this] { CancelSelf(); },
                             [this] { YesToAllSelf(); }, nullptr, [this] { ApplySelf(); }});
  // Still runs after an answer has closed the window, so the window must outlive the hook; Answer
  // therefore only schedules the deletion.
  return VelUIWindow::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPreferencesWindow::Answer(int answer)
{
  // Stored before the close, so that code run by closing can already read it. If the close is
  // refused, the window stays and the answer remains stored.
  mAnswer = answer;
  if (DoClose())
    DelayedDelete();
}

void VelUIPreferencesWindow::YesSelf() { Answer(kAnswerYes); }
void VelUIPreferencesWindow::YesToAllSelf() { Answer(kAnswerYesToAll); }
void VelUIPreferencesWindow::NoSelf() { Answer(kAnswerNo); }
void VelUIPreferencesWindow::CancelSelf() { Answer(kAnswerCancel); }
void VelUIPreferencesWindow::ApplySelf() {}

void VelUIPreferencesWindow::ShowSelfAfter()
{
  // The base's step comes first, because a kind 8 window enters its modal loop on the next lines.
  VelUIWindow::ShowSelfAfter();
  if (GetWindowKind() == kApplicationModalKind)
    mModalLoop->StartModalLoop();
}

void VelUIPreferencesWindow::HandleEvent(VelUIEvent& event)
{
  constexpr unsigned int kKeyEscape = 53, kModifierKeys = 0x1B00;
  auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event);
  // Only a plain Escape key-down is taken: with one of the masked modifiers held, or a reject pane
  // set, the event goes on to the base class.
  if (key && event.GetType() == VelSys::FourCC("keyd") && key->GetKey() == kKeyEscape &&
      (key->GetModifiers() & kModifierKeys) == 0 && GetRejectPaneID() == 0) {
    // Closes without storing an answer, so GetAnswer still gives Cancel if none was given before.
    event.Handled();
    if (DoClose())
      DelayedDelete();
    return;
  }
  VelUIWindow::HandleEvent(event);
}

bool VelUIPreferencesWindow::DoCloseSelf()
{
  const bool closes = VelUIWindow::DoCloseSelf();
  // The loop ends only when the base agrees to close; a refused close keeps the window modal. The
  // kind test mirrors the one in ShowSelfAfter, since other kinds start no loop.
  if (closes && GetWindowKind() == kApplicationModalKind)
    mModalLoop->QuitModalLoop();
  return closes;
}

} // namespace VelUI
