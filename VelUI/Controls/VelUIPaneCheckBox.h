#pragma once
// The check box (class identifier 'chck'): off, on or mixed, optionally bound to a model through
// a tristate convertor. The state the user sees lives in the platform half.
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUITristateModel.h"
#include <cstdint>
#include <memory>

namespace VelUI {

class VelUIModel;
class VelUIPaneCheckBoxImp;

class VelUIPaneCheckBox : public VelUIPane {
public:
  enum SelectionState : std::uint32_t { kOff = 0, kOn = 1, kMixed = 2 };

  VelUIPaneCheckBox(VelUIPane* parent, unsigned int id, const Uni16String& title);
  ~VelUIPaneCheckBox() override;

  unsigned int GetClassID() const override;

  // From code: a change sets the half, broadcasts 'pval' and writes the model.
  void Select() { SetSelectionState(kOn); }
  void Deselect() { SetSelectionState(kOff); }
  void SetSelectionState(SelectionState state);
  void SetSelectionState(bool selected) { SetSelectionState(selected ? kOn : kOff); }
  // A change sets the half and broadcasts 'pval'; the model is not written.
  void UpdateSelectionState(SelectionState state);
  SelectionState GetSelectionState() const;
  bool IsSelected() const { return GetSelectionState() == kOn; }
  static SelectionState GetInverseSelectionState(SelectionState state);

  // The model is not owned; it is unbound (SetModel(nullptr)) before it is destroyed.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  // Reads the model.
  void Update();
  // Owned; the same convertor again does nothing.
  void SetConvertor(VelUITristateConvertor* convertor);
  VelUITristateConvertor* GetConvertor() const { return mConvertor.get(); }
  // Writes the state to the model without a message.
  void UpdateModel();

  static VelUITristateModel::Tristate ToTristate(std::uint32_t state);
  static SelectionState FromTristate(int tristate);

  VelUIPaneCheckBoxImp* GetCheckBoxImp() const { return mCheckBoxImp; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DoHitActionSelf(const HitActionParameters& parameters) override;

private:
  void ReadModel();
  void WriteModel();

  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUITristateConvertor> mConvertor;
  VelUIPaneCheckBoxImp* mCheckBoxImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
