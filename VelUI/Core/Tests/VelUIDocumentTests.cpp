/*
 * Follows documents from numbering and titles through saving and closing to their place in the
 * document list. Closing a changed document does not wait for an answer: the close is refused, an
 * alert is shown, and the answer takes effect when that alert closes. DocumentTest replaces the
 * alert with a test window and supplies the answer from a field. Windows and documents are deleted
 * through posted events, so a test has to call DeliverPostedEvents before it counts destructions.
 * Hooks and destructors write to a shared log, which is what most checks read.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;

namespace {

// A document that logs its hooks; `Save` decides whether DoSaveSelf succeeds.
class TestDocument : public VelUIDocumentOnDisk {
public:
  TestDocument(Log& log) : log(log) {}
  TestDocument(Log& log, const Uni16String& title) : VelUIDocumentOnDisk(title), log(log) {}
  ~TestDocument() override { log.push_back("document.~"); }

  Log& log;
  bool saves = true;

protected:
  // The comma operator logs first and then yields `saves`, so a failed save is still recorded as
  // an attempt.
  bool DoSaveSelf() override { return log.push_back("DoSaveSelf"), saves; }
  void PromptSelectFileSaveLocationSelf() override { log.push_back("PromptLocation"); }
  void DoCloseSelf() override { log.push_back("DoCloseSelf"); }
};

// A window that goes when its posted delete arrives.
class DocumentWindow : public TestWindow {
public:
  using TestWindow::TestWindow;
  // Goes past TestWindow's own handling straight to VelUIWindow's, which is what lets the posted
  // delete take effect.
  void HandleEvent(VelUIEvent& event) override { VelUIWindow::HandleEvent(event); }
};

// Installs a save-changes alert that records how it was made and answers as told.
class DocumentTest : public ApplicationTest {
protected:
  DocumentTest()
  {
    // Installs two callbacks: one makes the alert, the other gives the answer. `answer` is read
    // when the second one runs, so a test can choose it after the alert is already up. A new alert
    // replaces the previous one in the unique_ptr and thereby destroys it.
    VelUIDocument::SetSaveChangesAlert({[this](unsigned int layer, unsigned int keyword, unsigned int id, const Uni16String& name) {
                                          alert = std::make_unique<TestWindow>("alert", log, keyword, layer);
                                          alert->SetID(id);
                                          alertName = name;
                                          return alert.get();
                                        },
                                        [this](VelUIModalizerObject&) { return answer; }});
  }
  // Both callbacks capture this fixture, so they are taken out before it goes away.
  ~DocumentTest() override { VelUIDocument::SetSaveChangesAlert({}); }

  TestWindow* NewWindow(const char* name, VelUIDocument* document)
  {
    // Made with plain new and not owned by the fixture, because the window is deleted by its
    // posted event; a second owner would delete it twice.
    auto* window = new DocumentWindow(name, log, 0, 0x101);
    window->SetDocument(document);
    window->Show(nullptr);
    return window;
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

  std::unique_ptr<TestWindow> alert;
  Uni16String alertName;
  int answer = VelUIDocument::kAnswerCancel;
};

Uni16String Untitled(unsigned int number)
{
  // Builds the expected title from the same localised string the framework uses, so the test holds
  // in any language.
  return VelUILocalization::GetString(FourCC("docu"), FourCC("****"), "UNTITLED", "VelUIFramework") + u" " +
         VelSys::UInt32ToUni16String(number);
}

} // namespace

TEST_F(DocumentTest, UntitledDocumentsAreNumberedAndTitledOnesTakeNoNumber)
{
  // The counter is static and goes on from earlier tests, so it is set back to make the numbers
  // predictable.
  VelUIDocument::sUntitledDocumentCounter = 1;
  VelUIDocument first;
  VelUIDocument named(u"Report");
  // Made after the titled document, yet the next number is 2: Report has used none.
  VelUIDocument second, third;
  EXPECT_EQ(first.GetTitleString(), Untitled(1));
  EXPECT_EQ(second.GetTitleString(), Untitled(2));
  EXPECT_EQ(third.GetTitleString(), Untitled(3));
  EXPECT_EQ(named.GetTitleString(), u"Report");

  Uni16Char buffer[VelUIDocument::kTitleCapacity];
  EXPECT_EQ(Uni16String(named.GetTitle(buffer)), u"Report");
  // A title of 300 characters is cut to 255 instead of being refused.
  named.SetTitle(Uni16String(300, u'x'));
  EXPECT_EQ(named.GetTitleString().size(), 255u);
}

TEST_F(DocumentTest, SeveralWindowsAreNumberedAndOneLeftShowsThePlainTitle)
{
  // Allocated with new, since a document by default deletes itself after its last window has
  // closed.
  auto* document = new TestDocument(log, u"Plan");
  TestWindow* first = NewWindow("first", document);
  TestWindow* second = NewWindow("second", document);
  EXPECT_EQ(first->GetText(), u"Plan:1");
  EXPECT_EQ(second->GetText(), u"Plan:2");
  // A new window joins the window list at the back; activating one brings it to the front.
  EXPECT_EQ(document->GetFrontDocumentWindow(), first);
  // The half is marked active before the activation event is handled, so that the platform's view
  // agrees with the event.
  second->Half().active = true;
  VelUIPointerEvent<VelUIWindow> activate(FourCC("actw"), second);
  application->HandleEvent(activate);
  EXPECT_EQ(document->GetFrontDocumentWindow(), second);

  EXPECT_TRUE(first->CheckIfWindowCanClose()); // another window stays
  // DoClose answers false although the close goes ahead. The title loses its number at once,
  // before the posted delete has removed the first window.
  EXPECT_FALSE(first->DoClose());
  EXPECT_EQ(second->GetText(), u"Plan");
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(VelUIWindowList::GetWindowList(), std::vector<VelUIWindow*>{second});
  EXPECT_EQ(Count("document.~"), 0);

  // A window of another document is not ours to remove.
  auto* other = new TestDocument(log, u"Other");
  // This document is deleted by hand at the end of the test, so it must not delete itself as well.
  other->SetDeleteOnCloseOfLastWindow(false);
  // Takes away the last window, after which the document deletes itself once the posted events are
  // delivered.
  document->RemoveWindow(second);
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(Count("document.~"), 1);
  delete other;
}

TEST_F(DocumentTest, ClosingTheLastWindowOfAChangedDocumentAsksOnASheetAndNoCloses)
{
  auto* document = new TestDocument(log, u"Plan");
  TestWindow* window = NewWindow("w", document);
  document->SetDirty(true);
  // The close is refused for now and the alert shown on the window. Nothing about the document or
  // the window changes until the alert closes.
  EXPECT_FALSE(window->DoClose());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->GetWindowLayer(), 0x306u);
  EXPECT_EQ(alert->GetModalModeKeyword(), FourCC("sacw"));
  EXPECT_EQ(alert->GetID(), FourCC("null"));
  EXPECT_EQ(alertName, u"Plan");
  EXPECT_EQ(alert->shownOn, window);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->GetDocument(), document);

  // Cancel changes nothing.
  answer = VelUIDocument::kAnswerCancel;
  // Closing the alert is what fetches the answer and acts on it, so `answer` has to be set before
  // this call.
  EXPECT_TRUE(alert->DoClose());
  EXPECT_EQ(window->GetDocument(), document);

  EXPECT_FALSE(window->DoClose());
  answer = VelUIDocument::kAnswerNo;
  alert->DoClose();
  // After No, the window is detached and hidden at once and nothing is saved, but both it and the
  // document live on until the posted events are delivered.
  EXPECT_EQ(window->GetDocument(), nullptr);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(Count("DoSaveSelf"), 0);
  EXPECT_EQ(Count("DoCloseSelf"), 1);
  ApplicationHalf().DeliverPostedEvents();
  // The alert remains in the window list because the fixture owns it.
  EXPECT_EQ(VelUIWindowList::GetWindowList(), std::vector<VelUIWindow*>{alert.get()});
  EXPECT_EQ(Count("document.~"), 1);
}

TEST_F(DocumentTest, AYesThatDoesNotSaveKeepsTheDocumentOpen)
{
  auto* document = new TestDocument(log, u"Plan");
  TestWindow* window = NewWindow("w", document);
  // With a location set, Yes leads straight to DoSaveSelf instead of asking where to save.
  document->SetSpecifiedLocation(VelSys::FileSpec::FromPath("/tmp/plan.pal"));
  document->SetDirty(true);
  document->saves = false;
  window->DoClose();
  answer = VelUIDocument::kAnswerYes;
  alert->DoClose();
  EXPECT_EQ(Count("DoSaveSelf"), 1);
  // A failed save counts as a reason not to close: the window keeps its document, and the user can
  // try again.
  EXPECT_EQ(window->GetDocument(), document);

  document->saves = true;
  // `answer` is still Yes from the first round, so the outcome differs only because the save now
  // succeeds.
  window->DoClose();
  alert->DoClose();
  EXPECT_FALSE(document->IsDirty());
  EXPECT_EQ(window->GetDocument(), nullptr);
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_EQ(Count("document.~"), 1);
}

TEST_F(DocumentTest, AChangedDocumentWithoutWindowsAsksApplicationModally)
{
  TestDocument document(log, u"Loose");
  document.SetDirty(true);
  EXPECT_FALSE(document.CheckIfDocumentCanClose());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->GetWindowLayer(), 0x308u);
  // With no window to attach a sheet to, the alert blocks the whole application, which is also why
  // its layer differs from that of the sheet.
  EXPECT_EQ(alert->GetModalModeHandler(), application.get());
  EXPECT_EQ(alert->shownOn, nullptr);

  answer = VelUIDocument::kAnswerNoToAll;
  alert->DoClose();
  EXPECT_EQ(Count("DoCloseSelf"), 1);
  // Modal mode must end with the alert; otherwise the application would stay blocked.
  EXPECT_FALSE(application->IsModalModeActive());
}

TEST_F(DocumentTest, SavingAsksForALocationUntilTheDocumentHasOne)
{
  TestDocument document(log);
  VelUIMenuItem save(FourCC("save"));
  EXPECT_TRUE(document.UpdateMenuItem(save));
  EXPECT_TRUE(save.IsEnabled()); // not specified
  EXPECT_TRUE(document.DoSave()); // clean and not specified: nothing to do
  EXPECT_TRUE(log.empty());

  document.SetDirty(true);
  // Asking for a location answers false because nothing has been saved yet, and the document stays
  // changed.
  EXPECT_FALSE(document.DoSave());
  EXPECT_EQ(log, (Log{"PromptLocation"}));
  EXPECT_TRUE(document.IsDirty());

  log.clear();
  auto window = std::make_unique<DocumentWindow>("w", log, 0, 0x101);
  window->SetDocument(&document);
  document.SetSpecifiedLocation(VelSys::FileSpec::FromPath("/tmp/Job.pal"));
  // The title is taken from the file name alone, while the window's half receives the full path.
  EXPECT_EQ(document.GetTitleString(), u"Job.pal");
  EXPECT_EQ(window->GetText(), u"Job.pal");
  EXPECT_EQ(window->Half().documentFile, "/tmp/Job.pal");
  EXPECT_TRUE(document.DoSave());
  EXPECT_FALSE(document.IsDirty());
  EXPECT_FALSE(window->IsDirty());
  EXPECT_TRUE(document.UpdateMenuItem(save));
  EXPECT_FALSE(save.IsEnabled()); // clean and specified
  EXPECT_TRUE(document.DoSave()); // saved again all the same
  // Two saves since the log was cleared: one of the changed document and one of the clean
  // document. Being clean does not skip a save once a location is known.
  EXPECT_EQ(Count("DoSaveSelf"), 2);
  // The document lives on the stack, so it must not be deleted when its last window goes.
  document.SetDeleteOnCloseOfLastWindow(false);
  window->SetDocument(nullptr);
  // Gives up ownership because the posted delete destroys the window; keeping the unique_ptr would
  // delete it a second time.
  window.release(); // deleted later by the document
  ApplicationHalf().DeliverPostedEvents();
}

TEST_F(DocumentTest, DocumentCommandsAreAnsweredByTheDocument)
{
  TestDocument document(log);
  struct Case {
    const char* command;
    bool dirty;
    bool handled;
    bool enabled;
  };
  const Case cases[] = {{"saas", false, true, true}, {"docw", false, true, true}, {"reve", false, true, false},
                        {"reve", true, true, true},  {"save", true, true, true},  {"copy", false, false, false}};
  for (const Case& c : cases) {
    document.SetDirty(c.dirty);
    VelUIMenuItem item(FourCC(c.command));
    // Starts disabled, so an enabled item can only come from the document. For "copy", which it
    // does not handle, the item must stay as it was.
    item.SetEnabled(false);
    EXPECT_EQ(document.UpdateMenuItem(item), c.handled) << c.command;
    EXPECT_EQ(item.IsEnabled(), c.enabled) << c.command;
  }
  VelUIMenuItem revert(FourCC("reve"));
  EXPECT_FALSE(document.ExecuteMenuItem(revert));
  VelUIMenuItem saveAs(FourCC("saas"));
  EXPECT_TRUE(document.ExecuteMenuItem(saveAs));
  EXPECT_EQ(log.back(), "PromptLocation");
}

TEST_F(DocumentTest, TheListKeepsDocumentsInOrderAndBroadcastsTheirComingAndGoing)
{
  MessageLog heard;
  VelUIDocumentList::AddListener(&heard);
  // Other documents may already be in the list, so positions and counts are taken relative to this
  // number.
  const unsigned int before = VelUIDocumentList::GetNrDocuments();
  auto older = std::make_unique<VelUIDocument>(u"Older");
  auto newer = std::make_unique<VelUIDocument>(u"Newer");
  EXPECT_EQ(VelUIDocumentList::GetNrDocuments(), before + 2);
  EXPECT_EQ(VelUIDocumentList::GetDocument(before + 2), nullptr);
  VelUIDocumentListIterator iterator = VelUIDocumentList::First();
  // First gives the newest document, and stepping back leads to the older one. Positions outside
  // the list give null, as the index one past the end and the iterator at -1 show.
  EXPECT_EQ(*iterator, newer.get());
  --iterator;
  EXPECT_EQ(*iterator, older.get());
  EXPECT_EQ(*VelUIDocumentList::Iterator(-1), nullptr);
  older.reset();
  EXPECT_EQ(heard.Count(FourCC("adoc")), 2);
  EXPECT_EQ(heard.Count(FourCC("pdoc")), 1);
  // With the older document gone, the newer one moves down from before + 1 to before.
  EXPECT_EQ(VelUIDocumentList::GetDocument(before), newer.get());
  // The list is static and the listener a local, so the listener is removed before it goes out of
  // scope.
  VelUIDocumentList::RemoveListener(&heard);
}
