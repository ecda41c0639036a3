#pragma once
// Bool values: the model, its stored form, the convertor through which a control reads and
// writes any model as a bool, and the comparator of list views (false sorts first).
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelComparator.h"

namespace VelUI {

class VelUIBoolModel : public VelUIModel {
public:
  virtual bool GetBool() const = 0;
  // Does nothing, so that a read-only model only implements the getter.
  virtual void SetBool(bool value);
};

// Stores the value; 'modc' only when it changes.
class VelUIPersistentBoolModel : public VelUIBoolModel {
public:
  explicit VelUIPersistentBoolModel(bool value = false) : mValue(value) {}
  bool GetBool() const override { return mValue; }
  void SetBool(bool value) override;

private:
  bool mValue;
};

class VelUIBoolConvertor {
public:
  virtual ~VelUIBoolConvertor() = default;
  virtual bool GetBool(const VelUIModel& model) const = 0;
  virtual void SetBool(VelUIModel& model, bool value);
};

// Both models must be bool models.
class VelUIBoolModelComparator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};

} // namespace VelUI
