#include "VelSys/FileSpecURL.h"
#include "VelSys/FileSpecSupport.h"
#include "VelSys/FileTesting.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <tuple>

namespace VelSys {

namespace {

bool IsUnreserved(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool IsSubDelimiter(unsigned char c)
{
  return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' ||
         c == ',' || c == ';' || c == '=';
}

std::string Encode(const std::string& text, const char* alsoKept)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c) || IsSubDelimiter(c) || (c != 0 && std::strchr(alsoKept, c))) {
      result += ch;
    } else {
      result += '%';
      result += kHex[c >> 4];
      result += kHex[c & 15];
    }
  }
  return result;
}

int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool IsUTF8(const std::string& text)
{
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= text.size())
      return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (next & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

std::string ToLowerASCII(std::string text)
{
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsScheme(const std::string& text)
{
  // Two characters at least, so that a drive letter ("C:") is not taken for one.
  if (text.size() < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

std::vector<std::string> SplitPath(const std::string& path)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  // Empty parts inside the path ("a//b") carry nothing; only a trailing one marks a folder.
  std::vector<std::string> result;
  for (size_t i = 0; i < parts.size(); ++i)
    if (!parts[i].empty() || i + 1 == parts.size())
      result.push_back(parts[i]);
  return result;
}

// Test seams.
std::mutex gSeamMutex;
std::string gMountTable;
std::string gGvfsFolder;

std::string MountTablePath()
{
  std::lock_guard lock(gSeamMutex);
  return gMountTable.empty() ? std::string("/proc/self/mounts") : gMountTable;
}

std::string GvfsFolder()
{
  {
    std::lock_guard lock(gSeamMutex);
    if (!gGvfsFolder.empty())
      return gGvfsFolder;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && runtime[0] == '/' ? std::string(runtime) + "/gvfs" : std::string();
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
  return ToLowerASCII(a) == ToLowerASCII(b);
}

// Where the share //node/share is mounted on this machine, or "".
std::string FindShareMount(const std::string& node, const std::string& share)
{
  for (const FileSpecSupport::ShareMount& mount : FileSpecSupport::ReadShareMounts(MountTablePath())) {
    if (EqualIgnoringCase(mount.source, "//" + node + "/" + share))
      return mount.target;
  }

  const std::string gvfs = GvfsFolder();
  if (gvfs.empty())
    return {};
  DIR* folder = opendir(gvfs.c_str());
  if (!folder)
    return {};
  std::string found;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    const std::string prefix = "smb-share:";
    if (name.compare(0, prefix.size(), prefix) != 0)
      continue;
    std::string server, shareName;
    std::istringstream pairs(name.substr(prefix.size()));
    std::string pair;
    while (std::getline(pairs, pair, ',')) {
      const size_t equals = pair.find('=');
      if (equals == std::string::npos)
        continue;
      std::string value;
      if (!FileSpecURL::Decode(pair.substr(equals + 1), value))
        continue;
      if (pair.compare(0, equals, "server") == 0)
        server = value;
      else if (pair.compare(0, equals, "share") == 0)
        shareName = value;
    }
    if (EqualIgnoringCase(server, node) && EqualIgnoringCase(shareName, share)) {
      found = gvfs + "/" + name;
      break;
    }
  }
  closedir(folder);
  return found;
}

} // namespace

namespace Testing {

void SetMountTable(const std::string& path)
{
  std::lock_guard lock(gSeamMutex);
  gMountTable = path;
}

void SetGvfsFolder(const std::string& path)
{
  std::lock_guard lock(gSeamMutex);
  gGvfsFolder = path;
}

std::string GetMountTable() { return MountTablePath(); }

} // namespace Testing

std::string FileSpecURL::EncodePathPart(const std::string& utf8)
{
  return Encode(utf8, ":@");
}

bool FileSpecURL::Decode(const std::string& text, std::string& utf8)
{
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      result += text[i];
      continue;
    }
    if (i + 2 >= text.size())
      return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0))
      return false;
    result += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (!IsUTF8(result))
    return false;
  utf8 = std::move(result);
  return true;
}

