#pragma once
// The old buffered file layer: a handle on a whole file with big-endian words.
//
// Reading loads the file at open; reading past its end yields zeros and sets the handle's
// end flag. Writing collects the bytes and replaces the file atomically at filclo, so a failed
// save leaves the old file as it was.
#include "VelSys/FileSpec.h"
#include <cstdint>
#include <string>

namespace VelSys {

struct FileError;                                      // error records are not used here

class fil {
public:
  fil() = default;
  ~fil();                                              // closes a file still open (a written one is saved)
  fil(const fil&) = delete;
  fil& operator=(const fil&) = delete;

  bool IsOpen() const { return mMode != Mode::Closed; }
  bool AtEnd() const { return mPastEnd; }               // a read ran past the end

private:
  enum class Mode { Closed, Reading, Writing };
  friend int saveFile(fil*, FileError*, const FileSpec&, int);
  friend int openFile(fil*, FileError*, const FileSpec&);
  friend void filwri32sub(fil*, int32_t);
  friend int32_t filrea32sub(fil*);
  friend int32_t filwripos(fil*);
  friend void filwrilen(fil*, int32_t);
  friend void filwristrnul(fil*, const char*);
  friend int filreastrnul(fil*, char*, int);
  friend int32_t filpos(fil*);
  friend void filpos(fil*, int32_t);
  friend int filclo(fil*);

  Mode mMode = Mode::Closed;
  std::string mPath;
  std::string mBytes;
  size_t mPosition = 0;
  bool mPastEnd = false;
};

// Opens for writing: creates or replaces the file (at filclo). 0 on success, non-zero when
// the file cannot be written (no such folder, no right to write, a folder in its place).
int saveFile(fil* file, FileError* error, const FileSpec& spec, int fileType);
// Opens for reading. 0 on success, non-zero when the file cannot be read.
int openFile(fil* file, FileError* error, const FileSpec& spec);

void filwri32sub(fil* file, int32_t value);
int32_t filrea32sub(fil* file);
inline void filwri32(fil* file, int32_t value) { filwri32sub(file, value); }
inline int32_t filrea32(fil* file) { return filrea32sub(file); }

// Reserves a length word at the write position and answers that position.
int32_t filwripos(fil* file);
// Fills the word at `position` with the number of bytes written after it.
void filwrilen(fil* file, int32_t position);
// Writes the characters and one zero byte.
void filwristrnul(fil* file, const char* text);
// Reads through the next zero byte; keeps at most capacity - 1 characters and a zero in
// `buffer` and answers how many it kept.
int filreastrnul(fil* file, char* buffer, int capacity);

int32_t filpos(fil* file);                             // the read or write position
void filpos(fil* file, int32_t position);              // moves the read position
// Ends the use of the handle; a written file is saved now. 0 on success.
int filclo(fil* file);

} // namespace VelSys
