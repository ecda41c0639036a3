#pragma once
// The platform half of a window, owned by the window. Rectangles are top, left, bottom, right
// on the screen with the vertical axis downwards. The half calls back into its window: the
// mouse entry points (OnMouseDown ... with global locations), OnWindowBoundsChanged after every
// move or resize, DoClose when the user closes the window (the native window closes only when
// it answers true, and the half then deletes the window later from the main loop, never inside
// the call), and 'actw'/'dacw' pointer events to the application on activation.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <functional>

namespace VelSys {
class FileSpec;
}

namespace VelUI {

class VelUIToolbar;
class VelUIWindow;

class VelUIWindowImp {
public:
  using Rectangle = VelSys::TemplateRectangle<int>;

  explicit VelUIWindowImp(VelUIWindow& window) : mWindow(window) {}
  VelUIWindowImp(const VelUIWindowImp&) = delete;
  VelUIWindowImp& operator=(const VelUIWindowImp&) = delete;
  virtual ~VelUIWindowImp();

  VelUIWindow& GetWindow() const { return mWindow; }

  // Creates the native window of the layer word with the client rectangle. Base: nothing.
  virtual void Create(unsigned int layer, const Rectangle& clientBounds);
  // Base: nothing.
  virtual void Initialize();
  // After it the half calls nothing back. Base: nothing.
  virtual void Finalize();
  // The native window; null before Create.
  virtual void* GetPlatformHandle() const = 0;
  // The content area and the outer frame on the screen.
  virtual Rectangle GetClientRectangle() const = 0;
  virtual Rectangle GetWindowRectangle() const = 0;
  virtual void SetClientRectangle(const Rectangle& rectangle) = 0;
  virtual void SetWindowRectangle(const Rectangle& rectangle) = 0;
  // 0 means no limit. Base: nothing.
  virtual void SetMinimumAndMaximumSize(unsigned int minWidth, unsigned int minHeight, unsigned int maxWidth,
                                        unsigned int maxHeight);
  // Orders the window in: kinds 6, 7 and 8 with a parent become a sheet on it; kind 1, and
  // those kinds without a parent, also become the active window; other kinds only come to the
  // front.
  virtual void Show(VelUIWindow* parent) = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual void ForceFocus() = 0;
  virtual void MoveToFront() = 0;
  virtual void MoveToBack() = 0;
  // The title.
  virtual void SetText(const Uni16String& text) = 0;
  virtual Uni16String GetText() const = 0;
  // The changed state shown in the frame.
  virtual void SetDirty(bool dirty) = 0;
  virtual void SetDocumentFileSpec(const VelSys::FileSpec& file) = 0;
  // Not owned; the window shares it.
  virtual void SetToolbar(VelUIToolbar* toolbar) = 0;
  virtual void SetToolbarVisible(bool visible) = 0;
  virtual bool IsToolbarVisible() const = 0;
  // Whether the window is the active (key) window.
  virtual bool GetActiveState() const = 0;
  // Runs the task from the loop once the window has first been drawn on the screen. Base: at once.
  virtual void CallWhenDrawn(std::function<void()> task);

private:
  VelUIWindow& mWindow;
};

} // namespace VelUI
