#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIModalizerObject.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelSys/Debug.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

using VelSys::FourCC;

namespace {

std::vector<VelUIDocument*>& Documents()
{
  static std::vector<VelUIDocument*> documents;
  return documents;
}

VelSys::Broadcaster& DocumentBroadcaster()
{
  static VelSys::Broadcaster broadcaster;
  return broadcaster;
}

VelUIDocument::SaveChangesAlert& InstalledAlert()
{
  static VelUIDocument::SaveChangesAlert alert;
  return alert;
}

VelUIDocument::SaveChangesAlert& DefaultAlert()
{
  static VelUIDocument::SaveChangesAlert alert;
  return alert;
}

// The installed question, else the toolkit's own.
const VelUIDocument::SaveChangesAlert& ActiveAlert()
{
  return InstalledAlert().make ? InstalledAlert() : DefaultAlert();
}

// Copies at most capacity - 1 units of `text` (never ending inside a surrogate pair) and ends them.
void CopyTitle(const Uni16Char* text, std::size_t length, Uni16Char* out, std::size_t capacity)
{
  std::size_t count = std::min(length, capacity - 1);
  if (count < length && count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF)
    --count;
  std::copy(text, text + count, out);
  out[count] = 0;
}

std::size_t TitleLength(const Uni16Char* text)
{
  std::size_t length = 0;
  if (text)
    while (text[length] != 0)
      ++length;
  return length;
}

} // namespace

unsigned int VelUIDocument::sUntitledDocumentCounter = 1;

void VelUIDocument::SetSaveChangesAlert(SaveChangesAlert alert) { InstalledAlert() = std::move(alert); }

void VelUIDocument::SetDefaultSaveChangesAlert(SaveChangesAlert alert) { DefaultAlert() = std::move(alert); }

VelUIDocument::VelUIDocument()
{
  Uni16String title = VelUILocalization::GetString(FourCC("docu"), FourCC("****"), "UNTITLED", "VelUIFramework");
  title += u' ';
  title += VelSys::UInt32ToUni16String(sUntitledDocumentCounter++);
  CopyTitle(title.data(), title.size(), mTitle, kTitleCapacity);
  VelUIDocumentList::AddDocument(this);
}

VelUIDocument::VelUIDocument(const Uni16Char* title)
{
  CopyTitle(title ? title : u"", TitleLength(title), mTitle, kTitleCapacity);
  VelUIDocumentList::AddDocument(this);
}

VelUIDocument::VelUIDocument(const Uni16String& title)
{
  CopyTitle(title.data(), title.size(), mTitle, kTitleCapacity);
  VelUIDocumentList::AddDocument(this);
}

VelUIDocument::~VelUIDocument()
{
  VelUIDocumentList::RemoveDocument(this);
  // The windows close (and go later); the document being destroyed schedules nothing of its own.
  mDeletePending = true;
  CloseWindows();
  VelUIDocument::DoCloseSelf();
}

// Windows ------------------------------------------------------------------------------------

VelUIWindow* VelUIDocument::MakeNewWindow()
{
  VelUIWindow* window = MakeNewWindowSelf();
  if (window)
    window->SetDocument(this);
  return window;
}

VelUIWindow* VelUIDocument::MakeNewWindowSelf() { return nullptr; }

void VelUIDocument::AddWindow(VelUIWindow* window)
{
  if (!window || std::find(mWindows.begin(), mWindows.end(), window) != mWindows.end())
    return;
  mWindows.push_back(window);
  UpdateWindowTitles();
}

void VelUIDocument::RemoveWindow(VelUIWindow* window)
{
  auto found = std::find(mWindows.begin(), mWindows.end(), window);
  if (found == mWindows.end())
    return;
  mWindows.erase(found);
  // A window removed here rather than through its SetDocument must not keep pointing at a
  // document that may go before it does.
  if (window->GetDocument() == this)
    window->SetDocument(nullptr);
  UpdateWindowTitles();
  RemoveWindowSelf(window);
  window->DelayedDelete();
  if (mWindows.empty() && mDeleteOnCloseOfLastWindow)
    DelayedDelete();
}

void VelUIDocument::ForgetWindow(VelUIWindow* window)
{
  mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), window), mWindows.end());
}

VelUIWindow* VelUIDocument::GetFrontDocumentWindow() const
{
  VelUIWindow* front = nullptr;
  for (VelUIWindow* window : mWindows)
    if (!front || window->IsInFrontOf(front))
      front = window;
  return front;
}

void VelUIDocument::UpdateWindowTitles()
{
  if (mWindows.size() == 1) {
    mWindows.front()->SetText(GetTitleString());
    return;
  }
  unsigned int number = 1;
  for (VelUIWindow* window : mWindows) {
    Uni16String text = GetTitleString();
    text += u':';
    text += VelSys::UInt32ToUni16String(number++);
    window->SetText(std::move(text));
  }
}

// State and title ----------------------------------------------------------------------------

void VelUIDocument::SetDirty(bool dirty)
{
  if (dirty == mDirty)
    return;
  mDirty = dirty;
  for (VelUIWindow* window : Windows(mWindows))
    window->SetDirty(dirty);
}

