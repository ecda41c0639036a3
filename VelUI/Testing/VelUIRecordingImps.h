#pragma once
// Platform halves for tests: each keeps what the neutral side tells it and answers from that.
#include "VelUI/Core/VelUIApplicationImp.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIDragManagerImp.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIToolbarImp.h"
#include "VelUI/Core/VelUIWindowImp.h"
#include <chrono>
#include <condition_variable>
#include <functional>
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

class VelUIRecordingWindowImp : public VelUIWindowImp {
public:
  VelUIRecordingWindowImp(VelUIWindow& window, std::string operation)
      : VelUIWindowImp(window), operation(std::move(operation))
  {
  }

  const std::string operation;
};

class VelUIRecordingToolbarImp : public VelUIToolbarImp {
public:
  using VelUIToolbarImp::VelUIToolbarImp;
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

} // namespace VelUI
