#pragma once
// The Qt factory of platform halves, registered as the toolkit's default factory when the VelUI
// library loads. Pane kinds whose Qt halves do not exist yet are refused with std::logic_error.
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"

namespace VelUI {

class VelUIDefaultImpFactory : public VelUIImpFactory, public VelUIMenuImpFactory {
public:
  static std::unique_ptr<VelUIImpFactory> Make();

  // A half without a native widget: the pane is lightweight.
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
  // Containers and custom panes get the plain pane widget, push buttons a QPushButton.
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
  // The general clipboard and the find buffer on QClipboard; drags with QDrag.
  std::unique_ptr<VelUIClipboardImp> CreateClipboardImp() override;
  std::unique_ptr<VelUIClipboardImp> CreateFindPasteboardImp() override;
  std::unique_ptr<VelUIDragSourceImp> CreateDragSourceImp(VelUIPane* source) override;
  std::unique_ptr<VelUICursorImp> CreateCursorImp() override;
  // Images keep a QImage of their pixels (VelUIDrawingQt).
  std::unique_ptr<VelUIDrawingImageImpBase> CreateDrawingImageImp(VelUIDrawingImage& image) override;

  // Menus: QMenu, QAction, and the main bar shown in every document and plain window.
  std::unique_ptr<VelUIMenuImp> CreateMenuImp(VelUIMenu* menu) override;
  std::unique_ptr<VelUIMenuItemImp> CreateMenuItemImp(VelUIMenuItem* item) override;
  std::unique_ptr<VelUIMenuItemImp> CreateMenuItemSeparatorImp(VelUIMenuItemSeparator* separator) override;
  std::unique_ptr<VelUIMenuBarImp> CreateMenuBarImp(VelUIMenuBar* bar) override;
  void SetMainMenuBar(VelUIMenuBar* bar) override;

  // The main thread is the QApplication's.
  bool IsMainEventQueue() const override;
  bool ShowAssertWindow(const char* text, const char* detail, int line, const char* file, bool* ignoreAlways) override;
  VelUIWindow* GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint) const override;
  VelSys::TemplateRectangle<int> GetScreenBounds(int screen, bool usableOnly) const override;
};

} // namespace VelUI
