#pragma once
// Panes that decorate and structure a window and hold no value: a group box ('pgrp'), a group
// box with a title ('lgrp'; the title is the pane's text), a one-line right-aligned caption
// ('labl', on the static text's half) and a separator line ('divi').
#include "VelUI/Controls/VelUIPaneStaticTextImp.h"
#include "VelUI/Core/VelUIPane.h"
#include <cstdint>

namespace VelUI {

class VelUIPaneDividerImp;
class VelUIPaneGroupImp;
class VelUIPaneLabelledGroupImp;

class VelUIPaneGroup : public VelUIPane {
public:
  // The factory's half must implement VelUIPaneGroupImp (std::logic_error otherwise).
  VelUIPaneGroup(VelUIPane* parent, unsigned int id);
  ~VelUIPaneGroup() override;
  unsigned int GetClassID() const override;

protected:
  // Only redraw the frame in its new state.
  void EnableSelf() override;
  void DisableSelf() override;

private:
  VelUIPaneGroupImp* mGroupImp = nullptr; // the pane's own half, not owned apart
};

class VelUIPaneLabelledGroup : public VelUIPane {
public:
  // The title goes through SetText after the pane is initialised, also when it is empty.
  VelUIPaneLabelledGroup(VelUIPane* parent, unsigned int id, const Uni16String& title);
  ~VelUIPaneLabelledGroup() override;
  unsigned int GetClassID() const override;

protected:
  // A new title can change the insets, so the children are laid out again.
  bool SetTextSelf(const Uni16String& text) override;

private:
  VelUIPaneLabelledGroupImp* mLabelledGroupImp = nullptr;
};

// Not a static text: no model, formatter or truncation of its own.
class VelUIPaneLabel : public VelUIPane {
public:
  VelUIPaneLabel(VelUIPane* parent, unsigned int id, const Uni16String& text);
  ~VelUIPaneLabel() override;
  unsigned int GetClassID() const override;
  void SetFontWeight(VelUITextFontWeight weight);

private:
  VelUIPaneStaticTextImp* mStaticTextImp = nullptr;
};

class VelUIPaneDivider : public VelUIPane {
public:
  enum Orientation : int32_t { kHorizontal = 0, kVertical = 1 };

  VelUIPaneDivider(VelUIPane* parent, unsigned int id, Orientation orientation);
  ~VelUIPaneDivider() override;
  unsigned int GetClassID() const override;
  Orientation GetOrientation() const { return mOrientation; }

private:
  Orientation mOrientation;
  VelUIPaneDividerImp* mDividerImp = nullptr;
};

} // namespace VelUI
