#pragma once
// Display colours of printing inks.

namespace VelGen {

// The screen red, green and blue (0 to 255) of a CMYK colour given as four ink percentages
// (0 to 100; larger values count as 100, negative ones as 0). Each ink takes its share of the
// light away: red = 255 x (1 - c) x (1 - k), rounded to nearest, halves up.
void cmykrgb(int c, int m, int y, int k, int& r, int& g, int& b);
void cmykrgb(int c, int m, int y, int k, unsigned char& r, unsigned char& g, unsigned char& b);

} // namespace VelGen
