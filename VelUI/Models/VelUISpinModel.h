#pragma once
// Stepping a model up and down: the interface of models that step themselves, the spin button's
// convertor, its default (which steps a spin model) and the one that steps an int model.
namespace VelUI {

class VelUIModel;

// Mixed into models next to VelUIModel.
class VelUISpinModel {
public:
  virtual ~VelUISpinModel() = default;
  virtual void Increment() = 0;
  virtual void Decrement() = 0;
};

class VelUISpinConvertor {
public:
  virtual ~VelUISpinConvertor() = default;
  virtual void Increment(VelUIModel& model) const = 0;
  virtual void Decrement(VelUIModel& model) const = 0;
};

// Steps the model when it is a spin model; does nothing otherwise.
class VelUIDefaultSpinConvertor : public VelUISpinConvertor {
public:
  void Increment(VelUIModel& model) const override;
  void Decrement(VelUIModel& model) const override;
};

// Adds or subtracts the step through the int model's SetValue (a ranged model ignores a result
// outside its range); a step of 0 does nothing. A result beyond the int range stops at its end.
// The model must be an int model.
class VelUIIntModelSpinConvertor : public VelUISpinConvertor {
public:
  explicit VelUIIntModelSpinConvertor(int step) : mStep(step) {}
  void Increment(VelUIModel& model) const override;
  void Decrement(VelUIModel& model) const override;

private:
  void StepBy(VelUIModel& model, long long step) const;

  int mStep;
};

} // namespace VelUI
