#pragma once
// The push button (class identifier 'butt'). A click first lets the focused pane accept its
// edit, so that a field being typed in commits before the button's 'phit' is heard.
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

class VelUIPaneButtonImp;

class VelUIPaneButton : public VelUIPane {
public:
  VelUIPaneButton(VelUIPane* parent, unsigned int id, const Uni16String& title);
  ~VelUIPaneButton() override;

  unsigned int GetClassID() const override;

  // The default and cancel roles; windows set them for their accept and reject panes.
  void MakeAcceptButton(bool accept);
  void MakeRejectButton(bool reject);
  VelUIPaneButtonImp* GetButtonImp() const { return mButtonImp; }

protected:
  void DoHitActionSelf(const HitActionParameters& parameters) override;

private:
  VelUIPaneButtonImp* mButtonImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
