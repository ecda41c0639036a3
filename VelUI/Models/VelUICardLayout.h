#pragma once
// Several panes in one place, one shown at a time, each under a card identifier chosen by the
// caller. Showing a card hides the one shown before and gives the new one its bounds. Holds
// panes directly (not owned), ignores their size hints and keeps no border.
#include "VelUI/Models/VelUILayout.h"
#include <map>

namespace VelUI {

class VelUIPane;

class VelUICardLayout : public VelUILayout {
public:
  VelUICardLayout();
  ~VelUICardLayout() override;

  // The first card is shown and becomes the visible card; later ones are hidden. A pane under an
  // existing identifier replaces the one there. A null pane is ignored.
  void AddCard(int card, VelUIPane* pane);
  // The pane is neither hidden nor deleted. Callers show another card before removing the
  // visible one.
  void RemoveCard(int card);
  void ShowCard(int card);
  VelUIPane* GetPane(int card) const;
  unsigned long GetNumberOfCards() const { return mCards.size(); }
  int GetVisibleCard() const { return mVisibleCard; }
  // The identifier at `index` in ascending order; `index` is below the number of cards.
  int GetCard(unsigned long index) const;
  // The standard height and height-for-width follow the visible card only.
  void UseVisibleCardForStandardSize(bool use) { mUseVisibleCard = use; }

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidth() const override;
  int GetHeightForWidth(int width) const override;

private:
  VelUIPane* VisiblePane() const { return GetPane(mVisibleCard); }

  bool mUseVisibleCard = false;
  std::map<int, VelUIPane*> mCards;
  int mVisibleCard = 0;
};

} // namespace VelUI