Uni16String FileSpecURL::DecodeToUni16(const std::string& text)
{
  std::string utf8;
  return Decode(text, utf8) ? Uni16StringFromUTF8(utf8) : Uni16String();
}

FileSpecURL::FileSpecURL(const std::string& utf8Text, bool lenient)
{
  Parse(utf8Text, lenient);
}

FileSpecURL::FileSpecURL(const char* utf8Text, bool lenient)
{
  Parse(utf8Text ? std::string(utf8Text) : std::string(), lenient);
}

FileSpecURL::FileSpecURL(const Uni16String& text, bool lenient)
{
  Parse(UTF8FromUni16String(text), lenient);
}

FileSpecURL::FileSpecURL(const Uni16Char* text, bool lenient)
{
  Parse(text ? UTF8FromUni16String(Uni16String(text, std::char_traits<char16_t>::length(text))) : std::string(),
        lenient);
}

FileSpecURL::FileSpecURL(const FileSpec& spec)
{
  ConvertFromFileSpec(spec);
}

void FileSpecURL::MakeInvalid()
{
  *this = FileSpecURL();
}

void FileSpecURL::Parse(std::string text, bool lenient)
{
  MakeInvalid();
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  if (text.empty() || !IsUTF8(text))
    return;
  if (std::any_of(text.begin(), text.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
      }))
    return;

  const size_t colon = text.find(':');
  bool hasScheme = colon != std::string::npos && colon < text.find('/') && IsScheme(text.substr(0, colon));
  // Leniently, "Jobs: final" stays a name: only "scheme:/..." is taken for a URL.
  if (hasScheme && lenient && text.compare(colon + 1, 1, "/") != 0)
    hasScheme = false;
  if (!hasScheme) {
    if (!lenient)
      return;
    // A plain path or name, taken literally.
    if (text.front() == '/') {
      mProtocol = "file";
      mHasAuthority = true;
    }
    mAbsolute = text.front() == '/';
    mParts = SplitPath(mAbsolute ? text.substr(1) : text);
    mValid = true;
    Rebuild();
    return;
  }

  std::string protocol = ToLowerASCII(text.substr(0, colon));
  std::string rest = text.substr(colon + 1);
  std::string user, password, node, port;
  bool hasAuthority = false;
  if (rest.compare(0, 2, "//") == 0) {
    hasAuthority = true;
    const size_t authorityEnd = rest.find_first_of("/?#", 2);
    std::string authority = rest.substr(2, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - 2);
    rest = authorityEnd == std::string::npos ? std::string() : rest.substr(authorityEnd);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) {
      const std::string userInfo = authority.substr(0, at);
      authority = authority.substr(at + 1);
      const size_t separator = userInfo.find(':');
      if (!Decode(userInfo.substr(0, separator), user))
        return;
      if (separator != std::string::npos && !Decode(userInfo.substr(separator + 1), password))
        return;
    }
    std::string host = authority;
    if (!authority.empty() && authority.front() == '[') {
      const size_t close = authority.find(']');
      if (close == std::string::npos)
        return;
      host = authority.substr(0, close + 1);
      const std::string after = authority.substr(close + 1);
      if (!after.empty()) {
        if (after.front() != ':')
          return;
        port = after.substr(1);
      }
    } else {
      const size_t portColon = authority.rfind(':');
      if (portColon != std::string::npos) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
      }
    }
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) || port.size() > 5)
      return;
    if (!host.empty() && host.front() == '[') {
      // An IPv6 literal: hexadecimal digits, colons and dots between the brackets.
      if (host.size() < 3 || !std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
          }))
        return;
      node = host;
    } else if (!Decode(host, node) || node.find_first_of("/?#@:[] ") != std::string::npos) {
      return;
    }
    if (protocol == "file" && EqualIgnoringCase(node, "localhost"))
      node.clear();
  }
  if ((protocol == "smb" || protocol == "afp") && node.empty())
    return;
  if (!hasAuthority && rest.empty())                    // "scheme:" names nothing
    return;

  const size_t suffixStart = rest.find_first_of("?#");
  std::string path = rest.substr(0, suffixStart);
  std::string suffix = suffixStart == std::string::npos ? std::string() : rest.substr(suffixStart);
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string> parts;
  if (!path.empty())
    parts = SplitPath(absolute ? path.substr(1) : path);
  if (hasAuthority && !absolute && !parts.empty())
    return;
  for (std::string& part : parts)
    if (!Decode(part, part))
      return;
  if (protocol == "file" && parts.empty())
    return;

  mProtocol = std::move(protocol);
  mHasAuthority = hasAuthority;
  mAbsolute = absolute;
  mUser = std::move(user);
  mPassword = std::move(password);
  mNode = std::move(node);
  mPort = std::move(port);
  mParts = std::move(parts);
  mSuffix = std::move(suffix);
  mValid = true;
  Rebuild();
}

