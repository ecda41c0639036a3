#pragma once
// Three-state values (mixed, off, on) of check boxes and toggle buttons: the model, its stored
// form, the convertor of those controls with its default for tristate models and the one that
// shows a bool model, and the comparator of list views (mixed < off < on).
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelComparator.h"

namespace VelUI {

class VelUITristateModel : public VelUIModel {
public:
  enum Tristate : int { kMixed = -1, kOff = 0, kOn = 1 };

  virtual Tristate GetState() const = 0;
  // Does nothing, so that a read-only model only implements the getter.
  virtual void SetState(Tristate state);
};

// Stores the state; 'modc' only when it changes.
class VelUIPersistentTristateModel : public VelUITristateModel {
public:
  explicit VelUIPersistentTristateModel(Tristate state = kOff) : mState(state) {}
  Tristate GetState() const override { return static_cast<Tristate>(mState); }
  void SetState(Tristate state) override;

private:
  int mState;
};

class VelUITristateConvertor {
public:
  virtual ~VelUITristateConvertor() = default;
  virtual VelUITristateModel::Tristate GetState(const VelUIModel& model) const = 0;
  virtual void SetState(VelUIModel& model, VelUITristateModel::Tristate state);
};

// The model's own state; the model must be a tristate model.
class VelUIDefaultTristateConvertor : public VelUITristateConvertor {
public:
  VelUITristateModel::Tristate GetState(const VelUIModel& model) const override;
  void SetState(VelUIModel& model, VelUITristateModel::Tristate state) override;
};

// Shows a bool model as on or off (never mixed); mixed given back changes nothing, on sets
// true and every other state false.
class VelUIBoolModelTristateConvertor : public VelUITristateConvertor {
public:
  VelUITristateModel::Tristate GetState(const VelUIModel& model) const override;
  void SetState(VelUIModel& model, VelUITristateModel::Tristate state) override;
};

class VelUITristateModelComparator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};

} // namespace VelUI
