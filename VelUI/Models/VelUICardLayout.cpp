/*
 * Switches between panes that share one place, using an ordered map from identifier to pane and
 * the identifier of the visible card. The visible pane is looked up through that identifier on
 * each use, so removing its card leaves nothing to place or hide until another card is shown or
 * the identifier is added again. SetGeometry places the visible pane only; another pane gets its
 * bounds when ShowCard brings it up. Measuring covers all cards, or lets the visible one decide
 * the height.
 */
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Core/VelUIPane.h"
#include <algorithm>
#include <iterator>

namespace VelUI {

VelUICardLayout::VelUICardLayout() = default;
VelUICardLayout::~VelUICardLayout() = default;

void VelUICardLayout::AddCard(int card, VelUIPane* pane)
{
  if (!pane)
    return;
  // Only an empty map makes the new card the visible one, so this also happens after the last card
  // was removed.
  if (mCards.empty()) {
    pane->Show();
    mVisibleCard = card;
  } else {
    pane->Hide();
  }
  mCards[card] = pane;
}

void VelUICardLayout::RemoveCard(int card) { mCards.erase(card); }

void VelUICardLayout::ShowCard(int card)
{
  if (card == mVisibleCard || mCards.empty())
    return;
  VelUIPane* next = GetPane(card);
  if (!next)
    return;
  // With the visible card removed there is no pane to take the bounds from or to hide.
  if (VelUIPane* previous = VisiblePane()) {
    // The bounds are handed over before Show, because SetGeometry skips hidden panes and theirs
    // may be outdated.
    next->RearrangeSetLocalBounds(previous->GetLocalBounds());
    previous->Hide();
  }
  next->Show();
  mVisibleCard = card;
}

VelUIPane* VelUICardLayout::GetPane(int card) const
{
  const auto found = mCards.find(card);
  return found != mCards.end() ? found->second : nullptr;
}

int VelUICardLayout::GetCard(unsigned long index) const
{
  if (index >= mCards.size())
    return 0;
  return std::next(mCards.begin(), static_cast<long>(index))->first;
}

void VelUICardLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  // The rectangle is given as top, left, bottom, right: x 10, y 20, width 100 and height 50 become
  // 20, 10, 70, 110.
  if (VelUIPane* pane = VisiblePane())
    pane->RearrangeSetLocalBounds(
        VelUIPane::Rectangle(y, x, y + static_cast<int>(height), x + static_cast<int>(width)));
}

void VelUICardLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  width = height = 0;
  std::vector<unsigned int> heights;
  // The width covers hidden cards even when the visible one decides the height, so switching cards
  // keeps the width steady.
  for (const auto& [card, pane] : mCards) {
    unsigned int cardWidth = 0, cardHeight = 0;
    pane->GetStandardSize(cardWidth, cardHeight);
    width = std::max(width, cardWidth);
    heights.push_back(cardHeight);
  }
  if (mUseVisibleCard) {
    if (const VelUIPane* pane = VisiblePane()) {
      if (pane->HasHeightForWidth()) {
        height = static_cast<unsigned int>(pane->GetHeightForWidth(static_cast<int>(width)));
      } else {
        unsigned int ignored = 0;
        pane->GetStandardSize(ignored, height);
      }
    }
    return;
  }
  // Heights for width need the final common width, hence a second pass over the cards.
  std::size_t i = 0;
  for (const auto& [card, pane] : mCards) {
    if (pane->HasHeightForWidth())
      heights[i] = static_cast<unsigned int>(pane->GetHeightForWidth(static_cast<int>(width)));
    height = std::max(height, heights[i]);
    ++i;
  }
}

bool VelUICardLayout::HasHeightForWidth() const
{
  if (mUseVisibleCard) {
    const VelUIPane* pane = VisiblePane();
    return pane && pane->HasHeightForWidth();
  }
  return std::any_of(mCards.begin(), mCards.end(),
                     [](const auto& entry) { return entry.second->HasHeightForWidth(); });
}

int VelUICardLayout::GetHeightForWidth(int width) const
{
  if (!HasHeightForWidth())
    return -1;
  if (mUseVisibleCard) {
    const VelUIPane* pane = VisiblePane();
    return pane ? pane->GetHeightForWidth(width) : 0;
  }
  int height = 0;
  for (const auto& [card, pane] : mCards) {
    int cardHeight = 0;
    if (pane->HasHeightForWidth()) {
      cardHeight = pane->GetHeightForWidth(width);
    } else {
      unsigned int cardWidth = 0, standardHeight = 0;
      pane->GetStandardSize(cardWidth, standardHeight);
      cardHeight = static_cast<int>(standardHeight);
    }
    height = std::max(height, cardHeight);
  }
  return height;
}

} // namespace VelUI
