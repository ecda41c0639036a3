#pragma once
// Time values (VelSys::Time): the model, its stored form, the convertor of controls, the
// comparator of list views and the formatter that writes the locale's date and time. The
// comparator and formatter call the time model operations without a type test.
#include "VelSys/Time.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFormatter.h"

namespace VelUI {

class VelUITimeModel : public VelUIModel {
public:
  virtual VelSys::Time GetTime() const = 0;
  // Does nothing, so that a read-only model only implements the getter.
  virtual void SetTime(const VelSys::Time& time);
};

// Stores the time; 'modc' only when it changes.
class VelUIPersistentTimeModel : public VelUITimeModel {
public:
  explicit VelUIPersistentTimeModel(const VelSys::Time& time = VelSys::Time()) : mTime(time) {}
  VelSys::Time GetTime() const override { return mTime; }
  void SetTime(const VelSys::Time& time) override;

private:
  VelSys::Time mTime;
};

class VelUITimeConvertor {
public:
  virtual ~VelUITimeConvertor() = default;
  virtual VelSys::Time GetTime(const VelUIModel& model) const = 0;
  virtual void SetTime(VelUIModel& model, const VelSys::Time& time);
};

class VelUITimeModelComparator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};

// The locale's text of the model's time in date-time format 0.
class VelUITimeModelPlatformFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel& model) const override;
};

} // namespace VelUI
