/*
 * Rebuilds a "server:path" text as a URL when a protocol is given, and hands any other text whole
 * to FileSpecURL.
 */
#include "VelGenLib/PathToURL.h"

#include "VelSys/FileSpecURL.h"

namespace VelGen {

bool PathToURL(const std::string& path, const std::string& protocol, VelSys::FileSpecURL& url)
{
  if (path.empty()) {
    url = VelSys::FileSpecURL();
    return false;
  }
  const std::size_t colon = path.find(':');
  const bool isURL = colon != std::string::npos && path.compare(colon, 3, "://") == 0;
  // A leading ':' names no server, and a leading '<' marks a template, so neither takes this
  // branch.
  if (!protocol.empty() && !isURL && colon != std::string::npos && colon > 0 && path[0] != '<') {
    std::string text = protocol + "://" + path.substr(0, colon);
    std::size_t start = colon + 1;
    while (start <= path.size()) {
      std::size_t end = path.find('/', start);
      if (end == std::string::npos)
        end = path.size();
      const std::string part = path.substr(start, end - start);
      if (!part.empty())
        text += "/" + VelSys::FileSpecURL::EncodePathPart(part);
      else if (end == path.size() && text.back() != '/')
        text += "/";  // a trailing '/' keeps the folder form
      start = end + 1;
    }
    url = VelSys::FileSpecURL(text);
    return url.IsValid();
  }
  url = VelSys::FileSpecURL(path, true);
  return url.IsValid();
}

} // namespace VelGen
