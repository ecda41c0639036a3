#pragma once
// Platform halves for tests: each keeps what the neutral side tells it and answers from that.
#include "VelUI/Core/VelUIApplicationImp.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Controls/VelUIPaneButtonImp.h"
#include "VelUI/Controls/VelUIPaneCustomImp.h"
#include "VelUI/Core/VelUIPaneContainingImp.h"
#include "VelUI/Core/VelUIClipboardImp.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManagerImp.h"
#include "VelUI/Core/VelUIDragSourceImp.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIPaneWindowPaneImp.h"
#include "VelUI/Core/VelUIToolbarImp.h"
#include "VelUI/Core/VelUIWindowImp.h"
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VelUI {

class VelUIRecordingPaneImp : public VelUIPaneImp {
public:
  // `operation` names the factory operation that made the half; a lightweight half has no
  // platform handle.
  VelUIRecordingPaneImp(VelUIPane& pane, std::string operation, bool lightweight);

  void Initialize() override { ++initializeCount; }
  void Finalize() override { ++finalizeCount; }
  void* GetPlatformHandle() const override;
  void SetText(const Uni16String& value) override { text = value; }
  Uni16String GetText() const override { return text; }
  void SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle) override { controlRectangle = rectangle; }
  VelSys::TemplateRectangle<int> GetControlInsets() const override { return controlInsets; }
  VelSys::TemplateRectangle<int> GetInsets() const override { return insets; }
  void RemoveSubPane(VelUIPane* child) override { removedSubPanes.push_back(child); }
  void InvalidateRect(const VelSys::TemplateRectangle<int>* rectangle) override;
  void Draw(const VelSys::TemplateRectangle<int>& area) override { draws.push_back(area); }
  void DrawNow() override { ++drawNowCount; }
  void SetEnabled(bool value) override { enabled = value; }
  bool IsEnabled() const override { return enabled; }
  void SetFocused(bool value) override { focused = value; }
  bool IsFocused() const override { return focused; }
  void SetVisible(bool value) override { visible = value; }
  bool IsVisible() const override { return visible; }
  VelSys::TemplateRectangle<int> GetStandardSize() const override { return standardSize; }
  VelUIDrawingImage* CreateImageOfPane() const override { return nullptr; }

  const std::string operation;
  const bool lightweight;
  int initializeCount = 0;
  int finalizeCount = 0;
  int drawNowCount = 0;
  Uni16String text;
  VelSys::TemplateRectangle<int> controlRectangle;
  VelSys::TemplateRectangle<int> controlInsets;
  VelSys::TemplateRectangle<int> insets;
  VelSys::TemplateRectangle<int> standardSize;
  std::vector<VelUIPane*> removedSubPanes;
  std::vector<VelSys::TemplateRectangle<int>> draws;
  // Each invalidation; a null rectangle (the whole pane) is kept as an empty one.
  std::vector<VelSys::TemplateRectangle<int>> invalidations;
  bool enabled = true;
  bool focused = false;
  bool visible = true;
};

// The half of a window's root pane: a pane half that also records the native root view's creation.
class VelUIRecordingWindowPaneImp : public VelUIRecordingPaneImp, public VelUIPaneWindowPaneImp {
public:
  explicit VelUIRecordingWindowPaneImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateWindowPaneImp", false) {}

  void Create(VelUIWindow* window, const VelSys::TemplateRectangle<int>& bounds) override;

  struct CreateCall {
    VelUIWindow* window;
    VelSys::TemplateRectangle<int> bounds;
  };
  std::vector<CreateCall> creates;
  bool failCreate = false;
};

// Where a kind's half was asked to make its native element.
struct VelUIRecordingCreateCall {
  VelUIPane* parent;
  VelSys::TemplateRectangle<int> bounds;
};

// A containing pane's half: with the list-box border its insets are `frameOutset` on all sides.
class VelUIRecordingContainingImp : public VelUIRecordingPaneImp, public VelUIPaneContainingImp {
public:
  explicit VelUIRecordingContainingImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateContainingImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetBorderType(uint32_t type) override { borderTypes.push_back(type); }
  VelSys::TemplateRectangle<int> GetInsets() const override;

  std::vector<VelUIRecordingCreateCall> creates;
  std::vector<uint32_t> borderTypes; // each SetBorderType
  int frameOutset = 3;
};

class VelUIRecordingCustomImp : public VelUIRecordingPaneImp, public VelUIPaneCustomImp {
public:
  explicit VelUIRecordingCustomImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateCustomImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetStandardSize(const VelSys::TemplateRectangle<int>& size) override { standardSize = size; }

  std::vector<VelUIRecordingCreateCall> creates;
};

