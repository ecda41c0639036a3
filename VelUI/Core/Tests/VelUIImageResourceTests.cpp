/*
 * Follows PNG pictures from raw bytes to shared images. Generated streams go through the PNG
 * reader, in memory or from a temporary folder, and come out as rows of alpha-first pixels; image
 * objects then hold, borrow, replace or flatten such pixels, and the resource manager caches
 * images by name and prefix with a reference count. Image tests need a registered factory before
 * the first image is made, and resource tests also need the lookup folder set. Two scope helpers
 * install these settings and undo them when a test ends.
 */
#include "PngTestFiles.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/SimplePNGReader.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include <boost/optional.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace VelUI;
using namespace VelUITest;

namespace {

// Decodes the bytes fed in blocks of `block` bytes; empty when the reader failed.
Bytes Decode(Bytes png, std::size_t block = 4096, std::uint32_t* width = nullptr, std::uint32_t* height = nullptr)
{
  // A failed, unfinished or pixel-less read comes back as empty bytes, so callers compare a single
  // value. The width and height are written only on success and keep their old contents otherwise.
  SimplePNGReader reader;
  // Empty input skips the loop, leaving a reader that was never fed. The last block is shortened
  // to the bytes that remain: 100 bytes in blocks of 64 are fed as 64 and 36.
  for (std::size_t offset = 0; offset < png.size(); offset += block)
    reader.ProcessData(png.data() + offset, static_cast<unsigned>(std::min(block, png.size() - offset)));
  if (!reader.IsSuccessful() || !reader.IsComplete() || !reader.GetPixels())
    return {};
  if (width)
    *width = reader.GetWidth();
  if (height)
    *height = reader.GetHeight();
  // Widening the width first makes the whole product std::size_t, so it is not computed in 32
  // bits.
  return Bytes(reader.GetPixels(), reader.GetPixels() + std::size_t(reader.GetWidth()) * reader.GetHeight() * 4);
}

// A folder of PNG resources, used as the resources' fallback folder while it lives.
class ResourceFolder {
public:
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder. Two objects in one process would share it, and the first one destroyed would remove
  // the files of both.
  ResourceFolder() : mFolder(std::filesystem::temp_directory_path() / ("velui-images-" + std::to_string(getpid())))
  {
    std::filesystem::create_directories(mFolder);
    VelUILocalization::SetLookupFolder(boost::optional<VelSys::FileSpec>(VelSys::FileSpec::FromPath(mFolder.string())));
  }
  ~ResourceFolder()
  {
    // Unregisters the folder before deleting it, so the lookup setting does not name a folder that
    // is gone.
    VelUILocalization::SetLookupFolder(boost::none);
    std::filesystem::remove_all(mFolder);
  }
  void Write(const std::string& fileName, const Bytes& bytes) const
  {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight after. Empty bytes still create a file, of zero length.
    std::ofstream(mFolder / fileName, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  VelSys::FileSpec Spec(const std::string& fileName) const { return VelSys::FileSpec::FromPath((mFolder / fileName).string()); }

private:
  std::filesystem::path mFolder;
};

// Images take their half from the registered factory: the recording one while a test runs.
class RecordingFactoryScope {
public:
  RecordingFactoryScope() { VelUIImpFactory::SetInstance(&mFactory); }
  // The body runs before mFactory is destroyed, so the registration is cleared while the factory
  // still exists. Tests declare this scope first, which makes it go last, after their local
  // images.
  ~RecordingFactoryScope() { VelUIImpFactory::SetInstance(nullptr); }

private:
  VelUIRecordingImpFactory mFactory;
};

// 2 × 1 RGBA: opaque red, half-transparent green.
PngSpec TwoPixelsRGBA() { return {2, 1, 8, 6, false, {}, {255, 0, 0, 255, 0, 255, 0, 128}}; }

} // namespace

TEST(SimplePNGReader, BringsEveryColourTypeIntoAlphaFirstPixels)
{
  struct Case {
    const char* what;
    PngSpec png;
    Bytes expected;
  };
  // In the 1-bit case 0xA0 is binary 10100000; its top three bits 1, 0, 1 become grey 255, 0, 255
  // and the other five only pad the row. In the palette case index 1 comes first, so the second
  // entry, 4, 5, 6, leads the output.
  const Case cases[] = {
    {"RGB gets an opaque alpha", {2, 1, 8, 2, false, {}, {10, 20, 30, 40, 50, 60}}, {255, 10, 20, 30, 255, 40, 50, 60}},
    {"RGBA moves its alpha first", TwoPixelsRGBA(), {255, 255, 0, 0, 128, 0, 255, 0}},
    {"16-bit keeps the high bytes", {1, 1, 16, 2, false, {}, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}, {255, 0x12, 0x56, 0x9A}},
    {"grey is spread to all channels", {2, 1, 8, 0, false, {}, {7, 200}}, {255, 7, 7, 7, 255, 200, 200, 200}},
    {"grey with alpha", {1, 1, 8, 4, false, {}, {9, 77}}, {77, 9, 9, 9}},
    {"palette entries", {2, 1, 8, 3, false, {1, 2, 3, 4, 5, 6}, {1, 0}}, {255, 4, 5, 6, 255, 1, 2, 3}},
    {"1-bit grey unpacks", {3, 1, 1, 0, false, {}, {0xA0}}, {255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decode(MakePng(c.png)), c.expected) << c.what;
}

TEST(SimplePNGReader, InterlacedImagesDecodeLikeTheirPlainTwins)
{
  // Interlacing works on 8 × 8 tiles, so 9 × 10 pixels leave partial tiles at the right and bottom
  // edges, where passes have short or missing rows.
  PngSpec plain{9, 10, 8, 6, false, {}, {}};
  // The byte pattern repeats only after 256 bytes, or 64 pixels. Rows start 36 bytes apart, so the
  // ten rows all differ and a misplaced one shows up.
  for (std::uint32_t i = 0; i < plain.width * plain.height * 4; ++i)
    plain.samples.push_back(static_cast<unsigned char>(i * 7 + 3));
  PngSpec interlaced = plain;
  interlaced.interlaced = true;
  const Bytes expected = Decode(MakePng(plain));
  // Decode returns empty bytes on failure, and two failures would compare equal; checking for 360
  // bytes first rules that out.
  ASSERT_EQ(expected.size(), 9u * 10u * 4u);
  EXPECT_EQ(Decode(MakePng(interlaced)), expected);
  // Fed a byte at a time, the progressive reader builds the same rows.
  EXPECT_EQ(Decode(MakePng(interlaced), 1), expected);
}

TEST(SimplePNGReader, DamagedOrOversizedStreamsGiveNoPixels)
{
  const Bytes good = MakePng(TwoPixelsRGBA());
  Bytes badChecksum = good;
  // The signature takes 8 bytes, then the header chunk has 4 for its length, 4 for its type and 13
  // of data, which puts its CRC at offset 29.
  badChecksum[29] ^= 0xFF; // the header chunk's CRC
  Bytes badData = good;
  badData[good.size() - 20] ^= 0x55; // inside the compressed rows: the Adler sum fails
  struct Case {
    const char* what;
    Bytes png;
  };
  // The end chunk has no data, only 4 bytes each of length, type and CRC. Cutting 12 bytes
  // therefore removes exactly that chunk, and the stream must count as unfinished even though its
  // rows are all there.
  const Case cases[] = {
    {"empty", {}},
    {"not a PNG", Bytes(100, 'x')},
    {"signature only", Bytes(good.begin(), good.begin() + 8)},
    {"cut inside the rows", Bytes(good.begin(), good.end() - 20)},
    {"no end chunk", Bytes(good.begin(), good.end() - 12)},
    {"header checksum", badChecksum},
    {"row data", badData},
    {"claims 100000 × 100000", MakePng(TwoPixelsRGBA(), 100000, 100000)},
    {"wider than the limit", MakePng(TwoPixelsRGBA(), SimplePNGReader::kMaxSide + 1, 1)},
    {"too many pixels", MakePng(TwoPixelsRGBA(), 16000, 16000)},
    {"fewer rows than it claims", MakePng(TwoPixelsRGBA(), 2, 3)},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Decode(c.png).empty()) << c.what;
}

TEST(SimplePNGReader, ReadsFilesAndRefusesMissingOrIncompleteOnes)
{
  RecordingFactoryScope factory;
  ResourceFolder folder;
  const Bytes good = MakePng(TwoPixelsRGBA());
  folder.Write("good.png", good);
  // Twenty bytes stop inside the header chunk: 8 of signature, 8 of length and type, and 4 of the
  // 13 data bytes, just the width.
  folder.Write("cut.png", Bytes(good.begin(), good.begin() + 20));
  folder.Write("empty.png", {});

  SimplePNGReader reader(folder.Spec("good.png"));
  EXPECT_TRUE(reader.IsSuccessful());
  EXPECT_EQ(reader.GetWidth(), 2u);
  EXPECT_EQ(reader.GetHeight(), 1u);
  for (const char* name : {"cut.png", "empty.png", "missing.png"})
    EXPECT_FALSE(SimplePNGReader(folder.Spec(name)).IsSuccessful()) << name;
  EXPECT_EQ(ReadPNGImage(folder.Spec("empty.png")), nullptr);
}

// Sizes follow from the format: ARGB takes 4 bytes a pixel and RGB 3, with no padding between
// rows. The overflow case at the end asks for 0x40000000 pixels of 4 bytes, a row of 2^32 bytes,
// which would wrap to 0 in 32 bits.
TEST(VelUIDrawingImage, KeepsTheLayoutOfItsFormat)
{
  RecordingFactoryScope factory;
  VelUIDrawingImage image(VelUIDrawingImage::kFormatARGB, 3, 2);
  EXPECT_EQ(image.GetScanLineSize(), 12u);
  EXPECT_EQ(image.GetPixelDataSize(), 24u);
  EXPECT_EQ(Bytes(image.GetPixelData(), image.GetPixelData() + 24), Bytes(24, 0));
  // Allocating pixels does not make an image valid; UpdateImage does.
  EXPECT_FALSE(image.IsValid());
  image.UpdateImage();
  EXPECT_TRUE(image.IsValid());

  // 30 bytes are exactly 5 × 2 pixels of 3 bytes.
  const Bytes rgb(30, 9);
  EXPECT_TRUE(image.SetImagePixels(rgb.data(), rgb.size(), VelUIDrawingImage::kFormatRGB, 5, 2));
  EXPECT_EQ(image.GetScanLineSize(), 15u);
  EXPECT_EQ(image.GetScanLine(1), image.GetPixelData() + 15);
  // A pixel pointer does not help when the format is none: there is no pixel size to work with, so
  // the call reports failure.
  EXPECT_FALSE(image.SetImagePixels(rgb.data(), 0, VelUIDrawingImage::kFormatNone, 5, 2));

  // A length past the buffer copies only what fits.
  EXPECT_TRUE(image.SetImagePixels(rgb.data(), rgb.size(), VelUIDrawingImage::kFormatARGB, 2, 2));
  // 2 × 2 pixels of 4 bytes give 16, so the last 14 of the 30 source bytes are left out.
  EXPECT_EQ(image.GetPixelDataSize(), 16u);

  EXPECT_TRUE(image.SetImagePixels(nullptr, 0, VelUIDrawingImage::kFormatRGB, 1, 1));
  EXPECT_EQ(image.GetPixelData(), nullptr);
  EXPECT_FALSE(image.IsValid());
  // Null pixels count as success but only drop the data: the width remains 2 from the call before,
  // not the 1 passed with the null.
  EXPECT_EQ(image.GetWidth(), 2u);

  // Rows whose size overflows 32 bits are refused rather than wrapped to a small buffer.
  EXPECT_FALSE(image.SetImagePixels(rgb.data(), 1, VelUIDrawingImage::kFormatARGB, 0x40000000u, 1));
}

// A picture compiled into the program is shown from its own bytes; writing copies them first.
TEST(VelUIDrawingImage, ShowsConstantPixelsUntilTheyAreWritten)
{
  RecordingFactoryScope factory;
  static const unsigned char constant[] = {255, 1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0, 10, 11, 12};
  VelUIDrawingImage image;
  ASSERT_TRUE(image.ShowConstantPixels(constant, VelUIDrawingImage::kFormatARGB, 2, 2));
  // Constant pixels are valid at once, with no UpdateImage call.
  EXPECT_TRUE(image.IsValid());
  // Reading through a const reference picks the accessors that leave the constant bytes in place.
  // The non-const GetScanLine below hands out writable memory, so that call makes the copy.
  const VelUIDrawingImage& shown = image;
  EXPECT_EQ(shown.GetPixelData(), constant);
  EXPECT_EQ(shown.GetScanLine(1), constant + 8);
  EXPECT_EQ(image.GetPixelDataSize(), 16u);

  unsigned char* written = image.GetScanLine(1);
  ASSERT_NE(written, nullptr);
  EXPECT_NE(shown.GetPixelData(), constant);
  EXPECT_EQ(Bytes(shown.GetPixelData(), shown.GetPixelData() + 16), Bytes(constant, constant + 16));
  // Row 1 starts at byte 8, so written[1] is byte 9 of the image: 99 in the copy, still 7 in the
  // constant array.
  written[1] = 99;
  EXPECT_EQ(constant[9], 7);
  EXPECT_EQ(image.GetPixelData()[9], 99);

  // Freed or replaced, the constant pixels are no longer the image's.
  ASSERT_TRUE(image.ShowConstantPixels(constant, VelUIDrawingImage::kFormatARGB, 2, 2));
  image.ReleaseData();
  EXPECT_EQ(shown.GetPixelData(), nullptr);
  // Both refused calls follow ReleaseData, so the image has nothing to show and stays invalid.
  EXPECT_FALSE(image.ShowConstantPixels(nullptr, VelUIDrawingImage::kFormatARGB, 2, 2));
  EXPECT_FALSE(image.ShowConstantPixels(constant, VelUIDrawingImage::kFormatNone, 2, 2));
  EXPECT_FALSE(image.IsValid());
  // Shows the constant again so that the next call replaces borrowed pixels and not an empty
  // image.
  ASSERT_TRUE(image.ShowConstantPixels(constant, VelUIDrawingImage::kFormatARGB, 2, 2));
  const Bytes rgb(3, 9);
  EXPECT_TRUE(image.SetImagePixels(rgb.data(), rgb.size(), VelUIDrawingImage::kFormatRGB, 1, 1));
  EXPECT_EQ(Bytes(shown.GetPixelData(), shown.GetPixelData() + 3), rgb);
}

TEST(VelUIDrawingImage, FlattensAlphaOverTheBackground)
{
  RecordingFactoryScope factory;
  // Three alpha-first pixels over a background of 127, 127, 255. Alpha 0 gives the background,
  // alpha 255 keeps 10, 20, 30, and black at alpha 128 lets about half the background through: 64,
  // 64, 127. The result's own alpha is 255 throughout.
  const Bytes pixels{0, 10, 20, 30, 255, 10, 20, 30, 128, 0, 0, 0};
  VelUIDrawingImage image;
  image.SetImagePixels(pixels.data(), pixels.size(), VelUIDrawingImage::kFormatARGB, 3, 1);
  // The caller owns the returned image, hence the unique_ptr.
  std::unique_ptr<VelUIDrawingImage> flat(CreateFlattenedImage(image, VelUIRGBColor(0.5f, 0.5f, 1.0f)));
  ASSERT_TRUE(flat);
  EXPECT_EQ(Bytes(flat->GetPixelData(), flat->GetPixelData() + 12),
            (Bytes{255, 127, 127, 255, 255, 10, 20, 30, 255, 64, 64, 127}));
  EXPECT_TRUE(flat->IsValid());
  VelUIDrawingImage rgb;
  // Only the source format differs here: RGB has no alpha to flatten, and the result is null
  // instead of a copy.
  rgb.SetImagePixels(pixels.data(), 3, VelUIDrawingImage::kFormatRGB, 1, 1);
  EXPECT_EQ(CreateFlattenedImage(rgb, VelUIRGBColor()), nullptr);
}

TEST(VelUIResourceManager, DecodesEachResourceOnceAndSharesTheImage)
{
  RecordingFactoryScope factory;
  ResourceFolder folder;
  // A file is named by prefix, underscore and name, so this one answers to "Dot" with the prefix
  // "VelUI".
  folder.Write("VelUI_Dot.png", MakePng(TwoPixelsRGBA()));
  folder.Write("App_Logo.png", MakePng({1, 1, 8, 2, false, {}, {1, 2, 3}}));
  folder.Write("VelUI_Broken.png", Bytes(50, 'x'));
  VelUIResourceManager manager;

  VelUIDrawingImage* dot = manager.GetImage("Dot", "VelUI");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->GetImageFormat(), VelUIDrawingImage::kFormatARGB);
  EXPECT_EQ(Bytes(dot->GetPixelData(), dot->GetPixelData() + 8), (Bytes{255, 255, 0, 0, 128, 0, 255, 0}));
  EXPECT_TRUE(dot->IsValid());
  // Asking again returns the same object and adds a reference, so each successful GetImage needs
  // its own ReleaseImage.
  EXPECT_EQ(manager.GetImage("Dot", "VelUI"), dot);
  EXPECT_EQ(manager.GetCache().GetReferenceCount("Dot", "VelUI"), 2);

  // No prefix and the prefix "App" name the same resource.
  VelUIDrawingImage* logo = manager.GetImage("Logo", "");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(manager.GetImage("Logo", "App"), logo);

  // Failures cache nothing, so a file added later is found.
  EXPECT_EQ(manager.GetImage("Broken", "VelUI"), nullptr);
  EXPECT_EQ(manager.GetImage("Late", "VelUI"), nullptr);
  // A failed load must leave no entry behind, or the next request would find that instead of the
  // new file.
  EXPECT_EQ(manager.GetCache().GetReferenceCount("Late", "VelUI"), 0);
  folder.Write("VelUI_Late.png", MakePng(TwoPixelsRGBA()));
  EXPECT_NE(manager.GetImage("Late", "VelUI"), nullptr);

  // References given back: the last one deletes the image (the sanitizer sees a double free).
  manager.ReleaseImage(dot);
  EXPECT_EQ(manager.GetCache().GetReferenceCount("Dot", "VelUI"), 1);
  manager.ReleaseImage(dot);
  EXPECT_EQ(manager.GetCache().GetReferenceCount("Dot", "VelUI"), 0);
  // The pointer now refers to a deleted image, so this call passes only if the manager looks the
  // address up without reading through it.
  manager.ReleaseImage(dot); // no longer held: nothing happens
}

TEST(VelUIResourceManager, CachedImagesReplaceTheEntryUnderTheirKey)
{
  RecordingFactoryScope factory;
  ResourceFolder folder;
  folder.Write("Buttons_Face.png", MakePng(TwoPixelsRGBA()));
  VelUIResourceManager manager;
  VelUIDrawingImage* loaded = manager.GetImage("Face", "Buttons");
  ASSERT_NE(loaded, nullptr);

  // The test never deletes the two images it makes; once cached, they belong to the manager.
  auto* composed = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 4, 4);
  manager.CacheImage(composed, "Face", "Buttons");
  EXPECT_EQ(manager.GetImage("Face", "Buttons"), composed);
  auto* ownName = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 1, 1);
  manager.CacheImage(ownName, "Face_MenuButton_Off", "Buttons");
  EXPECT_EQ(manager.GetImage("Face_MenuButton_Off", "Buttons"), ownName);
  // A null image is ignored and does not clear the entry, as the next line shows.
  manager.CacheImage(nullptr, "Face", "Buttons");
  EXPECT_EQ(manager.GetImage("Face", "Buttons"), composed);
  // The replaced image is no longer the cache's; callers may still show it.
  delete loaded;
}
