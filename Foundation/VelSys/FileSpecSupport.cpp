#include "VelSys/FileSpecSupport.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Uni16String.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace VelSys::FileSpecSupport {

namespace {

// Mount tables escape blanks and backslashes as octal (\040).
std::string UnescapeMountField(const std::string& field)
{
  std::string result;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + i + 1, field.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; })) {
      result += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      result += field[i];
    }
  }
  return result;
}

// The rest of `path` below `root` ("" for the root itself), or false when it is not below.
bool Below(const std::string& path, std::string root, std::string& rest)
{
  while (root.size() > 1 && root.back() == '/')
    root.pop_back();
  if (path == root) {
    rest.clear();
    return true;
  }
  const std::string prefix = root == "/" ? root : root + "/";
  if (path.compare(0, prefix.size(), prefix) != 0)
    return false;
  rest = path.substr(prefix.size());
  return true;
}

// "server/share" of a gvfs mount folder name, or "".
std::string GvfsShare(const std::string& name)
{
  const std::string head = "smb-share:";
  if (name.compare(0, head.size(), head) != 0)
    return {};
  std::string server, share;
  std::istringstream keys(name.substr(head.size()));
  std::string pair;
  while (std::getline(keys, pair, ',')) {
    const auto equal = pair.find('=');
    if (equal == std::string::npos)
      continue;
    const std::string key = pair.substr(0, equal);
    std::string value;
    if (!FileSpecURL::Decode(pair.substr(equal + 1), value))
      value = pair.substr(equal + 1);
    if (key == "server")
      server = value;
    else if (key == "share")
      share = value;
  }
  return server.empty() || share.empty() ? std::string() : server + "/" + share;
}

FileSpecURL MakeURL(const std::string& serverAndShare, const std::string& rest, bool folder)
{
  std::string text = "smb://";
  std::string part;
  std::istringstream parts(serverAndShare + (rest.empty() ? "" : "/" + rest));
  bool first = true;
  while (std::getline(parts, part, '/')) {
    if (part.empty())
      continue;
    if (!first)
      text += '/';
    text += first ? part : FileSpecURL::EncodePathPart(part);
    first = false;
  }
  if (folder)
    text += '/';
  return FileSpecURL(text);
}

} // namespace

std::vector<ShareMount> ReadShareMounts(const std::string& mountTable)
{
  std::vector<ShareMount> mounts;
  std::ifstream table(mountTable);
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string source, target, type;
    if (!(fields >> source >> target >> type))
      continue;
    if (type != "cifs" && type != "smb3" && type != "smbfs")
      continue;
    source = UnescapeMountField(source);
    while (source.size() > 2 && source.back() == '/')
      source.pop_back();
    mounts.push_back({source, UnescapeMountField(target)});
  }
  return mounts;
}

FileSpecURL CreateURLFromRemoteFile(const FileSpec& spec, const std::string& mountTable)
{
  if (!spec.IsValid())
    return {};
  const std::string path = UTF8FromUni16String(spec.GetFullPath());
  std::string rest;

  std::string bestShare, bestRest;
  size_t bestLength = 0;
  for (const ShareMount& mount : ReadShareMounts(mountTable)) {
    if (mount.source.size() < 3 || mount.source.compare(0, 2, "//") != 0 || !Below(path, mount.target, rest))
      continue;
    // The deepest mount holds the file.
    if (mount.target.size() >= bestLength) {
      bestLength = mount.target.size();
      bestShare = mount.source.substr(2);
      bestRest = rest;
    }
  }
  if (!bestShare.empty())
    return MakeURL(bestShare, bestRest, spec.IsFolder());

  // A desktop session's share: …/gvfs/smb-share:server=…,share=…/rest
  const auto gvfs = path.find("/gvfs/smb-share:");
  if (gvfs != std::string::npos) {
    const size_t nameStart = gvfs + 6;
    const size_t slash = path.find('/', nameStart);
    const std::string share = GvfsShare(path.substr(nameStart, slash == std::string::npos ? std::string::npos : slash - nameStart));
    if (!share.empty())
      return MakeURL(share, slash == std::string::npos ? std::string() : path.substr(slash + 1), spec.IsFolder());
  }
  return FileSpecURL(spec);
}

FileSpecURL CreateURLFromRemoteFile(const FileSpec& spec) { return CreateURLFromRemoteFile(spec, Testing::GetMountTable()); }

} // namespace VelSys::FileSpecSupport
