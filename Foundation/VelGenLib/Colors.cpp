/*
 * Turns ink percentages into screen channels, pairing each colour ink with black; the byte
 * overload narrows the int results.
 */
#include "VelGenLib/Colors.h"

#include "VelSys/VelMath.h"

#include <algorithm>

namespace VelGen {

namespace {

int Channel(int ink, int black)
{
  // Ranges from 0 to 10000: ink 50 with black 20 keeps 50 x 80 = 4000, which gives 102.
  const int keep = (100 - std::clamp(ink, 0, 100)) * (100 - std::clamp(black, 0, 100));
  return VelSys::muldiv(255, keep, 10000);
}

} // namespace

void cmykrgb(int c, int m, int y, int k, int& r, int& g, int& b)
{
  r = Channel(c, k);
  g = Channel(m, k);
  b = Channel(y, k);
}

void cmykrgb(int c, int m, int y, int k, unsigned char& r, unsigned char& g, unsigned char& b)
{
  int red = 0, green = 0, blue = 0;
  cmykrgb(c, m, y, k, red, green, blue);
  r = static_cast<unsigned char>(red);
  g = static_cast<unsigned char>(green);
  b = static_cast<unsigned char>(blue);
}

} // namespace VelGen
