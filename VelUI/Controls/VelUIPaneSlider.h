#pragma once
// The slider (class identifier 'slid'): an integer between a minimum and a maximum, held by the
// half, optionally bound to a model through an int convertor. Values from code or the model are
// clamped to the range (the maximum applied last).
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUIIntModel.h"
#include <cstdint>
#include <memory>

namespace VelUI {

class VelUIModel;
class VelUIPaneSliderImp;

struct SliderInfo {
  int minimum = 0;
  int maximum = 0;
  int position = 0;
  friend bool operator==(const SliderInfo&, const SliderInfo&) = default;
};

class VelUIPaneSlider : public VelUIPane {
public:
  enum Orientation : std::uint32_t { kHorizontal = 0, kVertical = 1 };

  // Sets the half's minimum and then its maximum; the position is not clamped then.
  VelUIPaneSlider(VelUIPane* parent, unsigned int id, Orientation orientation, int minimum, int maximum);
  ~VelUIPaneSlider() override;

  unsigned int GetClassID() const override;

  Orientation GetSliderOrientation() const { return mOrientation; }
  int GetSliderMinimum() const;
  int GetSliderMaximum() const;
  int GetSliderPosition() const;
  // No message, no clamping.
  void SetSliderMinimum(int minimum);
  void SetSliderMaximum(int maximum);

  // Clamps; a change sets the half and broadcasts 'pval'. Then writes the model in any case.
  void SetSliderPosition(int position);
  // The same without writing the model.
  void UpdateSliderPosition(int position);
  void UpdateModel();

  // Not owned; unbound (SetModel(nullptr)) before it is destroyed.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  void Update();
  // Owned; the same one again does nothing.
  void SetConvertor(VelUIIntConvertor* convertor);

  int Clamp(int value) const;

  VelUIPaneSliderImp* GetSliderImp() const { return mSliderImp; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  // The user dragged: 'pvlu', 'pval', then the model write.
  void DoValueFieldChangedSelf() override;
  // The mouse was released: 'vala'.
  void DoValueFieldAcceptedSelf() override;

private:
  void ReadModel();

  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUIIntConvertor> mConvertor;
  Orientation mOrientation;
  VelUIPaneSliderImp* mSliderImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
