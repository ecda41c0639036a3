#pragma once
// The platform half of a pane, owned by the pane. The half of a pane kind also implements the
// kind's own interface, which the pane reaches from this one.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIDrawingImage;
class VelUIPane;

class VelUIPaneImp {
public:
  explicit VelUIPaneImp(VelUIPane& pane) : mPane(pane) {}
  VelUIPaneImp(const VelUIPaneImp&) = delete;
  VelUIPaneImp& operator=(const VelUIPaneImp&) = delete;
  virtual ~VelUIPaneImp();

  virtual void Initialize();
  virtual void Finalize();
  // The native element; null for a lightweight pane, which the toolkit draws itself.
  virtual void* GetPlatformHandle() const = 0;
  virtual void SetText(const Uni16String& text) = 0;
  virtual Uni16String GetText() const = 0;
  // Places the native element.
  virtual void SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle) = 0;
  // Four margins (top, left, bottom, right).
  virtual VelSys::TemplateRectangle<int> GetControlInsets() const;
  virtual VelSys::TemplateRectangle<int> GetInsets() const;
  // A child left the pane.
  virtual void RemoveSubPane(VelUIPane* child) = 0;
  // Null: the whole pane.
  virtual void InvalidateRect(const VelSys::TemplateRectangle<int>* rectangle) = 0;
  virtual void Draw(const VelSys::TemplateRectangle<int>& area);
  virtual void DrawNow();
  virtual void DrawChildFocusRing();
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  // Asks the platform for or away from the focus; the change comes back as 'foin' or 'foou'.
  virtual void SetFocused(bool focused) = 0;
  virtual bool IsFocused() const = 0;
  // The pane's focus policy changed (bit 1: by click, bit 2: by Tab). Base: nothing.
  virtual void SetFocusPolicy(unsigned int policy);
  // Whether Tab stops at the pane (a native control as the platform sets it). Base: the pane's
  // focus policy has bit 2.
  virtual bool TakesTabFocus() const;
  // The pane's theme changed: the native element takes the theme's control size. Base: nothing.
  virtual void SynchronizeTheme();
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  // Width and height of the rectangle are the native element's natural size.
  virtual VelSys::TemplateRectangle<int> GetStandardSize() const = 0;
  // A new image of the pane; the caller owns it.
  virtual VelUIDrawingImage* CreateImageOfPane() const = 0;
  virtual bool IsCompositingEnabled() const;
  // Called by the platform when the pane must be drawn. Base: the pane's Draw.
  virtual void OnDraw(const VelSys::TemplateRectangle<int>& area);

  VelUIPane& GetPane() const { return mPane; }

private:
  VelUIPane& mPane;
};

} // namespace VelUI
