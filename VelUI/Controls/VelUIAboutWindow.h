#pragma once
// Two windows that show one picture with text drawn over it by a hook: the About window (at
// most one at a time, closed by a click) and the borderless splash screen shown during
// start-up, which closes once its owner has ended it and three seconds have passed.
#include "VelUI/Core/VelUIWindow.h"
#include <memory>

namespace VelUI {

class VelUIDrawing;
class VelUIOneShotTimer;
class VelUIDrawingImage;
class VelUIBorderLayout;
class VelUIWindowImagePane;

class VelUIAboutWindow : public VelUIWindow {
public:
  VelUIAboutWindow(unsigned int layer, unsigned int id, const char* table);
  ~VelUIAboutWindow() override;

  // Not owned: the caller keeps the picture alive as long as the window.
  void SetImage(VelUIDrawingImage* image);
  // True while no About window exists.
  static bool EnableDoShowAboutWindow();

  // A click on the window pane ('pclc') closes the window and deletes it later.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // Escape, Return and keypad Enter close it as a click does.
  void HandleEvent(VelUIEvent& event) override;
  // Called with the drawing the picture was just drawn on. Base: nothing.
  virtual void DrawInfoSelf(VelUIDrawing& drawing) const;

  VelUIPane* GetImagePane() const;

private:
  VelUIBorderLayout* mLayout = nullptr;     // owned by the window pane
  VelUIWindowImagePane* mImagePane = nullptr; // a child of the window pane
};

class VelUISplashScreenWindow : public VelUIWindow {
public:
  explicit VelUISplashScreenWindow(unsigned int id);
  ~VelUISplashScreenWindow() override;

  void SetImage(VelUIDrawingImage* image);
  // Holds the window for the timer and for the caller, starts the timer, packs, places and
  // reveals the window.
  void Begin();
  // Releases one hold; the last one closes the window and deletes it later (once a modal window
  // that runs then has closed). Releases after that do nothing.
  void End();
  int GetHoldCount() const { return mHoldCount; }
  // The three-second hold; its expiry releases one hold.
  VelUIOneShotTimer& GetTimer() const;
  virtual void DrawInfoSelf(VelUIDrawing& drawing) const;

  VelUIPane* GetImagePane() const;

protected:
  // An application-modal window hides the splash for good; a close refused meanwhile follows
  // when the modal mode ends.
  void StartModalModeSelf() override;
  void EndModalModeSelf() override;

private:
  class Timer;

  void Close();

  VelUIWindowImagePane* mImagePane = nullptr;
  std::unique_ptr<Timer> mTimer;
  VelUIBorderLayout* mLayout = nullptr;
  int mHoldCount = 0;
  bool mClosed = false;
  bool mClosePending = false;
};

} // namespace VelUI
