/*
 * Maps each kind of toolkit object to its Qt platform half and hands the new half to the caller as
 * a unique_ptr to its abstract base. A static initialiser offers Make to the toolkit; after that,
 * toolkit code calls the Create method that fits the object, and the method builds the matching
 * class around it. The factory adds no state of its own, so any instance answers like another. The
 * last few methods are queries rather than makers. They may be called before a Qt application
 * exists or after it is gone, so they test for one first and fall back to the base class or an
 * empty answer.
 */
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneLightweightImp.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDragManagerImp.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIPaneWindowPane.h"
#include "VelUI/Core/VelUIToolbarImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIApplicationQt.h"
#include "VelUI/Qt/VelUIButtonsQt.h"
#include "VelUI/Qt/VelUIClickAndHoldQt.h"
#include "VelUI/Qt/VelUIClipboardQt.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Qt/VelUIPaneControlsQt.h"
#include "VelUI/Qt/VelUIPaneKindsQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIPreferencesWindowQt.h"
#include "VelUI/Qt/VelUIToolbarQt.h"
#include "VelUI/Qt/VelUIPopupQt.h"
#include "VelUI/Qt/VelUIStaticTextTabsQt.h"
#include "VelUI/Qt/VelUITextEntryQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include <QCoreApplication>
#include <QThread>

