#pragma once
// A factory of platform halves for tests of the neutral toolkit without a platform: every half
// it makes records what it is told (VelUIRecordingImps.h), and the factory lists what it made.
// Pane kinds whose neutral classes do not exist yet are refused with std::logic_error; each
// kind gains its recording half when its pane class is added.
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace VelUI {

// It makes the menu halves too (VelUIRecordingMenuImps.h).
class VelUIRecordingImpFactory : public VelUIImpFactory, public VelUIMenuImpFactory {
public:
  struct Creation {
    std::string operation; // the create operation, "CreateWindowImp"
    const void* object;    // the neutral object served; null for the drag manager
    const void* half;
  };

  // For VelUIImpFactory::SetDefaultFactoryMaker.
  static std::unique_ptr<VelUIImpFactory> Make();

  int CountCreations(const std::string& operation) const;

  std::unique_ptr<VelUIPaneImp> CreatePaneImp(VelUIPane* object) override;
  std::unique_ptr<VelUIPaneImp> CreateLightweightImp(VelUIPane* object) override;
  std::unique_ptr<VelUIPaneImp> CreateWindowPaneImp(VelUIPaneWindowPane* object) override;
  std::unique_ptr<VelUIPaneImp> CreateTabsImp(VelUIPaneTabs* object) override;
  std::unique_ptr<VelUIPaneImp> CreateScrollBarImp(VelUIPaneScrollBar* object) override;
  std::unique_ptr<VelUIPaneImp> CreateSpinButtonImp(VelUIPaneSpinButton* object) override;
  std::unique_ptr<VelUIPaneImp> CreateSliderImp(VelUIPaneSlider* object) override;
  std::unique_ptr<VelUIPaneImp> CreateProgressBarImp(VelUIPaneProgressBar* object) override;
  std::unique_ptr<VelUIPaneImp> CreatePopupImp(VelUIPane* object) override;
  std::unique_ptr<VelUIPaneImp> CreateDataEntryImp(VelUIPane* object) override;
  std::unique_ptr<VelUIPaneImp> CreateButtonImp(VelUIPaneButton* object) override;
  std::unique_ptr<VelUIPaneImp> CreateIconButtonImp(VelUIPaneIconButton* object) override;
  std::unique_ptr<VelUIPaneImp> CreateLabelledGroupImp(VelUIPaneLabelledGroup* object) override;
  std::unique_ptr<VelUIPaneImp> CreateCheckBoxImp(VelUIPaneCheckBox* object) override;
  std::unique_ptr<VelUIPaneImp> CreateRadioButtonImp(VelUIPaneRadioButton* object) override;
  std::unique_ptr<VelUIPaneImp> CreateStaticTextImp(VelUIPane* object) override;
  std::unique_ptr<VelUIPaneImp> CreateEditTextImp(VelUIPaneEditText* object) override;
  std::unique_ptr<VelUIPaneImp> CreateCustomImp(VelUIPaneCustom* object) override;
  std::unique_ptr<VelUIPaneImp> CreateContainingImp(VelUIPaneContaining* object) override;
  std::unique_ptr<VelUIPaneImp> CreateDisclosureButtonImp(VelUIPaneDisclosureButton* object) override;
  std::unique_ptr<VelUIPaneImp> CreateGroupImp(VelUIPane* object) override;
  std::unique_ptr<VelUIPaneImp> CreateBusyIndicatorImp(VelUIPaneBusyIndicator* object) override;
  std::unique_ptr<VelUIPaneImp> CreateListHeaderImp(VelUIPaneListHeader* object) override;
  std::unique_ptr<VelUIPaneImp> CreateDividerImp(VelUIPaneDivider* object) override;
  std::unique_ptr<VelUIPaneImp> CreateImageButtonImp(VelUIPaneImageButton* object) override;
  std::unique_ptr<VelUIPaneImp> CreateComboBoxImp(VelUIPaneComboBox* object) override;
  std::unique_ptr<VelUIPaneImp> CreateHyperlinkImp(VelUIPaneHyperlink* object) override;
  std::unique_ptr<VelUIPaneImp> CreateSegmentedButtonImp(VelUIPaneSegmentedButton* object) override;
  std::unique_ptr<VelUIPaneImp> CreateSearchFieldImp(VelUIPaneSearchField* object) override;
  std::unique_ptr<VelUIPaneImp> CreateWebViewImp(VelUIPane* object) override;
  std::unique_ptr<VelUIToolbarImp> CreateToolbarImp(VelUIToolbar* object) override;
  std::unique_ptr<VelUIWindowImp> CreateWindowImp(VelUIWindow* object) override;
  std::unique_ptr<VelUIWindowImp> CreatePreferencesWindowImp(VelUIWindow* object) override;
  std::unique_ptr<VelUIApplicationImp> CreateApplicationImp(VelUIApplication* object) override;
  std::unique_ptr<VelUIDragManagerImp> CreateDragManagerImp() override;
  std::unique_ptr<VelUIApplicationModalLoopImp> CreateApplicationModalLoopImp() override;
  std::unique_ptr<VelUIMenuImp> CreateMenuImp(VelUIMenu* object) override;
  std::unique_ptr<VelUIMenuItemImp> CreateMenuItemImp(VelUIMenuItem* object) override;
  std::unique_ptr<VelUIMenuItemImp> CreateMenuItemSeparatorImp(VelUIMenuItemSeparator* object) override;
  std::unique_ptr<VelUIMenuBarImp> CreateMenuBarImp(VelUIMenuBar* object) override;
  // Records each bar handed to the platform as the main menu bar.
  void SetMainMenuBar(VelUIMenuBar* bar) override { mainMenuBars.push_back(bar); }
  std::vector<VelUIMenuBar*> mainMenuBars;
  std::unique_ptr<VelUIClipboardImp> CreateClipboardImp() override;
  std::unique_ptr<VelUIClipboardImp> CreateFindPasteboardImp() override;
  std::unique_ptr<VelUIDragSourceImp> CreateDragSourceImp(VelUIPane* source) override;

  // The platform functions: a hit test that a test sets (none: no window is hit), screen
  // bounds that it sets, and an assertion window that records what it shows and answers as set.
  VelUIWindow* GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint) const override;
  VelSys::TemplateRectangle<int> GetScreenBounds(int screen, bool usableOnly) const override;
  bool ShowAssertWindow(const char* text, const char* detail, int line, const char* file, bool* ignoreAlways) override;

  enum class AssertAnswer { Continue, Debug, IgnoreAlways };
  struct ShownAssertion {
    std::string text;
    std::string detail;
    int line;
    std::string file;
  };
  std::vector<ShownAssertion> GetShownAssertions() const;

  std::vector<Creation> creations;
  // Window-pane halves implement the window-pane interface unless this is cleared (a plain
  // pane half then stands for a platform whose half lacks it); their Create throws
  // std::runtime_error while failWindowPaneCreate is set.
  bool windowPaneHalves = true;
  bool failWindowPaneCreate = false;
  // Cleared: toolbars get no half, as on a platform without toolbars.
  bool toolbarHalves = true;
  // Cleared: drag sources get no half, as on a platform without drags.
  bool dragSourceHalves = true;
  std::function<VelUIWindow*(const VelSys::TemplatePoint<int>&)> windowHitTest;
  VelSys::TemplateRectangle<int> physicalScreenBounds;
  VelSys::TemplateRectangle<int> usableScreenBounds;
  AssertAnswer assertAnswer = AssertAnswer::Continue;
  // Runs inside the assertion window, as the user reading it would.
  std::function<void()> whileAssertShows;

private:
  mutable std::mutex mAssertMutex;
  std::vector<ShownAssertion> mShownAssertions;

  template <class Half>
  std::unique_ptr<Half> Record(const char* operation, const void* object, std::unique_ptr<Half> half);
  [[noreturn]] void Refuse(const char* operation, const void* object);
};

} // namespace VelUI
