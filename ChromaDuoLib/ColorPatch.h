#pragma once
// How a colour looks: one flat colour, a grid of samples or a symbolic kind.
#include <cstdint>
#include <vector>

namespace ChromaDuoLib::ColorPairs {

class ColorPatch {
public:
  enum Kind : int32_t { Empty = 0, FlatPaint = 1, SampleGrid = 2, Background = 3, Image = 4, OverprintingPaints = 5 };

  // A width below 1 is taken as 1.
  ColorPatch(Kind kind, int width);
  // A flat paint of the one colour given.
  ColorPatch(const double& red, const double& green, const double& blue);
  // An empty sample grid.
  explicit ColorPatch(int width);

  void AddSample(const double& red, const double& green, const double& blue);
  // Overwrites an existing sample; an address outside the samples changes nothing.
  void SetSample(int column, int row, const double& red, const double& green, const double& blue);

  Kind GetKind() const { return mKind; }
  int GetWidth() const { return mWidth; }
  // Complete rows only.
  int GetHeight() const { return static_cast<int>(mSamples.size() / static_cast<std::size_t>(mWidth)); }
  bool HasSamples() const { return !mSamples.empty(); }
  // One component of a sample; 0 for an address outside the samples.
  double GetRed(int column, int row) const;
  double GetGreen(int column, int row) const;
  double GetBlue(int column, int row) const;

  // Worked out once and kept until the samples change.
  double GetLuminance() const;

  // Kind, width and samples; the cached luminance takes no part.
  bool operator==(const ColorPatch& other) const;
  bool operator!=(const ColorPatch& other) const { return !(*this == other); }

private:
  struct Sample {
    double red, green, blue;
  };
  bool IndexOf(int column, int row, std::size_t& index) const;
  const Sample* SampleAt(int column, int row) const;

  Kind mKind;
  int mWidth;
  std::vector<Sample> mSamples;
  mutable bool mLuminanceValid = false;
  mutable double mLuminance = 0;
};

} // namespace ChromaDuoLib::ColorPairs
