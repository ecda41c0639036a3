#include "Private/Source/MessageAlerts.h"

#include "ProcessorSetupUI/Private/Source/ReadingMessages.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Debug.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

struct MessageAlerts::Shared {
  std::mutex lock;
  bool open = true; // false once the object is gone
  VelUI::VelUIApplication* application = nullptr;
  std::thread::id mainThread;
  VelGen::MessageSink previous;
};

namespace {

constexpr unsigned int kAlertLayer = 0x308; // application-modal, in the layer of alerts

VelUI::IconType IconOf(int severity)
{
  if (severity >= 5)
    return VelUI::kIconStop;
  if (severity == 4)
    return VelUI::kIconCaution;
  return VelUI::kIconNote;
}

void ShowAlert(const VelGen::UserMessage& message)
{
  auto* alert = new VelUI::VelUIAlertWindow(kAlertLayer, MessageAlerts::AlertID(), MessageAlerts::AlertID(), nullptr);
  alert->SetIcon(IconOf(message.severity));
  alert->SetYesButton(VelSys::Localization::GetString("OK"), true);
  alert->Place(nullptr);
  alert->SetMessage(VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPassword(VelSys::UTF8FromUni16String(message.text))));
  // Returns once the alert is answered; the alert deletes itself.
  VelUI::gApplication->DoShowModalWindow(alert, nullptr);
}

// Main thread: the alerts waiting for the one that is up to be answered.
std::deque<std::function<void()>> theWaiting;
bool theShowing = false;

void ShowMessageInTurn(const VelGen::UserMessage& message)
{
  MessageAlerts::ShowInTurn([message] { ShowAlert(message); });
}

void WriteToStandardError(const VelGen::UserMessage& message)
{
  VelSys::WriteToStandardError(VelSys::UTF8FromUni16String(message.text));
}

// The installed sink. Any thread.
struct Forwarder {
  std::shared_ptr<MessageAlerts::Shared> shared;

  void operator()(const VelGen::UserMessage& message) const
  {
    // Said while a list is read and its window made: the opening's alert says it, before the window.
    if (ReadingMessages::Keep(VelSys::UTF8FromUni16String(message.text)))
      return;
    const bool onMainThread = std::this_thread::get_id() == shared->mainThread;
    bool showNow = false;
    VelGen::MessageSink previous;
    {
      // Held while posting: the application is not destroyed before this object closes.
      std::lock_guard<std::mutex> lock(shared->lock);
      VelUI::VelUIApplication* application = shared->open ? shared->application : nullptr;
      // Posted even from the main thread: the sender may be a window's close or a dialog's
      // answer, inside which no modal loop should run. Whatever loop turns next shows it, a
      // modal dialog's included. Once the main loop has ended nothing delivers posted events.
      if (application && !application->IsQuitting()) {
        application->PostEvent(new VelUI::VelUIEvent(MessageAlerts::AlertID()),
                               [message](VelUI::VelUIEvent&) { ShowMessageInTurn(message); });
        return;
      }
      showNow = application && onMainThread && application->IsInitialized();
      if (!showNow)
        previous = shared->previous;
    }
    if (showNow)
      ShowMessageInTurn(message);
    else if (previous)
      previous(message);
    else
      WriteToStandardError(message);
  }
};

} // namespace

unsigned int MessageAlerts::AlertID() { return VelSys::FourCC("Mesg"); }

void MessageAlerts::ShowInTurn(std::function<void()> show)
{
  theWaiting.push_back(std::move(show));
  if (theShowing)
    return;
  theShowing = true;
  struct Done {
    ~Done() { theShowing = false; }
  } done;
  while (!theWaiting.empty() && VelUI::gApplication) {
    const std::function<void()> next = std::move(theWaiting.front());
    theWaiting.pop_front();
    next();
  }
}

MessageAlerts::MessageAlerts() : mShared(std::make_shared<Shared>())
{
  // Held across the exchange: a message sent meanwhile finds the replaced sink in place.
  std::lock_guard<std::mutex> lock(mShared->lock);
  mShared->application = VelUI::gApplication;
  mShared->mainThread = std::this_thread::get_id();
  mShared->previous = VelGen::SetMessageSink(Forwarder{mShared});
}

MessageAlerts::~MessageAlerts()
{
  VelGen::MessageSink previous;
  {
    std::lock_guard<std::mutex> lock(mShared->lock);
    mShared->open = false;
    previous = mShared->previous; // kept: a sink installed over ours may put ours back later
  }
  VelGen::MessageSink current = VelGen::SetMessageSink(std::move(previous));
  const Forwarder* ours = current.target<Forwarder>();
  if (!ours || ours->shared != mShared)
    VelGen::SetMessageSink(std::move(current));
}
