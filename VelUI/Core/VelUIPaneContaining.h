#pragma once
// A plain container pane (class identifier 'cont'): it owns its children and its layout as
// every pane does, and may draw a list-box frame, inside which its children are laid out. The
// window root pane derives from it.
#include "VelUI/Core/VelUIPane.h"
#include <cstdint>

namespace VelUI {

class VelUIPaneContainingImp;

class VelUIPaneContaining : public VelUIPane {
public:
  enum BorderType : uint32_t { kBorderNone = 0, kBorderListBox = 1 };

  // A usable container under `parent` with the identifier (0: generated).
  VelUIPaneContaining(VelUIPane* parent, unsigned int id);
  // A usable container under `parent` (not null) at `bounds` in the parent's content coordinates.
  VelUIPaneContaining(VelUIPane* parent, const Rectangle& bounds);
  // A root pane at `bounds` on the screen with the given half; the caller creates the native
  // element and then calls InitPane.
  VelUIPaneContaining(const Rectangle& bounds, std::unique_ptr<VelUIPaneImp> imp);
  ~VelUIPaneContaining() override;

  unsigned int GetClassID() const override;

  // A different type goes to the half and lays the children out again inside the new insets.
  void SetBorderType(BorderType type);
  BorderType GetBorderType() const { return mBorderType; }
  // The pane's half seen as a containing half; null when the half is not one (a root pane's may not be).
  VelUIPaneContainingImp* GetContainingImp() const { return mContainingImp; }

protected:
  // The theme's background (unless the parent's identical dialog or document background shows
  // through), the frame, then the focus ring of a focused child.
  void DrawSelf(const Rectangle& area) override;
  void EnableSelf() override;
  void DisableSelf() override;

private:
  void CreateContaining();

  BorderType mBorderType = kBorderNone;
  VelUIPaneContainingImp* mContainingImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
