#pragma once
// The process-wide list of windows, from the back (index 0) to the front (the last index).
// Windows join it when made and leave it when destroyed. Main thread only.
#include "VelSys/Geometry.h"
#include <vector>

namespace VelSys {
class Listener;
}

namespace VelUI {

class VelUIEvent;
class VelUIWindow;

class VelUIWindowList {
public:
  static int GetNrWindows();
  // Null past the end.
  static VelUIWindow* GetWindow(int index);
  static std::vector<VelUIWindow*> GetWindowList();

  // 'awin' with the window when one is added; 'rwin' and 'pwin' (a
  // BroadcastSingleParameter<VelUIWindow*>) when one is removed.
  static void AddListener(VelSys::Listener* listener);
  static void RemoveListener(VelSys::Listener* listener);

  // Front on 'actw' (the application's active window) and relinks the window part of the
  // chain on 'actw' and 'dacw'.
  static void HandleEvent(VelUIEvent& event);
  // Links the active window, and before it the front normal window when the active one floats.
  static void UpdateWindowCommandChain();
  // The front-most visible normal window (layer 0x100); with an identifier, with that one.
  static VelUIWindow* GetFrontStandardWindow(unsigned int id);
  // The platform's answer: the toolkit window under the screen point, or null.
  static VelUIWindow* GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint);

  // Called by the window's constructor and destructor. Removing the active window lets the
  // application handle a 'dacw' for it.
  static void AddWindow(VelUIWindow* window);
  static void RemoveWindow(VelUIWindow* window);
  static void MoveToFront(VelUIWindow* window);
};

} // namespace VelUI
