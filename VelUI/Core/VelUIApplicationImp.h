#pragma once
// The application's platform half: the main loop and delivery of posted events.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIApplication;
class VelUIDrawingImage;
class VelUIEvent;
class VelUIWindow;

class VelUIApplicationImp {
public:
  explicit VelUIApplicationImp(VelUIApplication& application) : mApplication(application) {}
  VelUIApplicationImp(const VelUIApplicationImp&) = delete;
  VelUIApplicationImp& operator=(const VelUIApplicationImp&) = delete;
  virtual ~VelUIApplicationImp();

  // May be ignored by a platform.
  virtual void SetMainWindow(VelUIWindow* window) = 0;
  virtual void SetText(const Uni16String& text) = 0;
  // One-time set-up before the loop starts.
  virtual void Initialize() = 0;
  // Runs the main loop on the calling thread until QuitMainEventloop.
  virtual void StartMainEventloop() = 0;
  virtual void QuitMainEventloop() = 0;
  virtual void Finalize() = 0;
  // Any thread. Arranges that the application's HandlePostEvent runs with the record on the
  // main thread, in posting order; the record may be gone by then, so it is not dereferenced
  // before the application has found it pending.
  virtual void PostEvent(VelUIEvent* record) = 0;
  virtual void HighlightIcon(bool highlight) = 0;
  // A null image restores the plain icon.
  virtual void OverlayIcon(VelUIDrawingImage* image, VelSys::TemplatePoint<int> location) = 0;
  virtual void BeginTextInputMode();
  virtual void EndTextInputMode();
  // Main thread: delivers the events that wait now (input, paints, timers, posted events) and
  // returns without waiting for more. A platform without a loop of its own does nothing.
  virtual void DeliverPendingEvents();
  // Whether the operator holds a mouse button down now; never on a platform without a mouse.
  virtual bool IsMouseButtonDown() const;

  VelUIApplication& GetApplication() const { return mApplication; }

private:
  VelUIApplication& mApplication;
};

} // namespace VelUI
