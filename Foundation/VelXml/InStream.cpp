#include "VelXml/InStream.h"

namespace Xml {

InStream::~InStream() = default;

StringInStream::StringInStream(std::string text, std::string systemId)
{
  mBytes = std::move(text);
  mSystemId = std::move(systemId);
  mOpen = true;
}

} // namespace Xml