Uni16Char* VelUIDocument::GetTitle(Uni16Char* buffer) const
{
  std::copy(mTitle, mTitle + TitleLength(mTitle) + 1, buffer);
  return buffer;
}

void VelUIDocument::SetTitle(const Uni16Char* title)
{
  CopyTitle(title ? title : u"", TitleLength(title), mTitle, kTitleCapacity);
  UpdateWindowTitles();
}

void VelUIDocument::SetTitle(const Uni16String& title)
{
  CopyTitle(title.data(), title.size(), mTitle, kTitleCapacity);
  UpdateWindowTitles();
}

bool VelUIDocument::IsDirtySelf() const { return false; }
bool VelUIDocument::IsSpecifiedSelf() const { return false; }

// Closing ------------------------------------------------------------------------------------

bool VelUIDocument::CheckIfWindowCanCloseSelf(VelUIWindow*)
{
  return mWindows.size() > 1 || CheckIfDocumentCanCloseSelf();
}

bool VelUIDocument::CheckIfDocumentCanCloseSelf()
{
  if (!IsDirty())
    return true;
  PromptDoSave();
  return false;
}

bool VelUIDocument::PromptDoSaveSelf() { return false; }

void VelUIDocument::PromptDoSave()
{
  if (PromptDoSaveSelf())
    return;
  const SaveChangesAlert& alert = ActiveAlert();
  if (!alert.make) {
    VelSys::debug("no save-changes alert is installed; the document stays open");
    return;
  }
  const bool hasWindows = !mWindows.empty();
  if (!hasWindows && !gApplication)
    return; // nobody to show it application-modally
  VelUIWindow* question = alert.make(hasWindows ? 0x306 : 0x308, FourCC("sacw"), FourCC("null"), GetTitleString());
  if (!question)
    return;
  if (hasWindows)
    DoShowModalWindow(question);
  else
    gApplication->DoShowModalWindow(question, this);
}

void VelUIDocument::DoClose()
{
  CloseWindows();
  DoCloseSelf();
}

void VelUIDocument::CloseWindows()
{
  while (!mWindows.empty()) {
    VelUIWindow* window = mWindows.front();
    window->SetDocument(nullptr);
    // A window that does not point back at this document still has to leave the list.
    if (!mWindows.empty() && mWindows.front() == window)
      RemoveWindow(window);
    window->DoClose();
  }
}

void VelUIDocument::DoCloseSelf() {}
void VelUIDocument::RemoveWindowSelf(VelUIWindow*) {}

void VelUIDocument::DelayedDelete()
{
  if (mDeletePending)
    return;
  mDeletePending = true;
  StopListening();
  if (gApplication)
    gApplication->PostEvent(new VelUIEvent(FourCC("deld")), [this, alive = std::weak_ptr<int>(mAlive)](VelUIEvent& event) {
      if (!alive.expired())
        HandleEvent(event);
    });
}

void VelUIDocument::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == FourCC("deld")) {
    delete this;
    event.Handled();
    return;
  }
  VelUICommander::HandleEvent(event);
}

bool VelUIDocument::ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long, VelSys::BroadcastParameter*)
{
  return true;
}

// Saving -------------------------------------------------------------------------------------

bool VelUIDocument::DoSave()
{
  if (!IsDirtySelf() && !mDirty && !IsSpecifiedSelf() && !mSpecified)
    return true;
  if (!DoSaveSelfBefore())
    return false;
  if (!IsSpecified()) {
    SelectSaveLocationSelf();
    return false;
  }
  if (!DoSaveSelf())
    return false;
  if (mDirty) {
    mDirty = false;
    for (VelUIWindow* window : Windows(mWindows))
      window->SetDirty(false);
  }
  DoSaveSelfAfter();
  return true;
}

bool VelUIDocument::DoSaveAs() { return DoSaveAsSelfBefore() && SelectSaveLocationSelf(); }

bool VelUIDocument::DoSaveAsSelfBefore() { return true; }
bool VelUIDocument::DoSaveSelfBefore() { return true; }
bool VelUIDocument::DoSaveSelf() { return true; }
void VelUIDocument::DoSaveSelfAfter() {}
bool VelUIDocument::SelectSaveLocationSelf() { return true; }

// Commands and modality ----------------------------------------------------------------------

bool VelUIDocument::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  switch (item.GetCommandID()) {
  case FourCC("save"):
    DoSave();
    return true;
  case FourCC("saas"):
    if (DoSaveAsSelfBefore())
      SelectSaveLocationSelf();
    return true;
  case FourCC("docw"):
    MakeNewWindow();
    return true;
  default:
    return false;
  }
}

bool VelUIDocument::UpdateMenuItemSelf(VelUIMenuItem& item)
{
  switch (item.GetCommandID()) {
  case FourCC("save"):
    item.SetEnabled(IsDirty() || !IsSpecified());
    return true;
  case FourCC("saas"):
  case FourCC("docw"):
    item.Enable();
    return true;
  case FourCC("reve"):
    item.SetEnabled(IsDirty());
    return true;
  default:
    return false;
  }
}