namespace VelUI {

namespace {

// Drops are taken by every window's widgets: nothing to register.
class VelUIDragManagerImpQt : public VelUIDragManagerImp {
public:
  // The pane is not looked at or remembered, so calls need not be paired or come in a particular
  // order.
  void RegisterDropTarget(VelUIPane*) override {}
  void UnregisterDropTarget(VelUIPane*) override {}
};

// The toolkit takes this factory, and the click-and-hold half, unless a program or test
// installs others.
[[maybe_unused]] const bool sRegistered = [] {
  // This runs during static initialisation, whose order across source files is not fixed. If
  // another initialiser has already set a maker, the test leaves that one in place. Only the
  // address of Make is handed over, so this line needs no Qt application.
  if (!VelUIImpFactory::GetDefaultFactoryMaker())
    VelUIImpFactory::SetDefaultFactoryMaker(&VelUIDefaultImpFactory::Make);
  // Tested apart from the factory: a program that installs its own factory but no click-and-hold
  // maker still gets the Qt one here.
  if (!ClickAndHoldHelper::GetPlatformImpMaker())
    ClickAndHoldHelper::SetPlatformImpMaker(&ClickAndHoldHelperImpQt::Make);
  // The value carries no meaning. It gives the constant something to be initialised with, which is
  // what makes the lambda run.
  return true;
}();

} // namespace

// Returns the base type so that its address fits the maker the toolkit stores. Each call builds a
// fresh factory owned by the caller.
std::unique_ptr<VelUIImpFactory> VelUIDefaultImpFactory::Make() { return std::make_unique<VelUIDefaultImpFactory>(); }

// The object must not be null. It is dereferenced here to give the half a reference, and the same
// holds for the other makers below that pass *object, *menu, *item, *separator or *bar.
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreatePaneImp(VelUIPane* object)
{
  return std::make_unique<VelUIPaneImpQt>(*object);
}

// The half comes from VelUI/Controls rather than from the Qt sources: a lightweight pane uses the
// toolkit's shared class, so changes to that class are not confined to Qt.
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateLightweightImp(VelUIPane* object)
{
  return std::make_unique<VelUIPaneLightweightImp>(*object);
}

std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateWindowPaneImp(VelUIPaneWindowPane* object)
{
  return std::make_unique<VelUIPaneWindowPaneImpQt>(*object);
}

std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateCustomImp(VelUIPaneCustom* object)
{
  return std::make_unique<VelUIPaneCustomImpQt>(*object);
}

std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateContainingImp(VelUIPaneContaining* object)
{
  return std::make_unique<VelUIPaneContainingImpQt>(*object);
}

std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateTabsImp(VelUIPaneTabs* object)
{
  return std::make_unique<VelUIPaneTabsImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateScrollBarImp(VelUIPaneScrollBar* object)
{
  return std::make_unique<VelUIPaneScrollBarImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateSpinButtonImp(VelUIPaneSpinButton* object)
{
  return std::make_unique<VelUIPaneSpinButtonImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateSliderImp(VelUIPaneSlider* object)
{
  return std::make_unique<VelUIPaneSliderImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateProgressBarImp(VelUIPaneProgressBar* object)
{
  return std::make_unique<VelUIPaneProgressBarImpQt>(*object);
}
// The parameter is a plain VelUIPane, so the compiler cannot check that the pane really is a
// popup; the choice of method alone decides the half. The same goes for data entry, static text,
// group and web view panes.
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreatePopupImp(VelUIPane* object)
{
  return std::make_unique<VelUIPanePopupImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateDataEntryImp(VelUIPane* object)
{
  return std::make_unique<VelUIPaneDataEntryImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateButtonImp(VelUIPaneButton* object)
{
  return std::make_unique<VelUIPaneButtonImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateIconButtonImp(VelUIPaneIconButton* object)
{
  return std::make_unique<VelUIPaneIconButtonImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateLabelledGroupImp(VelUIPaneLabelledGroup* object)
{
  return std::make_unique<VelUIPaneLabelledGroupImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateCheckBoxImp(VelUIPaneCheckBox* object)
{
  return std::make_unique<VelUIPaneCheckBoxImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateRadioButtonImp(VelUIPaneRadioButton* object)
{
  return std::make_unique<VelUIPaneRadioButtonImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateStaticTextImp(VelUIPane* object)
{
  return std::make_unique<VelUIPaneStaticTextImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateEditTextImp(VelUIPaneEditText* object)
{
  return std::make_unique<VelUIPaneEditTextImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateDisclosureButtonImp(VelUIPaneDisclosureButton* object)
{
  return std::make_unique<VelUIPaneDisclosureButtonImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateGroupImp(VelUIPane* object)
{
  return std::make_unique<VelUIPaneGroupImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateBusyIndicatorImp(VelUIPaneBusyIndicator* object)
{
  return std::make_unique<VelUIPaneBusyIndicatorImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateListHeaderImp(VelUIPaneListHeader* object)
{
  return std::make_unique<VelUIPaneListHeaderImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateDividerImp(VelUIPaneDivider* object)
{
  return std::make_unique<VelUIPaneDividerImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateImageButtonImp(VelUIPaneImageButton* object)
{
  return std::make_unique<VelUIPaneImageButtonImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateComboBoxImp(VelUIPaneComboBox* object)
{
  return std::make_unique<VelUIPaneComboBoxImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateHyperlinkImp(VelUIPaneHyperlink* object)
{
  return std::make_unique<VelUIPaneHyperlinkImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateSegmentedButtonImp(VelUIPaneSegmentedButton* object)
{
  return std::make_unique<VelUIPaneSegmentedButtonImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateSearchFieldImp(VelUIPaneSearchField* object)
{
  return std::make_unique<VelUIPaneSearchFieldImpQt>(*object);
}
std::unique_ptr<VelUIPaneImp> VelUIDefaultImpFactory::CreateWebViewImp(VelUIPane* object)
{
  return std::make_unique<VelUIPaneWebViewImpQt>(*object);
}
std::unique_ptr<VelUIToolbarImp> VelUIDefaultImpFactory::CreateToolbarImp(VelUIToolbar* object)
{
  return std::make_unique<VelUIToolbarImpQt>(*object);
}
// Takes and returns the same types as CreateWindowImp, and the window is not examined: a caller
// that wants the preferences behaviour has to call this method.
std::unique_ptr<VelUIWindowImp> VelUIDefaultImpFactory::CreatePreferencesWindowImp(VelUIWindow* object)
{
  return std::make_unique<VelUIPreferencesWindowImpQt>(*object);
}

std::unique_ptr<VelUIWindowImp> VelUIDefaultImpFactory::CreateWindowImp(VelUIWindow* object)
{
  return std::make_unique<VelUIWindowImpQt>(*object);
}

std::unique_ptr<VelUIApplicationImp> VelUIDefaultImpFactory::CreateApplicationImp(VelUIApplication* object)
{
  return std::make_unique<VelUIApplicationImpQt>(*object);
}

std::unique_ptr<VelUIDragManagerImp> VelUIDefaultImpFactory::CreateDragManagerImp()
{
  return std::make_unique<VelUIDragManagerImpQt>();
}

std::unique_ptr<VelUIApplicationModalLoopImp> VelUIDefaultImpFactory::CreateApplicationModalLoopImp()
{
  return std::make_unique<VelUIApplicationModalLoopImpQt>();
}

// The general and the find clipboard share one class; the QClipboard mode given here is the only
// difference between the two halves at creation.
std::unique_ptr<VelUIClipboardImp> VelUIDefaultImpFactory::CreateClipboardImp()
{
  return std::make_unique<VelUIClipboardImpQt>(QClipboard::Clipboard);
}

// Qt offers a find buffer on macOS only. Elsewhere QClipboard::supportsFindBuffer() is false, so
// the half cannot count on this mode being there.
std::unique_ptr<VelUIClipboardImp> VelUIDefaultImpFactory::CreateFindPasteboardImp()
{
  return std::make_unique<VelUIClipboardImpQt>(QClipboard::FindBuffer);
}

std::unique_ptr<VelUIDrawingImageImpBase> VelUIDefaultImpFactory::CreateDrawingImageImp(VelUIDrawingImage& image)
{
  return std::make_unique<VelUIDrawingImageImpQt>(image);
}

std::unique_ptr<VelUICursorImp> VelUIDefaultImpFactory::CreateCursorImp() { return std::make_unique<VelUICursorImpQt>(); }

// Unlike the pane makers, this passes the pointer on as it is, so a null source would reach the
// constructor instead of being dereferenced here.
std::unique_ptr<VelUIDragSourceImp> VelUIDefaultImpFactory::CreateDragSourceImp(VelUIPane* source)
{
  return std::make_unique<VelUIDragSourceImpQt>(source);
}

std::unique_ptr<VelUIMenuImp> VelUIDefaultImpFactory::CreateMenuImp(VelUIMenu* menu)
{
  return std::make_unique<VelUIMenuImpQt>(*menu);
}

std::unique_ptr<VelUIMenuItemImp> VelUIDefaultImpFactory::CreateMenuItemImp(VelUIMenuItem* item)
{
  return std::make_unique<VelUIMenuItemImpQt>(*item);
}

// Returns the same base as CreateMenuItemImp, so a caller can hold separators and ordinary items
// alike.
std::unique_ptr<VelUIMenuItemImp> VelUIDefaultImpFactory::CreateMenuItemSeparatorImp(VelUIMenuItemSeparator* separator)
{
  return std::make_unique<VelUIMenuItemSeparatorImpQt>(*separator);
}

std::unique_ptr<VelUIMenuBarImp> VelUIDefaultImpFactory::CreateMenuBarImp(VelUIMenuBar* bar)
{
  return std::make_unique<VelUIMenuBarImpQt>(*bar);
}

// The factory keeps no note of the bar. The pointer, null included, goes straight to the Qt menu
// code.
void VelUIDefaultImpFactory::SetMainMenuBar(VelUIMenuBar* bar) { SetMainMenuBarQt(bar); }

bool VelUIDefaultImpFactory::IsMainEventQueue() const
{
  // The main thread is taken to be the one the application object lives in.
  // QThread::currentThread() also answers for threads Qt did not start, so a call from a
  // std::thread compares unequal and gives false.
  if (QCoreApplication* application = QCoreApplication::instance())
    return QThread::currentThread() == application->thread();
  // With no application there is no Qt thread to compare with, so the base class decides.
  return VelUIImpFactory::IsMainEventQueue();
}

bool VelUIDefaultImpFactory::ShowAssertWindow(const char* text, const char* detail, int line, const char* file,
                                              bool* ignoreAlways)
{
  // An assertion can fail during static initialisation or after the application is destroyed, when
  // Qt cannot show a window. The base class then handles the report, and its answer is returned
  // unchanged.
  if (!QCoreApplication::instance())
    return VelUIImpFactory::ShowAssertWindow(text, detail, line, file, ignoreAlways);
  return ShowAssertWindowQt(text, detail, line, file, ignoreAlways);
}

// Null means that no window was hit, and is also the answer while there is no application, so
// callers must check the result.
VelUIWindow* VelUIDefaultImpFactory::GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint) const
{
  return QCoreApplication::instance() ? GetWindowHitByQt(screenPoint) : nullptr;
}

VelSys::TemplateRectangle<int> VelUIDefaultImpFactory::GetScreenBounds(int screen, bool usableOnly) const
{
  // Qt knows its screens only through the application, so without one the answer is a default-made
  // rectangle, not a real screen size.
  if (!QCoreApplication::instance())
    return {};
  // The screen index is passed on unchecked. For example, (0, true) asks for the usable bounds of
  // screen 0 and (0, false) for its physical bounds.
  return usableOnly ? VelUIScreenQt::GetApplicationUsableBounds(screen) : VelUIScreenQt::GetPhysicalBounds(screen);
}

} // namespace VelUI
