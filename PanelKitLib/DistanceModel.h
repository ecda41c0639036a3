#pragma once
// Unit models over an activity's distance variables: the variable belongs to the caller and
// is read and written directly. A refused value leaves the variable alone but still sends
// 'modc', so a field bound to the model shows the kept value again.
#include "VelUI/Models/VelUIUnitModel.h"

#include <climits>
#include <cmath>
#include <limits>

// An int distance in the internal distance unit (VelGen::GetPagoraDistanceUnit).
class DistanceModel : public VelUI::VelUIUnitModel {
public:
  // `noneAllowed`: INT_MIN stands for an absent value, reads as 0.0 and is what +infinity
  // stores.
  DistanceModel(int& value, bool noneAllowed = false);

  double GetValue() const override;
  // An absent value: +infinity.
  double GetStoredForm() const override;
  // Stores the nearest int; a value outside [minimum, maximum] or a NaN is refused.
  void SetValue(double value) override;
  // What SetValue stores: a finite number whose nearest int lies within the bounds (not the
  // reserved "none" itself). The infinity that stores "none" is not typed.
  bool Accepts(double value) const override;
  VelUI::VelUIValueLimits GetLimits() const override;

  void SetMinimum(int minimum) { mMinimum = minimum; }
  void SetMaximum(int maximum) { mMaximum = maximum; }
  int GetMinimum() const { return mMinimum; }
  int GetMaximum() const { return mMaximum; }
  bool IsNoneAllowed() const { return mNoneAllowed; }

private:
  int* mValue;
  bool mNoneAllowed;
  int mMinimum = INT_MIN;
  int mMaximum = INT_MAX;
};

// A double in a unit the pane chooses, with a lower limit and no upper one.
class DistanceDoubleModel : public VelUI::VelUIUnitModel {
public:
  DistanceDoubleModel(double& value, const VelSys::Unit& unit);

  double GetValue() const override { return *mValue; }
  // Stores what it accepts.
  void SetValue(double value) override;
  // A typed length takes finite values at or above the minimum: one too large for the stored
  // unit (1e308 mm) converts to infinity, which no reader takes as a length.
  bool Accepts(double value) const override { return std::isfinite(value) && value >= mMinimum; }
  VelUI::VelUIValueLimits GetLimits() const override;

  void SetMinimum(double minimum) { mMinimum = minimum; }
  double GetMinimum() const { return mMinimum; }

private:
  double* mValue;
  double mMinimum = std::numeric_limits<double>::lowest();
};
