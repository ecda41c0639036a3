#include "VelUI/Testing/VelUIRecordingImps.h"
#include "VelUI/Core/VelUIApplication.h"

namespace VelUI {

VelUIRecordingPaneImp::VelUIRecordingPaneImp(VelUIPane& pane, std::string operation, bool lightweight)
    : VelUIPaneImp(pane), operation(std::move(operation)), lightweight(lightweight)
{
}

void* VelUIRecordingPaneImp::GetPlatformHandle() const
{
  return lightweight ? nullptr : const_cast<VelUIRecordingPaneImp*>(this);
}

void VelUIRecordingPaneImp::InvalidateRect(const VelSys::TemplateRectangle<int>* rectangle)
{
  invalidations.push_back(rectangle ? *rectangle : VelSys::TemplateRectangle<int>());
}

void VelUIRecordingApplicationImp::StartMainEventloop()
{
  ++startCount;
  if (mainLoop)
    mainLoop();
}

void VelUIRecordingApplicationImp::PostEvent(VelUIEvent* record)
{
  {
    std::lock_guard<std::mutex> lock(mPostMutex);
    mPostedRecords.push_back(record);
  }
  mPosted.notify_all();
}

int VelUIRecordingApplicationImp::DeliverPostedEvents()
{
  int delivered = 0;
  for (;;) {
    VelUIEvent* record = nullptr;
    {
      std::lock_guard<std::mutex> lock(mPostMutex);
      if (mNextToDeliver >= mPostedRecords.size())
        return delivered;
      record = mPostedRecords[mNextToDeliver++];
    }
    if (GetApplication().HandlePostEvent(record))
      ++delivered;
  }
}

bool VelUIRecordingApplicationImp::DeliverPostedEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return done();
    DeliverPostedEvents();
    std::unique_lock<std::mutex> lock(mPostMutex);
    mPosted.wait_for(lock, std::chrono::milliseconds(5), [this] { return mNextToDeliver < mPostedRecords.size(); });
  }
  return true;
}

std::vector<VelUIEvent*> VelUIRecordingApplicationImp::GetPostedRecords() const
{
  std::lock_guard<std::mutex> lock(mPostMutex);
  return mPostedRecords;
}

void VelUIRecordingApplicationImp::OverlayIcon(VelUIDrawingImage* image, VelSys::TemplatePoint<int> location)
{
  overlayImage = image;
  overlayLocation = location;
}

} // namespace VelUI
