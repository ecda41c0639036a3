#pragma once
// The factory of platform halves. The neutral toolkit never makes a platform object itself:
// panes, windows, toolbars, the preferences window, the application and the drag manager get
// their halves here. The platform layer supplies the default factory; a program or a test may
// install another one before the first half is made.
#include "VelSys/Geometry.h"
#include <memory>
#include <thread>

namespace VelUI {

class VelUIApplication;
class VelUIApplicationImp;
class VelUIApplicationModalLoopImp;
class VelUIClipboardImp;
class VelUICursorImp;
class VelUIDragManagerImp;
class VelUIDragSourceImp;
class VelUIDrawingImage;
class VelUIDrawingImageImpBase;
class VelUIPane;
class VelUIPaneBusyIndicator;
class VelUIPaneButton;
class VelUIPaneCheckBox;
class VelUIPaneComboBox;
class VelUIPaneContaining;
class VelUIPaneCustom;
class VelUIPaneDisclosureButton;
class VelUIPaneDivider;
class VelUIPaneEditText;
class VelUIPaneHyperlink;
class VelUIPaneIconButton;
class VelUIPaneImageButton;
class VelUIPaneImp;
class VelUIPaneLabelledGroup;
class VelUIPaneListHeader;
class VelUIPaneProgressBar;
class VelUIPaneRadioButton;
class VelUIPaneScrollBar;
class VelUIPaneSearchField;
class VelUIPaneSegmentedButton;
class VelUIPaneSlider;
class VelUIPaneSpinButton;
class VelUIPaneTabs;
class VelUIPaneWindowPane;
class VelUIToolbar;
class VelUIToolbarImp;
class VelUIWindow;
class VelUIWindowImp;

class VelUIImpFactory {
public:
  using DefaultFactoryMaker = std::unique_ptr<VelUIImpFactory> (*)();

  VelUIImpFactory();
  VelUIImpFactory(const VelUIImpFactory&) = delete;
  VelUIImpFactory& operator=(const VelUIImpFactory&) = delete;
  // When the last living factory goes, or the registered one, nothing stays registered.
  virtual ~VelUIImpFactory();

  // The registered factory; with none, makes the default factory and registers it. That
  // factory lives as long as the process unless the program destroys it.
  static VelUIImpFactory* Instance();
  // Registers `factory` (null allowed); the one registered before is neither destroyed nor
  // returned, and halves it made keep working.
  static void SetInstance(VelUIImpFactory* factory);
  // Living factories of any class.
  static int GetCount() { return sCount; }

  // How Instance makes the default factory; the platform layer installs its maker. Instance
  // throws std::logic_error while no maker is installed.
  static void SetDefaultFactoryMaker(DefaultFactoryMaker maker);
  static DefaultFactoryMaker GetDefaultFactoryMaker();

