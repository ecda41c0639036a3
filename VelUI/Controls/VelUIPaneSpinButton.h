#pragma once
// The spin button (class identifier 'spbu'): up and down arrows that step a model through a
// spin convertor. It holds neither range nor step and does not listen to the model.
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUISpinModel.h"
#include <memory>

namespace VelUI {

class VelUIModel;
class VelUIPaneSpinButtonImp;

class VelUIPaneSpinButton : public VelUIPane {
public:
  VelUIPaneSpinButton(VelUIPane* parent, unsigned int id);
  ~VelUIPaneSpinButton() override;

  unsigned int GetClassID() const override;

  // Not owned; forgotten when it is destroyed.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  // Owned; the same one again does nothing.
  void SetConvertor(VelUISpinConvertor* convertor);

  // From the half: +1 up, -1 down. No message; the model's 'modc' tells.
  void OnPositionChanged(int delta);
  // The up and down arrow keys step the model and are handled even without one.
  void HandleEvent(VelUIEvent& event) override;

  VelUIPaneSpinButtonImp* GetSpinButtonImp() const { return mSpinImp; }

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUISpinConvertor> mConvertor;
  VelUIPaneSpinButtonImp* mSpinImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
