#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Controls/VelUIPaneLightweightImp.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIPaneWindowPane.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Testing/VelUIRecordingMenuImps.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

std::unique_ptr<VelUIImpFactory> VelUIRecordingImpFactory::Make() { return std::make_unique<VelUIRecordingImpFactory>(); }

int VelUIRecordingImpFactory::CountCreations(const std::string& operation) const
{
  return static_cast<int>(std::count_if(creations.begin(), creations.end(),
                                        [&](const Creation& creation) { return creation.operation == operation; }));
}

template <class Half>
std::unique_ptr<Half> VelUIRecordingImpFactory::Record(const char* operation, const void* object, std::unique_ptr<Half> half)
{
  creations.push_back({operation, object, half.get()});
  return half;
}

void VelUIRecordingImpFactory::Refuse(const char* operation, const void* object)
{
  creations.push_back({operation, object, nullptr});
  throw std::logic_error(std::string("the recording factory has no half for ") + operation);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreatePaneImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreatePaneImp", object, std::make_unique<VelUIRecordingPaneImp>(*object, "CreatePaneImp", false));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateLightweightImp(VelUIPane* object)
{
  // The toolkit's own half, as every platform answers.
  return Record<VelUIPaneImp>("CreateLightweightImp", object, std::make_unique<VelUIPaneLightweightImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateWindowPaneImp(VelUIPaneWindowPane* object)
{
  if (!windowPaneHalves)
    return Record<VelUIPaneImp>("CreateWindowPaneImp", object,
                                std::make_unique<VelUIRecordingPaneImp>(*object, "CreateWindowPaneImp", false));
  auto half = std::make_unique<VelUIRecordingWindowPaneImp>(*object);
  half->failCreate = failWindowPaneCreate;
  return Record<VelUIPaneImp>("CreateWindowPaneImp", object, std::move(half));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateTabsImp(VelUIPaneTabs* object)
{
  Refuse("CreateTabsImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateScrollBarImp(VelUIPaneScrollBar* object)
{
  return Record<VelUIPaneImp>("CreateScrollBarImp", object, std::make_unique<VelUIRecordingPaneImp>(*object, "CreateScrollBarImp", false));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateSpinButtonImp(VelUIPaneSpinButton* object)
{
  Refuse("CreateSpinButtonImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateSliderImp(VelUIPaneSlider* object)
{
  Refuse("CreateSliderImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateProgressBarImp(VelUIPaneProgressBar* object)
{
  Refuse("CreateProgressBarImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreatePopupImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreatePopupImp", object, std::make_unique<VelUIRecordingPaneImp>(*object, "CreatePopupImp", false));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateDataEntryImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreateDataEntryImp", object, std::make_unique<VelUIRecordingPaneImp>(*object, "CreateDataEntryImp", false));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateButtonImp(VelUIPaneButton* object)
{
  return Record<VelUIPaneImp>("CreateButtonImp", object, std::make_unique<VelUIRecordingButtonImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateIconButtonImp(VelUIPaneIconButton* object)
{
  Refuse("CreateIconButtonImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateLabelledGroupImp(VelUIPaneLabelledGroup* object)
{
  Refuse("CreateLabelledGroupImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateCheckBoxImp(VelUIPaneCheckBox* object)
{
  Refuse("CreateCheckBoxImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateRadioButtonImp(VelUIPaneRadioButton* object)
{
  Refuse("CreateRadioButtonImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateStaticTextImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreateStaticTextImp", object, std::make_unique<VelUIRecordingPaneImp>(*object, "CreateStaticTextImp", false));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateEditTextImp(VelUIPaneEditText* object)
{
  Refuse("CreateEditTextImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateCustomImp(VelUIPaneCustom* object)
{
  return Record<VelUIPaneImp>("CreateCustomImp", object, std::make_unique<VelUIRecordingCustomImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateContainingImp(VelUIPaneContaining* object)
{
  return Record<VelUIPaneImp>("CreateContainingImp", object, std::make_unique<VelUIRecordingContainingImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateDisclosureButtonImp(VelUIPaneDisclosureButton* object)
{
  Refuse("CreateDisclosureButtonImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateGroupImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreateGroupImp", object, std::make_unique<VelUIRecordingPaneImp>(*object, "CreateGroupImp", false));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateBusyIndicatorImp(VelUIPaneBusyIndicator* object)
{
  Refuse("CreateBusyIndicatorImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateListHeaderImp(VelUIPaneListHeader* object)
{
  Refuse("CreateListHeaderImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateDividerImp(VelUIPaneDivider* object)
{
  Refuse("CreateDividerImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateImageButtonImp(VelUIPaneImageButton* object)
{
  Refuse("CreateImageButtonImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateComboBoxImp(VelUIPaneComboBox* object)
{
  Refuse("CreateComboBoxImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateHyperlinkImp(VelUIPaneHyperlink* object)
{
  Refuse("CreateHyperlinkImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateSegmentedButtonImp(VelUIPaneSegmentedButton* object)
{
  Refuse("CreateSegmentedButtonImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateSearchFieldImp(VelUIPaneSearchField* object)
{
  Refuse("CreateSearchFieldImp", object);
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateWebViewImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreateWebViewImp", object, std::make_unique<VelUIRecordingPaneImp>(*object, "CreateWebViewImp", false));
}

std::unique_ptr<VelUIToolbarImp> VelUIRecordingImpFactory::CreateToolbarImp(VelUIToolbar* object)
{
  if (!toolbarHalves)
    return Record<VelUIToolbarImp>("CreateToolbarImp", object, nullptr);
  return Record<VelUIToolbarImp>("CreateToolbarImp", object, std::make_unique<VelUIRecordingToolbarImp>(*object));
}

std::unique_ptr<VelUIWindowImp> VelUIRecordingImpFactory::CreateWindowImp(VelUIWindow* object)
{
  return Record<VelUIWindowImp>("CreateWindowImp", object, std::make_unique<VelUIRecordingWindowImp>(*object, "CreateWindowImp"));
}

std::unique_ptr<VelUIWindowImp> VelUIRecordingImpFactory::CreatePreferencesWindowImp(VelUIWindow* object)
{
  return Record<VelUIWindowImp>("CreatePreferencesWindowImp", object, std::make_unique<VelUIRecordingWindowImp>(*object, "CreatePreferencesWindowImp"));
}

std::unique_ptr<VelUIApplicationImp> VelUIRecordingImpFactory::CreateApplicationImp(VelUIApplication* object)
{
  return Record<VelUIApplicationImp>("CreateApplicationImp", object, std::make_unique<VelUIRecordingApplicationImp>(*object));
}

std::unique_ptr<VelUIApplicationModalLoopImp> VelUIRecordingImpFactory::CreateApplicationModalLoopImp()
{
  return Record<VelUIApplicationModalLoopImp>("CreateApplicationModalLoopImp", nullptr,
                                              std::make_unique<VelUIRecordingModalLoopImp>());
}

VelUIWindow* VelUIRecordingImpFactory::GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint) const
{
  return windowHitTest ? windowHitTest(screenPoint) : nullptr;
}

VelSys::TemplateRectangle<int> VelUIRecordingImpFactory::GetScreenBounds(int, bool usableOnly) const
{
  return usableOnly ? usableScreenBounds : physicalScreenBounds;
}

bool VelUIRecordingImpFactory::ShowAssertWindow(const char* text, const char* detail, int line, const char* file,
                                                bool* ignoreAlways)
{
  {
    std::lock_guard<std::mutex> lock(mAssertMutex);
    mShownAssertions.push_back({text ? text : "", detail ? detail : "", line, file ? file : ""});
  }
  if (whileAssertShows)
    whileAssertShows();
  switch (assertAnswer) {
  case AssertAnswer::Debug:
    return true;
  case AssertAnswer::IgnoreAlways:
    if (ignoreAlways)
      *ignoreAlways = true;
    return false;
  case AssertAnswer::Continue:
    break;
  }
  return false;
}

std::vector<VelUIRecordingImpFactory::ShownAssertion> VelUIRecordingImpFactory::GetShownAssertions() const
{
  std::lock_guard<std::mutex> lock(mAssertMutex);
  return mShownAssertions;
}

std::unique_ptr<VelUIClipboardImp> VelUIRecordingImpFactory::CreateClipboardImp()
{
  return Record<VelUIClipboardImp>("CreateClipboardImp", nullptr, std::make_unique<VelUIRecordingClipboardImp>());
}

std::unique_ptr<VelUIClipboardImp> VelUIRecordingImpFactory::CreateFindPasteboardImp()
{
  return Record<VelUIClipboardImp>("CreateFindPasteboardImp", nullptr, std::make_unique<VelUIRecordingClipboardImp>());
}

std::unique_ptr<VelUIDragSourceImp> VelUIRecordingImpFactory::CreateDragSourceImp(VelUIPane* source)
{
  if (!dragSourceHalves)
    return nullptr;
  return Record<VelUIDragSourceImp>("CreateDragSourceImp", source, std::make_unique<VelUIRecordingDragSourceImp>(source));
}

std::unique_ptr<VelUIDragManagerImp> VelUIRecordingImpFactory::CreateDragManagerImp()
{
  return Record<VelUIDragManagerImp>("CreateDragManagerImp", nullptr, std::make_unique<VelUIRecordingDragManagerImp>());
}

std::unique_ptr<VelUIMenuImp> VelUIRecordingImpFactory::CreateMenuImp(VelUIMenu* object)
{
  return Record<VelUIMenuImp>("CreateMenuImp", object, std::make_unique<VelUIRecordingMenuImp>(*object));
}

std::unique_ptr<VelUIMenuItemImp> VelUIRecordingImpFactory::CreateMenuItemImp(VelUIMenuItem* object)
{
  return Record<VelUIMenuItemImp>("CreateMenuItemImp", object, std::make_unique<VelUIRecordingMenuItemImp>(*object));
}

std::unique_ptr<VelUIMenuItemImp> VelUIRecordingImpFactory::CreateMenuItemSeparatorImp(VelUIMenuItemSeparator* object)
{
  return Record<VelUIMenuItemImp>("CreateMenuItemSeparatorImp", object,
                                  std::make_unique<VelUIRecordingMenuItemSeparatorImp>(*object));
}

std::unique_ptr<VelUIMenuBarImp> VelUIRecordingImpFactory::CreateMenuBarImp(VelUIMenuBar* object)
{
  return Record<VelUIMenuBarImp>("CreateMenuBarImp", object, std::make_unique<VelUIRecordingMenuBarImp>(*object));
}

} // namespace VelUI
