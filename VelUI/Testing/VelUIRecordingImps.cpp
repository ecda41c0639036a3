/*
 * Implements the recording halves: each call stores its arguments in public fields that a test can
 * read, and the getters answer from those same fields. Panes, windows and toolbars simply keep
 * state, with no locking. The application half also runs a queue: PostEvent appends under a mutex,
 * and DeliverPostedEvents hands the records to the application on the calling thread. Toolbar
 * items must be added before a set names them, because the sets are filtered against the items
 * present at that moment.
 */
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FourCharCode.h"
#include <stdexcept>

namespace VelUI {

VelUIRecordingPaneImp::VelUIRecordingPaneImp(VelUIPane& pane, std::string operation, bool lightweight)
    : VelUIPaneImp(pane), operation(std::move(operation)), lightweight(lightweight)
{
}

void* VelUIRecordingPaneImp::GetPlatformHandle() const
{
  // The half's own address serves as a non-null handle; it is no native object.
  return lightweight ? nullptr : const_cast<VelUIRecordingPaneImp*>(this);
}

void VelUIRecordingPaneImp::InvalidateRect(const VelSys::TemplateRectangle<int>* rectangle)
{
  // An explicitly empty rectangle therefore looks the same as a whole-pane request in the record.
  invalidations.push_back(rectangle ? *rectangle : VelSys::TemplateRectangle<int>());
}

bool VelUIRecordingContainingImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

VelSys::TemplateRectangle<int> VelUIRecordingContainingImp::GetInsets() const
{
  // Only the latest border type counts: after types 1 then 0, the plain `insets` are answered
  // again.
  if (!borderTypes.empty() && borderTypes.back() == 1)
    return {frameOutset, frameOutset, frameOutset, frameOutset};
  return insets;
}

bool VelUIRecordingCustomImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

bool VelUIRecordingButtonImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

VelUIToolbarItem* VelUIRecordingToolbarImp::FindItem(uint32_t id) const
{
  for (const auto& item : items)
    if (item->GetID() == id)
      return item.get();
  return nullptr;
}

void VelUIRecordingToolbarImp::SetDefaultSet(const VelUIToolbar::ItemIDs& ids)
{
  defaultSet.clear();
  // Order and duplicates are kept; an identifier dropped here does not return when its item is
  // added later.
  for (uint32_t id : ids)
    if (FindItem(id))
      defaultSet.push_back(id);
}

void VelUIRecordingToolbarImp::SetVisibleSet(const VelUIToolbar::ItemIDs& ids)
{
  ++visibleSetCalls;
  shown.clear();
  for (uint32_t id : ids)
    if (FindItem(id) && id != VelSys::FourCC("divi"))
      shown.push_back(id);
}

void VelUIRecordingToolbarImp::Update(VelUIWindow& window)
{
  VelUIToolbar::ItemIDs handled;
  for (uint32_t id : shown)
    if (RouteItemUpdate(window, *FindItem(id)))
      handled.push_back(id);
  // Pushed even when empty, so there is one entry per update.
  handledUpdates.push_back(handled);
}

void VelUIRecordingWindowPaneImp::Create(VelUIWindow* window, const VelSys::TemplateRectangle<int>& bounds)
{
  // Recorded before the throw, so a failed attempt still shows in `creates`.
  creates.push_back({window, bounds});
  if (failCreate)
    throw std::runtime_error("the native root view could not be made");
}

void VelUIRecordingWindowImp::Create(unsigned int value, const Rectangle& bounds)
{
  created = true;
  layer = value;
  // Sets the client rectangle without adding to `placements`.
  createdBounds = clientRectangle = bounds;
}

VelUIRecordingWindowImp::Rectangle VelUIRecordingWindowImp::GetWindowRectangle() const
{
  // With the default insets, a client top of 100 gives a window top of 78; SetWindowRectangle does
  // the inverse.
  return {clientRectangle.top - frameInsets.top, clientRectangle.left - frameInsets.left,
          clientRectangle.bottom + frameInsets.bottom, clientRectangle.right + frameInsets.right};
}

void VelUIRecordingWindowImp::SetClientRectangle(const Rectangle& rectangle)
{
  clientRectangle = rectangle;
  placements.push_back(clientRectangle);
}

void VelUIRecordingWindowImp::SetWindowRectangle(const Rectangle& rectangle)
{
  clientRectangle = {rectangle.top + frameInsets.top, rectangle.left + frameInsets.left,
                     rectangle.bottom - frameInsets.bottom, rectangle.right - frameInsets.right};
  placements.push_back(clientRectangle);
}

void VelUIRecordingWindowImp::SetMinimumAndMaximumSize(unsigned int minW, unsigned int minH, unsigned int maxW,
                                                       unsigned int maxH)
{
  // Stored only; the rectangle setters do not clamp to these limits.
  minWidth = minW;
  minHeight = minH;
  maxWidth = maxW;
  maxHeight = maxH;
}

void VelUIRecordingWindowImp::Show(VelUIWindow* parent)
{
  visible = true;
  shownOn = parent;
  calls.push_back("Show");
}

void VelUIRecordingWindowImp::Hide()
{
  visible = false;
  calls.push_back("Hide");
}

bool VelUIRecordingWindowImp::GetActiveState() const
{
  return active || (gApplication && gApplication->GetActiveWindow() == &GetWindow());
}

void VelUIRecordingWindowImp::SetDocumentFileSpec(const VelSys::FileSpec& file) { documentFile = file.GetPath(); }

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
      // The index advances under the lock, but the handler runs after it is released, so a handler
      // can post again without deadlock, and that record is delivered in this same call.
      record = mPostedRecords[mNextToDeliver++];
    }
    // Records the application answers false for are consumed but not counted.
    if (GetApplication().HandlePostEvent(record))
      ++delivered;
  }
}

bool VelUIRecordingApplicationImp::DeliverPostedEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // `done` is asked before the clock, so a zero timeout still succeeds if it already holds.
    if (std::chrono::steady_clock::now() >= deadline)
      return done();
    DeliverPostedEvents();
    std::unique_lock<std::mutex> lock(mPostMutex);
    // The wait is capped at 5 ms because `done` may turn true without a post; the predicate
    // catches a record posted just before the wait.
    mPosted.wait_for(lock, std::chrono::milliseconds(5), [this] { return mNextToDeliver < mPostedRecords.size(); });
  }
  return true;
}

std::vector<VelUIEvent*> VelUIRecordingApplicationImp::GetPostedRecords() const
{
  std::lock_guard<std::mutex> lock(mPostMutex);
  // Delivered records stay in the list, since delivery only moves the index.
  return mPostedRecords;
}

void VelUIRecordingApplicationImp::OverlayIcon(VelUIDrawingImage* image, VelSys::TemplatePoint<int> location)
{
  overlayImage = image;
  overlayLocation = location;
}

} // namespace VelUI
