#pragma once
// Writes XML text to a file: the text goes to a temporary file beside it, a block at a time, and
// replaces the file in one piece when the stream is closed, so that a failed write leaves the old
// file as it was and a large file is never held in memory whole.
#include "VelSys/AtomicFile.h"
#include "VelXml/OutStream.h"
#include <string>

namespace VelSys {
class FileSpec;
}

namespace Xml {

class FileSpecOutStream : public OutStream {
public:
  explicit FileSpecOutStream(const VelSys::FileSpec& file);
  // The same replacing the file only while it is still the file `expected` describes (or no
  // longer exists): checked now, when the temporary file is made and just before it replaces the
  // file. A file changed since does not open the stream, or fails its Close; WasChanged says so.
  FileSpecOutStream(const VelSys::FileSpec& file, const VelSys::FileIdentity& expected);
  // Closes the stream when that has not been done: the file is written then.
  ~FileSpecOutStream() override;

  // The file can be written: its folder exists and may be written to, and the file is not a
  // folder or a file that may not be written. Nothing is written to a stream that did not open.
  bool IsOpen() const { return mOpen; }
  explicit operator bool() const { return mOpen; }

  // Replaces the file by the collected text. True only when every byte reached the file; false
  // when the stream did not open, when the text failed, or when the file could not be
  // written (the old file is then left as it was). A second call answers the first result.
  bool Close();
  bool IsClosed() const { return mClosed; }

  // Before closing: open and nothing failed so far. After closing: the result of Close.
  bool IsOk() const override;
  // What failed, for diagnostics; empty when nothing did.
  const std::string& GetError() const { return mError; }
  // The file was not the file expected: nothing was written.
  bool WasChanged() const { return mChanged; }
  // After a successful Close: the file written, as it is under its name; null when unknown.
  const VelSys::FileIdentity* GetWrittenIdentity() const { return mWriter.GetWrittenIdentity(); }

protected:
  void Drain() override;

private:
  // Passes the collected text to the temporary file, which is made with the first block.
  bool WriteCollected();

  VelSys::AtomicFileWriter mWriter;
  std::string mPath;
  std::string mError;
  bool mOpen = false;
  bool mClosed = false;
  bool mWritten = false;
  bool mExpecting = false;
  VelSys::FileIdentity mExpected;
  bool mChanged = false;
};

} // namespace Xml
