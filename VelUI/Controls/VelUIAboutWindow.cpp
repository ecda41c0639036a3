#include "VelUI/Controls/VelUIAboutWindow.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIOneShotTimer.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelSys/FourCharCode.h"
#include <functional>

namespace VelUI {

// The picture of an About or splash window, with the window's hook drawn over it.
class VelUIWindowImagePane : public VelUIPaneCustom {
public:
  using InfoDrawer = std::function<void(VelUIDrawing&)>;

  VelUIWindowImagePane(VelUIPane* parent, InfoDrawer drawer)
      : VelUIPaneCustom(parent, 0u), mDrawer(std::move(drawer))
  {
  }
  void SetImage(VelUIDrawingImage* image)
  {
    mImage = image;
    Invalidate();
  }

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override
  {
    width = mImage ? mImage->GetWidth() : 0;
    height = mImage ? mImage->GetHeight() : 0;
  }
  void DrawSelf(const Rectangle&) override
  {
    VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
    if (!drawing.Begin())
      return;
    if (mImage)
      drawing.DrawImage(*mImage);
    mDrawer(drawing);
    drawing.End();
  }

private:
  InfoDrawer mDrawer;
  VelUIDrawingImage* mImage = nullptr; // not owned
};

namespace {

constexpr unsigned int kMiniVariant = 3;
constexpr unsigned int kSplashLayer = 0x309;
constexpr double kSplashSeconds = 3.0;

VelUIAboutWindow* sAboutWindow = nullptr;

// A border layout with the picture on top, as wide as the window and at its own height.
VelUIBorderLayout* LayOutPicture(VelUIPane* windowPane, VelUIPane* picture)
{
  auto* layout = new VelUIBorderLayout(0, 0);
  windowPane->SetLayout(layout);
  layout->SetTop(picture, kSizeHintFill, kSizeHintStandard);
  return layout;
}

} // namespace

VelUIAboutWindow::VelUIAboutWindow(unsigned int layer, unsigned int id, const char* table)
    : VelUIWindow(layer, id, table)
{
  SetThemeVariant(kMiniVariant);
  mImagePane = new VelUIWindowImagePane(GetWindowPane(), [this](VelUIDrawing& drawing) { DrawInfoSelf(drawing); });
  mLayout = LayOutPicture(GetWindowPane(), mImagePane);
  GetWindowPane()->AddListener(this);
  sAboutWindow = this;
}

VelUIAboutWindow::~VelUIAboutWindow()
{
  if (sAboutWindow == this)
    sAboutWindow = nullptr;
}

void VelUIAboutWindow::SetImage(VelUIDrawingImage* image) { mImagePane->SetImage(image); }

bool VelUIAboutWindow::EnableDoShowAboutWindow() { return sAboutWindow == nullptr; }

VelUIPane* VelUIAboutWindow::GetImagePane() const { return mImagePane; }

bool VelUIAboutWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                           VelSys::BroadcastParameter* parameter)
{
  if (sender == GetWindowPane() && message == VelSys::FourCC("pclc")) {
    if (DoClose())
      DelayedDelete();
  }
  return VelUIWindow::ListenToMessageSelf(sender, message, parameter);
}

void VelUIAboutWindow::HandleEvent(VelUIEvent& event)
{
  constexpr unsigned int kKeyReturn = 36, kKeyEnter = 76, kKeyEscape = 53;
  auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event);
  if (key && event.GetType() == VelSys::FourCC("keyd") &&
      (key->GetKey() == kKeyEscape || key->GetKey() == kKeyReturn || key->GetKey() == kKeyEnter)) {
    event.Handled();
    if (DoClose())
      DelayedDelete();
    return;
  }
  VelUIWindow::HandleEvent(event);
}

void VelUIAboutWindow::DrawInfoSelf(VelUIDrawing&) const {}

class VelUISplashScreenWindow::Timer : public VelUIOneShotTimer {
public:
  explicit Timer(VelUISplashScreenWindow& window) : VelUIOneShotTimer(kSplashSeconds), mWindow(window) {}

protected:
  void ExecuteSelf() override { mWindow.End(); }

private:
  VelUISplashScreenWindow& mWindow;
};

VelUISplashScreenWindow::VelUISplashScreenWindow(unsigned int id) : VelUIWindow(kSplashLayer, id, nullptr)
{
  SetThemeVariant(kMiniVariant);
  mTimer = std::make_unique<Timer>(*this);
  mImagePane = new VelUIWindowImagePane(GetWindowPane(), [this](VelUIDrawing& drawing) { DrawInfoSelf(drawing); });
  mLayout = LayOutPicture(GetWindowPane(), mImagePane);
}

VelUISplashScreenWindow::~VelUISplashScreenWindow() { mTimer.reset(); }

void VelUISplashScreenWindow::SetImage(VelUIDrawingImage* image) { mImagePane->SetImage(image); }

VelUIPane* VelUISplashScreenWindow::GetImagePane() const { return mImagePane; }

VelUIOneShotTimer& VelUISplashScreenWindow::GetTimer() const { return *mTimer; }

void VelUISplashScreenWindow::Begin()
{
  ++mHoldCount;
  mTimer->Start();
  ++mHoldCount;
  Pack();
  Place(nullptr);
  Reveal();
}

void VelUISplashScreenWindow::End()
{
  if (mClosed)
    return;
  const int before = mHoldCount--;
  if (before <= 1) {
    mClosed = true;
    mTimer->Abort();
    Close();
  }
}

void VelUISplashScreenWindow::Close()
{
  // A window refuses to close while a modal window runs (the application puts every window in
  // modal mode then): the close waits for the end of that mode.
  mClosePending = !DoClose();
  if (!mClosePending)
    DelayedDelete();
}

void VelUISplashScreenWindow::StartModalModeSelf()
{
  VelUIWindow::StartModalModeSelf();
  // A modal window has come (a start-up alert): the splash, which stays above the other windows,
  // would hide it. It does not come back.
  if (IsVisible())
    Hide();
}

void VelUISplashScreenWindow::EndModalModeSelf()
{
  VelUIWindow::EndModalModeSelf();
  if (mClosePending)
    Close();
}

void VelUISplashScreenWindow::DrawInfoSelf(VelUIDrawing&) const {}

} // namespace VelUI
