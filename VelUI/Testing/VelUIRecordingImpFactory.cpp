#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Controls/VelUIPaneLightweightImp.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIPaneWindowPane.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Testing/VelUIRecordingListImps.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"
#include "VelUI/Testing/VelUIRecordingContainerImps.h"
#include "VelUI/Testing/VelUIRecordingDialogImps.h"
#include "VelUI/Testing/VelUIRecordingMenuImps.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"
#include "VelUI/Testing/VelUIRecordingWebViewImps.h"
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
  return Record<VelUIPaneImp>("CreateTabsImp", object, std::make_unique<VelUIRecordingTabsImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateScrollBarImp(VelUIPaneScrollBar* object)
{
  return Record<VelUIPaneImp>("CreateScrollBarImp", object, std::make_unique<VelUIRecordingScrollBarImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateSpinButtonImp(VelUIPaneSpinButton* object)
{
  return Record<VelUIPaneImp>("CreateSpinButtonImp", object, std::make_unique<VelUIRecordingSpinButtonImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateSliderImp(VelUIPaneSlider* object)
{
  return Record<VelUIPaneImp>("CreateSliderImp", object, std::make_unique<VelUIRecordingSliderImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateProgressBarImp(VelUIPaneProgressBar* object)
{
  return Record<VelUIPaneImp>("CreateProgressBarImp", object, std::make_unique<VelUIRecordingProgressBarImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreatePopupImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreatePopupImp", object, std::make_unique<VelUIRecordingPopupImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateDataEntryImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreateDataEntryImp", object, std::make_unique<VelUIRecordingDataEntryImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateButtonImp(VelUIPaneButton* object)
{
  return Record<VelUIPaneImp>("CreateButtonImp", object, std::make_unique<VelUIRecordingButtonImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateIconButtonImp(VelUIPaneIconButton* object)
{
  return Record<VelUIPaneImp>("CreateIconButtonImp", object, std::make_unique<VelUIRecordingIconButtonImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateLabelledGroupImp(VelUIPaneLabelledGroup* object)
{
  return Record<VelUIPaneImp>("CreateLabelledGroupImp", object, std::make_unique<VelUIRecordingLabelledGroupImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateCheckBoxImp(VelUIPaneCheckBox* object)
{
  return Record<VelUIPaneImp>("CreateCheckBoxImp", object, std::make_unique<VelUIRecordingCheckBoxImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateRadioButtonImp(VelUIPaneRadioButton* object)
{
  return Record<VelUIPaneImp>("CreateRadioButtonImp", object, std::make_unique<VelUIRecordingRadioButtonImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateStaticTextImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreateStaticTextImp", object, std::make_unique<VelUIRecordingStaticTextImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateEditTextImp(VelUIPaneEditText* object)
{
  return Record<VelUIPaneImp>("CreateEditTextImp", object, std::make_unique<VelUIRecordingEditTextImp>(*object));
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
  return Record<VelUIPaneImp>("CreateDisclosureButtonImp", object, std::make_unique<VelUIRecordingDisclosureButtonImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateGroupImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreateGroupImp", object, std::make_unique<VelUIRecordingGroupImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateBusyIndicatorImp(VelUIPaneBusyIndicator* object)
{
  return Record<VelUIPaneImp>("CreateBusyIndicatorImp", object, std::make_unique<VelUIRecordingBusyIndicatorImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateListHeaderImp(VelUIPaneListHeader* object)
{
  return Record<VelUIPaneImp>("CreateListHeaderImp", object, std::make_unique<VelUIRecordingListHeaderImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateDividerImp(VelUIPaneDivider* object)
{
  return Record<VelUIPaneImp>("CreateDividerImp", object, std::make_unique<VelUIRecordingDividerImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateImageButtonImp(VelUIPaneImageButton* object)
{
  return Record<VelUIPaneImp>("CreateImageButtonImp", object, std::make_unique<VelUIRecordingImageButtonImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateComboBoxImp(VelUIPaneComboBox* object)
{
  return Record<VelUIPaneImp>("CreateComboBoxImp", object, std::make_unique<VelUIRecordingComboBoxImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateHyperlinkImp(VelUIPaneHyperlink* object)
{
  return Record<VelUIPaneImp>("CreateHyperlinkImp", object, std::make_unique<VelUIRecordingHyperlinkImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateSegmentedButtonImp(VelUIPaneSegmentedButton* object)
{
  return Record<VelUIPaneImp>("CreateSegmentedButtonImp", object, std::make_unique<VelUIRecordingSegmentedButtonImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateSearchFieldImp(VelUIPaneSearchField* object)
{
  return Record<VelUIPaneImp>("CreateSearchFieldImp", object, std::make_unique<VelUIRecordingSearchFieldImp>(*object));
}

std::unique_ptr<VelUIPaneImp> VelUIRecordingImpFactory::CreateWebViewImp(VelUIPane* object)
{
  return Record<VelUIPaneImp>("CreateWebViewImp", object, std::make_unique<VelUIRecordingWebViewImp>(*object));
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
  return Record<VelUIWindowImp>("CreatePreferencesWindowImp", object, std::make_unique<VelUIRecordingPreferencesWindowImp>(*object));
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
