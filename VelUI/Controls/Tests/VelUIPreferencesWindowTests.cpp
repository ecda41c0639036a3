/*
 * Drives a preferences window whose tab pages are switched from a bar: which page is active, how
 * title and height follow it, how pages are added and taken out by position, and how answers or a
 * modal loop end it. The tests reach the platform side through recording halves, which let them
 * click the bar or run code inside the modal loop. Page contents have a fixed size, so the
 * expected window heights are known in advance.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPreferencesWindow.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Testing/VelUIRecordingDialogImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// Remembers what the hooks saw.
class Preferences : public VelUIPreferencesWindow {
public:
  // The kind is merged into the low bits of the style: 4 gives 0x304, and the modal test passes 8
  // for 0x308.
  explicit Preferences(unsigned int kind = 4) : VelUIPreferencesWindow(0x300 | kind, FourCC("pref"), nullptr) {}
  int applied = 0;

protected:
  // Counting the calls lets a test tell that Apply reached the hook exactly once.
  void ApplySelf() override { ++applied; }
};

class PreferencesTest : public ControlsTest {
protected:
  // Events still posted are delivered while the application of the base fixture exists; this body
  // runs before the base is torn down.
  ~PreferencesTest() override { ApplicationHalf().DeliverPostedEvents(); }
  VelUIRecordingApplicationImp& ApplicationHalf() const
  {
    return dynamic_cast<VelUIRecordingApplicationImp&>(*application->GetImp());
  }
  // A cast to a reference throws if the half is of another class, so a wrong setup fails at once.
  static VelUIRecordingPreferencesWindowImp& Half(VelUIPreferencesWindow& window)
  {
    return dynamic_cast<VelUIRecordingPreferencesWindowImp&>(*window.GetPreferencesImp());
  }
  // A page whose content has a standard size.
  static VelUIPaneContaining* Page(VelUIPreferencesWindow& window, const char16_t* label, unsigned int width,
                                   unsigned int height)
  {
    VelUIPaneContaining* page = window.AppendTabPane(label, "Icon", "pref");
    // A refused page is handed back as null, so that the caller can assert on it.
    if (page)
      page->SetLayout(new VelUIAreaLayout(width, height));
    return page;
  }
};

} // namespace

TEST_F(PreferencesTest, TheFirstPageIsSelectedAndLaterOnesKeepTheSelection)
{
  Preferences window;
  // -1 stands for no active page; the first page appended becomes active without a call to
  // SetActiveTab.
  EXPECT_EQ(window.GetActiveTab(), -1);
  VelUIPaneContaining* general = Page(window, u"General", 300, 200);
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(window.GetActiveTab(), 0);
  EXPECT_EQ(window.GetText(), u"General");
  VelUIPaneContaining* colours = Page(window, u"Colours", 300, 400);
  EXPECT_EQ(window.GetActiveTab(), 0);
  EXPECT_TRUE(general->IsVisible());
  EXPECT_FALSE(colours->IsVisible());
  EXPECT_EQ(Half(window).bar.size(), 2u);
  EXPECT_EQ(Half(window).bar[1].imageName, "Icon");
}

TEST_F(PreferencesTest, SwitchingPagesRetitlesAndSizesTheWindowWithItsTopKept)
{
  Preferences window;
  Page(window, u"General", 300, 200);
  VelUIPaneContaining* colours = Page(window, u"Colours", 300, 400);
  window.Show(nullptr);
  // Kept as a copy, because the click below changes the rectangle of the window.
  const VelUIWindow::Rectangle before = Half(window).GetClientRectangle();

  Half(window).Click(1);
  EXPECT_EQ(window.GetActiveTab(), 1);
  EXPECT_EQ(window.GetText(), u"Colours");
  EXPECT_TRUE(colours->IsVisible());
  const VelUIWindow::Rectangle after = Half(window).GetClientRectangle();
  // The top edge stays and the height becomes the 400 of the second page, so it is the bottom edge
  // that moves.
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.GetHeight(), 400);

  // Disabled root pane: a click changes nothing.
  window.GetWindowPane()->SetEnabled(false);
  Half(window).Click(0);
  EXPECT_EQ(window.GetActiveTab(), 1);
  EXPECT_EQ(window.GetText(), u"Colours");
  window.GetWindowPane()->SetEnabled(true);
  // Selecting by call resizes just as a click does: the height goes back to the 200 of the first
  // page.
  window.SetActiveTab(0);
  EXPECT_EQ(window.GetActiveTab(), 0);
  EXPECT_EQ(Half(window).GetClientRectangle().GetHeight(), 200);
}

TEST_F(PreferencesTest, PagesAreInsertedExtractedAndRemovedByPosition)
{
  Preferences window;
  VelUIPaneContaining* a = Page(window, u"A", 10, 10);
  VelUIPaneContaining* b = Page(window, u"B", 10, 10);
  // Inserting at 0 moves A to position 1 and B to position 2.
  VelUIPaneContaining* first = window.InsertTabPane(0, u"First", "", "");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(window.GetTabPane(0), first);
  EXPECT_EQ(Half(window).bar[0].label, u"First");
  // With three pages, a new one may go in at 0 to 3. Positions 4 and -1 give null and leave the
  // count at three.
  EXPECT_EQ(window.InsertTabPane(4, u"Late", "", ""), nullptr);
  EXPECT_EQ(window.InsertTabPane(-1, u"Early", "", ""), nullptr);
  EXPECT_EQ(window.GetNumberOfTabs(), 3);
  EXPECT_EQ(window.GetTabPane(3), nullptr);

  window.RemoveTabPane(5);
  EXPECT_EQ(window.GetNumberOfTabs(), 3);
  // Extracting passes ownership to the caller and clears the parent, so the page outlives its
  // place in the window; RemoveTabPane hands nothing back.
  std::unique_ptr<VelUIPaneContaining> extracted = window.ExtractTabPane(2);
  EXPECT_EQ(extracted.get(), b);
  EXPECT_EQ(extracted->GetParent(), nullptr);
  EXPECT_EQ(window.GetNumberOfTabs(), 2);
  // "First" goes and A moves down from 1 to 0. One page is left, so extracting position 1 below
  // gives null.
  window.RemoveTabPane(0);
  EXPECT_EQ(window.GetTabPane(0), a);
  EXPECT_EQ(Half(window).bar.size(), 1u);
  EXPECT_EQ(window.ExtractTabPane(1), nullptr);
}

TEST_F(PreferencesTest, TheAnswerRowClosesWithItsAnswerAndApplyOnlyApplies)
{
  // The answer and visibility are read after the window has closed, so it has to outlast its own
  // closing.
  auto* window = new Preferences();
  Page(*window, u"General", 100, 100);
  EXPECT_EQ(window->GetYesButton(), nullptr);
  window->SetYesButton(u"OK", true);
  window->SetCancelButton(u"Cancel", true);
  window->SetApplyButton(u"Apply");
  ASSERT_NE(window->GetYesButton(), nullptr);
  EXPECT_EQ(window->GetAcceptPaneID(), window->GetYesButton()->GetID());
  window->Show(nullptr);

  window->GetApplyButton()->DoHitAction({0, 0});
  EXPECT_EQ(window->applied, 1);
  EXPECT_TRUE(window->IsVisible());
  // No to all is not offered here.
  VelSys::BroadcastSingleParameter<ExtendedYesNoAnswers> noToAll(kAnswerNoToAll);
  // The message is passed in directly with the yes/no pane as sender, since the row has no button
  // for this answer. An answer that is not offered must not close the window.
  window->ListenToMessageSelf(window->GetYesNoPane(), FourCC("ynca"), &noToAll);
  EXPECT_TRUE(window->IsVisible());

  window->GetYesButton()->DoHitAction({0, 0});
  EXPECT_EQ(window->GetAnswer(), kAnswerYes);
  EXPECT_FALSE(window->IsVisible());
}

TEST_F(PreferencesTest, AModalWindowRunsItsLoopAndAnswersCancelWhenClosed)
{
  auto* window = new Preferences(8);
  Page(*window, u"General", 100, 100);
  auto& loop = dynamic_cast<VelUIRecordingModalLoopImp&>(*window->GetModalLoop()->GetImp());
  // Has to be set before Show, which runs the modal loop and comes back once the loop has been
  // quit.
  loop.whileRunning = [window] {
    // Deletion is delayed because Show is still running on this window and its answer is read
    // afterwards.
    if (window->DoClose())
      window->DelayedDelete();
  };
  window->Show(nullptr);
  ASSERT_EQ(loop.started.size(), 1u);
  EXPECT_EQ(loop.quit.size(), 1u);
  // No button was pressed, so closing alone counts as cancel.
  EXPECT_EQ(window->GetAnswer(), kAnswerCancel);
}
