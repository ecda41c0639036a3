#pragma once
// Opens a pane's contextual menu when the primary button stays down on it for half a second
// without a drag. The window starts the wait on a plain press and aborts it on a release, a
// drag or a new press; when the time has passed, the platform half opens the menu at the next
// moment the event loop is idle. One helper for the process; main thread only.
#include "VelUI/Core/VelUIOneShotOnIdleTime.h"
#include "VelSys/Geometry.h"
#include <memory>

namespace VelUI {

class ClickAndHoldHelper;
class VelUIPane;

// The platform half: builds and pops up the held pane's contextual menu.
class ClickAndHoldHelperImpBase {
public:
  explicit ClickAndHoldHelperImpBase(ClickAndHoldHelper& helper) : mHelper(helper) {}
  ClickAndHoldHelperImpBase(const ClickAndHoldHelperImpBase&) = delete;
  ClickAndHoldHelperImpBase& operator=(const ClickAndHoldHelperImpBase&) = delete;
  virtual ~ClickAndHoldHelperImpBase();

  // The time has passed. Expected: nothing without a held pane; otherwise, when the held pane
  // is visible in a visible window, the nearest of it and its ancestors that wants a menu on
  // click-and-hold has the held pane fill a contextual menu (DoSetupContextualMenu at the held
  // point) and, when it has items, pops it up there and passes the choice to the held pane's
  // DoExecuteContextualMenu; in every case it ends with ClearClickAndHoldPane. Base: nothing.
  virtual void Execute();

  ClickAndHoldHelper& GetHelper() const { return mHelper; }

private:
  ClickAndHoldHelper& mHelper;
};

class ClickAndHoldHelper : private VelUIOneShotOnIdleTime {
public:
  using PlatformImpMaker = std::unique_ptr<ClickAndHoldHelperImpBase> (*)(ClickAndHoldHelper&);

  static constexpr double kTimeOut = 0.5;

  // The helper, made on first use with the half that CreateClickAndHoldHelperPlatformImp makes.
  static ClickAndHoldHelper* Instance();
  // The helper when one was made, else null; never makes one.
  static ClickAndHoldHelper* ExistingInstance();
  // How the platform layer makes the half; without one the half does nothing.
  static void SetPlatformImpMaker(PlatformImpMaker maker);
  static PlatformImpMaker GetPlatformImpMaker();

  // A press at a screen point: forgets any held pane and holds `pane` (null: nothing happens),
  // keeping the point in the pane's content coordinates, and starts the wait.
  void MouseDownOnPane(VelUIPane* pane, const VelSys::TemplatePoint<int>& globalPoint);
  void AbortClickAndHoldWait();
  VelUIPane* CurrentClickAndHoldPane() const { return mPane; }
  // Where the held press happened, in the held pane's content coordinates.
  const VelSys::TemplatePoint<int>& GetClickAndHoldPoint() const { return mPoint; }
  // Forgets the held pane without touching the wait; the half ends its Execute with it.
  void ClearClickAndHoldPane() { mPane = nullptr; }
  bool IsWaiting() const { return IsCountingDown(); }

  ClickAndHoldHelperImpBase* GetImp() const { return mImp.get(); }
  // Replaces the half (the platform layer's late installation, or a test's).
  void SetImp(std::unique_ptr<ClickAndHoldHelperImpBase> imp) { mImp = std::move(imp); }

private:
  ClickAndHoldHelper();
  ~ClickAndHoldHelper() override;
  void ExecuteSelf() override;

  VelUIPane* mPane = nullptr; // not owned; the pane's destructor aborts the wait
  VelSys::TemplatePoint<int> mPoint;
  std::unique_ptr<ClickAndHoldHelperImpBase> mImp;
};

// The platform's half for the helper; the helper owns it.
std::unique_ptr<ClickAndHoldHelperImpBase> CreateClickAndHoldHelperPlatformImp(ClickAndHoldHelper& helper);

} // namespace VelUI
