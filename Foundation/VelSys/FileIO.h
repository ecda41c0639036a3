#pragma once
// Plain unbuffered access to one file.
#include "VelSys/FileSpec.h"
#include <cstdint>
#include <string>

namespace VelSys {

class FileIO {
public:
  // Access modes of Open.
  enum AccessMode : int {
    kRead = 1,       // an existing file, for reading
    kWrite = 2,      // created when missing, emptied, for writing
    kReadWrite = 3,  // created when missing, kept, for reading and writing
    kAppend = 4,     // created when missing, writes go to the end
  };

  FileIO() = default;
  explicit FileIO(const FileSpec& spec) : mSpec(spec) {}
  ~FileIO();
  FileIO(const FileIO&) = delete;
  FileIO& operator=(const FileIO&) = delete;

  // The cache, buffer and thread arguments tune the original platform's file cache and are
  // accepted for callers' sake; they change nothing here. True when the file opened.
  bool Open(int accessMode, int cacheMode = 0, int bufferSize = 0, int threadMode = 0);
  bool Open(const FileSpec& spec, int accessMode, int cacheMode = 0, int bufferSize = 0, int threadMode = 0);
  bool IsOpen() const { return mDescriptor >= 0; }
  void Close();

  // Bytes read; 0 at the end of the file and on an error (HasError tells them apart), so a
  // loop that reads until nothing comes always ends. Interrupted reads are resumed.
  int64_t Read(void* buffer, int64_t count);
  bool HasError() const { return mError; }
  // Bytes written (all of them unless an error stopped it), -1 when nothing could be written.
  int64_t Write(const void* bytes, int64_t count);
  // Reads one line without its end; newline mode 0 ends lines at LF, CR or CR LF, mode 1 at
  // LF only. False at the end of the file with nothing read.
  bool Read8BitTextLine(std::string& line, int newlineMode = 0);

  int64_t GetSize() const;                               // -1 when not open
  int64_t GetPosition() const;
  bool SetPosition(int64_t position);
  const FileSpec& GetFileSpec() const { return mSpec; }

private:
  int ReadByte();                                         // -1 at the end

  FileSpec mSpec;
  int mDescriptor = -1;
  int mPushedBack = -1;                                   // a byte read past a CR
  bool mError = false;
};

} // namespace VelSys
