#pragma once
// The image cache of the toolkit: turns a resource name and prefix into a VelUIDrawingImage,
// decoding each PNG resource once and handing the same image to every later request. Callers
// never delete these images. Main thread only.
#include <functional>
#include <map>
#include <string>

namespace VelSys {
class FileSpec;
}

namespace VelUI {

class VelUIDrawingImage;

struct ImageResourceCacheEntry {
  VelUIDrawingImage* image = nullptr; // owned by the cache
  int referenceCount = 1;
};

class ImageResourceCache {
public:
  ImageResourceCache() = default;
  ImageResourceCache(const ImageResourceCache&) = delete;
  ImageResourceCache& operator=(const ImageResourceCache&) = delete;
  // Deletes every image still held.
  ~ImageResourceCache();

  // The prefix and "_" (or "App_" without a prefix) and the name: the file name without ".png".
  static std::string MakeKey(const char* name, const char* prefix);

  // The cached image (one more reference), else the decoded resource file (cached with one
  // reference), else null; a failed request caches nothing.
  VelUIDrawingImage* GetImageData(const char* name, const char* prefix);
  // Whether the key is cached or its resource file exists.
  bool CheckImageData(const char* name, const char* prefix) const;
  // Makes or overwrites the entry with count 1. An image the entry held before is not deleted:
  // callers may still show it.
  void CacheImageData(const char* name, const char* prefix, const VelUIDrawingImage* image);
  // One reference back; the last one deletes the image.
  void ReleaseImageData(const VelUIDrawingImage* image);

  // The entry's count, or 0 when the key is not cached.
  int GetReferenceCount(const char* name, const char* prefix) const;

private:
  std::map<std::string, ImageResourceCacheEntry> mEntries;
};

class VelUIResourceManager {
public:
  // Made on first use, destroyed at exit.
  static VelUIResourceManager* Instance();

  VelUIResourceManager() = default;
  VelUIResourceManager(const VelUIResourceManager&) = delete;
  VelUIResourceManager& operator=(const VelUIResourceManager&) = delete;
  virtual ~VelUIResourceManager();

  // A new image the desktop has for a resource (the caller owns it), or null to read the file.
  using PlatformImageProvider = std::function<VelUIDrawingImage*(const std::string& name, const std::string& prefix)>;
  // Asked before the resource file when the image is not cached; the platform layer installs
  // one that answers standard icons from the desktop's icon theme.
  static void SetPlatformImageProvider(PlatformImageProvider provider);

  // Null when the image is neither cached, nor given by the platform, nor a readable PNG
  // resource.
  VelUIDrawingImage* GetImage(const std::string& name, const std::string& prefix) const;
  // The cache takes the image under the key of name and prefix; null does nothing.
  void CacheImage(const VelUIDrawingImage* image, const std::string& name, const std::string& prefix);
  void ReleaseImage(const VelUIDrawingImage* image);
  const ImageResourceCache& GetCache() const { return mCache; }

private:
  mutable ImageResourceCache mCache;
};

// A PNG file decoded into a new format-1 image (the caller owns it); null when the file is
// missing, damaged, incomplete or too large.
VelUIDrawingImage* ReadPNGImage(const VelSys::FileSpec& file);

} // namespace VelUI
