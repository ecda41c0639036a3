#include "RuleSheet/Rule.h"

namespace RuleSheets {

Rule::Rule() : mExceptions(1) {}

bool Rule::operator==(const Rule& other) const
{
  return mFromInk == other.mFromInk && mToInk == other.mToInk && mExceptions == other.mExceptions;
}

} // namespace RuleSheets
