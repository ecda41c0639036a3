// The general library's messages as the operator meets them in the program: one alert per
// message with the message's own text and an icon for its severity, on the UI thread, one at a
// time, also over an open dialog; and the sinks that tests install keep working around it.
#include "Private/Tests/EditorShellTestSupport.h"

#include "Activities/PSImportColorsPane.h"
#include "Activities/PSImportPane.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelGenLib/Messages.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIYesNoLayoutQt.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

QString Text(const Uni16String& text) { return QString::fromStdU16String(std::u16string(text.begin(), text.end())); }

// The platform's alert icon of that kind, as an alert shows it.
QImage Icon(VelUI::IconType kind)
{
  std::unique_ptr<VelUI::VelUIDrawingImage> image(VelUI::CreateAlertIconQt(kind));
  return image ? VelUI::ToQImage(*image) : QImage();
}

template <typename T>
T* FirstPane(VelUI::VelUIPane* root)
{
  for (VelUI::VelUISubPaneIteratorRecursive it(root, 0); *it != nullptr; ++it)
    if (auto* pane = dynamic_cast<T*>(*it))
      return pane;
  return nullptr;
}

void Click(const VelUI::VelUIPane* pane)
{
  QWidget* widget = WidgetOf(pane);
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
  ASSERT_TRUE(DeliverPostedEvents());
}

// Clicks the action name of the step at `row` in the step list.
void ClickStep(ProcessorSetupWindow* window, int row)
{
  const QString name = Text(window->GetWorkflowStep(row)->GetString());
  QLabel* found = nullptr;
  for (QLabel* label : WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetStepList()))->findChildren<QLabel*>())
    if (label->text() == name && label->isVisible())
      found = label;
  ASSERT_NE(found, nullptr) << name.toStdString();
  QTest::mouseClick(found, Qt::LeftButton);
}

// Sends the messages from a thread of their own and waits for it.
// Shows the import step (the list's second) and discloses its colour card's custom colours.
void ShowImportColours(ProcessorSetupWindow* window, PSImportColorsPane*& colours)
{
  ClickStep(window, 1);
  Halix::PSImportPane* pane = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (pane = dynamic_cast<Halix::PSImportPane*>(window->GetShownPane())) != nullptr; }));
  Click(pane->GetToolbar()->GetButton(Halix::PSImportPane::kColorCard));
  VelUI::VelUIPane* card = pane->GetCard(Halix::PSImportPane::kColorCard);
  auto* customColours = FirstPane<VelUI::VelUIPaneDisclosablePane>(card);
  ASSERT_NE(customColours, nullptr);
  Click(customColours->GetDisclosureButton());
  colours = FirstPane<PSImportColorsPane>(card);
  ASSERT_NE(colours, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return WidgetOf(colours->GetLoadButton())->isVisible(); }));
}

void SendFromAnotherThread(const std::vector<VelGen::UserMessage>& messages)
{
  std::thread sender([&messages] {
    for (const VelGen::UserMessage& message : messages)
      VelGen::message(message.severity, message.volatility, message.text);
  });
  sender.join();
}

VelGen::UserMessage Message(int severity, int volatility, const char* text)
{
  return {severity, volatility, VelSys::Uni16StringFromUTF8(text)};
}

} // namespace

