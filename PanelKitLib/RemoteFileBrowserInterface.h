#pragma once
// The server browser that the host program lends to remote path fields, and the file a
// dropped URI list offers to such a field.
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/Uni16String.h"

#include <string>
#include <vector>

namespace StepKernel {
class FileProperty;
}

namespace VelUI {
class VelUIModalizableObject;
class VelUIModalizableObjectNotifier;
class VelUIWindow;
} // namespace VelUI

// What the browser lets the user pick.
enum SelectionType { kSelectFile = 0, kSelectFolder = 1 };

namespace Halix {

// Implemented by the host. Made with window-layer word 0x308, BrowseURL runs the browser
// application-modally and returns after it closed; with 0x307 it shows the browser as a sheet
// of `host` (telling `notifier` of the close) and returns at once.
class RemoteFileBrowserInterface {
public:
  virtual ~RemoteFileBrowserInterface() = default;
  virtual void SetFilterOnExtension(const std::string& extension) = 0;
  virtual void BrowseURL(SelectionType type, const StepKernel::FileProperty& start, VelUI::VelUIModalizableObject* host,
                         VelUI::VelUIModalizableObjectNotifier* notifier) = 0;
  virtual bool UserSelectedFile() const = 0;
  virtual std::string GetSelectedFile() const = 0;
  virtual std::string GetSelectedFileRelative() const = 0;
  virtual void GetSelectedURL(StepKernel::FileProperty& property) const = 0;
  virtual void SetMessage(const Uni16String& message) = 0;
  virtual VelUI::VelUIWindow* GetWindow() const = 0;
};

// The first URL that names a local file, and with `filter` (written with its dot, ".ink") the
// first whose extension equals the filter, case included. Invalid when none qualifies.
VelSys::FileSpec FindFileInUriList(const std::vector<VelSys::FileSpecURL>& urls, const std::string& filter);

} // namespace Halix