  // Each answers a new half for the object it serves; the caller owns it. A pane kind's half is
  // answered as the generic pane half and also implements the kind's own interface.
  virtual std::unique_ptr<VelUIPaneImp> CreatePaneImp(VelUIPane* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateLightweightImp(VelUIPane* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateWindowPaneImp(VelUIPaneWindowPane* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateTabsImp(VelUIPaneTabs* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateScrollBarImp(VelUIPaneScrollBar* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateSpinButtonImp(VelUIPaneSpinButton* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateSliderImp(VelUIPaneSlider* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateProgressBarImp(VelUIPaneProgressBar* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreatePopupImp(VelUIPane* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateDataEntryImp(VelUIPane* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateButtonImp(VelUIPaneButton* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateIconButtonImp(VelUIPaneIconButton* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateLabelledGroupImp(VelUIPaneLabelledGroup* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateCheckBoxImp(VelUIPaneCheckBox* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateRadioButtonImp(VelUIPaneRadioButton* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateStaticTextImp(VelUIPane* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateEditTextImp(VelUIPaneEditText* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateCustomImp(VelUIPaneCustom* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateContainingImp(VelUIPaneContaining* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateDisclosureButtonImp(VelUIPaneDisclosureButton* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateGroupImp(VelUIPane* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateBusyIndicatorImp(VelUIPaneBusyIndicator* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateListHeaderImp(VelUIPaneListHeader* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateDividerImp(VelUIPaneDivider* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateImageButtonImp(VelUIPaneImageButton* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateComboBoxImp(VelUIPaneComboBox* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateHyperlinkImp(VelUIPaneHyperlink* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateSegmentedButtonImp(VelUIPaneSegmentedButton* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateSearchFieldImp(VelUIPaneSearchField* object) = 0;
  virtual std::unique_ptr<VelUIPaneImp> CreateWebViewImp(VelUIPane* object) = 0;
  virtual std::unique_ptr<VelUIToolbarImp> CreateToolbarImp(VelUIToolbar* object) = 0;
  virtual std::unique_ptr<VelUIWindowImp> CreateWindowImp(VelUIWindow* object) = 0;
  virtual std::unique_ptr<VelUIWindowImp> CreatePreferencesWindowImp(VelUIWindow* object) = 0;
  virtual std::unique_ptr<VelUIApplicationImp> CreateApplicationImp(VelUIApplication* object) = 0;
  virtual std::unique_ptr<VelUIDragManagerImp> CreateDragManagerImp() = 0;

  // The half of a nested modal loop (VelUIApplicationModalLoop), which the loop owns. Base: none,
  // so that a platform without nested loops leaves the loop's operations without effect.
  virtual std::unique_ptr<VelUIApplicationModalLoopImp> CreateApplicationModalLoopImp();

  // Data transfer. Base: none, so that copying and dragging do nothing on a platform without
  // them (the clipboard and the drag source then drop what they are given).
  virtual std::unique_ptr<VelUIClipboardImp> CreateClipboardImp();
  virtual std::unique_ptr<VelUIClipboardImp> CreateFindPasteboardImp();
  // The half of the drag source of `source`, a pane of this factory's platform.
  virtual std::unique_ptr<VelUIDragSourceImp> CreateDragSourceImp(VelUIPane* source);
  // The platform image of a drawing image. Base: a half that makes no platform image of its own
  // and answers valid for any pixel layout (the platform then draws from the pixels).
  virtual std::unique_ptr<VelUIDrawingImageImpBase> CreateDrawingImageImp(VelUIDrawingImage& image);

  // The half of one mouse cursor (VelUICursor caches it). Base: a stand-in that keeps what it is
  // told and shows nothing.
  virtual std::unique_ptr<VelUICursorImp> CreateCursorImp();

  // The few platform functions the neutral toolkit calls directly (see VelUIPlatform.h, which
  // reaches them through the registered factory). Each base answer is the platform-free one.

  // Whether the calling thread runs the main loop. Any thread. Base: the thread that made the
  // factory.
  virtual bool IsMainEventQueue() const;
  // Shows a failed assertion modally; answers true for "Debug", false for "Continue", and sets
  // `ignoreAlways` and answers false for "Ignore Always". Main thread only. Base: writes the
  // assertion to the standard output and answers true.
  virtual bool ShowAssertWindow(const char* text, const char* detail, int line, const char* file, bool* ignoreAlways);
  // The toolkit window whose frame holds the screen point, taking the front-most platform
  // window there; null when that is none of the toolkit's. Base: null.
  virtual VelUIWindow* GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint) const;
  // The bounds of a screen (-2 the main screen), or only the part application windows may use.
  // Base: an empty rectangle.
  virtual VelSys::TemplateRectangle<int> GetScreenBounds(int screen, bool usableOnly) const;

private:
  const std::thread::id mCreatorThread = std::this_thread::get_id();

  static VelUIImpFactory* mInstance;
  static int sCount;
};

} // namespace VelUI
