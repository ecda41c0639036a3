#include "RuleSheet/Exception.h"

namespace RuleSheets {

void Exception::SetType(Type type)
{
  mType = type;
  switch (type) {
  case Type::TrapDistance:
  case Type::PullBackDistance:
    mValue = 0.2;
    break;
  case Type::TrapColorIntensity:
  case Type::HorizontalScale:
  case Type::VerticalScale:
    mValue = 1.0;
    break;
  case Type::TrapCorners:
    mValue = 4.0;
    break;
  default:
    break;
  }
}

bool Exception::operator==(const Exception& other) const
{
  if (mType != other.mType)
    return false;
  switch (mType) {
  case Type::TrapDistance:
  case Type::TrapColorIntensity:
  case Type::PullBackDistance:
  case Type::HorizontalScale:
  case Type::VerticalScale:
    return mValue == other.mValue;
  case Type::TrapCorners:
    return mCorners == other.mCorners && mValue == other.mValue;
  case Type::TruncateTraps:
    return mTruncation == other.mTruncation;
  case Type::EndCaps:
    return mCaps == other.mCaps;
  case Type::PullBackFillingMode:
    return mPullbackFillingMode == other.mPullbackFillingMode;
  case Type::DirectionMode:
    return mDirectionMode == other.mDirectionMode;
  default:
    return mDecision == other.mDecision;
  }
}

} // namespace RuleSheets
