#pragma once
// The Qt halves of the standard dialogs: the file browser runs a QFileDialog (never the
// platform's native one, so that tests can drive it offscreen) and the colour picker a
// QColorDialog, each application-modal and answered through the modal hook in tests.
#include "VelUI/Controls/VelUIColorPicker.h"
#include "VelUI/Controls/VelUIDialogImpFactory.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include <QDialog>
#include <QPointer>
#include <QStringList>

namespace VelUI {

class VelUIFileBrowserImpQt : public VelUIWindowImpQt, public VelUIFileBrowserImp {
public:
  explicit VelUIFileBrowserImpQt(VelUIFileBrowser& browser);
  ~VelUIFileBrowserImpQt() override;

  // The browser window shows nothing of its own: the file dialog is its face.
  void Show(VelUIWindow* parent) override;
  void Hide() override;
  bool IsVisible() const override { return mShown; }

  void Browse(int type, VelUIWindow* window, unsigned int options, unsigned int keyword) override;
  void SetMessage(const Uni16String& text) override { mMessage = text; }
  void SetFileSpec(const VelSys::FileSpec& spec) override;
  void SetFileName(const Uni16String& name) override { mFileName = name; }
  void SetFilter(FileFilter* filter) override { mFilter = filter; }
  void SetCustomPaneProxy(const VelUIPaneProxy& proxy) override { mProxy = proxy; }
  void SetDefaultFileSpec(const VelSys::FileSpec& spec) override { SetFileSpec(spec); }
  std::vector<VelSys::FileSpec> GetFileSpecs() const override { return mChosen; }
  bool DoClose() override { return true; }
  void Cancel() override;

  // The titles of the type list of a run of that type: "-" stands for a separator. Empty
  // without a filter or without enough types to choose from.
  static QStringList TypeTitles(FileFilter* filter, int type);
  // The filter selection for the type list's entry `index`, as the run offers it.
  static void SelectTypeAt(FileFilter* filter, int type, int index);
  // The name a save ends with: with the preserved extension on and a filter with types, a name
  // without an extension gets the first type's, one with another extension gets the first
  // type's default extension appended. The dialog finishes the name before it accepts, so
  // that its question about replacing a file names this one.
  static Uni16String SaveName(const Uni16String& typed, FileFilter* filter, bool preserveExtension);

private:
  int mType = 0;
  bool mShown = false;
  Uni16String mMessage;
  Uni16String mFileName;
  VelSys::FileSpec mStart;
  FileFilter* mFilter = nullptr;
  VelUIPaneProxy mProxy;
  std::vector<VelSys::FileSpec> mChosen;
  QPointer<QDialog> mRunning; // the dialog while Browse runs
};

class VelUIColorPickerImpQt : public VelUIColorPickerImp {
public:
  void SetRgb(const VelUIRGBColor& color) override { mColor = color; }
  VelUIRGBColor GetRgb() const override { return mColor; }
  bool Pick() override;

private:
  VelUIRGBColor mColor;
};

class VelUIDialogImpFactoryQt : public VelUIDialogImpFactory {
public:
  // The process's Qt dialog factory.
  static VelUIDialogImpFactoryQt* Get();
  // Installs it unless another factory is installed.
  static void Install();

  std::unique_ptr<VelUIWindowImp> CreateFileBrowserImp(VelUIFileBrowser* browser) override;
  std::unique_ptr<VelUIColorPickerImp> CreateColorPickerImp(VelUIColorPicker* picker) override;
};

} // namespace VelUI
