#pragma once
// Recording halves of the standard dialogs and the preferences window. The file browser and the
// colour picker answer as a test tells them (the user's choice, or a cancel); the preferences
// half keeps its page buttons as a bar would and `Click` stands for a click on one.
#include "VelUI/Controls/VelUIColorPicker.h"
#include "VelUI/Controls/VelUIDialogImpFactory.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPreferencesWindowImp.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VelUI {

class VelUIRecordingFileBrowserImp : public VelUIRecordingWindowImp, public VelUIFileBrowserImp {
public:
  explicit VelUIRecordingFileBrowserImp(VelUIFileBrowser& browser);

  // The user's answer: the files chosen, of which the panel takes those the filter accepts
  // (none: a cancel). `duringBrowse` runs while the panel is up, before the answer is taken.
  void Browse(int type, VelUIWindow* window, unsigned int options, unsigned int keyword) override;
  void SetMessage(const Uni16String& text) override { message = text; }
  void SetFileSpec(const VelSys::FileSpec& spec) override { fileSpec = spec; }
  void SetFileName(const Uni16String& name) override { fileName = name; }
  void SetFilter(FileFilter* value) override { filter = value; }
  void SetCustomPaneProxy(const VelUIPaneProxy&) override { ++customPaneProxies; }
  void SetDefaultFileSpec(const VelSys::FileSpec& spec) override { defaultFileSpec = spec; }
  std::vector<VelSys::FileSpec> GetFileSpecs() const override { return chosen; }
  bool DoClose() override
  {
    ++closeCount;
    return true;
  }
  // The answer becomes a cancel.
  void Cancel() override
  {
    ++cancels;
    answer.clear();
  }

  std::vector<VelSys::FileSpec> answer;
  std::function<void()> duringBrowse;
  Uni16String message;
  VelSys::FileSpec fileSpec;
  VelSys::FileSpec defaultFileSpec;
  Uni16String fileName;
  FileFilter* filter = nullptr;
  int customPaneProxies = 0;
  int browsedType = 0;
  unsigned int browsedOptions = 0;
  VelUIWindow* browsedWindow = nullptr;
  bool browsing = false;
  int closeCount = 0;
  int cancels = 0;
  std::vector<VelSys::FileSpec> chosen;
};

class VelUIRecordingColorPickerImp : public VelUIColorPickerImp {
public:
  void SetRgb(const VelUIRGBColor& value) override { color = value; }
  VelUIRGBColor GetRgb() const override { return color; }
  // Takes `answer` when set (OK), else cancels.
  bool Pick() override;

  VelUIRGBColor color;
  std::optional<VelUIRGBColor> answer;
  int picks = 0;
};

// Installs itself as the dialog factory for its lifetime; `prepare` sees every half it makes.
class VelUIRecordingDialogImpFactory : public VelUIDialogImpFactory {
public:
  VelUIRecordingDialogImpFactory();
  ~VelUIRecordingDialogImpFactory() override;

  std::unique_ptr<VelUIWindowImp> CreateFileBrowserImp(VelUIFileBrowser* browser) override;
  std::unique_ptr<VelUIColorPickerImp> CreateColorPickerImp(VelUIColorPicker* picker) override;

  std::function<void(VelUIRecordingFileBrowserImp&)> prepareBrowser;
  std::function<void(VelUIRecordingColorPickerImp&)> preparePicker;

private:
  VelUIDialogImpFactory* mPrevious;
};

class VelUIRecordingPreferencesWindowImp : public VelUIRecordingWindowImp, public VelUIPreferencesWindowImp {
public:
  explicit VelUIRecordingPreferencesWindowImp(VelUIWindow& window);

  VelUIPaneContaining* InsertTabPage(int position, const Uni16String& label, const std::string& imageName,
                                     const std::string& imagePrefix) override;
  void RemoveTabPage(int position) override;
  void SelectTabPage(int position) override { pages.Select(position); }
  VelUIPaneYesNo* InsertYesNoPane() override { return pages.InsertYesNoPane(); }
  int GetSelectedTabPage() const override { return pages.GetSelected(); }

  // A click on a page's bar button: nothing while the root pane is disabled.
  void Click(int position);

  struct Button {
    Uni16String label;
    std::string imageName;
    std::string imagePrefix;
  };
  std::vector<Button> bar;
  VelUIPreferencesPageStack pages;
};

} // namespace VelUI