void FileSpecURL::Rebuild()
{
  mText.clear();
  if (!mValid)
    return;
  if (mProtocol.empty()) {                              // a plain reference keeps its literal text
    if (mAbsolute)
      mText += '/';
    for (size_t i = 0; i < mParts.size(); ++i)
      mText += (i ? "/" : "") + mParts[i];
    return;
  }
  mText = mProtocol + ":";
  if (mHasAuthority) {
    mText += "//";
    if (!mUser.empty())
      mText += Encode(mUser, "") + "@";
    mText += Encode(mNode, ":[]");
    if (!mPort.empty())
      mText += ":" + mPort;
  }
  if (mAbsolute)
    mText += '/';
  for (size_t i = 0; i < mParts.size(); ++i)
    mText += (i ? "/" : "") + EncodePathPart(mParts[i]);
  mText += mSuffix;
}

Uni16String FileSpecURL::GetDisplayText() const
{
  if (!mValid)
    return {};
  std::string text;
  if (!mProtocol.empty()) {
    text = mProtocol + ":";
    if (mHasAuthority) {
      text += "//";
      if (!mUser.empty())
        text += mUser + "@";
      text += mNode;
      if (!mPort.empty())
        text += ":" + mPort;
    }
  }
  if (mAbsolute)
    text += '/';
  for (size_t i = 0; i < mParts.size(); ++i)
    text += (i ? "/" : "") + mParts[i];
  return Uni16StringFromUTF8(text);
}

bool FileSpecURL::ConvertFromFileSpec(const FileSpec& spec)
{
  MakeInvalid();
  if (!spec.IsValid())
    return false;
  mProtocol = "file";
  mHasAuthority = true;
  mAbsolute = true;
  const std::string& path = spec.GetPath();
  mParts = SplitPath(path.substr(1));
  if (path != "/" && spec.IsFolder())
    mParts.emplace_back();
  mValid = true;
  Rebuild();
  return true;
}

bool FileSpecURL::ConvertToFileSpec(FileSpec& spec, bool /*mountIfNeeded*/) const
{
  if (!mValid || !mAbsolute)
    return false;
  std::string root;
  size_t first = 0;
  if (mProtocol == "file") {
    if (!mNode.empty())
      return false;
  } else if (mProtocol == "smb") {
    if (mParts.empty() || mParts[0].empty() || mParts[0].find('/') != std::string::npos)
      return false;
    root = FindShareMount(mNode, mParts[0]);
    if (root.empty())
      return false;
    first = 1;
  } else {
    return false;
  }
  std::string path = root;
  for (size_t i = first; i < mParts.size(); ++i) {
    if (mParts[i].find('/') != std::string::npos)      // an escaped slash names no local file
      return false;
    path += "/" + mParts[i];
  }
  FileSpec result = FileSpec::FromPath(path.empty() ? std::string("/") : path);
  if (!result.IsValid())
    return false;
  spec = result;
  return true;
}

