#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneProgressBarImp.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIPlatform.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace VelUI {

VelUIPaneProgressBarImp::~VelUIPaneProgressBarImp() = default;

void SendOrPostPaneEvent(VelUIPane& pane, const std::shared_ptr<std::atomic<bool>>& alive, VelUIEvent* event)
{
  VelUIPane* target = &pane;
  std::shared_ptr<std::atomic<bool>> token = alive;
  auto handler = [target, token](VelUIEvent& delivered) {
    if (token->load())
      target->HandleEvent(delivered);
  };
  if (IsMainEventQueue()) {
    if (gApplication) {
      gApplication->SendEvent(event, handler);
    } else {
      std::unique_ptr<VelUIEvent> owned(event);
      handler(*owned);
    }
  } else if (gApplication) {
    gApplication->PostEvent(event, handler);
  } else {
    delete event; // no main loop to run it on
  }
}

namespace {

Uni16String Unit(const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("wind"), VelSys::FourCC("prog"), key, "VelUIFramework");
}

Uni16String Part(unsigned int count, const char* singular, const char* plural)
{
  return VelSys::UInt32ToUni16String(count) + u" " + Unit(count == 1 ? singular : plural);
}

} // namespace

Uni16String CreateUni16StringFromTimeInterval(unsigned int seconds)
{
  if (seconds == 0)
    return u"0 " + Unit("SECONDS");
  Uni16String text;
  const auto append = [&text](const Uni16String& part) {
    if (!text.empty())
      text += u", ";
    text += part;
  };
  if (seconds > 3599) {
    append(Part(seconds / 3600, "HOUR", "HOURS"));
    seconds %= 3600;
  }
  if (seconds > 59) {
    append(Part(seconds / 60, "MINUTE", "MINUTES"));
    seconds %= 60;
  }
  if (seconds > 0)
    append(Part(seconds, "SECOND", "SECONDS"));
  return text;
}

VelUIPaneProgressBar::VelUIPaneProgressBar(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateProgressBarImp(this)),
      mAlive(std::make_shared<std::atomic<bool>>(true))
{
  mProgressImp = RequireKindImp<VelUIPaneProgressBarImp>(*this, "a progress bar");
  mProgressImp->Create(parent, id);
  InitPane();
}

VelUIPaneProgressBar::~VelUIPaneProgressBar() { mAlive->store(false); }

unsigned int VelUIPaneProgressBar::GetClassID() const { return VelSys::FourCC("prob"); }

void VelUIPaneProgressBar::SetProgressRange(float range)
{
  mProgressImp->SetProgressRange(range);
  Invalidate();
}

float VelUIPaneProgressBar::GetProgressRange() const { return mProgressImp->GetProgressRange(); }

void VelUIPaneProgressBar::SetProgressValue(float value)
{
  mUndetermined = false;
  SendOrPostPaneEvent(*this, mAlive, new VelUIProgressBarUpdateEvent(false, value));
}

void VelUIPaneProgressBar::SetProgressIndetermined()
{
  if (mUndetermined.exchange(true))
    return;
  SendOrPostPaneEvent(*this, mAlive, new VelUIProgressBarUpdateEvent(true, 0.0f));
}

void VelUIPaneProgressBar::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == kProgressBarUpdateEventType) {
    if (auto* update = dynamic_cast<VelUIProgressBarUpdateEvent*>(&event)) {
      if (update->IsUndetermined())
        mProgressImp->SetProgressUndetermined();
      else
        mProgressImp->SetProgressValue(update->GetValue());
      Invalidate();
      event.Handled();
      return;
    }
  }
  if (event.GetType() == kProgressBarSetupEventType) {
    if (auto* setup = dynamic_cast<VelUIProgressBarSetupEvent*>(&event)) {
      mProgressImp->SetProgressRange(setup->GetRange());
      mProgressImp->SetProgressValue(setup->GetValue());
      Invalidate();
      event.Handled();
      return;
    }
  }
  VelUIPane::HandleEvent(event);
}

void VelUIPaneProgressBar::DoSetupStatusReadoutSelf()
{
  // The reporter may run on a worker: the half is only touched on the main thread.
  const VelSys::ProgressRecord record = GetCurrentProgressRecord();
  mUndetermined = false;
  SendOrPostPaneEvent(*this, mAlive, new VelUIProgressBarSetupEvent(record.range, record.running ? record.value : 0.0f));
}

