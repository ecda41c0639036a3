#include "VelUI/Core/VelUIResources.h"
#include "VelUI/Core/VelUILocalization.h"

namespace VelUI::VelUIResources {

namespace {

// The look-up answers only a file that exists.
bool FindFile(VelSys::FileSpec& out, const std::string& fileName)
{
  VelSys::FileSpec spec = VelUILocalization::GetFileSpec(fileName, std::string());
  if (!spec.IsValid())
    return false;
  out = spec;
  return true;
}

} // namespace

std::string GetResourceFileName(const char* name, const char* prefix)
{
  std::string fileName = prefix && *prefix ? std::string(prefix) + "_" : std::string("App_");
  if (name)
    fileName += name;
  return fileName;
}

std::string GetImageResourceFileName(const char* name, const char* prefix)
{
  return GetResourceFileName(name, prefix) + ".png";
}

bool GetResourceSpec(VelSys::FileSpec& out, const char* name, const char* prefix)
{
  return FindFile(out, GetResourceFileName(name, prefix));
}

bool CheckResourceSpec(const char* name, const char* prefix)
{
  VelSys::FileSpec spec;
  return FindFile(spec, GetResourceFileName(name, prefix));
}

bool GetImageResourceSpec(VelSys::FileSpec& out, const char* name, const char* prefix)
{
  return FindFile(out, GetImageResourceFileName(name, prefix));
}

bool CheckImageResourceSpec(const char* name, const char* prefix)
{
  VelSys::FileSpec spec;
  return FindFile(spec, GetImageResourceFileName(name, prefix));
}

} // namespace VelUI::VelUIResources
