#pragma once
// A fixed set of sample colour pairs, so that the review pane can be shown and tried without
// a host that finds real ones. A host that shows it derives from it and supplies GetSharedColorPair.
#include "ChromaDuoLib/ColorPair.h"

namespace ChromaDuoLib::ColorPairs {

// A sample pair whose two ink counts decide which trap kinds may be switched on, and in
// which switching one trap kind on or off moves the others.
class DummyColorPair : public ColorPair {
public:
  explicit DummyColorPair(ColorPairList& list) : ColorPair(list) {}
  DummyColorPair(const DummyColorPair& other) = default;
  ~DummyColorPair() override;

  void SetInkCounts(int first, int second)
  {
    mFirstInkCount = first;
    mSecondInkCount = second;
  }

  std::unique_ptr<ColorPair> Clone() const override;
  bool CanModifyProperty(Property key) const override;
  void PropertyChanged(Property key) override;

private:
  int mFirstInkCount = 2;   // gates the regular trap
  int mSecondInkCount = 2;  // gates the knockout and the pull-back
};

class DummyColorPairList : public ColorPairList {
public:
  // Declares every property but the list of pull-back inks for pair equality.
  DummyColorPairList();
  ~DummyColorPairList() override;

  std::unique_ptr<ColorPair> CreateNewColorPair() override;
  // Appends the three sample pairs after whatever the list holds.
  void Fill();
};

} // namespace ChromaDuoLib::ColorPairs
