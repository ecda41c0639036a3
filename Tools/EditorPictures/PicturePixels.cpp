// Writes a PNG's pixels as the program reads them, for a picture compiled into the program:
//
//   PicturePixels <picture.png> <pixels> <stamp.h>
//
// The pixels file holds the width and the height (4 bytes each, least significant first), then
// the rows without gaps, each pixel alpha, red, green, blue (not premultiplied). The pixels come
// through the program's own PNG reader, so that they are the ones it would read at run time.
// The stamp header defines PICTURE_PIXELS_STAMP, a hash of the pixels file, for the source that
// takes the file in: a compiler cache, which sees the source and not the file, then knows when
// the picture changed.
#include "VelSys/FileSpec.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
  if (argc != 4) {
    std::fprintf(stderr, "usage: PicturePixels <picture.png> <pixels> <stamp.h>\n");
    return 2;
  }
  const std::unique_ptr<VelUI::VelUIDrawingImage> image(
      VelUI::ReadPNGImage(VelSys::FileSpec(VelSys::Uni16StringFromUTF8(argv[1]))));
  if (!image || image->GetImageFormat() != VelUI::VelUIDrawingImage::kFormatARGB) {
    std::fprintf(stderr, "PicturePixels: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string bytes;
  for (const unsigned side : {image->GetWidth(), image->GetHeight()})
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<char>((side >> shift) & 0xFF));
  bytes.append(reinterpret_cast<const char*>(image->GetPixelData()), image->GetPixelDataSize());
  std::uint64_t hash = 14695981039346656037u; // FNV-1a
  for (const char byte : bytes)
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211u;

  std::ofstream pixels(argv[2], std::ios::binary | std::ios::trunc);
  pixels.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  pixels.close();
  std::ofstream stamp(argv[3], std::ios::trunc);
  stamp << "#define PICTURE_PIXELS_STAMP \"" << std::hex << hash << "\"\n";
  stamp.close();
  if (!pixels || !stamp) {
    std::fprintf(stderr, "PicturePixels: cannot write %s or %s\n", argv[2], argv[3]);
    return 1;
  }
  return 0;
}
