#include "VelUI/Models/VelUIStringModelStrategies.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <algorithm>

namespace VelUI {

namespace {
const VelUIStringModel& AsString(const VelUIModel& model) { return static_cast<const VelUIStringModel&>(model); }
} // namespace

Uni16String VelUIStringModelFormatter::GetString(const VelUIModel& model) const { return AsString(model).GetString(); }

void VelUIStringModelParser::SetString(VelUIModel& model, const Uni16String& text)
{
  static_cast<VelUIStringModel&>(model).SetString(text);
}

bool VelUIStringModelComparator::Less(const VelUIModel& a, const VelUIModel& b)
{
  const Uni16String first = AsString(a).GetString();
  const Uni16String second = AsString(b).GetString();
  const int common = static_cast<int>(std::min(first.size(), second.size()));
  const int order = VelSys::Uni16CharPartialCompare(first.c_str(), second.c_str(), common);
  if (order != 0)
    return order < 0;
  return first.size() < second.size();
}

bool VelUIStringModelFilter::Accept(const VelUIModel& model)
{
  if (mPattern.empty())
    return true;
  const Uni16String text = AsString(model).GetString();
  if (text.size() < mPattern.size())
    return false;
  return text.find(mPattern) != Uni16String::npos;
}

} // namespace VelUI
