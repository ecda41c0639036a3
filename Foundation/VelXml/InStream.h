#pragma once
// XML text to be read: the whole text, held in memory.
#include "VelSys/RegularFile.h"

#include <string>
#include <string_view>

namespace Xml {

class InStream {
public:
  virtual ~InStream();

  InStream(const InStream&) = delete;
  InStream& operator=(const InStream&) = delete;

  // The text could be read from its source.
  bool IsOpen() const { return mOpen; }
  // There is nothing to read: the source is empty or could not be read.
  bool IsAtEnd() const { return mBytes.empty(); }

  // The text, held by the stream.
  std::string_view GetBytes() const { return mBytes; }
  // Names the source in messages (a path, or a name given by the caller).
  const std::string& GetSystemId() const { return mSystemId; }

protected:
  InStream() = default;
  std::string_view mBytes;
  std::string mSystemId;
  bool mOpen = false;
};

class StringInStream : public InStream {
public:
  explicit StringInStream(std::string text, std::string systemId = "string");

private:
  std::string mText;
};

// The bytes of a file, read already (VelSys::ReadRegularFile).
class FileBytesInStream : public InStream {
public:
  FileBytesInStream(VelSys::FileBytes bytes, std::string systemId);

protected:
  FileBytesInStream() = default;
  void Take(VelSys::FileBytes bytes);

private:
  VelSys::FileBytes mRead;
};

} // namespace Xml
