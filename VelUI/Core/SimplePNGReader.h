#pragma once
// Decodes a PNG stream progressively with libpng into alpha, red, green, blue pixels (8 bits
// each, alpha not premultiplied, rows top first): the layout of image format 1. Palette, grey
// and 16-bit images are brought into that layout too. A damaged, truncated or oversized
// stream clears the success flag and never allocates more than the size limit.
#include <cstdint>
#include <memory>

struct png_struct_def;
struct png_info_def;

namespace VelSys {
class FileSpec;
}

namespace VelUI {

class SimplePNGReader {
public:
  // Images wider or higher than this, or with more pixels than kMaxPixels, are refused.
  static constexpr std::uint32_t kMaxSide = 16384;
  static constexpr std::uint64_t kMaxPixels = std::uint64_t(8192) * 8192;

  // Data is then fed with ProcessData.
  SimplePNGReader();
  // Reads the whole file; success also needs the stream to be complete.
  explicit SimplePNGReader(const VelSys::FileSpec& file);
  SimplePNGReader(const SimplePNGReader&) = delete;
  SimplePNGReader& operator=(const SimplePNGReader&) = delete;
  ~SimplePNGReader();

  // The next bytes of the stream; ignored once the reader failed.
  void ProcessData(unsigned char* data, unsigned int length);

  bool IsSuccessful() const { return mSuccess; }
  // Whether the stream's end was reached after every row.
  bool IsComplete() const { return mComplete; }
  // width × height × 4 bytes, owned by the reader; null before the header.
  const unsigned char* GetPixels() const { return mPixels.get(); }
  std::uint32_t GetWidth() const { return mWidth; }
  std::uint32_t GetHeight() const { return mHeight; }

private:
  void Initialize();
  void ReadFromDisk(const VelSys::FileSpec& file);
  static void HeaderCallback(png_struct_def* png, png_info_def* info);
  static void RowCallback(png_struct_def* png, unsigned char* row, std::uint32_t rowNumber, int pass);
  static void EndCallback(png_struct_def* png, png_info_def* info);

  bool mSuccess = true;
  std::unique_ptr<unsigned char[]> mPixels;
  std::uint32_t mWidth = 0;
  std::uint32_t mHeight = 0;
  png_struct_def* mPng = nullptr;
  png_info_def* mInfo = nullptr;
  int mFinalPass = 0;         // 6 for interlaced images
  bool mLastRowDone = false;  // the last row of the final pass was delivered
  bool mComplete = false;
};

} // namespace VelUI
