#pragma once
// Self-drawn indicators: the colour patch ('colp'), a filled swatch with an optional black
// border, and the level indicator, a row of lit and unlit segment images for a fraction.
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Controls/VelUIRGBColor.h"

namespace VelUI {

class VelUIDrawingBase;
class VelUIDrawingImage;

// Fills the rectangle with the colour and strokes a black border of `borderWidth` wholly inside
// it; both at alpha 0.4 when not enabled. Begins and ends the drawing.
void DrawColorPatch(VelUIDrawingBase& drawing, const VelSys::TemplateRectangle<int>& rectangle, const VelUIRGBColor& color,
                    unsigned int borderWidth, bool enabled);

class VelUIPaneColorPatch : public VelUIPaneCustom {
public:
  // Standard size 25 by 18.
  VelUIPaneColorPatch(VelUIPane* parent, unsigned int id);
  ~VelUIPaneColorPatch() override;

  unsigned int GetClassID() const override;

  void SetColor(const VelUIRGBColor& color);
  void SetBorderWidth(unsigned int width);
  VelUIRGBColor GetRGB() const { return mColor; }
  unsigned int GetBorderWidth() const { return mBorderWidth; }

protected:
  void DrawSelf(const Rectangle& area) override;

private:
  VelUIRGBColor mColor;
  unsigned int mBorderWidth = 0;
};

class VelUIPaneLevelIndicator : public VelUIPaneCustom {
public:
  // The images "Level_On" and "Level_Off" (prefix "VelUI") and disabled copies of them; at
  // least one segment.
  VelUIPaneLevelIndicator(VelUIPane* parent, unsigned int count, unsigned int spacing);
  ~VelUIPaneLevelIndicator() override;

  // A fraction from 0 to 1.
  void SetLevel(const double& level);
  double GetLevel() const { return mLevel; }
  unsigned int GetSegmentCount() const { return mCount; }
  // Segments lit at the level: count × level truncated, at most the count.
  unsigned int GetLitSegmentCount() const;
  // Where segment i is drawn, in the pane's coordinates.
  Rectangle GetSegmentRectangle(unsigned int segment) const;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DrawSelf(const Rectangle& area) override;

private:
  double mLevel = 0.0;
  unsigned int mCount;
  unsigned int mSpacing;
  const VelUIDrawingImage* mLit = nullptr;   // the cache's
  const VelUIDrawingImage* mUnlit = nullptr; // the cache's
  const VelUIDrawingImage* mLitDisabled = nullptr;   // owned
  const VelUIDrawingImage* mUnlitDisabled = nullptr; // owned
};

} // namespace VelUI
