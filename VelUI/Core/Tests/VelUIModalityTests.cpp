/*
 * Checks modal mode, which is a counter in each object that can be blocked: showing a modal object
 * raises it and closing one lowers it. One test owner blocks a list of windows as an application
 * does; the other blocks a single window and shows sheets on it. The modal window itself is taken
 * out of modal mode again, while the other windows stay blocked until the owner's counter is back
 * at zero. The log gives the order in which windows, notifier and owner are called.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIModalizableObject.h"
#include "VelUI/Core/VelUIModalizerObject.h"
#include "VelSys/FourCharCode.h"

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;

namespace {

// Behaves towards its windows as the application does: modal mode puts every window into modal
// mode and takes back those that are in it; modal windows are shown on their own.
class ApplicationLikeOwner : public VelUICommander {
public:
  explicit ApplicationLikeOwner(Log& log) : log(log) {}

  std::vector<VelUIWindow*> windows;
  Log& log;

protected:
  void StartModalModeSelf() override
  {
    // Runs only when the first modal object opens: after two shows the owner counts 2, but each
    // blocked window still counts 1.
    for (VelUIWindow* window : windows)
      window->StartModalMode();
  }
  void EndModalModeSelf() override
  {
    ReactivateCommander();
    // A window that was shown as modal has already left modal mode; ending it a second time would
    // take its counter below zero.
    for (VelUIWindow* window : windows)
      if (window->IsModalModeActive())
        window->EndModalMode();
  }
  void OnModalizerClosedSelf(VelUIModalizerObject*) override { log.push_back("owner.OnModalizerClosed"); }
  void DoCloseModalWindowSelf(VelUIModalizerObject* modal) override
  {
    // The comparison is logged as a number: 1 for a modal object with the keyword 'sacw', 0 for
    // another.
    log.push_back("owner.DoCloseModalWindow " + std::to_string(modal->GetModalModeKeyword() == FourCC("sacw")));
  }
};

// Shows its modal windows as sheets on its own window, as a document does.
class DocumentLikeOwner : public VelUICommander {
public:
  explicit DocumentLikeOwner(VelUIWindow& window) : window(window) {}
  VelUIWindow& window;

protected:
  void StartModalModeSelf() override { window.StartModalMode(); }
  void EndModalModeSelf() override { window.EndModalMode(); }
  // The answered window is the one the sheet is shown on, and it becomes the sheet's modal parent.
  // ApplicationLikeOwner does not override this, so its windows are shown on null.
  VelUIWindow* DoShowModalWindowSelf(VelUIModalizerObject*) override { return &window; }
};

class LoggingNotifier : public VelUIModalizableObjectNotifier {
public:
  explicit LoggingNotifier(Log& log) : log(log) {}
  Log& log;

protected:
  void OnModalizerClosedSelf(VelUIModalizerObject*) override { log.push_back("notifier.OnModalizerClosed"); }
};

class HookCountingModalizer : public VelUIModalizerObject {
public:
  HookCountingModalizer() : VelUIModalizerObject(FourCC("alrt")) {}
  int handlerSet = 0;

protected:
  void SetModalModeHandlerSelf() override { ++handlerSet; }
};

// Windows get their halves from the recording factory.
class ModalWindowTest : public testing::Test {
protected:
  ModalWindowTest() { VelUIImpFactory::SetInstance(&factory); }
  // Runs before the factory member is destroyed, so the shared pointer never refers to a dead
  // factory.
  ~ModalWindowTest() override { VelUIImpFactory::SetInstance(nullptr); }
  VelUIRecordingImpFactory factory;
};

} // namespace

TEST_F(ApplicationTest, TwoApplicationModalAlertsEndModalModeOnlyWithTheFirst)
{
  ApplicationLikeOwner owner(log);
  TestWindow document("document", log), palette("palette", log), first("first", log), second("second", log);
  // The first alert is in the list too, so showing it blocks it along with the others and then has
  // to release it; its counter ends at 0.
  owner.windows = {&document, &palette, &first};

  owner.DoShowModalWindow(&first);
  // The second alert is made while the first is open and was never put into modal mode.
  owner.windows.push_back(&second);
  owner.DoShowModalWindow(&second);

  EXPECT_EQ(owner.GetModalModeCounter(), 2);
  EXPECT_EQ(document.GetModalModeCounter(), 1);
  EXPECT_EQ(palette.GetModalModeCounter(), 1);
  EXPECT_EQ(first.GetModalModeCounter(), 0);
  EXPECT_EQ(second.GetModalModeCounter(), 0);
  EXPECT_TRUE(first.visible && second.visible);
  EXPECT_EQ(first.shownOn, nullptr);
  EXPECT_EQ(first.GetModalModeHandler(), &owner);

  // The owner's counter falls from 2 to 1, so the document stays blocked although this alert is
  // gone.
  owner.DoCloseModalWindow(&second);
  EXPECT_FALSE(second.visible);
  EXPECT_TRUE(owner.IsModalModeActive());
  EXPECT_TRUE(document.IsModalModeActive());

  owner.DoCloseModalWindow(&first);
  EXPECT_FALSE(owner.IsModalModeActive());
  EXPECT_FALSE(document.IsModalModeActive());
  EXPECT_FALSE(palette.IsModalModeActive());
  // Menu bar: one update entering modal mode, one leaving it, per object changing mode.
  EXPECT_GT(menuBar.updates, 0);
}

TEST_F(ApplicationTest, ModalModeUpdatesTheMenuBarOnlyOnItsTransitions)
{
  LoggingCommander link("link", log);
  link.StartModalMode();
  link.StartModalMode();
  // Only the steps between 0 and 1 update the menu bar. Counting 0, 1, 2, 1, 0 gives one update on
  // the first step, none on the middle two and the second on the last.
  EXPECT_EQ(menuBar.updates, 1);
  link.EndModalMode();
  EXPECT_EQ(menuBar.updates, 1);
  link.EndModalMode();
  EXPECT_EQ(menuBar.updates, 2);
}

TEST_F(ModalWindowTest, TheNotifierHearsOfTheCloseBeforeTheOwner)
{
  Log log;
  ApplicationLikeOwner owner(log);
  LoggingNotifier notifier(log);
  TestWindow alert("alert", log, FourCC("sacw"));
  owner.DoShowModalWindow(&alert, &notifier);
  owner.DoCloseModalWindow(&alert);
  // The window is hidden before anybody is told. The notifier takes the place of the owner's
  // OnModalizerClosed, and the owner's close hook comes last either way.
  EXPECT_EQ(log, (Log{"alert.Show", "alert.Hide", "notifier.OnModalizerClosed", "owner.DoCloseModalWindow 1"}));

  // Without a notifier the owner itself is told.
  log.clear();
  owner.DoShowModalWindow(&alert);
  owner.DoCloseModalWindow(&alert);
  EXPECT_EQ(log, (Log{"alert.Show", "alert.Hide", "owner.OnModalizerClosed", "owner.DoCloseModalWindow 1"}));
}

TEST_F(ModalWindowTest, ASheetBlocksItsDocumentsWindowButNotItself)
{
  Log log;
  TestWindow window("window", log), sheet("sheet", log);
  DocumentLikeOwner document(window);
  LoggingCommander sub("sub", log);
  sub.enablesMenuItems = true;
  document.SetSubCommander(&sub);

  document.DoShowModalWindow(&sheet);
  EXPECT_EQ(sheet.shownOn, &window);
  EXPECT_EQ(sheet.GetModalParentWindow(), &window);
  EXPECT_TRUE(window.IsModalModeActive());
  EXPECT_FALSE(sheet.IsModalModeActive());
  VelUIMenuItem item(FourCC("save"));
  // True means handled, not enabled: in modal mode the document settles the item itself, and the
  // sub commander that would enable it does not get to decide.
  EXPECT_TRUE(document.UpdateMenuItem(item));
  EXPECT_FALSE(item.IsEnabled());

  document.DoCloseModalWindow(&sheet);
  EXPECT_FALSE(window.IsModalModeActive());
  EXPECT_TRUE(document.UpdateMenuItem(item));
  EXPECT_TRUE(item.IsEnabled());
}

TEST(VelUIModalizableObject, AModalizerThatIsNoWindowIsNeitherShownNorHidden)
{
  Log log;
  ApplicationLikeOwner owner(log);
  HookCountingModalizer modal;
  owner.DoShowModalWindow(&modal);
  // The handler hook runs once even though there is no window to show.
  EXPECT_EQ(modal.handlerSet, 1);
  EXPECT_EQ(modal.GetModalModeHandler(), &owner);
  EXPECT_EQ(modal.GetModalModeKeyword(), FourCC("alrt"));
  owner.DoCloseModalWindow(&modal);
  EXPECT_FALSE(owner.IsModalModeActive());
}

TEST(VelUIModalizableObject, AnUnpairedCloseCountsBelowZeroWithoutHooks)
{
  Log log;
  ApplicationLikeOwner owner(log);
  HookCountingModalizer modal;
  owner.DoCloseModalWindow(&modal);
  // The close subtracts one without a matching show, from 0 to -1. Only the owner's close hook is
  // logged, with 0 because the keyword is 'alrt'.
  EXPECT_EQ(owner.GetModalModeCounter(), -1);
  EXPECT_EQ(log, (Log{"owner.DoCloseModalWindow 0"}));
}
