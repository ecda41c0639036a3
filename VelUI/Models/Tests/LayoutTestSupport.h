#pragma once
// Doubles for the layout tests: an item of fixed standard size that records where it was
// placed, and a pane whose standard size and height-for-width the test sets.
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Models/VelUILayout.h"
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace VelUITest {

using Rect = VelSys::TemplateRectangle<int>;

// The area an item was given: x, y, width, height.
struct Geometry {
  int x = 0, y = 0;
  unsigned int width = 0, height = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Geometry& g)
{
  return out << "(" << g.x << ", " << g.y << ", " << g.width << " x " << g.height << ")";
}

struct Size {
  unsigned int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << " x " << s.height; }

inline Size StandardSizeOf(const VelUI::VelUILayout& layout)
{
  Size size;
  layout.GetStandardSize(size.width, size.height);
  return size;
}

class FakeItem : public VelUI::VelUILayout {
public:
  FakeItem(unsigned int width, unsigned int height, VelUI::SizeHint horizontal = VelUI::kSizeHintFill,
           VelUI::SizeHint vertical = VelUI::kSizeHintFill)
      : width(width), height(height)
  {
    SetSizeHints(horizontal, vertical);
  }
  // Gives the item a height-for-width.
  FakeItem& WithHeightForWidth(std::function<int(int)> function)
  {
    heightForWidth = std::move(function);
    return *this;
  }

  void SetGeometry(int x, int y, unsigned int w, unsigned int h) override { placed.push_back({x, y, w, h}); }
  void GetStandardSize(unsigned int& w, unsigned int& h) const override
  {
    w = width;
    h = height;
  }
  bool HasHeightForWidth() const override { return static_cast<bool>(heightForWidth); }
  int GetHeightForWidth(int w) const override
  {
    askedWidths.push_back(w);
    return heightForWidth ? heightForWidth(w) : -1;
  }

  const Geometry& Last() const { return placed.back(); }

  unsigned int width, height;
  std::function<int(int)> heightForWidth;
  std::vector<Geometry> placed;
  mutable std::vector<int> askedWidths;
};

// A pane without a platform half whose standard size and height-for-width are set by the
// test.
class SizedPane : public VelUI::VelUIPane {
public:
  SizedPane(unsigned int width, unsigned int height, const Rect& bounds = Rect(0, 0, 10, 10))
      : VelUIPane(bounds, nullptr), standardWidth(width), standardHeight(height)
  {
  }
  // A child of `parent`, which owns it.
  SizedPane(VelUI::VelUIPane* parent, unsigned int width, unsigned int height)
      : VelUIPane(parent, Rect(0, 0, 10, 10), nullptr), standardWidth(width), standardHeight(height)
  {
  }

  unsigned int standardWidth, standardHeight;
  std::function<int(int)> heightForWidth;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override
  {
    width = standardWidth;
    height = standardHeight;
  }
  bool HasHeightForWidthSelf() const override { return static_cast<bool>(heightForWidth); }
  int GetHeightForWidthSelf(int width) const override { return heightForWidth ? heightForWidth(width) : -1; }
};

} // namespace VelUITest