class VelUIRecordingButtonImp : public VelUIRecordingPaneImp, public VelUIPaneButtonImp {
public:
  explicit VelUIRecordingButtonImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateButtonImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void MakeAcceptButton(bool value) override { acceptCalls.push_back(value); }
  void MakeRejectButton(bool value) override { rejectCalls.push_back(value); }
  bool IsAcceptButton() const { return !acceptCalls.empty() && acceptCalls.back(); }
  bool IsRejectButton() const { return !rejectCalls.empty() && rejectCalls.back(); }

  std::vector<VelUIRecordingCreateCall> creates;
  std::vector<bool> acceptCalls;
  std::vector<bool> rejectCalls;
};

// A window half without a native window: the client rectangle is what it was given, the frame
// lies around it by `frameInsets`, and it is visible, active or minimised as told.
class VelUIRecordingWindowImp : public VelUIWindowImp {
public:
  VelUIRecordingWindowImp(VelUIWindow& window, std::string operation)
      : VelUIWindowImp(window), operation(std::move(operation))
  {
  }

  void Create(unsigned int value, const Rectangle& bounds) override;
  void Initialize() override { ++initializeCount; }
  void Finalize() override { ++finalizeCount; }
  void* GetPlatformHandle() const override { return created ? const_cast<VelUIRecordingWindowImp*>(this) : nullptr; }
  Rectangle GetClientRectangle() const override { return clientRectangle; }
  Rectangle GetWindowRectangle() const override;
  void SetClientRectangle(const Rectangle& rectangle) override;
  void SetWindowRectangle(const Rectangle& rectangle) override;
  void SetMinimumAndMaximumSize(unsigned int minWidth, unsigned int minHeight, unsigned int maxWidth,
                                unsigned int maxHeight) override;
  void Show(VelUIWindow* parent) override;
  void Hide() override;
  bool IsVisible() const override { return visible; }
  bool IsMinimized() const override { return minimized; }
  void ForceFocus() override { calls.push_back("ForceFocus"); }
  void MoveToFront() override { calls.push_back("MoveToFront"); }
  void MoveToBack() override { calls.push_back("MoveToBack"); }
  void SetText(const Uni16String& value) override { text = value; }
  Uni16String GetText() const override { return text; }
  void SetDirty(bool value) override { dirtyCalls.push_back(value); }
  void SetDocumentFileSpec(const VelSys::FileSpec& file) override;
  void SetToolbar(VelUIToolbar* value) override { toolbar = value; }
  void SetToolbarVisible(bool value) override { toolbarVisible = value; }
  bool IsToolbarVisible() const override { return toolbarVisible; }
  // Active as told, or while the application has the window as its active window.
  bool GetActiveState() const override;

  const std::string operation;
  bool created = false;
  unsigned int layer = 0;
  Rectangle createdBounds;
  Rectangle clientRectangle;
  // Top, left, bottom and right margins of the frame around the client rectangle.
  Rectangle frameInsets{22, 0, 0, 0};
  // Each SetClientRectangle and SetWindowRectangle, as the client rectangle that resulted.
  std::vector<Rectangle> placements;
  unsigned int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  bool visible = false;
  bool minimized = false;
  bool active = false;
  VelUIWindow* shownOn = nullptr;
  int initializeCount = 0;
  int finalizeCount = 0;
  // "Show", "Hide", "ForceFocus", "MoveToFront", "MoveToBack" in the order asked.
  std::vector<std::string> calls;
  Uni16String text;
  std::vector<bool> dirtyCalls;
  std::string documentFile;
  VelUIToolbar* toolbar = nullptr;
  bool toolbarVisible = false;
};

// Keeps the items and the row as a platform toolbar would: the shown row skips unknown
// identifiers and dividers; Update routes an update event for each shown item.
class VelUIRecordingToolbarImp : public VelUIToolbarImp {
public:
  using VelUIToolbarImp::VelUIToolbarImp;

  void SetStyle(VelUIToolbar::Style value) override { style = value; }
  void SetSize(VelUIToolbar::Size value) override { size = value; }
  void SetCustomizable(bool value) override { customizable = value; }
  void Add(std::unique_ptr<VelUIToolbarItem> item) override { items.push_back(std::move(item)); }
  void SetDefaultSet(const VelUIToolbar::ItemIDs& ids) override;
  void SetVisibleSet(const VelUIToolbar::ItemIDs& ids) override;
  void Update(VelUIWindow& window) override;
  VelUIToolbar::Style GetStyle() const override { return style; }
  VelUIToolbar::Size GetSize() const override { return size; }
  VelUIToolbar::ItemIDs GetVisibleSet() const override { return shown; }

  // The added item with the identifier, or null.
  VelUIToolbarItem* FindItem(uint32_t id) const;

