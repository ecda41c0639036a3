#include "VelUI/Testing/VelUIRecordingDialogImps.h"
#include "VelUI/Core/VelUIPane.h"
#include <algorithm>

namespace VelUI {

VelUIRecordingFileBrowserImp::VelUIRecordingFileBrowserImp(VelUIFileBrowser& browser)
    : VelUIRecordingWindowImp(browser, "CreateFileBrowserImp"), VelUIFileBrowserImp(browser)
{
}

void VelUIRecordingFileBrowserImp::Browse(int type, VelUIWindow* window, unsigned int options, unsigned int)
{
  browsedType = type;
  browsedOptions = options;
  browsedWindow = window;
  browsing = true;
  if (duringBrowse)
    duringBrowse();
  chosen.clear();
  for (const VelSys::FileSpec& spec : answer)
    if (!filter || filter->Accept(spec))
      chosen.push_back(spec);
  // An open panel for one file takes only the first.
  if (type != kTypeSave && (options & kOptionMultiple) == 0 && chosen.size() > 1)
    chosen.resize(1);
  browsing = false;
  OnDialogClosed();
}

bool VelUIRecordingColorPickerImp::Pick()
{
  ++picks;
  if (!answer)
    return false;
  color = *answer;
  return true;
}

VelUIRecordingDialogImpFactory::VelUIRecordingDialogImpFactory() : mPrevious(GetInstalled()) { SetInstance(this); }

VelUIRecordingDialogImpFactory::~VelUIRecordingDialogImpFactory() { SetInstance(mPrevious); }

std::unique_ptr<VelUIWindowImp> VelUIRecordingDialogImpFactory::CreateFileBrowserImp(VelUIFileBrowser* browser)
{
  auto half = std::make_unique<VelUIRecordingFileBrowserImp>(*browser);
  if (prepareBrowser)
    prepareBrowser(*half);
  return half;
}

std::unique_ptr<VelUIColorPickerImp> VelUIRecordingDialogImpFactory::CreateColorPickerImp(VelUIColorPicker*)
{
  auto half = std::make_unique<VelUIRecordingColorPickerImp>();
  if (preparePicker)
    preparePicker(*half);
  return half;
}

VelUIRecordingPreferencesWindowImp::VelUIRecordingPreferencesWindowImp(VelUIWindow& window)
    : VelUIRecordingWindowImp(window, "CreatePreferencesWindowImp"), pages(window)
{
}

VelUIPaneContaining* VelUIRecordingPreferencesWindowImp::InsertTabPage(int position, const Uni16String& label,
                                                                      const std::string& imageName,
                                                                      const std::string& imagePrefix)
{
  VelUIPaneContaining* page = pages.Insert(position, label);
  if (page)
    bar.insert(bar.begin() + position, Button{label, imageName, imagePrefix});
  return page;
}

void VelUIRecordingPreferencesWindowImp::RemoveTabPage(int position)
{
  if (pages.Remove(position))
    bar.erase(bar.begin() + position);
}

void VelUIRecordingPreferencesWindowImp::Click(int position)
{
  if (position < 0 || position >= static_cast<int>(bar.size()))
    return;
  if (!GetWindow().GetWindowPane()->IsEnabled())
    return;
  pages.Select(position);
}

} // namespace VelUI
