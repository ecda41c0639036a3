/*
 * Holds the arithmetic for rectangles and for colour patches, which keep their samples row after
 * row in one vector. IndexOf turns a column and row into a position there for both reading and
 * writing. The luminance is worked out on demand and cached until AddSample or SetSample drops it.
 */
#include "ChromaDuoLib/ColorPatch.h"
#include "ChromaDuoLib/Geometry.h"
#include <algorithm>

namespace ChromaDuoLib::ColorPairs {

// The rectangle must already hold a point: with left <= right a point cannot lie beyond both
// sides, which is why else if is enough.
void Rectangle::AddPoint(const Point& point)
{
  if (point.GetX() < mLeft)
    mLeft = point.GetX();
  else if (point.GetX() > mRight)
    mRight = point.GetX();
  if (point.GetY() < mTop)
    mTop = point.GetY();
  else if (point.GetY() > mBottom)
    mBottom = point.GetY();
}

void Rectangle::Unite(const Rectangle& other)
{
  // Two opposite corners are enough: (0,0)-(2,2) united with (5,1)-(6,3) grows to (0,0)-(6,3).
  AddPoint(Point(other.mLeft, other.mTop));
  AddPoint(Point(other.mRight, other.mBottom));
}

void Rectangle::Intersect(const Rectangle& other)
{
  mLeft = std::max(mLeft, other.mLeft);
  mRight = std::min(mRight, other.mRight);
  mTop = std::max(mTop, other.mTop);
  mBottom = std::min(mBottom, other.mBottom);
  // Only crossed sides reset the rectangle; 0 to 2 against 2 to 5 keeps a strip of no width at 2.
  if (mLeft > mRight || mTop > mBottom)
    *this = Rectangle();
}

ColorPatch::ColorPatch(Kind kind, int width) : mKind(kind), mWidth(std::max(width, 1)) {}

ColorPatch::ColorPatch(const double& red, const double& green, const double& blue) : mKind(FlatPaint), mWidth(1)
{
  mSamples.push_back({red, green, blue});
}

ColorPatch::ColorPatch(int width) : ColorPatch(SampleGrid, width) {}

void ColorPatch::AddSample(const double& red, const double& green, const double& blue)
{
  mSamples.push_back({red, green, blue});
  mLuminanceValid = false;
}

bool ColorPatch::IndexOf(int column, int row, std::size_t& index) const
{
  // Without the check against the width, column 3 of row 0 in a patch of width 3 would land on
  // column 0 of row 1.
  if (column < 0 || row < 0 || column >= mWidth)
    return false;
  index = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * static_cast<std::size_t>(mWidth);
  // The last row may be incomplete: with width 3 and 5 samples, (1,1) gives 4 and exists, while
  // (2,1) gives 5 and does not.
  return index < mSamples.size();
}

const ColorPatch::Sample* ColorPatch::SampleAt(int column, int row) const
{
  std::size_t index = 0;
  return IndexOf(column, row, index) ? &mSamples[index] : nullptr;
}

void ColorPatch::SetSample(int column, int row, const double& red, const double& green, const double& blue)
{
  std::size_t index = 0;
  if (!IndexOf(column, row, index))
    return;
  mSamples[index] = {red, green, blue};
  mLuminanceValid = false;
}

double ColorPatch::GetRed(int column, int row) const
{
  // A cell outside the patch reads as 0.0, the same as a sample without red.
  const Sample* sample = SampleAt(column, row);
  return sample ? sample->red : 0.0;
}

double ColorPatch::GetGreen(int column, int row) const
{
  const Sample* sample = SampleAt(column, row);
  return sample ? sample->green : 0.0;
}

double ColorPatch::GetBlue(int column, int row) const
{
  const Sample* sample = SampleAt(column, row);
  return sample ? sample->blue : 0.0;
}

double ColorPatch::GetLuminance() const
{
  if (mLuminanceValid)
    return mLuminance;
  // The weights add up to 1; (1, 0.5, 0) gives 0.3 + 0.295 = 0.595.
  auto luminance = [](const Sample& s) { return (0.3 * s.red + 0.59 * s.green) + 0.11 * s.blue; };
  switch (mKind) {
  case Empty:
  case Background:
    mLuminance = 1.0;
    break;
  case FlatPaint:
    // A flat paint without its colour shows nothing, like an empty patch.
    mLuminance = mSamples.empty() ? 1.0 : luminance(mSamples.front());
    break;
  case SampleGrid:
    if (mSamples.empty()) {
      mLuminance = 1.0;
    } else {
      double sum = 0;
      for (const Sample& sample : mSamples)
        sum += luminance(sample);
      mLuminance = sum / static_cast<double>(mSamples.size());
    }
    break;
  default:
    mLuminance = 0.0;
    break;
  }
  mLuminanceValid = true;
  return mLuminance;
}

bool ColorPatch::operator==(const ColorPatch& other) const
{
  // The sample counts must match even for trailing samples the loop leaves out, which also keeps
  // the index valid in both vectors.
  if (mKind != other.mKind || mWidth != other.mWidth || mSamples.size() != other.mSamples.size())
    return false;
  // Complete rows only, as the patch is drawn.
  const std::size_t count = static_cast<std::size_t>(GetHeight()) * static_cast<std::size_t>(mWidth);
  for (std::size_t i = 0; i < count; ++i) {
    const Sample& a = mSamples[i];
    const Sample& b = other.mSamples[i];
    if (!(a.red == b.red && a.green == b.green && a.blue == b.blue))
      return false;
  }
  return true;
}

} // namespace ChromaDuoLib::ColorPairs
