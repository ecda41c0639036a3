#pragma once
// Writes small PNG files for the image tests: stored (uncompressed) deflate blocks, filter 0,
// optionally Adam7-interlaced, with correct or deliberately broken checksums.
#include <cstdint>
#include <string>
#include <vector>

namespace VelUITest {

using Bytes = std::vector<unsigned char>;

struct PngSpec {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 8;
  int colorType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  bool interlaced = false;
  Bytes palette;     // PLTE content for colour type 3
  Bytes samples;     // unfiltered rows, bytes per pixel as the type and depth say
};

inline std::uint32_t Crc32(const unsigned char* data, std::size_t length, std::uint32_t crc = 0)
{
  crc = ~crc;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutU32(Bytes& out, std::uint32_t value)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

inline void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks.
inline Bytes StoredZlib(const Bytes& raw)
{
  Bytes out{0x78, 0x01};
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<unsigned char>(length));
    out.push_back(static_cast<unsigned char>(length >> 8));
    out.push_back(static_cast<unsigned char>(~length));
    out.push_back(static_cast<unsigned char>(~length >> 8));
    out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
    offset += length;
  } while (offset < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutU32(out, (b << 16) | a);
  return out;
}

inline int SamplesPerPixel(int colorType)
{
  switch (colorType) {
  case 2: return 3;
  case 4: return 2;
  case 6: return 4;
  default: return 1;
  }
}

inline Bytes MakePng(const PngSpec& spec, std::uint32_t headerWidth = 0, std::uint32_t headerHeight = 0)
{
  const std::size_t bitsPerPixel = std::size_t(SamplesPerPixel(spec.colorType)) * spec.bitDepth;
  const auto rowBytes = [&](std::uint32_t width) { return (width * bitsPerPixel + 7) / 8; };
  Bytes raw;
  if (!spec.interlaced) {
    for (std::uint32_t y = 0; y < spec.height; ++y) {
      raw.push_back(0);
      const auto begin = spec.samples.begin() + y * rowBytes(spec.width);
      raw.insert(raw.end(), begin, begin + rowBytes(spec.width));
    }
  } else {
    // Adam7, whole bytes per pixel only.
    const std::size_t pixelBytes = bitsPerPixel / 8;
    const int startX[7] = {0, 4, 0, 2, 0, 1, 0}, startY[7] = {0, 0, 4, 0, 2, 0, 1};
    const int stepX[7] = {8, 8, 4, 4, 2, 2, 1}, stepY[7] = {8, 8, 8, 4, 4, 2, 2};
    for (int pass = 0; pass < 7; ++pass) {
      if (std::uint32_t(startX[pass]) >= spec.width)
        continue;
      for (std::uint32_t y = startY[pass]; y < spec.height; y += stepY[pass]) {
        raw.push_back(0);
        for (std::uint32_t x = startX[pass]; x < spec.width; x += stepX[pass]) {
          const auto pixel = spec.samples.begin() + y * rowBytes(spec.width) + x * pixelBytes;
          raw.insert(raw.end(), pixel, pixel + pixelBytes);
        }
      }
    }
  }
  Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  PutU32(header, headerWidth ? headerWidth : spec.width);
  PutU32(header, headerHeight ? headerHeight : spec.height);
  header.push_back(static_cast<unsigned char>(spec.bitDepth));
  header.push_back(static_cast<unsigned char>(spec.colorType));
  header.push_back(0);
  header.push_back(0);
  header.push_back(spec.interlaced ? 1 : 0);
  PutChunk(out, "IHDR", header);
  if (!spec.palette.empty())
    PutChunk(out, "PLTE", spec.palette);
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

} // namespace VelUITest