bool VelUIDocument::NeedsToBeInCommandChainSelf() const { return true; }

void VelUIDocument::StartModalModeSelf()
{
  for (VelUIWindow* window : Windows(mWindows))
    window->StartModalMode();
}

void VelUIDocument::EndModalModeSelf()
{
  ReactivateCommander();
  for (VelUIWindow* window : Windows(mWindows))
    window->EndModalMode();
}

VelUIWindow* VelUIDocument::DoShowModalWindowSelf(VelUIModalizerObject*) { return GetFrontDocumentWindow(); }

void VelUIDocument::DoCloseModalWindowSelf(VelUIModalizerObject* modal) { TakeSaveChangesAnswer(modal); }

void VelUIDocument::OnModalizerClosedSelf(VelUIModalizerObject* modal)
{
  // What this document showed itself reaches DoCloseModalWindowSelf as well.
  if (modal && modal->GetModalModeHandler() != this)
    TakeSaveChangesAnswer(modal);
}

void VelUIDocument::TakeSaveChangesAnswer(VelUIModalizerObject* modal)
{
  if (!modal || modal->GetModalModeKeyword() != FourCC("sacw"))
    return;
  const SaveChangesAlert& alert = ActiveAlert();
  const int answer = alert.answer ? alert.answer(*modal) : kAnswerCancel;
  switch (answer) {
  case kAnswerYes:
  case kAnswerYesToAll:
    DoSave();
    if (IsDirty())
      return; // not saved, or the save only started
    DoClose();
    return;
  case kAnswerNo:
  case kAnswerNoToAll:
    DoClose();
    return;
  default:
    return;
  }
}

// On disk ------------------------------------------------------------------------------------

VelUIWindow* VelUIDocumentOnDisk::MakeNewWindow()
{
  VelUIWindow* window = VelUIDocument::MakeNewWindow();
  if (window)
    window->SetDocumentFileSpec(mLocation);
  return window;
}

void VelUIDocumentOnDisk::SetSpecifiedLocation(const VelSys::FileSpec& location)
{
  mLocation = location;
  if (mLocation.IsValid())
    SetTitle(mLocation.GetName()); // retitles the windows
  SetSpecified(true);
  TellWindowsTheLocation();
}

void VelUIDocumentOnDisk::TellWindowsTheLocation()
{
  for (VelUIWindow* window : Windows(GetWindows()))
    window->SetDocumentFileSpec(mLocation);
}

void VelUIDocumentOnDisk::PromptSelectFileSaveLocationSelf() {}
void VelUIDocumentOnDisk::DoSaveSelfAfter() { TellWindowsTheLocation(); }

bool VelUIDocumentOnDisk::SelectSaveLocationSelf()
{
  PromptSelectFileSaveLocationSelf();
  return true;
}

// The document list --------------------------------------------------------------------------

void VelUIDocumentList::AddDocument(VelUIDocument* document)
{
  Documents().push_back(document);
  VelSys::BroadcastSingleParameter<VelUIDocument*> parameter(document);
  DocumentBroadcaster().DoSendMessage(FourCC("adoc"), &parameter);
}

void VelUIDocumentList::RemoveDocument(VelUIDocument* document)
{
  auto& documents = Documents();
  if (std::find(documents.begin(), documents.end(), document) == documents.end())
    return;
  VelSys::BroadcastSingleParameter<VelUIDocument*> parameter(document);
  DocumentBroadcaster().DoSendMessage(FourCC("pdoc"), &parameter);
  documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
}

VelUIDocument* VelUIDocumentList::GetDocument(unsigned int index)
{
  return index < Documents().size() ? Documents()[index] : nullptr;
}

unsigned int VelUIDocumentList::GetNrDocuments() { return static_cast<unsigned int>(Documents().size()); }

VelUIDocumentList::Iterator VelUIDocumentList::First() { return Iterator(static_cast<int>(Documents().size()) - 1); }
VelUIDocumentList::Iterator VelUIDocumentList::Last() { return Iterator(0); }

VelUIDocument* VelUIDocumentList::Iterator::operator*() const
{
  return mIndex >= 0 ? GetDocument(static_cast<unsigned int>(mIndex)) : nullptr;
}

void VelUIDocumentList::AddListener(VelSys::Listener* listener) { DocumentBroadcaster().AddListener(listener); }
void VelUIDocumentList::RemoveListener(VelSys::Listener* listener) { DocumentBroadcaster().RemoveListener(listener); }

void VelUIDocumentList::UpdateDocumentCommandChain(VelUIDocument* document)
{
  if (!gApplication)
    return;
  VelUICommander* part = gApplication->GetDocumentCommandersSubChain();
  part->SuspendChangeNotifications();
  part->InitializeSubChain();
  while (VelUICommander* member = part->GetSubChain()->GetSubCommander())
    member->RemoveFromCommandChain();
  if (document)
    part->InsertSubChainCommander(document);
  part->ResumeChangeNotifications();
}

} // namespace VelUI
