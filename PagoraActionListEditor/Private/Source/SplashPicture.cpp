#include "Private/Source/SplashPicture.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "SplashPixelsStamp.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The pixels of Resources/PagoraActionListEditor_Splash.png as PicturePixels writes them (the
// width, the height, then alpha, red, green, blue): decoding the PNG took a tenth of start-up's
// instructions. The stamp, a hash of the file, tells a compiler cache that the file changed.
asm(".pushsection .rodata\n"
    "# pixels " PICTURE_PIXELS_STAMP "\n"
    ".balign 16\n"
    ".globl gPagoraSplashPixels\n"
    ".hidden gPagoraSplashPixels\n"
    "gPagoraSplashPixels:\n"
    ".incbin \"" PAGORA_SPLASH_PIXELS "\"\n"
    ".globl gPagoraSplashPixelsEnd\n"
    ".hidden gPagoraSplashPixelsEnd\n"
    "gPagoraSplashPixelsEnd:\n"
    ".popsection\n");

extern "C" {
extern const unsigned char gPagoraSplashPixels[] __attribute__((visibility("hidden")));
extern const unsigned char gPagoraSplashPixelsEnd[] __attribute__((visibility("hidden")));
}

namespace {

std::uint32_t ReadSide(const unsigned char* bytes)
{
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

std::unique_ptr<VelUI::VelUIDrawingImage> MakeSplashImage()
{
  const auto size = static_cast<std::size_t>(gPagoraSplashPixelsEnd - gPagoraSplashPixels);
  constexpr std::size_t kHeader = 8;
  if (size < kHeader)
    return nullptr;
  const std::uint32_t width = ReadSide(gPagoraSplashPixels);
  const std::uint32_t height = ReadSide(gPagoraSplashPixels + 4);
  if (width == 0 || height == 0 || std::uint64_t(width) * height * 4 != size - kHeader)
    return nullptr;
  auto image = std::make_unique<VelUI::VelUIDrawingImage>();
  if (!image->ShowConstantPixels(gPagoraSplashPixels + kHeader, VelUI::VelUIDrawingImage::kFormatARGB, width, height))
    return nullptr;
  return image;
}

} // namespace

VelUI::VelUIDrawingImage* BuiltInSplashImage()
{
  // Kept to the end of the process, as the resource manager keeps the pictures it read.
  static VelUI::VelUIDrawingImage* const image = MakeSplashImage().release();
  return image;
}