  std::vector<std::unique_ptr<VelUIToolbarItem>> items;
  VelUIToolbar::ItemIDs defaultSet;
  VelUIToolbar::ItemIDs shown;
  VelUIToolbar::Style style = VelUIToolbar::kStyleIconOnly;
  VelUIToolbar::Size size = VelUIToolbar::kSizeNormal;
  bool customizable = false;
  int visibleSetCalls = 0;
  // Per update, the identifiers a handler took.
  std::vector<VelUIToolbar::ItemIDs> handledUpdates;
};

class VelUIRecordingApplicationImp : public VelUIApplicationImp {
public:
  using VelUIApplicationImp::VelUIApplicationImp;

  void SetMainWindow(VelUIWindow* window) override { mainWindow = window; }
  void SetText(const Uni16String& value) override { text = value; }
  void Initialize() override { ++initializeCount; }
  // Runs `mainLoop` when a test set one (it stands for the loop's work), then returns.
  void StartMainEventloop() override;
  void QuitMainEventloop() override { ++quitCount; }
  void Finalize() override { ++finalizeCount; }
  // Any thread, as the application's posting may be.
  void PostEvent(VelUIEvent* record) override;
  void HighlightIcon(bool highlight) override { highlightCalls.push_back(highlight); }
  void OverlayIcon(VelUIDrawingImage* image, VelSys::TemplatePoint<int> location) override;
  void BeginTextInputMode() override { ++beginTextInputCount; }
  void EndTextInputMode() override { ++endTextInputCount; }

  VelUIWindow* mainWindow = nullptr;
  Uni16String text;
  int initializeCount = 0;
  int startCount = 0;
  int quitCount = 0;
  int finalizeCount = 0;
  int beginTextInputCount = 0;
  int endTextInputCount = 0;
  // The loop's delivery, on the calling (main) thread: hands every record posted and not yet
  // handed over to the application's HandlePostEvent, in posting order; answers how many it
  // delivered (records delivered already are not).
  int DeliverPostedEvents();
  // Delivers as above until `done` answers true or the time runs out; answers `done()`.
  bool DeliverPostedEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // A copy of the addresses posted so far. Addresses only: a record may be delivered and
  // deleted by the application meanwhile.
  std::vector<VelUIEvent*> GetPostedRecords() const;
  std::vector<bool> highlightCalls;
  VelUIDrawingImage* overlayImage = nullptr;
  VelSys::TemplatePoint<int> overlayLocation;
  std::function<void()> mainLoop;

private:
  mutable std::mutex mPostMutex;
  std::condition_variable mPosted;
  std::vector<VelUIEvent*> mPostedRecords;
  std::size_t mNextToDeliver = 0;
};

// Returns at once from StartModalLoop, after running `whileRunning` when a test set one (it
// stands for what the user does in the modal window).
class VelUIRecordingModalLoopImp : public VelUIApplicationModalLoopImp {
public:
  void StartModalLoop(VelUIWindow* window) override
  {
    started.push_back(window);
    if (whileRunning)
      whileRunning();
  }
  void QuitModalLoop(VelUIWindow* window) override { quit.push_back(window); }

  std::vector<VelUIWindow*> started;
  std::vector<VelUIWindow*> quit;
  std::function<void()> whileRunning;
};

class VelUIRecordingDragManagerImp : public VelUIDragManagerImp {
public:
  void RegisterDropTarget(VelUIPane* pane) override { registered.push_back(pane); }
  void UnregisterDropTarget(VelUIPane* pane) override { unregistered.push_back(pane); }

  std::vector<VelUIPane*> registered;
  std::vector<VelUIPane*> unregistered;
};

// Keeps the data object it is given as the clipboard's content and answers it back.
class VelUIRecordingClipboardImp : public VelUIClipboardImp {
public:
  void SetData(const VelUIDataObject* data) override
  {
    content.reset(data);
    ++setCount;
  }
  VelUIDataObject* GetData() const override { return const_cast<VelUIDataObject*>(content.get()); }
  void ClearPasteboard() const override { ++clearCount; }
  void* GetPasteboard() const override { return nullptr; }

  std::unique_ptr<const VelUIDataObject> content;
  int setCount = 0;
  mutable int clearCount = 0;
};

// Keeps the data and the actions of the drag; the drag starts when `startAnswer` says so.
class VelUIRecordingDragSourceImp : public VelUIDragSourceImp {
public:
  using VelUIDragSourceImp::VelUIDragSourceImp;
  bool StartDrag(TransferAction actions) override
  {
    startedActions.push_back(actions);
    return startAnswer;
  }
  void SetData(const VelUIDataObject* data) override { this->data.reset(data); }

  std::unique_ptr<const VelUIDataObject> data;
  std::vector<TransferAction> startedActions;
  bool startAnswer = true;
};

} // namespace VelUI
