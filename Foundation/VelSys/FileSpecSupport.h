#pragma once
// The server URL of a file that lives on a mounted share.
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include <string>
#include <vector>

namespace VelSys::FileSpecSupport {

// "smb://server/share/rest" for a file below a mounted smb share (a cifs, smb3 or smbfs entry of
// `mountTable`, or a desktop session's gvfs mount "…/gvfs/smb-share:server=…,share=…"), a folder
// ending in '/'; otherwise the file's own "file" URL. Invalid for an invalid spec. The first form
// reads the mount table the smb URLs are looked up in.
FileSpecURL CreateURLFromRemoteFile(const FileSpec& spec);
FileSpecURL CreateURLFromRemoteFile(const FileSpec& spec, const std::string& mountTable);

// An smb share mounted here: its source "//server/share" (no trailing '/') and its folder.
struct ShareMount {
  std::string source;
  std::string target;
};
// The cifs, smb3 and smbfs entries of a mount table, in order; none when it cannot be read.
std::vector<ShareMount> ReadShareMounts(const std::string& mountTable);

} // namespace VelSys::FileSpecSupport
