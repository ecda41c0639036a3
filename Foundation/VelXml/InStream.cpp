/*
 * Each stream moves the bytes into its own member first and only then points mBytes at them, so
 * the view stays valid while the stream lives.
 */
#include "VelXml/InStream.h"

namespace Xml {

InStream::~InStream() = default;

StringInStream::StringInStream(std::string text, std::string systemId) : mText(std::move(text))
{
  mBytes = mText;
  mSystemId = std::move(systemId);
  mOpen = true;
}

FileBytesInStream::FileBytesInStream(VelSys::FileBytes bytes, std::string systemId)
{
  mSystemId = std::move(systemId);
  Take(std::move(bytes));
}

void FileBytesInStream::Take(VelSys::FileBytes bytes)
{
  mRead = std::move(bytes);
  mBytes = mRead.view();
  mOpen = true;
}

} // namespace Xml
