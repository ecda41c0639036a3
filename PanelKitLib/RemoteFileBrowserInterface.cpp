#include "PanelKitLib/RemoteFileBrowserInterface.h"

namespace Halix {

VelSys::FileSpec FindFileInUriList(const std::vector<VelSys::FileSpecURL>& urls, const std::string& filter)
{
  // Panes write the filter with its dot; file specs answer the extension without it.
  const std::string wanted = !filter.empty() && filter.front() == '.' ? filter.substr(1) : filter;
  for (const VelSys::FileSpecURL& url : urls) {
    VelSys::FileSpec spec;
    if (!url.ConvertToFileSpec(spec, false))
      continue;
    if (filter.empty() || spec.GetExtension() == wanted)
      return spec;
  }
  // A list whose files all fail the filter is refused rather than storing a file of another
  // kind.
  return VelSys::FileSpec();
}

} // namespace Halix