void VelUIPaneProgressBar::DoUpdateStatusReadoutSelf()
{
  const VelSys::ProgressRecord record = GetCurrentProgressRecord();
  SetProgressValue(record.running ? record.value : 0.0f);
}

VelUIPaneProgress::VelUIPaneProgress(VelUIPane* parent, unsigned int id)
    : VelUIPaneContaining(parent, id), mAlive(std::make_shared<std::atomic<bool>>(true))
{
  mStatusText = new VelUIPaneStaticText(this, 0);
  mBar = new VelUIPaneProgressBar(this, 0);
  mElapsedText = new VelUIPaneStaticText(this, 0);
  mStatusText->SetTruncateMode(kTruncateEnd);
  mBar->Disable();
  mElapsedText->SetPrototypeText(CreateUni16StringFromTimeInterval(86399));
  auto* grid = new VelUIGridLayout(1, 3, 0, 5);
  grid->SetItem(0, 0, mStatusText, kSizeHintFill, kSizeHintStandard);
  grid->SetItem(0, 1, mBar, kSizeHintFill, kSizeHintStandard);
  grid->SetItem(0, 2, mElapsedText, kSizeHintFill, kSizeHintStandard);
  SetLayout(grid);
}

VelUIPaneProgress::~VelUIPaneProgress() { mAlive->store(false); }

unsigned int VelUIPaneProgress::GetClassID() const { return VelSys::FourCC("prog"); }

void VelUIPaneProgress::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == kSetupStatusReadoutEventType) {
    SetupStatusReadout();
    event.Handled();
  } else if (event.GetType() == kUpdateStatusReadoutEventType) {
    UpdateStatusReadout();
    event.Handled();
  } else {
    VelUIPaneContaining::HandleEvent(event);
  }
}

void VelUIPaneProgress::DoSetupStatusReadoutSelf() { SendOrPostPaneEvent(*this, mAlive, new VelUIEvent(kSetupStatusReadoutEventType)); }

void VelUIPaneProgress::DoUpdateStatusReadoutSelf() { SendOrPostPaneEvent(*this, mAlive, new VelUIEvent(kUpdateStatusReadoutEventType)); }

void VelUIPaneProgress::SetupStatusReadout()
{
  const VelSys::ProgressRecord record = GetFirstProgressRecord();
  if (record.running || record.busy) {
    mStatusText->SetText(GetStatusMessage());
    mBar->Enable();
    if (GetIsIndetermined()) {
      mBar->SetProgressIndetermined();
    } else {
      mBar->SetProgressRange(record.range);
      mBar->SetProgressValue(record.value);
    }
  } else {
    mStatusText->SetText(Uni16String());
    mBar->Disable();
    mBar->SetProgressRange(100.0f);
    mBar->SetProgressValue(0.0f);
  }
  UpdateElapsedReadout();
}

void VelUIPaneProgress::UpdateStatusReadout()
{
  const VelSys::ProgressRecord record = GetFirstProgressRecord();
  if (record.running) {
    if (GetIsIndetermined())
      mBar->SetProgressIndetermined();
    else
      mBar->SetProgressValue(record.value);
  } else if (record.busy) {
    mBar->SetProgressIndetermined();
  } else {
    mBar->SetProgressValue(0.0f);
  }
  UpdateElapsedReadout();
}

void VelUIPaneProgress::UpdateElapsedReadout()
{
  const VelSys::ProgressRecord record = GetFirstProgressRecord();
  if (!record.running && !record.busy) {
    mElapsedText->SetText(Uni16String());
    return;
  }
  const uint32_t elapsed = (GetLatestTimeStamp() - GetStartTime()) / 1000;
  Uni16String text =
      VelUILocalization::GetString(VelSys::FourCC("wind"), VelSys::FourCC("prog"), "__TIME__ ELAPSED", "VelUIFramework");
  const Uni16String placeholder = u"__TIME__";
  const Uni16String interval = CreateUni16StringFromTimeInterval(elapsed);
  for (std::size_t at = text.find(placeholder); at != Uni16String::npos; at = text.find(placeholder, at + interval.size()))
    text.replace(at, placeholder.size(), interval);
  mElapsedText->SetText(text);
}

VelUIPane* VelUIPaneProxy::Create(VelUIPane* parent) const
{
  if (!mFactory)
    return nullptr;
  if (mPredicate && !mPredicate())
    return nullptr;
  return mFactory(parent);
}

} // namespace VelUI