// Files that the colour card of the PostScript import cannot take, loaded as the operator loads
// them: each gives one alert that says what the file's reader said, word for word. The load
// runs inside the file dialog's close, which deletes the dialog's window from the event loop:
// no alert may turn that loop before the close has returned.
TEST(MessageAlertsSession, ColourListsTheImportPaneCannotTakeShowOneAlertEachWithTheReadersText)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "colour-lists";
  fs::remove_all(folder);
  WriteFile(folder / "import.pal", ActionListText({"CreF", "PSIN", "CloF"}));
  struct Case {
    const char* file;
    std::string bytes;
    QString message;
    const char* icon;
  };
  const auto path = [&folder](const char* file) { return QString::fromStdString((folder / file).string()); };
  const Case cases[] = {
    {"pairs.xml", "<TrapDefinitions><Pair/></TrapDefinitions>",
     "The file \"" + path("pairs.xml") + "\" is not a colour list.", "caution"},
    {"cut.xml", "<Colorlist><ColorMap><Name>Gold</Name>", "The colour list \"" + path("cut.xml") + "\" could not be read.",
     "caution"},
    {"long.xml", "<Colorlist><ColorMap><Name>" + std::string(1100, 'G') + "</Name></ColorMap></Colorlist>",
     Text(VelSys::Localization::GetString("PSIN/wind/CHECK COLORLIST", "PagoraProcessorUI", "")), "note"},
  };
  for (const Case& c : cases)
    WriteFile(folder / c.file, c.bytes);

  std::vector<std::size_t> alertsAfterEachLoad;
  RunProgram({path("import.pal")}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    PSImportColorsPane* colours = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowImportColours(window, colours));
    for (const Case& c : cases) {
      AnswerDialogs({ChooseFile(folder / c.file)});
      Click(colours->GetLoadButton());
      // A second alert of one load would come before the next load's, or before the run ends:
      // the counts after each load and at the end say so.
      WaitUntil([&] { return MessageAlertsShown().size() > alertsAfterEachLoad.size(); });
      alertsAfterEachLoad.push_back(MessageAlertsShown().size());
    }
  });
  EXPECT_EQ(alertsAfterEachLoad, (std::vector<std::size_t>{1, 2, 3}));
  const std::vector<MessageAlert> shown = MessageAlertsShown();
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(cases[i].file);
    EXPECT_EQ(shown[i].text, cases[i].message);
    EXPECT_EQ(AlertIconName(shown[i].picture), cases[i].icon);
    EXPECT_EQ(shown[i].messageAlertsShown, 1);
  }
  // The cut file's parse error is a diagnostic of the XML reader, shown once of its own.
  ASSERT_EQ(DebugAlerts().size(), 1) << DebugAlerts().join("\n").toStdString();
  EXPECT_TRUE(DebugAlerts()[0].startsWith("XML fatal error in ")) << DebugAlerts()[0].toStdString();
  EXPECT_TRUE(DebugAlerts()[0].contains("cut.xml")) << DebugAlerts()[0].toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// The colour card's list of custom colours, disclosed in the editor window at the size it opens
// with, has room for three rows, and "+", Save... and Load... show whole: the card takes the
// room inside the window, or the parameter pane scrolls to it.
TEST(MessageAlertsSession, TheImportColourListHasRoomAtTheWindowsFirstSize)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "colour-room";
  fs::remove_all(folder);
  WriteFile(folder / "import.pal", ActionListText({"CreF", "PSIN", "CloF"}));
  QSize windowSize;
  int rowHeight = 0, listHeight = -1, contentBottom = -1, listBottom = 1;
  std::vector<std::pair<int, unsigned int>> buttonHeights; // shown, standard
  RunProgram({QString::fromStdString((folder / "import.pal").string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    windowSize = WidgetOf(window)->size();
    PSImportColorsPane* colours = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowImportColours(window, colours));
    ASSERT_TRUE(DeliverPostedEvents());
    ASSERT_EQ(WidgetOf(window)->size(), windowSize) << "the window keeps its size";
    Halix::PaneListView* list = colours->GetListPane()->GetListView();
    rowHeight = list->GetRowHeight();
    QWidget* rows = WidgetOf(list->GetViewport());
    listHeight = rows->height();
    // The list lies inside the shown pane, and the pane inside the content its scroll view
    // scrolls over.
    const VelUI::VelUIPane* shown = window->GetShownPane();
    QWidget* paneWidget = WidgetOf(shown);
    listBottom = rows->mapTo(paneWidget, QPoint(0, rows->height())).y() - paneWidget->height();
    contentBottom = shown->GetParent()->GetContentBounds().GetHeight() - shown->GetLocalBounds().bottom;
    for (const VelUI::VelUIPane* button : {static_cast<const VelUI::VelUIPane*>(colours->GetListPane()->GetAddButton()),
                                           static_cast<const VelUI::VelUIPane*>(colours->GetSaveButton()),
                                           static_cast<const VelUI::VelUIPane*>(colours->GetLoadButton())}) {
      unsigned int width = 0, height = 0;
      button->GetStandardSize(width, height);
      buttonHeights.emplace_back(WidgetOf(button)->height(), height);
    }
  });
  SCOPED_TRACE(std::to_string(windowSize.width()) + " x " + std::to_string(windowSize.height()));
  ASSERT_GT(rowHeight, 0);
  EXPECT_GE(listHeight, 3 * rowHeight) << "the list shows fewer than three rows";
  EXPECT_LE(listBottom, 0) << "the list runs past the pane's end";
  EXPECT_GE(contentBottom, 0) << "the pane does not scroll to its end";
  for (const auto& [shown, standard] : buttonHeights)
    EXPECT_GE(shown, static_cast<int>(standard)) << "a button shows as a sliver";
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Messages sent at once from a worker thread come up on the UI thread in the order sent, each
// alone, with the icon of its severity.
TEST(MessageAlertsSession, MessagesFromAnotherThreadComeUpOnTheUIThreadOneAtATimeInTheirOrder)
{
  ClearPreferences();
  struct Case {
    VelGen::UserMessage message;
    const char* icon;
  };
  const Case cases[] = {
    {Message(1, 0, "A note"), "note"},
    {Message(3, 0, "SPACE NOT ALLOWED IN CREO PLATE NAMES"), "note"},
    {Message(4, 1, "Not a valid trapping pair xml file"), "caution"},
    {Message(5, 0, "Error : File may be damaged"), "stop"},
    {Message(9, 1, "Beyond the scale"), "stop"},
    {Message(0, 7, "Below the scale, \xC3\xA9 and \xE2\x82\xAC kept"), "note"},
  };
  std::vector<VelGen::UserMessage> messages;
  for (const Case& c : cases)
    messages.push_back(c.message);
  bool allCame = false, iconsApart = false;
  RunProgram({}, [&] {
    // The three icons are told apart (the platform's icons need the running application).
    iconsApart = AlertIconName(Icon(VelUI::kIconNote)) == "note" &&
                 AlertIconName(Icon(VelUI::kIconCaution)) == "caution" &&
                 AlertIconName(Icon(VelUI::kIconStop)) == "stop";
    SendFromAnotherThread(messages);
    allCame = WaitUntil([&] { return MessageAlertsShown().size() == messages.size(); });
  });
  ASSERT_TRUE(iconsApart);
  EXPECT_TRUE(allCame);
  const std::vector<MessageAlert> shown = MessageAlertsShown();
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].text, Text(cases[i].message.text));
    EXPECT_EQ(AlertIconName(shown[i].picture), cases[i].icon);
    EXPECT_TRUE(shown[i].onMainThread);
    EXPECT_EQ(shown[i].messageAlertsShown, 1);
  }
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join("\n").toStdString();
}

