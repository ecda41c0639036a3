#include "VelSys/FileSpec.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace VelSys {

namespace {

// Splits at '/' and resolves "." and ".." by name; the result starts with '/' and has no
// trailing '/' except for the root.
std::string NormalisePath(const std::string& path)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  if (parts.empty())
    return "/";
  std::string result;
  for (const std::string& part : parts)
    result += "/" + part;
  return result;
}

std::string CurrentFolder()
{
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE)
      return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool IsPlainName(const std::string& name)
{
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Where the extension's dot is, or npos; a leading dot does not start an extension.
size_t ExtensionDot(const std::string& name)
{
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0)
    return std::string::npos;
  return dot;
}

} // namespace

FileSpec::FileSpec(const Uni16String& path) : FileSpec(FromPath(UTF8FromUni16String(path))) {}

FileSpec FileSpec::FromPath(const std::string& utf8Path)
{
  FileSpec spec;
  if (utf8Path.empty() || utf8Path.find('\0') != std::string::npos)
    return spec;
  if (utf8Path.front() == '/') {
    spec.mPath = NormalisePath(utf8Path);
  } else {
    const std::string folder = CurrentFolder();
    if (folder.empty())
      return spec;
    spec.mPath = NormalisePath(folder + "/" + utf8Path);
  }
  return spec;
}

bool FileSpec::DoesExist() const
{
  struct stat info;
  return IsValid() && stat(mPath.c_str(), &info) == 0;
}

bool FileSpec::IsFolder() const
{
  struct stat info;
  return IsValid() && stat(mPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSpec::IsFile() const
{
  struct stat info;
  return IsValid() && stat(mPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileSpec::IsAlias() const
{
  struct stat info;
  return IsValid() && lstat(mPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

Uni16String FileSpec::GetFullPath() const
{
  return Uni16StringFromUTF8(mPath);
}

bool FileSpec::GetFullPath(Uni16String& path) const
{
  if (!IsValid())
    return false;
  path = GetFullPath();
  return true;
}

std::string FileSpec::GetNameUTF8() const
{
  if (!IsValid())
    return {};
  if (mPath == "/")
    return mPath;
  return mPath.substr(mPath.rfind('/') + 1);
}

Uni16String FileSpec::GetName() const
{
  return Uni16StringFromUTF8(GetNameUTF8());
}

std::string FileSpec::GetExtension() const
{
  if (!IsValid() || mPath == "/")
    return {};
  const std::string name = GetNameUTF8();
  const size_t dot = ExtensionDot(name);
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

void FileSpec::SetExtension(const std::string& extension)
{
  if (!IsValid() || mPath == "/" || extension.find('/') != std::string::npos ||
      extension.find('\0') != std::string::npos)
    return;
  const size_t nameStart = mPath.rfind('/') + 1;
  const size_t dot = ExtensionDot(mPath.substr(nameStart));
  if (dot != std::string::npos)
    mPath.erase(nameStart + dot);
  if (!extension.empty())
    mPath += "." + extension;
}

FileSpec FileSpec::GetParent() const
{
  FileSpec parent(*this);
  if (!parent.ToParent())
    parent.MakeInvalid();
  return parent;
}

FileSpec FileSpec::GetChild(const std::string& utf8Name) const
{
  FileSpec child;
  if (!IsValid() || utf8Name.empty() || utf8Name.front() == '/' || utf8Name.find('\0') != std::string::npos)
    return child;
  size_t start = 0;
  while (start <= utf8Name.size()) {
    size_t end = utf8Name.find('/', start);
    if (end == std::string::npos)
      end = utf8Name.size();
    if (utf8Name.compare(start, end - start, "..") == 0)
      return child;
    start = end + 1;
  }
  child.mPath = NormalisePath(mPath + "/" + utf8Name);
  if (child.mPath == mPath)                            // "." or "./" names this folder, not a child
    child.MakeInvalid();
  return child;
}

bool FileSpec::ToParent()
{
  if (!IsValid() || mPath == "/")
    return false;
  const size_t slash = mPath.rfind('/');
  mPath = slash == 0 ? std::string("/") : mPath.substr(0, slash);
  return true;
}

bool FileSpec::ToChild(const std::string& utf8Name, bool create)
{
  if (!IsValid() || !IsPlainName(utf8Name))
    return false;
  const FileSpec child = GetChild(utf8Name);
  if (!child.IsFolder()) {
    if (!create || child.DoesExist() || mkdir(child.mPath.c_str(), 0777) != 0 || !child.IsFolder())
      return false;
  }
  *this = child;
  return true;
}

bool FileSpec::ToChild(const Uni16String& name, bool create)
{
  return ToChild(UTF8FromUni16String(name), create);
}

bool FileSpec::ToFile(const std::string& utf8Name)
{
  if (!IsValid() || !IsPlainName(utf8Name))
    return false;
  *this = GetChild(utf8Name);
  return true;
}

bool FileSpec::ToFile(const Uni16String& name)
{
  return ToFile(UTF8FromUni16String(name));
}

} // namespace VelSys
