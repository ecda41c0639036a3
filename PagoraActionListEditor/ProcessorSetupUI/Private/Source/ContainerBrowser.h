#pragma once
// The server browser of the path fields and the template editor: a window over the workflow
// server's job containers and their folders, with the folders above the shown one in a popup,
// the shown folder's content in a list, NEW FOLDER, CANCEL and SELECT. Made with the layer word
// 0x308 it runs application-modally inside BrowseURL; with 0x307 it is shown as a sheet of the
// caller and BrowseURL returns at once.
#include "PanelKitLib/RemoteFileBrowserInterface.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/Uni16String.h"

#include <string>

namespace VelUI {
class VelUIPaneButton;
class VelUIPanePopup;
class VelUIPaneStaticText;
class VelUIPaneTreeView;
} // namespace VelUI

class ContainerBrowser : public Halix::RemoteFileBrowserInterface {
public:
  // `id` 0 stands for 'AXbr'.
  ContainerBrowser(unsigned int layer, unsigned int id);
  // The window goes to the toolkit's delayed deletion.
  ~ContainerBrowser() override;

  // Every file is listed whatever its extension.
  void SetFilterOnExtension(const std::string& extension) override;
  void BrowseURL(SelectionType type, const StepKernel::FileProperty& start, VelUI::VelUIModalizableObject* host,
                 VelUI::VelUIModalizableObjectNotifier* notifier) override;
  bool UserSelectedFile() const override;
  // The chosen URL's generic path; a folder's ends with "/".
  std::string GetSelectedFile() const override;
  std::string GetSelectedFileRelative() const override;
  void GetSelectedURL(StepKernel::FileProperty& property) const override;
  void SetMessage(const Uni16String& message) override;
  VelUI::VelUIWindow* GetWindow() const override;

  // The window's parts, for tests that drive them.
  VelUI::VelUIPanePopup* GetDirectoryPopup() const;
  VelUI::VelUIPaneTreeView* GetTreeView() const;
  VelUI::VelUIPaneButton* GetSelectButton() const;
  VelUI::VelUIPaneButton* GetCancelButton() const;
  VelUI::VelUIPaneButton* GetNewFolderButton() const;
  // The line that says the server cannot be reached (hidden while it answers).
  VelUI::VelUIPaneStaticText* GetServerStatusText() const;

private:
  class Window;

  VelSys::FileSpecURL mResultURL;
  Uni16String mMessage;
  unsigned int mLayer;
  Window* mWindow;
  SelectionType mSelectionType = kSelectFile;
};

// The module's factory for the path fields' hook: a new browser for the layer word; the caller
// owns it.
class HalixRemoteEditPath;
Halix::RemoteFileBrowserInterface* CreateContainerBrowser(HalixRemoteEditPath* path, unsigned int layer);
