#pragma once
// The half of a lightweight pane: the toolkit's own, with no native element. It keeps the
// pane's text, flags and standard size, and redraws through the nearest ancestor that has a
// native element.
#include "VelUI/Core/VelUIPaneImp.h"

namespace VelUI {

class VelUIPaneLightweightImp : public VelUIPaneImp {
public:
  explicit VelUIPaneLightweightImp(VelUIPane& pane);
  ~VelUIPaneLightweightImp() override;

  // Null: that is what makes the pane lightweight.
  void* GetPlatformHandle() const override { return nullptr; }
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override { return mText; }
  void SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle) override;
  void RemoveSubPane(VelUIPane* child) override;
  // Invalidates the whole of the nearest ancestor with a native element, whatever the area.
  void InvalidateRect(const VelSys::TemplateRectangle<int>* rectangle) override;
  void SetEnabled(bool enabled) override { mEnabled = enabled; }
  bool IsEnabled() const override { return mEnabled; }
  void SetFocused(bool focused) override { mFocused = focused; }
  bool IsFocused() const override { return mFocused; }
  void SetVisible(bool visible) override;
  bool IsVisible() const override { return mVisible; }
  VelSys::TemplateRectangle<int> GetStandardSize() const override { return mStandardSize; }
  VelUIDrawingImage* CreateImageOfPane() const override { return nullptr; }

  void SetStandardSize(const VelSys::TemplateRectangle<int>& size) { mStandardSize = size; }

private:
  Uni16String mText;
  bool mVisible = true;
  bool mEnabled = true;
  bool mFocused = false;
  VelSys::TemplateRectangle<int> mStandardSize{0, 0, 1, 1};
};

} // namespace VelUI
