#pragma once
// Makes the platform halves of the standard dialogs: the file browser's (which is also the
// browser window's half) and the colour picker's. The platform layer, or a test, installs one.
#include <memory>

namespace VelUI {

class VelUIColorPicker;
class VelUIColorPickerImp;
class VelUIFileBrowser;
class VelUIWindowImp;

class VelUIDialogImpFactory {
public:
  virtual ~VelUIDialogImpFactory();

  // The installed factory; throws std::logic_error when none is installed.
  static VelUIDialogImpFactory* Instance();
  // Not owned; null uninstalls.
  static void SetInstance(VelUIDialogImpFactory* factory);
  static VelUIDialogImpFactory* GetInstalled();

  // A window half that implements VelUIFileBrowserImp.
  virtual std::unique_ptr<VelUIWindowImp> CreateFileBrowserImp(VelUIFileBrowser* browser) = 0;
  virtual std::unique_ptr<VelUIColorPickerImp> CreateColorPickerImp(VelUIColorPicker* picker) = 0;
};

} // namespace VelUI