bool FileSpecURL::SetProtocol(const std::string& scheme)
{
  if (!mValid || !IsScheme(scheme))
    return false;
  mProtocol = ToLowerASCII(scheme);
  Rebuild();
  return true;
}

bool FileSpecURL::SetProtocol(const Uni16String& scheme)
{
  return SetProtocol(UTF8FromUni16String(scheme));
}

Uni16String FileSpecURL::GetNodeName() const
{
  return Uni16StringFromUTF8(mNode);
}

Uni16String FileSpecURL::GetUserName() const
{
  return Uni16StringFromUTF8(mUser);
}

void FileSpecURL::SetUserName(const Uni16String& user)
{
  if (!mValid)
    return;
  mUser = UTF8FromUni16String(user);
  Rebuild();
}

Uni16String FileSpecURL::GetPassword() const
{
  return Uni16StringFromUTF8(mPassword);
}

void FileSpecURL::SetPassword(const Uni16String& password)
{
  if (!mValid)
    return;
  mPassword = UTF8FromUni16String(password);
}

Uni16String FileSpecURL::GetPathPart(int index) const
{
  return Uni16StringFromUTF8(GetPathPartUTF8(index));
}

std::string FileSpecURL::GetPathPartUTF8(int index) const
{
  if (index < 0 || index >= GetNumberOfPathParts())
    return {};
  return mParts[static_cast<size_t>(index)];
}

Uni16String FileSpecURL::GetName() const
{
  for (auto part = mParts.rbegin(); part != mParts.rend(); ++part)
    if (!part->empty())
      return Uni16StringFromUTF8(*part);
  return {};
}

void FileSpecURL::SetName(const Uni16String& name)
{
  if (!mValid)
    return;
  if (mParts.empty())
    mAbsolute = mAbsolute || mHasAuthority;
  if (mParts.empty())
    mParts.emplace_back();
  mParts.back() = UTF8FromUni16String(name);
  Rebuild();
}

bool FileSpecURL::ToParent()
{
  if (!mValid)
    return false;
  std::vector<std::string> parts = mParts;
  if (!parts.empty() && parts.back().empty())
    parts.pop_back();
  if (parts.empty())
    return false;
  parts.back().clear();
  mParts = std::move(parts);
  Rebuild();
  return true;
}

bool FileSpecURL::ToChild(const Uni16String& name, bool isFolder)
{
  if (!mValid || name.empty())
    return false;
  if (!mParts.empty() && mParts.back().empty())
    mParts.pop_back();
  if (mHasAuthority)
    mAbsolute = true;
  mParts.push_back(UTF8FromUni16String(name));
  if (isFolder)
    mParts.emplace_back();
  Rebuild();
  return true;
}

bool FileSpecURL::operator==(const FileSpecURL& other) const
{
  if (!mValid || !other.mValid)
    return mValid == other.mValid;
  return mProtocol == other.mProtocol && mHasAuthority == other.mHasAuthority && mAbsolute == other.mAbsolute &&
         mUser == other.mUser && mPassword == other.mPassword && EqualIgnoringCase(mNode, other.mNode) &&
         mPort == other.mPort && mParts == other.mParts && mSuffix == other.mSuffix;
}

bool FileSpecURL::operator<(const FileSpecURL& other) const
{
  if (!mValid || !other.mValid)
    return mValid < other.mValid;
  return std::forward_as_tuple(mProtocol, ToLowerASCII(mNode), mUser, mPassword, mPort, mParts, mSuffix, mAbsolute,
                               mHasAuthority) < std::forward_as_tuple(other.mProtocol, ToLowerASCII(other.mNode),
                                                                      other.mUser, other.mPassword, other.mPort,
                                                                      other.mParts, other.mSuffix, other.mAbsolute,
                                                                      other.mHasAuthority);
}

} // namespace VelSys
