#pragma once
// The PAIR column of the colour-pair review tree: on a pair row the two colours as swatches with
// an arrow that tells the trap direction, on a hit row the hit's running number.
#include "SnareUI/ColorPairTreeAdapters.h"
#include "VelUI/Controls/VelUIPaneLightweight.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include <string>

namespace ChromaDuoLib::ColorPairs {
class ColorPatch;
}
namespace VelUI {
class VelUICardLayout;
class VelUIDrawingImage;
class VelUIPaneImage;
class VelUIPaneTreeView;
} // namespace VelUI

namespace SnareUI {

// The number of a hit row, drawn grey and right-aligned.
class IndexPane : public VelUI::VelUIPaneLightweight {
public:
  explicit IndexPane(VelUI::VelUIPane* parent);
  ~IndexPane() override;
  void SetNumber(int number) { mNumber = number; }
  int GetNumber() const { return mNumber; }

protected:
  void DrawSelf(const Rectangle& area) override;

private:
  int mNumber = 0;
};

// The swatch of a patch: a named image of the module (`owned` false), a cached flat-colour
// swatch (`owned` false) or a new sample image the caller owns (`owned` true); null for an
// unknown kind.
VelUI::VelUIDrawingImage* ColorPatchToImage(const ChromaDuoLib::ColorPairs::ColorPatch& patch, bool& owned);
// The cache name of a flat colour: "FlatPaint-" and red, green and blue (0 to 255) joined by "-".
std::string FlatPaintImageName(const ChromaDuoLib::ColorPairs::ColorPatch& patch);

class ColorPairPairsPane : public VelUI::VelUIPaneContaining {
public:
  ColorPairPairsPane(VelUI::VelUIPane* parent, HitNumberFunction hitNumber, IgnoreTest ignore);
  ~ColorPairPairsPane() override;

  // The row shown (not owned); the pane listens to it.
  void SetRow(VelUI::VelUIModel* row);
  VelUI::VelUIModel* GetRow() const { return mRow; }
  void Update();

  VelUI::VelUIPaneImage* GetSourceImage() const { return mSource; }
  VelUI::VelUIPaneImage* GetArrowImage() const { return mArrow; }
  VelUI::VelUIPaneImage* GetTargetImage() const { return mTarget; }
  IndexPane* GetIndexPane() const { return mIndex; }
  const std::string& GetArrowName() const { return mArrowName; }
  bool IsShowingHitFace() const;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUI::VelUIModel* mRow = nullptr;
  VelUI::VelUIPaneImage* mSource = nullptr;
  VelUI::VelUIPaneImage* mArrow = nullptr;
  VelUI::VelUIPaneImage* mTarget = nullptr;
  VelUI::VelUICardLayout* mCards = nullptr;
  IndexPane* mIndex = nullptr;
  std::string mArrowName;
  HitNumberFunction mHitNumber;
  IgnoreTest mIgnore;
};

class ColorPairPairsRenderer : public VelUI::VelUIModelRenderer {
public:
  ColorPairPairsRenderer(HitNumberFunction hitNumber, IgnoreTest ignore, PatchCallback patch)
      : mHitNumber(std::move(hitNumber)), mIgnore(std::move(ignore)), mPatch(std::move(patch))
  {
  }
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;

private:
  HitNumberFunction mHitNumber;
  IgnoreTest mIgnore;
  PatchCallback mPatch;
};

// Pairs by their brighter colour, brightest first, then by their darker colour, darker first.
class ColorPairPairComparator : public VelUI::VelUIModelComparator {
public:
  ColorPairPairComparator(VelUI::VelUIPaneTreeView* view, HitNumberFunction hitNumber)
      : mView(view), mHitNumber(std::move(hitNumber))
  {
  }
  bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override;

private:
  VelUI::VelUIPaneTreeView* mView;
  HitNumberFunction mHitNumber;
};

} // namespace SnareUI
