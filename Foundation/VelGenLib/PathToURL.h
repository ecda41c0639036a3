#pragma once
// Paths typed by the operator as URLs.
#include <string>

namespace VelSys {
class FileSpecURL;
}

namespace VelGen {

// Makes `url` from a UTF-8 path and a protocol ("smb", or empty):
// - a text that already is a URL ("smb://server/share/dir") is taken as it is;
// - with a protocol, "server:share/dir" (also "server:/share/dir") is that server's path,
//   each part percent-encoded: "smb://server/share/dir";
// - otherwise an absolute path is a local file ("/a b" gives "file:///a%20b") and any other
//   text (a template such as "<jobfolder/>") a plain reference kept as it is.
// Answers whether `url` is valid; an empty path gives the invalid URL.
bool PathToURL(const std::string& path, const std::string& protocol, VelSys::FileSpecURL& url);

} // namespace VelGen
