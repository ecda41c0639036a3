#pragma once
// A server browser for tests: each browse hands out the next folder of a script; with none left
// it answers as a cancelled browse. Installed through HalixRemoteEditPath's browser handler.
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/RemoteFileBrowserInterface.h"
#include "VelSys/FileSpecURL.h"

#include <string>
#include <vector>

namespace FrameworkTest {

// The folders the next browses hand out, first first.
inline std::vector<std::string>& BrowsedFolders()
{
  static std::vector<std::string> folders;
  return folders;
}

class ScriptedServerBrowser : public Halix::RemoteFileBrowserInterface {
public:
  void SetFilterOnExtension(const std::string&) override {}
  void BrowseURL(SelectionType, const StepKernel::FileProperty&, VelUI::VelUIModalizableObject*,
                 VelUI::VelUIModalizableObjectNotifier*) override
  {
    if (!BrowsedFolders().empty()) {
      mSelected = BrowsedFolders().front();
      BrowsedFolders().erase(BrowsedFolders().begin());
    }
  }
  bool UserSelectedFile() const override { return !mSelected.empty(); }
  std::string GetSelectedFile() const override { return mSelected; }
  std::string GetSelectedFileRelative() const override { return mSelected; }
  void GetSelectedURL(StepKernel::FileProperty& property) const override
  {
    property.SetURL(VelSys::FileSpecURL(mSelected));
  }
  void SetMessage(const Uni16String&) override {}
  VelUI::VelUIWindow* GetWindow() const override { return nullptr; }

private:
  std::string mSelected;
};

// Installs the scripted browser for every remote path field, with an empty script.
inline void InstallScriptedServerBrowser()
{
  BrowsedFolders().clear();
  HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = [](HalixRemoteEditPath*, unsigned int)
    -> Halix::RemoteFileBrowserInterface* { return new ScriptedServerBrowser; };
}

} // namespace FrameworkTest
