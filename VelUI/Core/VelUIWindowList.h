#pragma once
// The process-wide list of windows in stacking order, from the back (index 0) to the front (the
// last index), with a broadcaster that announces windows coming and going and changes of the
// front document window. Windows join it in their initialisation and leave it in their
// destruction; the list never owns a window. Main thread only.
//
// Messages: 'awin' a window was added, 'pwin' one is about to be removed, 'rwin' one was
// removed and hidden (each with a BroadcastSingleParameter<VelUIWindow*>), 'wlch' the list
// changed (no parameter), 'fdwc' the front document window changed
// (BroadcastFrontDocumentWindowChangedParameter).
#include "VelSys/Broadcaster.h"
#include "VelSys/Geometry.h"
#include <vector>

namespace VelUI {

class VelUIEvent;
class VelUIWindow;

class BroadcastFrontDocumentWindowChangedParameter : public VelSys::BroadcastParameter {
public:
  BroadcastFrontDocumentWindowChangedParameter(VelUIWindow* previous, VelUIWindow* current)
      : previous(previous), current(current)
  {
  }
  VelUIWindow* previous; // either may be null
  VelUIWindow* current;
};

// An index into the window list; ++ moves towards the front, -- towards the back, and * answers
// the window there or null outside the list.
class VelUIWindowListIterator {
public:
  explicit VelUIWindowListIterator(int index = 0) : mIndex(index) {}
  VelUIWindow* operator*() const;
  VelUIWindowListIterator& operator++()
  {
    ++mIndex;
    return *this;
  }
  VelUIWindowListIterator& operator--()
  {
    --mIndex;
    return *this;
  }
  int GetIndex() const { return mIndex; }

private:
  int mIndex;
};

class VelUIWindowList {
public:
  static int GetNrWindows();
  // Null outside the list.
  static VelUIWindow* GetWindow(unsigned long index);
  // -1 for a window not in the list.
  static int GetWindowIndex(const VelUIWindow* window);
  static std::vector<VelUIWindow*> GetWindowList();
  // Windows in the list with the same localisation context as `window` (itself included when
  // listed); 0 for null.
  static int CountWindowsOfType(const VelUIWindow* window);
  // At the front-most (last) and the back-most (first) window.
  static VelUIWindowListIterator Front() { return VelUIWindowListIterator(GetNrWindows() - 1); }
  static VelUIWindowListIterator Back() { return VelUIWindowListIterator(0); }

  static void AddListener(VelSys::Listener* listener);
  static void RemoveListener(VelSys::Listener* listener);
  static bool IsListener(VelSys::Listener* listener);

  // 'actw' brings the application's active window to the front; 'actw' and 'dacw' relink the
  // window part of the chain and report a change of the front document window.
  static void HandleEvent(VelUIEvent& event);
  // Links the active window, and before it the front normal window when the active one floats,
  // each when it belongs in the chain, and their documents.
  static void UpdateWindowCommandChain();
  // Sends 'wlch', and 'fdwc' when the front visible document window is another than last time.
  static void NotifyIfFrontDocumentWindowChanged();

  // The front-most visible window with the identifier (0: any) that is a document window (kind
  // 1), a normal window (layer 0x100), or a normal window or dialog (0x100 or 0x300).
  static VelUIWindow* GetFrontDocumentWindow(unsigned int id);
  static VelUIWindow* GetFrontStandardWindow(unsigned int id);
  static VelUIWindow* GetFrontWindow(unsigned int id);
  // The platform's answer: the toolkit window under the screen point, or null.
  static VelUIWindow* GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint);

  // Called by the window's initialisation and destruction. A new window starts at the back.
  // Removing saves the window's layout (unless its options say not to), sends 'pwin', takes it
  // out and hides it, sends 'rwin', deactivates it when it is the active window, relinks the
  // chain and reports the changes.
  static void AddWindow(VelUIWindow* window);
  static void RemoveWindow(VelUIWindow* window);
  // Takes a window out without a word: for a window whose construction failed.
  static void ForgetWindow(VelUIWindow* window);
  // Puts a listed window at the front end.
  static void MoveToFront(VelUIWindow* window);
  static void DebugShowWindowList() {}
};

} // namespace VelUI
