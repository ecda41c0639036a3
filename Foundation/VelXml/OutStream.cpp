/*
 * Gathers bytes, calling Drain at mDrainSize; failing drops those still held and later writes.
 */
#include "VelXml/OutStream.h"

namespace Xml {

OutStream::~OutStream() = default;

void OutStream::Write(std::string_view bytes)
{
  if (!mOk)
    return;
  mBytes.append(bytes);
  if (mBytes.size() >= mDrainSize)
    Drain();
}

void OutStream::SetFailed()
{
  mOk = false;
  mBytes.clear();
}

} // namespace Xml
