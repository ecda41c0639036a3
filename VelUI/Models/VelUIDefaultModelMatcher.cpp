/*
 * Ranks a model against a text by formatting the model and asking the system library's comparison
 * which one sorts first. The two Less overloads swap the sides; when both answer false, model and
 * text rank as equal. The text is formatted anew on each call, so nothing here needs refreshing
 * when a model changes.
 */
#include "VelUI/Models/VelUIDefaultModelMatcher.h"
#include "VelUI/Models/VelUIModelFormatter.h"

namespace VelUI {

namespace {

// The comparison answers 1 when the first text sorts before the second.
constexpr int kSortsBefore = 1;

} // namespace

VelUIDefaultModelMatcher::VelUIDefaultModelMatcher(VelUIModelFormatter* formatter, int options)
    : mFormatter(formatter), mOptions(options)
{
}

VelUIDefaultModelMatcher::~VelUIDefaultModelMatcher() = default;

bool VelUIDefaultModelMatcher::Less(const VelUIModel& model, const Uni16String& text) const
{
  if (!mFormatter)
    return false;
  return VelSys::Uni16CharCompareWithOptions(mFormatter->GetString(model), text, static_cast<uint32_t>(mOptions)) ==
         kSortsBefore;
}

bool VelUIDefaultModelMatcher::Less(const Uni16String& text, const VelUIModel& model) const
{
  if (!mFormatter)
    return false;
  return VelSys::Uni16CharCompareWithOptions(text, mFormatter->GetString(model), static_cast<uint32_t>(mOptions)) ==
         kSortsBefore;
}

} // namespace VelUI
