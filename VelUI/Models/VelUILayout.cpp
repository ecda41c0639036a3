#include "VelUI/Models/VelUILayout.h"
#include <algorithm>
#include <cstddef>

namespace VelUI {

namespace {

bool FixesWidth(SizeHint horizontal) { return horizontal == kSizeHintStandard || horizontal == kSizeHintCurrent; }

} // namespace

VelUILayout::~VelUILayout() = default;

SizeHint VelUILayout::GetHorizontalSizeHint() const
{
  SizeHint horizontal, vertical;
  GetSizeHints(horizontal, vertical);
  return horizontal;
}

SizeHint VelUILayout::GetVerticalSizeHint() const
{
  SizeHint horizontal, vertical;
  GetSizeHints(horizontal, vertical);
  return vertical;
}

void PositionLayoutOnRange(int left, int top, int right, int bottom, VelUILayout* item)
{
  if (!item)
    return;
  unsigned int width = static_cast<unsigned int>(std::max(0, right - left));
  unsigned int height = static_cast<unsigned int>(std::max(0, bottom - top));
  unsigned int standardWidth = 0, standardHeight = 0;
  item->GetStandardSize(standardWidth, standardHeight);
  SizeHint horizontal, vertical;
  item->GetSizeHints(horizontal, vertical);

  int x = left;
  if (FixesWidth(horizontal)) {
    // Unsigned halving: the odd pixel goes to the right.
    if (width >= standardWidth)
      x = left + static_cast<int>((width - standardWidth) / 2);
    else
      x = left - static_cast<int>((standardWidth - width) / 2);
    width = standardWidth;
  }
  if (item->HasHeightForWidth()) {
    if (FixesWidth(horizontal) || vertical == kSizeHintCurrent) {
      unsigned int ignored = 0;
      item->GetStandardSize(ignored, standardHeight);
    } else {
      standardHeight = static_cast<unsigned int>(item->GetHeightForWidth(static_cast<int>(width)));
    }
  }
  int y = top;
  if (vertical == kSizeHintStandard || vertical == kSizeHintCurrent) {
    if (height >= standardHeight)
      y = top + static_cast<int>((height - standardHeight) / 2);
    else
      y = top - static_cast<int>((standardHeight - height) / 2);
    height = standardHeight;
  }
  item->SetGeometry(x, y, width, height);
}

int GetHeightForWidth(const VelUILayout& item, int width)
{
  if (!item.HasHeightForWidth())
    return -1;
  SizeHint horizontal, vertical;
  item.GetSizeHints(horizontal, vertical);
  if (FixesWidth(horizontal) || vertical == kSizeHintCurrent) {
    unsigned int standardWidth = 0, standardHeight = 0;
    item.GetStandardSize(standardWidth, standardHeight);
    return static_cast<int>(standardHeight);
  }
  return item.GetHeightForWidth(width);
}

std::vector<int> GetDistributeSizes(const std::vector<int>& minimum, const std::vector<int>& standard,
                                    const std::vector<int>& proportion, int available)
{
  // Callers pass one entry per item in each; anything beyond the shortest is not an item.
  const std::size_t count = std::min({minimum.size(), standard.size(), proportion.size()});
  std::vector<int> wanted(count);
  int extra = available;
  int total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    wanted[i] = std::max(minimum[i], standard[i]);
    extra -= wanted[i];
    total += proportion[i];
  }
  std::vector<int> result = wanted;
  std::vector<bool> frozen(count, false);

  int remaining = extra;
  for (bool changed = true; changed;) {
    changed = false;
    remaining = extra;
    int rest = total;
    for (std::size_t i = 0; i < count; ++i) {
      if (proportion[i] == 0 || frozen[i])
        continue;
      const int share = rest != 0 ? remaining * proportion[i] / rest : 0;
      if (wanted[i] + share > minimum[i]) {
        result[i] = wanted[i] + share;
      } else {
        frozen[i] = true;
        result[i] = minimum[i];
        extra += wanted[i] - minimum[i];
        total -= proportion[i];
        changed = true;
      }
      remaining -= share;
      rest -= proportion[i];
    }
  }

  for (std::size_t i = count; i-- > 0;) {
    if (proportion[i] != 0)
      continue;
    if (wanted[i] + remaining > minimum[i]) {
      result[i] = wanted[i] + remaining;
      remaining = 0;
    } else {
      result[i] = minimum[i];
      remaining += wanted[i] - minimum[i];
    }
  }
  return result;
}

} // namespace VelUI
