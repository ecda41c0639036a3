#pragma once
// Where XML text is written: the bytes are collected in memory and go to their destination
// in one piece.
#include <string>
#include <string_view>

namespace Xml {

class OutStream {
public:
  virtual ~OutStream();

  OutStream(const OutStream&) = delete;
  OutStream& operator=(const OutStream&) = delete;

  // Ignored once the stream has failed.
  void Write(std::string_view bytes);
  // Something could not be written as well-formed XML: the text is not to be used.
  void SetFailed();
  // Nothing has failed so far.
  virtual bool IsOk() const { return mOk; }

  const std::string& GetBytes() const { return mBytes; }

protected:
  OutStream() = default;
  // Called when the collected text has reached mDrainSize bytes: a stream that passes its text on
  // as it goes takes it out of mBytes here.
  virtual void Drain() {}

  std::string mBytes;
  std::size_t mDrainSize = std::string::npos; // never: the text stays whole
  bool mOk = true;
};

// Collects the text in memory.
class StringOutStream : public OutStream {
public:
  StringOutStream() = default;
  const std::string& GetString() const { return mBytes; }
};

} // namespace Xml
