/*
 * Reads a file whole through ReadRegularFile and gives its bytes to the base stream; with an empty
 * path or a failed read, nothing is given.
 */
#include "VelXml/FileSpecInStream.h"

#include "VelSys/FileSpec.h"
#include "VelSys/RegularFile.h"

#include <algorithm>

namespace Xml {

FileSpecInStream::FileSpecInStream(const VelSys::FileSpec& file, std::size_t maxBytes)
{
  mSystemId = file.GetPath();
  if (mSystemId.empty())
    return;
  VelSys::FileBytes bytes;
  // A caller can lower the limit but not raise it above kMaxFileSize.
  if (VelSys::ReadRegularFile(mSystemId, std::min(maxBytes, kMaxFileSize), bytes))
    Take(std::move(bytes));
}

} // namespace Xml
