#pragma once
// Reads the text of a file into memory. A file that is missing, is not a regular file, cannot
// be read, is larger than the library reads (256 MiB) or does not fit in memory gives a stream that is not open and
// at its end.
#include "VelXml/InStream.h"
#include <cstddef>

namespace VelSys {
class FileSpec;
}

namespace Xml {

class FileSpecInStream : public FileBytesInStream {
public:
  static constexpr std::size_t kMaxFileSize = std::size_t(256) << 20;

  // `maxBytes` lowers the limit for a format whose files are always small.
  explicit FileSpecInStream(const VelSys::FileSpec& file, std::size_t maxBytes = kMaxFileSize);
};

} // namespace Xml
