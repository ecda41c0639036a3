#pragma once
// An object that shows modal windows and is in modal mode while one of them is open: the
// application, documents, windows and panes.
#include "VelUI/Core/VelUIModalizableObjectNotifier.h"
#include <deque>

namespace VelUI {

class VelUIWindow;

class VelUIModalizableObject : public VelUIModalizableObjectNotifier {
public:
  VelUIModalizableObject() = default;
  // Open modal windows are forgotten without telling anybody.
  ~VelUIModalizableObject() override;

  // The hooks run only on the steps between 0 and 1; each step also updates the main menu bar.
  // Calls are paired by the callers: an end without a start counts below zero silently.
  void StartModalMode();
  void EndModalMode();
  bool IsModalModeActive() const { return mModalModeCounter != 0; }
  int GetModalModeCounter() const { return mModalModeCounter; }

  // Shows `modal` on behalf of this object, which stays in modal mode until the window closes;
  // `notifier` (null: this object) hears of the close before this object's own hook does.
  void DoShowModalWindow(VelUIModalizerObject* modal, VelUIModalizableObjectNotifier* notifier = nullptr);
  // Modal windows close in the reverse order of opening.
  void DoCloseModalWindow(VelUIModalizerObject* modal);

protected:
  virtual void StartModalModeSelf();
  virtual void EndModalModeSelf();
  // The window that `modal` is shown on; null shows it on its own (application-modal).
  virtual VelUIWindow* DoShowModalWindowSelf(VelUIModalizerObject* modal);
  virtual void DoCloseModalWindowSelf(VelUIModalizerObject* modal);

private:
  int mModalModeCounter = 0;
  std::deque<VelUIModalizableObjectNotifier*> mNotifiers; // not owned; one per open modal window
};

} // namespace VelUI
