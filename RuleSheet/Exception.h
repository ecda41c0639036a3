#pragma once
// One per-rule override of a trapping decision or parameter.
#include "RuleSheet/RuleSheetTypes.h"

namespace boost::serialization { class access; }

namespace RuleSheets {

class Exception {
public:
  enum class Type : int32_t {
    Trapping = 0, TrapDistance = 1, TrapColorIntensity = 2, PullBack = 3, PullBackDistance = 4,
    ReverseTrapping = 5, TruncateTraps = 6, EndCaps = 7, TrapCorners = 8, PullBackFillingMode = 9,
    DirectionMode = 10, HorizontalScale = 11, VerticalScale = 12
  };
  enum class Decision : int32_t { Automatic = 0, Force = 1, NotAllowed = 2 };

  Exception() = default;

  Type GetType() const { return mType; }
  // Also puts the type's starting value in place (0.2 mm, 1.0 or a miter limit of 4).
  void SetType(Type type);
  double GetValue() const { return mValue; }
  void SetValue(double value) { mValue = value; }
  Decision GetDecision() const { return mDecision; }
  void SetDecision(Decision decision) { mDecision = decision; }
  Truncation GetTruncation() const { return mTruncation; }
  void SetTruncation(Truncation truncation) { mTruncation = truncation; }
  Caps GetCaps() const { return mCaps; }
  void SetCaps(Caps caps) { mCaps = caps; }
  Corners GetCorners() const { return mCorners; }
  void SetCorners(Corners corners) { mCorners = corners; }
  DirectionMode GetDirectionMode() const { return mDirectionMode; }
  void SetDirectionMode(DirectionMode mode) { mDirectionMode = mode; }
  PullbackFillingMode GetPullbackFillingMode() const { return mPullbackFillingMode; }
  void SetPullbackFillingMode(PullbackFillingMode mode) { mPullbackFillingMode = mode; }

  // Compares only the field(s) the type uses.
  bool operator==(const Exception& other) const;
  bool operator!=(const Exception& other) const { return !(*this == other); }

private:
  friend class boost::serialization::access;
  template <class Archive> void serialize(Archive& archive, unsigned int version);

  Type mType = Type::Trapping;
  double mValue = 0.0;
  Decision mDecision = Decision::Automatic;
  Truncation mTruncation = Truncation::OnCenter;
  Caps mCaps = Caps::Tangential;
  Corners mCorners = Corners::Rounded;
  DirectionMode mDirectionMode = DirectionMode::Normal;
  PullbackFillingMode mPullbackFillingMode = PullbackFillingMode::Normal;
};

} // namespace RuleSheets
