#pragma once
// The disclosure triangle (class identifier 'clsu'); its state lives in the half.
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

class VelUIPaneDisclosureButtonImp;

class VelUIPaneDisclosureButton : public VelUIPane {
public:
  VelUIPaneDisclosureButton(VelUIPane* parent, unsigned int id);
  ~VelUIPaneDisclosureButton() override;

  unsigned int GetClassID() const override;

  // No message.
  void SetDisclosed(bool disclosed);
  void SetClosed() { SetDisclosed(false); }
  bool IsDisclosed() const;

  VelUIPaneDisclosureButtonImp* GetDisclosureButtonImp() const { return mDisclosureImp; }

protected:
  // The half has already toggled: 'pvlu', then 'pval'.
  void DoHitActionSelf(const HitActionParameters& parameters) override;

private:
  VelUIPaneDisclosureButtonImp* mDisclosureImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
