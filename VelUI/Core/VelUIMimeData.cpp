/*
 * Turns clipboard and drag content into bytes and back, with one class for raw bytes, one for file
 * URLs and one for a pointer. GetData builds a fresh byte vector on each call and SetData replaces
 * the held content from such bytes. The list of registered types is shared by the whole process.
 */
#include "VelUI/Core/VelUIMimeData.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/Uni16String.h"
#include <cstring>
#include <sstream>

namespace VelUI {

namespace {
std::vector<std::string>& RegisteredTypes()
{
  // Built on the first call, so a type can be registered during static initialization, whatever
  // the order of the source files.
  static std::vector<std::string> types;
  return types;
}
} // namespace

void RegisterMimeType(const std::string& type) { RegisteredTypes().push_back(type); }

const std::vector<std::string>& GetMimeTypes() { return RegisteredTypes(); }

VelUIMimeData::~VelUIMimeData() = default;

VelUIPersistentMimeData::VelUIPersistentMimeData(const std::vector<unsigned char>& data, const std::string& format)
  : VelUIMimeData(format), mData(data)
{
}

void VelUIPersistentMimeData::SetData(const std::vector<unsigned char>& data)
{
  if (&data != &mData)
    mData = data;
}

VelUIFileSpecMimeData::VelUIFileSpecMimeData() : VelUIMimeData(kMimeTypeUriList) {}
VelUIFileSpecMimeData::~VelUIFileSpecMimeData() = default;

void VelUIFileSpecMimeData::AddFileSpec(const VelSys::FileSpec& file)
{
  VelSys::FileSpecURL url;
  if (url.ConvertFromFileSpec(file))
    mURLs.push_back(url);
}

void VelUIFileSpecMimeData::AddFileSpecURL(const VelSys::FileSpecURL& url) { mURLs.push_back(url); }

std::vector<unsigned char> VelUIFileSpecMimeData::GetData() const
{
  std::vector<unsigned char> bytes;
  for (const VelSys::FileSpecURL& url : mURLs) {
    const std::string line = VelSys::Core::CreatePlatformCStringFromUTF8String(url.GetFullPath());
    bytes.insert(bytes.end(), line.begin(), line.end());
    // The last line gets its line feed too, so two URLs give two line feeds.
    bytes.push_back(0x0A);
  }
  return bytes;
}

void VelUIFileSpecMimeData::SetData(const std::vector<unsigned char>& data)
{
  // The former URLs go even when no line of the new data is valid.
  mURLs.clear();
  std::istringstream lines(std::string(data.begin(), data.end()));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty())
      continue;
    VelSys::FileSpecURL url(line);
    if (url.IsValid())
      mURLs.push_back(url);
  }
}

VelUIPointerMimeData::VelUIPointerMimeData(const void* pointer) : VelUIMimeData(kMimeTypePointer), mPointer(pointer) {}

std::vector<unsigned char> VelUIPointerMimeData::GetData() const
{
  std::vector<unsigned char> bytes(sizeof mPointer);
  // Copies the address itself, not what it points to.
  std::memcpy(bytes.data(), &mPointer, sizeof mPointer);
  return bytes;
}

void VelUIPointerMimeData::SetData(const std::vector<unsigned char>& data)
{
  if (data.size() == sizeof mPointer)
    std::memcpy(&mPointer, data.data(), sizeof mPointer);
}

} // namespace VelUI
