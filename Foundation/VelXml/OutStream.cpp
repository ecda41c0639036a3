#include "VelXml/OutStream.h"

namespace Xml {

OutStream::~OutStream() = default;

void OutStream::Write(std::string_view bytes)
{
  if (mOk)
    mBytes.append(bytes);
}

void OutStream::SetFailed()
{
  mOk = false;
  mBytes.clear();
}

} // namespace Xml
