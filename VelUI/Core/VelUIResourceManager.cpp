#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/SimplePNGReader.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResources.h"
#include "VelSys/FileSpec.h"
#include <memory>

namespace VelUI {

VelUIDrawingImage* ReadPNGImage(const VelSys::FileSpec& file)
{
  SimplePNGReader reader(file);
  if (!reader.IsSuccessful() || !reader.GetPixels())
    return nullptr;
  auto image = std::make_unique<VelUIDrawingImage>();
  const unsigned long length = static_cast<unsigned long>(reader.GetWidth()) * 4 * reader.GetHeight();
  if (!image->SetImagePixels(reader.GetPixels(), length, VelUIDrawingImage::kFormatARGB, reader.GetWidth(),
                             reader.GetHeight()))
    return nullptr;
  return image.release();
}

ImageResourceCache::~ImageResourceCache()
{
  for (auto& [key, entry] : mEntries)
    delete entry.image;
}

std::string ImageResourceCache::MakeKey(const char* name, const char* prefix)
{
  return VelUIResources::GetResourceFileName(name, prefix);
}

bool ImageResourceCache::CheckImageData(const char* name, const char* prefix) const
{
  return mEntries.count(MakeKey(name, prefix)) != 0 || VelUIResources::CheckImageResourceSpec(name, prefix);
}

VelUIDrawingImage* ImageResourceCache::GetImageData(const char* name, const char* prefix)
{
  const std::string key = MakeKey(name, prefix);
  if (auto found = mEntries.find(key); found != mEntries.end()) {
    ++found->second.referenceCount;
    return found->second.image;
  }
  VelSys::FileSpec file;
  if (!VelUIResources::GetImageResourceSpec(file, name, prefix))
    return nullptr;
  VelUIDrawingImage* image = ReadPNGImage(file);
  if (image)
    mEntries[key] = ImageResourceCacheEntry{image, 1};
  return image;
}

void ImageResourceCache::CacheImageData(const char* name, const char* prefix, const VelUIDrawingImage* image)
{
  mEntries[MakeKey(name, prefix)] = ImageResourceCacheEntry{const_cast<VelUIDrawingImage*>(image), 1};
}

void ImageResourceCache::ReleaseImageData(const VelUIDrawingImage* image)
{
  for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
    if (it->second.image != image)
      continue;
    if (--it->second.referenceCount <= 0) {
      delete it->second.image;
      mEntries.erase(it);
    }
    return;
  }
}

int ImageResourceCache::GetReferenceCount(const char* name, const char* prefix) const
{
  const auto found = mEntries.find(MakeKey(name, prefix));
  return found == mEntries.end() ? 0 : found->second.referenceCount;
}

VelUIResourceManager* VelUIResourceManager::Instance()
{
  static VelUIResourceManager manager;
  return &manager;
}

VelUIResourceManager::~VelUIResourceManager() = default;

namespace {

VelUIResourceManager::PlatformImageProvider& InstalledProvider()
{
  static VelUIResourceManager::PlatformImageProvider provider;
  return provider;
}

} // namespace

void VelUIResourceManager::SetPlatformImageProvider(PlatformImageProvider provider)
{
  InstalledProvider() = std::move(provider);
}

VelUIDrawingImage* VelUIResourceManager::GetImage(const std::string& name, const std::string& prefix) const
{
  if (mCache.GetReferenceCount(name.c_str(), prefix.c_str()) == 0 && InstalledProvider()) {
    if (VelUIDrawingImage* provided = InstalledProvider()(name, prefix)) {
      mCache.CacheImageData(name.c_str(), prefix.c_str(), provided);
      return provided;
    }
  }
  return mCache.GetImageData(name.c_str(), prefix.c_str()); // null when there is no such picture
}

void VelUIResourceManager::CacheImage(const VelUIDrawingImage* image, const std::string& name, const std::string& prefix)
{
  if (image)
    mCache.CacheImageData(name.c_str(), prefix.c_str(), image);
}

void VelUIResourceManager::ReleaseImage(const VelUIDrawingImage* image) { mCache.ReleaseImageData(image); }

} // namespace VelUI