// A message that comes while the Open dialog waits for the operator comes up over it, from the
// UI thread or from another; the dialog is answered afterwards as usual.
TEST(MessageAlertsSession, AMessageSentWhileADialogIsOpenComesUpOverIt)
{
  ClearPreferences();
  std::size_t alertsWhileOpen = 0;
  bool dialogStillOpen = false, dialogAnswered = false;
  RunProgram({}, [&] {
    AnswerDialogs({[&](QWidget* modal) {
      SendFromAnotherThread({Message(4, 1, "From a worker")});
      VelGen::ShowInfoMessage(3, 0, "From the UI thread");
      WaitUntil([] { return MessageAlertsShown().size() == 2; });
      alertsWhileOpen = MessageAlertsShown().size();
      dialogStillOpen = modal->isVisible() && QApplication::activeModalWidget() == modal;
      qobject_cast<QDialog*>(modal)->reject();
      dialogAnswered = true;
    }});
    Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
    WaitUntil([&] { return dialogAnswered; });
  });
  EXPECT_TRUE(dialogAnswered);
  EXPECT_EQ(alertsWhileOpen, 2u);
  EXPECT_TRUE(dialogStillOpen);
  const std::vector<MessageAlert> shown = MessageAlertsShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "From a worker");
  EXPECT_EQ(shown[1].text, "From the UI thread");
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// The program's sink sits between the sinks of a test: one installed before the program gets the
// messages again once it has ended, one installed during the run takes them while it is in
// place, also when it outlives the run.
TEST(MessageAlertsSession, SinksThatTestsInstallKeepTakingMessagesAroundTheProgramsOwn)
{
  ClearPreferences();
  QStringList before, during, outliving;
  const auto recorder = [](QStringList& into) {
    return [&into](const VelGen::UserMessage& message) { into << Text(message.text); };
  };
  VelGen::ScopedMessageSink first(recorder(before));
  std::optional<VelGen::ScopedMessageSink> late;
  RunProgram({}, [&] {
    VelGen::ShowInfoMessage(3, 0, "shown 1");
    WaitUntil([] { return MessageAlertsShown().size() == 1; });
    {
      VelGen::ScopedMessageSink inner(recorder(during));
      VelGen::ShowInfoMessage(3, 0, "recorded during the run");
      SendFromAnotherThread({Message(4, 1, "recorded from a worker")});
    }
    VelGen::ShowInfoMessage(3, 0, "shown 2");
    WaitUntil([] { return MessageAlertsShown().size() == 2; });
    late.emplace(recorder(outliving));
  });
  VelGen::ShowInfoMessage(3, 0, "after the run, while the late sink is in place");
  late.reset();
  VelGen::ShowInfoMessage(3, 0, "after the run");
  SendFromAnotherThread({Message(5, 0, "after the run, from a worker")});

  QStringList shown;
  for (const MessageAlert& alert : MessageAlertsShown())
    shown << alert.text;
  EXPECT_EQ(shown, (QStringList{"shown 1", "shown 2"}));
  EXPECT_EQ(during, (QStringList{"recorded during the run", "recorded from a worker"}));
  EXPECT_EQ(outliving, QStringList{"after the run, while the late sink is in place"});
  EXPECT_EQ(before, (QStringList{"after the run", "after the run, from a worker"}));
}
