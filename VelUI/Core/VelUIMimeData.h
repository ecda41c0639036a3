#pragma once
// Data types of copy and paste and of drag and drop: one MIME data per MIME type, each giving its
// content as bytes and taking it back from bytes, and the process-wide list of registered types.
#include <string>
#include <utility>
#include <vector>

namespace VelSys {
class FileSpec;
class FileSpecURL;
} // namespace VelSys

namespace VelUI {

// In-process pointers: the 8 bytes of a pointer, meaningful only inside the process that made them.
inline constexpr const char* kMimeTypePointer = "application.vnd.vexo.pointer";
// Files: one URL per line, each followed by a line feed.
inline constexpr const char* kMimeTypeUriList = "text/uri-list";
// Text: 16-bit characters in the machine's byte order.
inline constexpr const char* kMimeTypeUnicodeText = "text/plain;charset=ISO-10646-UCS-2";

// Appends the type to the registered list (a type registered twice is listed twice). The platform
// layer's custom convertor takes up newly registered types itself and keeps each once. Main thread.
void RegisterMimeType(const std::string& type);
const std::vector<std::string>& GetMimeTypes();

class VelUIMimeData {
public:
  explicit VelUIMimeData(std::string format) : mFormat(std::move(format)) {}
  VelUIMimeData(const VelUIMimeData&) = delete;
  VelUIMimeData& operator=(const VelUIMimeData&) = delete;
  virtual ~VelUIMimeData();

  virtual std::vector<unsigned char> GetData() const = 0;
  virtual void SetData(const std::vector<unsigned char>& data) = 0;
  const std::string& GetFormat() const { return mFormat; }

private:
  const std::string mFormat;
};

// Bytes held as they are.
class VelUIPersistentMimeData : public VelUIMimeData {
public:
  VelUIPersistentMimeData(const std::vector<unsigned char>& data, const std::string& format);
  std::vector<unsigned char> GetData() const override { return mData; }
  void SetData(const std::vector<unsigned char>& data) override;

private:
  std::vector<unsigned char> mData;
};

// "text/uri-list": one URL text per line, each followed by a line feed; reading keeps the valid
// lines only.
class VelUIFileSpecMimeData : public VelUIMimeData {
public:
  VelUIFileSpecMimeData();
  ~VelUIFileSpecMimeData() override;

  // A file that cannot become a URL is not added.
  void AddFileSpec(const VelSys::FileSpec& file);
  void AddFileSpecURL(const VelSys::FileSpecURL& url);
  const std::vector<VelSys::FileSpecURL>& GetFileSpecURLs() const { return mURLs; }

  std::vector<unsigned char> GetData() const override;
  void SetData(const std::vector<unsigned char>& data) override;

private:
  std::vector<VelSys::FileSpecURL> mURLs;
};

// kMimeTypePointer: the address of the object that started a transfer. Reading takes exactly the
// size of a pointer; content of any other length leaves the held pointer unchanged.
class VelUIPointerMimeData : public VelUIMimeData {
public:
  explicit VelUIPointerMimeData(const void* pointer = nullptr);
  const void* GetPointer() const { return mPointer; }
  void SetPointer(const void* pointer) { mPointer = pointer; }

  std::vector<unsigned char> GetData() const override;
  void SetData(const std::vector<unsigned char>& data) override;

private:
  const void* mPointer;
};

} // namespace VelUI
