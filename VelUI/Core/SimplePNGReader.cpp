#include "VelUI/Core/SimplePNGReader.h"
#include "VelSys/FileIO.h"
#include <cstring>
#include <new>
#include <png.h>

namespace VelUI {

namespace {
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;
}

SimplePNGReader::SimplePNGReader() { Initialize(); }

SimplePNGReader::SimplePNGReader(const VelSys::FileSpec& file)
{
  Initialize();
  ReadFromDisk(file);
}

SimplePNGReader::~SimplePNGReader()
{
  if (mPng)
    png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr);
}

void SimplePNGReader::Initialize()
{
  mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (mPng)
    mInfo = png_create_info_struct(mPng);
  if (!mPng || !mInfo) {
    if (mPng)
      png_destroy_read_struct(&mPng, nullptr, nullptr);
    mPng = nullptr;
    mSuccess = false;
    return;
  }
  if (setjmp(png_jmpbuf(mPng))) {
    mSuccess = false;
    return;
  }
  // Bounds what a damaged or hostile file can make libpng allocate.
  png_set_user_limits(mPng, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(mPng, kMaxChunkBytes);
  png_set_progressive_read_fn(mPng, this, &HeaderCallback, &RowCallback, &EndCallback);
}

void SimplePNGReader::ReadFromDisk(const VelSys::FileSpec& file)
{
  VelSys::FileIO io(file);
  if (!io.Open(VelSys::FileIO::kRead, 32, 0, 1)) {
    mSuccess = false;
    return;
  }
  unsigned char block[4096];
  while (mSuccess) {
    const auto count = io.Read(block, sizeof block);
    if (count <= 0)
      break;
    ProcessData(block, static_cast<unsigned int>(count));
  }
  if (io.HasError() || !mComplete)
    mSuccess = false;
  io.Close();
}

void SimplePNGReader::ProcessData(unsigned char* data, unsigned int length)
{
  if (!mSuccess || !mPng)
    return;
  if (setjmp(png_jmpbuf(mPng))) {
    mSuccess = false;
    return;
  }
  png_process_data(mPng, mInfo, data, length);
}

// Runs inside png_process_data: errors leave through png_error, so nothing here may need a
// destructor.
void SimplePNGReader::HeaderCallback(png_structp png, png_infop info)
{
  auto* reader = static_cast<SimplePNGReader*>(png_get_progressive_ptr(png));
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      std::uint64_t(width) * height > kMaxPixels)
    png_error(png, "image too large");

  if (width != reader->mWidth || height != reader->mHeight || !reader->mPixels) {
    reader->mPixels.reset();
    const std::size_t size = std::size_t(width) * height * 4;
    reader->mPixels.reset(new (std::nothrow) unsigned char[size]);
    if (!reader->mPixels)
      png_error(png, "out of memory");
    // Rows a damaged stream never supplies stay transparent.
    std::memset(reader->mPixels.get(), 0, size);
    reader->mWidth = width;
    reader->mHeight = height;
  }

  reader->mFinalPass = interlace == PNG_INTERLACE_NONE ? 0 : 6;
  png_set_strip_16(png);
  png_set_packing(png);
  // Palettes, low grey depths and transparency chunks become 8-bit channels and an alpha.
  png_set_expand(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_swap_alpha(png);
  png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
    png_error(png, "unexpected pixel layout");
}

// With interlace handling every pass reports every row (rows it does not hold without data),
// so the stream held all rows once the final pass reported the last one.
void SimplePNGReader::RowCallback(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass)
{
  auto* reader = static_cast<SimplePNGReader*>(png_get_progressive_ptr(png));
  if (rowNumber >= reader->mHeight || !reader->mPixels) {
    reader->mSuccess = false;
    return;
  }
  if (pass == reader->mFinalPass && rowNumber == reader->mHeight - 1)
    reader->mLastRowDone = true;
  if (row)
    png_progressive_combine_row(png, reader->mPixels.get() + std::size_t(rowNumber) * reader->mWidth * 4, row);
}

void SimplePNGReader::EndCallback(png_structp png, png_infop)
{
  auto* reader = static_cast<SimplePNGReader*>(png_get_progressive_ptr(png));
  // A stream whose compressed rows end early still reaches its end chunk.
  reader->mComplete = reader->mLastRowDone;
  if (!reader->mComplete)
    reader->mSuccess = false;
}

} // namespace VelUI
