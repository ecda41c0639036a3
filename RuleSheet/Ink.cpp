#include "RuleSheet/Ink.h"

namespace RuleSheets {

Ink::Ink() : mName(kAnyInkNameString) {}

bool Ink::operator==(const Ink& other) const
{
  if (mType != other.mType)
    return false;
  switch (mType) {
  case Type::PrintingMethod:
    return mName == other.mName;
  case Type::SpotInk:
    return mName == other.mName && mDensity == other.mDensity && mPure == other.mPure;
  case Type::ProcessInk:
    return mProcessInkType == other.mProcessInkType && mDensity == other.mDensity && mPure == other.mPure;
  default:
    return true;
  }
}

} // namespace RuleSheets
