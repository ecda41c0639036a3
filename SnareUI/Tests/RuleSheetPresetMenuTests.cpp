// The preset menu over real folders of rule-sheet files, chosen and saved through its Qt popup
// and its name window.
#include "SnareUITestSupport.h"
#include "SnareUI/RuleSheetPresetMenu.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheetFile.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIYesNoLayoutQt.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace SnareUITest {
namespace {

using SnareUI::Localize;
using SnareUI::RuleSheetUI::RuleSheetPresetMenu;
using RuleSheets::RuleSheet;
using VelSysTesting::TemporaryFolder;

// Sets just the name and the trap distance and leaves the rest at a new sheet's defaults, so tests
// tell sheets apart by these two values.
RuleSheet Sheet(const char* name, double distance)
{
  RuleSheet sheet;
  sheet.SetTicketName(U(name));
  sheet.SetTrapDistance(distance);
  return sheet;
}

// Replaces a file that is already there, which the tests use to play a change made by someone
// else. A failed assertion here leaves this helper but not the calling test, which goes on with
// the failure recorded.
void Write(const std::string& path, const RuleSheet& sheet)
{
  ASSERT_TRUE(RuleSheets::WriteRuleSheetToFile(VelSys::FileSpec::FromPath(path), sheet));
}

std::vector<std::string> EntriesOf(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so they are sorted before a test
  // compares them with a literal list. Comparing the whole list also catches stray files left in
  // the folder.
  std::sort(names.begin(), names.end());
  return names;
}

// The top-level window whose text includes `text`, as the operator sees it.
QWidget* WindowWithText(const QString& text)
{
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // A closed window can live on hidden until Qt deletes it. Skipping hidden ones lets a test
    // take a null result as the sign that a window has closed.
    if (!top->isVisible())
      continue;
    // The search covers labels at any depth but not input fields: a word typed into a QLineEdit
    // does not make its window match.
    for (QLabel* label : top->findChildren<QLabel*>())
      if (label->text().contains(text))
        return top;
  }
  return nullptr;
}

// Titles are compared without the '&' that marks a keyboard shortcut, so "&OK" is found as "OK".
// text() returns a copy, so the button keeps its mark. Gives null when no button has the title.
QPushButton* ButtonOf(QWidget* window, const QString& title)
{
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == title)
      return button;
  return nullptr;
}

// Sends the click straight to the button, after the same title match as ButtonOf. A missing button
// is recorded as a failure without stopping the test, so it can be called from inside a modal
// hook.
void PressButton(QWidget* window, const QString& title)
{
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == title) {
      // The last argument is a delay in milliseconds. The click may close the window and take its
      // buttons with it, so the function returns at once and does not go on through the list.
      QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center(), 400);
      return;
    }
  ADD_FAILURE() << "no button " << title.toStdString();
}

// Each test first writes its files under home, then calls Build, and then drives the menu. The
// fixture collects what the menu sends out: the file names from its signal in `files` and its
// message codes in `messages`. Tests clear these just before the step they want to judge.
class RuleSheetPresetMenuTest : public WindowTest {
protected:
  void SetUp() override
  {
    WindowTest::SetUp();
    user = VelSys::FileSpec::FromPath(home / "user");
    shared = VelSys::FileSpec::FromPath(home / "shared");
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on folders
    // that could not be reached.
    ASSERT_TRUE(VelSys::FileSpec::FromPath(home.Path()).ToChild("user", true));
    ASSERT_TRUE(VelSys::FileSpec::FromPath(home.Path()).ToChild("shared", true));
  }
  // Call it after the starting files are written: files added later need a Refill to be listed.
  // The signal and the listener are connected once the menu exists, so nothing it sent while being
  // constructed is recorded.
  void Build()
  {
    menu = new RuleSheetPresetMenu(root, user, shared);
    menu->presetFileSignal.connect([this](const VelSys::FileSpec& file) { files.push_back(file.GetNameUTF8()); });
    menu->AddListener(&messages);
    ShowFilled(menu);
  }
  // Positions here are the menu's own item indexes, so a selected index can be used on this list
  // directly. A separator shows as an empty string.
  std::vector<std::string> Items()
  {
    std::vector<std::string> items;
    for (int i = 0; i < menu->GetNumberOfItems(); ++i)
      items.push_back(Utf8(menu->GetString(i)));
    return items;
  }
  // Picks an entry without opening the popup. The label must match exactly, so DEFAULT does not
  // find "Heavy (DEFAULT)".
  void Choose(const Uni16String& label)
  {
    auto* box = Find<QComboBox>(*menu);
    const int index = box->findText(VelUI::ToQString(label));
    ASSERT_GE(index, 0) << Utf8(label);
    box->setCurrentIndex(index);
    // Qt emits activated for a choice by the user but not for setCurrentIndex, so the test emits
    // it itself. Without it the menu would see a changed index and no choice.
    emit box->activated(index);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  std::string L(const char* key) { return Utf8(Localize(key)); }

  // Keeps the codes in the order they arrive, so a test can check which came first, which came
  // last and how often one was sent.
  struct Recorder : VelSys::Listener {
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      codes.push_back(message);
      return false;
    }
    std::vector<unsigned long> codes;
  } messages;
  // Must stay declared above dataHome, whose initializer uses it. Members are destroyed in reverse
  // order, so this one also outlives dataHome.
  TemporaryFolder home;
  // The per-user presets folder lives under the data home: keep it in the test's folder.
  ScopedDataHome dataHome{home / "data"};
  VelSys::FileSpec user;
  VelSys::FileSpec shared;
  // Null until Build has run; the tests never delete it.
  RuleSheetPresetMenu* menu = nullptr;
  std::vector<std::string> files;
};

// Covers the full layout: user presets, separator, DEFAULT, the other shared presets with a
// suffix, separator, then the two commands. "alpha" before "Beta" fits both the order of the file
// names and a name order that ignores case; a plain byte order would put "Beta" first.
TEST_F(RuleSheetPresetMenuTest, ListsCustomUserPresetsDefaultSharedPresetsSaveAndRemove)
{
  Write(home / "user/b.xml", Sheet("Beta", 0.2));
  Write(home / "user/a.xml", Sheet("alpha", 0.3));
  Write(home / "user/c.xml", Sheet("Beta", 0.4)); // a second file of the same name is left out
  // Written as a good sheet and then overwritten with text that does not parse. The file stays in
  // the folder, yet the list expected below has no entry for it.
  Write(home / "user/broken.xml", Sheet("x", 0.1));
  VelSysTesting::WriteBytes(home / "user/broken.xml", "<not a sheet");
  Write(home / "shared/Default.xml", Sheet("Default", 0.15));
  Write(home / "shared/heavy.xml", Sheet("Heavy", 0.5));
  Build();
  EXPECT_EQ(Items(), (std::vector<std::string>{"alpha", "Beta", "", L("DEFAULT"), "Heavy (" + L("DEFAULT") + ")", "",
                                               L("SAVE..."), L("REMOVE")}));
  EXPECT_DOUBLE_EQ(menu->GetDefaultTicket().GetTrapDistance(), 0.15) << "the shared Default.xml";
  // The position of DEFAULT depends on what is listed above it, so it is asked for and not written
  // as a number. Here it is 3, after "alpha", "Beta" and a separator.
  EXPECT_EQ(menu->GetSelectedItem(), menu->GetSpecialItem(RuleSheetPresetMenu::Default));
  EXPECT_FALSE(menu->IsItemEnabled(menu->GetSpecialItem(RuleSheetPresetMenu::Remove)));

  // An edited sheet that equals no preset shows CUSTOM first, then a separator.
  menu->SetTicket(Sheet("mine", 0.9));
  EXPECT_EQ(Items().at(0), L("CUSTOM"));
  EXPECT_EQ(Items().at(1), "");
  EXPECT_EQ(menu->GetSelectedItem(), 0);
  SavePicture(*menu, "presets.png");

  // Choosing a user preset hands over its sheet once, inside the menu's batch.
  messages.codes.clear();
  Choose(U("Beta"));
  // Tells the two "Beta" files apart: 0.2 comes from b.xml, while c.xml holds 0.4. The file name
  // checked below confirms it.
  EXPECT_DOUBLE_EQ(menu->GetTicket().GetTrapDistance(), 0.2);
  EXPECT_EQ(Items().at(0), "alpha") << "CUSTOM goes";
  EXPECT_TRUE(menu->IsItemEnabled(menu->GetSpecialItem(RuleSheetPresetMenu::Remove)));
  EXPECT_EQ(files.back(), "b.xml");
  // Fatal, because front() and back() on an empty vector are undefined.
  ASSERT_FALSE(messages.codes.empty());
  // The three checks together fix the order: "bega" opens, the single "enda" comes somewhere after
  // it, and "pval" is the last message, so it follows the end of the batch.
  EXPECT_EQ(messages.codes.front(), VelSys::FourCC("bega"));
  EXPECT_EQ(std::count(messages.codes.begin(), messages.codes.end(), VelSys::FourCC("enda")), 1);
  EXPECT_EQ(messages.codes.back(), VelSys::FourCC("pval"));
}

TEST_F(RuleSheetPresetMenuTest, WithoutUserPresetsCustomStaysAndContentPicksTheMatch)
{
  Build();
  // With neither user nor shared presets there is one separator, not two: the commands follow
  // DEFAULT directly.
  EXPECT_EQ(Items(), (std::vector<std::string>{L("CUSTOM"), "", L("DEFAULT"), L("SAVE..."), L("REMOVE")}));
  // The built-in default under another name still selects DEFAULT.
  RuleSheet renamed = menu->GetDefaultTicket();
  renamed.SetTicketName(U("Anything"));
  menu->SetTicket(renamed);
  EXPECT_EQ(menu->GetSelectedItem(), menu->GetSpecialItem(RuleSheetPresetMenu::Default));
}

// Follows one name into its two forms: the file stem is cleaned to "a_b_c", while the sheet inside
// keeps "a/b:c" as typed, and the menu lists the typed form.
TEST_F(RuleSheetPresetMenuTest, SaveWritesTheCleanedFileAndListsTheName)
{
  Build();
  menu->SetTicket(Sheet("x", 0.7));
  Choose(Localize("SAVE..."));
  QWidget* window = WindowWithText(VelUI::ToQString(Localize("PLEASE ENTER A NAME FOR THIS TRAP PRESET:")));
  ASSERT_NE(window, nullptr) << "the name window is open";
  QLineEdit* entry = window->findChild<QLineEdit*>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), VelUI::ToQString(Localize("NEW TRAP PRESET")));
  ASSERT_TRUE(VelUI::QtTests::User::Retype(entry, QString(), Qt::Key_Backspace));
  PressButton(window, VelUI::ToQString(Localize("OK")));
  EXPECT_TRUE(window->isVisible()) << "an empty name is not taken";
  // Type() names no widget, so its keys go to whatever has the focus. The press on OK may have
  // moved it, and the click brings it back to the field.
  ASSERT_TRUE(VelUI::QtTests::User::Click(entry));
  ASSERT_TRUE(VelUI::QtTests::User::Type("a/b:c"));
  PressButton(window, VelUI::ToQString(Localize("OK")));
  const std::vector<std::string> written{"a_b_c.xml"};
  // Waits for the file to appear. The same comparison follows as an expectation, so that a failure
  // prints what the folder really holds.
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return EntriesOf(home / "user") == written; }));
  EXPECT_EQ(EntriesOf(home / "user"), written);
  RuleSheet read;
  ASSERT_TRUE(RuleSheets::ReadRuleSheetFromFile(VelSys::FileSpec::FromPath(home / "user/a_b_c.xml"), read));
  EXPECT_EQ(Utf8(read.GetTicketName()), "a/b:c");
  EXPECT_DOUBLE_EQ(read.GetTrapDistance(), 0.7);
  EXPECT_EQ(Items().at(0), "a/b:c");
  // The new preset is the only user preset and CUSTOM is gone, so it stands at index 0 and is
  // selected.
  EXPECT_EQ(menu->GetSelectedItem(), 0);
  EXPECT_EQ(files.back(), "a_b_c.xml");
}

// A preset that cannot be written (a full disk, no permission) is no preset: the operator is
// told why, the file made for the new name goes, and the menu stays as it was.
TEST_F(RuleSheetPresetMenuTest, AFailedSaveAlertsWithTheReasonRemovesTheFileAndKeepsTheMenu)
{
  namespace User = VelUI::QtTests::User;
  Write(home / "user/keep.xml", Sheet("Keep", 0.2));
  Build();
  menu->SetTicket(Sheet("x", 0.7));
  const std::vector<std::string> items = Items();
  const int selected = menu->GetSelectedItem();
  // Drops what was signalled while the menu was set up, so the check for emptiness at the end
  // speaks of the failed save alone.
  files.clear();

  QString alert;
  {
    // Writes fail from here to the end of the block, which is left only once the alert is up.
    // keep.xml was written before it, so it is not affected.
    VelSys::Testing::ScopedFileWriteFault full(VelSys::Testing::FileWriteFault::NoSpace);
    ASSERT_TRUE(User::Click(Find<QComboBox>(*menu)));
    // The popup must be showing before keys are typed. The list then finds the entry by its first
    // letters, and Return takes it.
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return Find<QComboBox>(*menu)->view()->isVisible(); }));
    ASSERT_TRUE(User::Type(VelUI::ToQString(Localize("SAVE..."))));
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    const QString question = VelUI::ToQString(Localize("PLEASE ENTER A NAME FOR THIS TRAP PRESET:"));
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return WindowWithText(question) != nullptr; }));
    QWidget* window = WindowWithText(question);
    ASSERT_NE(window, nullptr) << "the name window is open";
    ASSERT_TRUE(User::IsFocusIn(window->findChild<QLineEdit*>()));
    // Selects the proposed name, so that the typing replaces it and does not add to it.
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(User::Type("Mine"));
    ASSERT_TRUE(User::Click(ButtonOf(window, VelUI::ToQString(Localize("OK")))));
    // The name window holds "Mine" in an input field, which WindowWithText does not look at, so a
    // match means that the alert is showing.
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([] { return WindowWithText("Mine") != nullptr; }));
  }
  // The alert is a sheet on the window: read, then answered with its OK.
  QWidget* shown = WindowWithText("Mine");
  ASSERT_NE(shown, nullptr) << "an alert is shown";
  for (QLabel* label : shown->findChildren<QLabel*>())
    alert += label->text();
  ASSERT_TRUE(User::Click(ButtonOf(shown, VelUI::ToQString(Localize("OK")))));
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([] { return WindowWithText("Mine") == nullptr; })) << "OK closes the alert";

  EXPECT_TRUE(alert.contains("Mine")) << alert.toStdString();
  // The expected reason is taken from the system at run time, so the check does not depend on the
  // wording or language of the machine.
  EXPECT_TRUE(alert.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << alert.toStdString();
  EXPECT_EQ(EntriesOf(home / "user"), std::vector<std::string>{"keep.xml"}) << "no empty Mine.xml is left";
  EXPECT_EQ(Items(), items);
  EXPECT_EQ(menu->GetSelectedItem(), selected);
  // The sheet keeps its old name "x": the name typed for the failed save has not been put on it.
  EXPECT_EQ(Utf8(menu->GetTicket().GetTicketName()), "x");
  EXPECT_TRUE(files.empty()) << "no preset file was chosen";
}

// A name of blanks only gives no file name: it is refused as an empty one is, nothing is
// written and the menu keeps showing the preset it showed.
TEST_F(RuleSheetPresetMenuTest, ANameOfBlanksOnlyIsRefusedAndTheMenuKeepsItsPreset)
{
  namespace User = VelUI::QtTests::User;
  Write(home / "user/keep.xml", Sheet("Keep", 0.2));
  Write(home / "user/other.xml", Sheet("Other", 0.4));
  Build();
  // Equal to other.xml in name and distance, so the menu shows "Other" and not CUSTOM. This gives
  // the test a user preset to fall back to.
  menu->SetTicket(Sheet("Other", 0.4));
  const std::vector<std::string> items = Items();
  const int selected = menu->GetSelectedItem();
  ASSERT_EQ(items.at(static_cast<std::size_t>(selected)), "Other");
  files.clear();

  const QString question = VelUI::ToQString(Localize("PLEASE ENTER A NAME FOR THIS TRAP PRESET:"));
  ASSERT_TRUE(User::Click(Find<QComboBox>(*menu)));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return Find<QComboBox>(*menu)->view()->isVisible(); }));
  ASSERT_TRUE(User::Type(VelUI::ToQString(Localize("SAVE..."))));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return WindowWithText(question) != nullptr; }));
  // Becomes null if the window is deleted, so the later check can tell a window that was closed
  // from one still open without touching a dead pointer.
  QPointer<QWidget> window = WindowWithText(question);
  ASSERT_TRUE(User::IsFocusIn(window->findChild<QLineEdit*>()));
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  // Plain and other blanks: all of them trimmed away.
  ASSERT_TRUE(User::Type(QString::fromUtf8("  \u00a0\u3000 ")));
  ASSERT_TRUE(User::Click(ButtonOf(window, VelUI::ToQString(Localize("OK")))));
  EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  ASSERT_TRUE(!window.isNull() && window->isVisible()) << "the name is not taken";
  ASSERT_TRUE(User::Click(ButtonOf(window, VelUI::ToQString(Localize("CANCEL")))));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return WindowWithText(question) == nullptr; }));

  EXPECT_EQ(EntriesOf(home / "user"), (std::vector<std::string>{"keep.xml", "other.xml"}));
  EXPECT_EQ(Items(), items);
  EXPECT_EQ(menu->GetSelectedItem(), selected);
  // Picking SAVE... in the popup makes it the box's current entry. After the cancel the box must
  // show the preset again, not the command.
  EXPECT_EQ(Find<QComboBox>(*menu)->currentText().toStdString(), "Other");
  EXPECT_EQ(Utf8(menu->GetTicket().GetTicketName()), "Other");
  // Naming the shown preset's file again is allowed, and so is naming none: with an empty list the
  // loop checks nothing.
  for (const std::string& file : files)
    EXPECT_EQ(file, "other.xml") << "no other preset was chosen";
}

// Goes through both answers in turn on the same menu. NO comes first, so the preset is still there
// for YES to delete.
TEST_F(RuleSheetPresetMenuTest, RemoveAsksThenDeletesAndFindsWhatTheSheetMatches)
{
  Write(home / "user/keep.xml", Sheet("Keep", 0.2));
  Write(home / "user/gone.xml", Sheet("Gone", 0.3));
  Build();
  menu->SetTicket(Sheet("Gone", 0.3));
  EXPECT_EQ(Utf8(menu->GetCurrentName()), "Gone");
  for (const char* answer : {"NO", "YES"}) {
    SCOPED_TRACE(answer);
    // The question is modal and holds up Choose until it is answered, so the answer has to be set
    // up beforehand. The hook is taken off after each round because it captures that round's
    // variables.
    VelUI::SetModalHook([this, answer](QWidget* modal) {
      PressButton(modal->window(), VelUI::ToQString(Localize(answer)));
    });
    Choose(Localize("REMOVE"));
    VelUI::SetModalHook(nullptr);
  }
  EXPECT_EQ(EntriesOf(home / "user"), std::vector<std::string>{"keep.xml"});
  // Removing deletes the file but leaves the sheet in the menu. "Gone" at 0.3 now equals neither
  // "Keep" nor the default, so it is shown as CUSTOM at index 0.
  EXPECT_EQ(Items().at(0), L("CUSTOM")) << "the sheet now matches nothing";
  EXPECT_EQ(menu->GetSelectedItem(), 0);
}

// The remove question answers the keyboard as the program's other questions before a loss do:
// No is the default button with the focus, so Return, Enter, Space and Escape each answer it
// and keep the preset; only a click on Yes removes it (above).
TEST_F(RuleSheetPresetMenuTest, TheRemoveQuestionAnswersEveryKeyByKeepingThePreset)
{
  namespace User = VelUI::QtTests::User;
  Write(home / "user/keep.xml", Sheet("Keep", 0.2));
  Write(home / "user/gone.xml", Sheet("Gone", 0.3));
  RunAsTheProgram();
  Build();
  menu->SetTicket(Sheet("Gone", 0.3));
  const std::vector<std::string> items = Items();
  const int selected = menu->GetSelectedItem();
  const QString yesText = VelUI::ToQString(Localize("YES")), noText = VelUI::ToQString(Localize("NO"));
  // Problems are collected and not asserted one by one, so a single run reports on all four keys.
  std::vector<std::string> faults;
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
    const std::string what = QKeySequence(key).toString().toStdString();
    bool asked = false;
    VelUI::SetModalHook([&](QWidget* modal) {
      asked = true;
      // The key may close and delete the question while this hook is still running; the pointer
      // then turns null and the check below skips it.
      QPointer<QWidget> question = modal->window();
      QPushButton* yes = ButtonOf(question, yesText);
      QPushButton* no = ButtonOf(question, noText);
      if (!yes || !no || !no->isDefault() || yes->isDefault())
        faults.push_back(what + ": No is not the default button");
      if (!User::IsFocusIn(no))
        faults.push_back(what + ": No has not the keyboard");
      // Qt::Key_Enter is the Enter key of the number pad, so it is sent with the keypad modifier
      // as a real keyboard would do.
      EXPECT_TRUE(User::PressIn(question, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier));
      EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      // A question that ignored the key is closed with No. Otherwise the modal loop would go on
      // and Choose would not return.
      if (question && question->isVisible()) {
        faults.push_back(what + ": the question does not answer the key");
        PressButton(question, noText);
      }
    });
    Choose(Localize("REMOVE"));
    VelUI::SetModalHook(nullptr);
    // Without this, a question that never opened would pass: the folder and the menu would be
    // unchanged for the wrong reason.
    if (!asked)
      faults.push_back(what + ": nothing was asked");
    if (EntriesOf(home / "user") != std::vector<std::string>{"gone.xml", "keep.xml"})
      faults.push_back(what + ": the preset was removed");
    if (Items() != items || menu->GetSelectedItem() != selected)
      faults.push_back(what + ": the menu changed");
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// A choice takes the preset as its file holds it now; a preset whose file went since the menu
// was filled is said, leaves the sheet as it was and leaves the menu.
TEST_F(RuleSheetPresetMenuTest, AChosenPresetIsReadFromItsFileAndAMissingOneIsSaid)
{
  namespace User = VelUI::QtTests::User;
  Write(home / "user/keep.xml", Sheet("Keep", 0.2));
  Write(home / "user/gone.xml", Sheet("Gone", 0.3));
  Build();
  auto* box = Find<QComboBox>(*menu);
  Write(home / "user/keep.xml", Sheet("Keep", 0.25)); // changed by another operator
  ASSERT_TRUE(ChooseInPopup(box, "Keep"));
  EXPECT_DOUBLE_EQ(menu->GetTicket().GetTrapDistance(), 0.25);
  EXPECT_EQ(files.back(), "keep.xml");

  // Deleted after the menu was filled, so the entry is still listed and can be chosen.
  std::filesystem::remove(home / "user/gone.xml");
  files.clear();
  ASSERT_TRUE(ChooseInPopup(box, "Gone"));
  // The match is case-sensitive, so "gone.xml" alone would not satisfy it: the alert has to give
  // the preset's name too. The path is checked separately below.
  QWidget* alert = WindowWithText("Gone");
  ASSERT_NE(alert, nullptr) << "the operator is told";
  QString told;
  for (QLabel* label : alert->findChildren<QLabel*>())
    told += label->text();
  EXPECT_TRUE(told.contains(QString::fromStdString(home / "user/gone.xml"))) << told.toStdString();
  ASSERT_TRUE(User::Click(ButtonOf(alert, VelUI::ToQString(Localize("OK")))));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_DOUBLE_EQ(menu->GetTicket().GetTrapDistance(), 0.25) << "the sheet stays";
  EXPECT_EQ(box->currentText().toStdString(), "Keep");
  EXPECT_EQ(box->findText("Gone"), -1) << "the menu shows what the folder holds";
  EXPECT_EQ(std::count(files.begin(), files.end(), "gone.xml"), 0) << "no file that is gone is named";
}

// The alert that the operator reads, and whether it shows the platform's stop icon.
struct ShownAlert {
  QString text;
  bool stopIcon = false;
};

// Goes through the toolkit's own window list, not Qt's, because it needs the alert's message and
// picture. Returns the first visible alert whose message contains the words, or nothing.
std::optional<ShownAlert> AlertSaying(const QString& words)
{
  for (VelUI::VelUIWindow* open : VelUI::VelUIWindowList::GetWindowList()) {
    auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(open);
    if (!alert || !alert->IsVisible() || !VelUI::ToQString(alert->GetMessage()).contains(words))
      continue;
    // A fresh stop icon is made for comparison and freed on return; the alert's picture is only
    // borrowed. QImage equality compares the contents, so two separate images of the same icon are
    // equal. If either is missing, stopIcon is false.
    std::unique_ptr<VelUI::VelUIDrawingImage> stop(VelUI::CreateAlertIconQt(VelUI::kIconStop));
    const VelUI::VelUIDrawingImage* picture = alert->GetPicture()->GetDrawingImage();
    return ShownAlert{VelUI::ToQString(alert->GetMessage()),
                      stop && picture && VelUI::ToQImage(*picture) == VelUI::ToQImage(*stop)};
  }
  return std::nullopt;
}

// The entry shown, chosen again, is read again: a file that went is said every time, as a
// failure; a file that holds another sheet now gives that sheet; an unchanged one does nothing.
TEST_F(RuleSheetPresetMenuTest, TheShownPresetChosenAgainIsReadAgainAndAMissingFileIsSaidEveryTime)
{
  namespace User = VelUI::QtTests::User;
  Write(home / "user/keep.xml", Sheet("Keep", 0.2));
  Write(home / "user/gone.xml", Sheet("Gone", 0.3));
  Build();
  auto* box = Find<QComboBox>(*menu);
  ASSERT_TRUE(ChooseInPopup(box, "Keep"));
  // Forgets the first choice, so the counts below belong to the second one. Codes other than these
  // two are not ruled out.
  messages.codes.clear();
  files.clear();
  ASSERT_TRUE(ChooseInPopup(box, "Keep"));
  for (const char* code : {"bega", "pval"})
    EXPECT_EQ(std::count(messages.codes.begin(), messages.codes.end(), VelSys::FourCC(code)), 0)
      << code << ": an unchanged preset chosen again does nothing";
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(AlertSaying("Keep").has_value());

  Write(home / "user/keep.xml", Sheet("Keep", 0.25)); // changed by another operator
  ASSERT_TRUE(ChooseInPopup(box, "Keep"));
  EXPECT_DOUBLE_EQ(menu->GetTicket().GetTrapDistance(), 0.25);
  EXPECT_NE(std::find(messages.codes.begin(), messages.codes.end(), VelSys::FourCC("pval")), messages.codes.end());

  // Its file gone, the entry shown says so when chosen again, as an entry chosen after another
  // one does.
  for (const char* name : {"Keep", "Gone"}) {
    SCOPED_TRACE(name);
    // The comparison goes through std::string because comparing two char pointers would compare
    // addresses, not text.
    const std::string file = home / (name == std::string("Keep") ? "user/keep.xml" : "user/gone.xml");
    std::filesystem::remove(file);
    ASSERT_TRUE(ChooseInPopup(box, name));
    const std::optional<ShownAlert> alert = AlertSaying(QString::fromStdString(file));
    ASSERT_TRUE(alert) << "the operator is told";
    EXPECT_TRUE(alert->stopIcon) << "a failure shows the stop icon";
    QWidget* window = WindowWithText(QString::fromStdString(file));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(User::Click(ButtonOf(window, VelUI::ToQString(Localize("OK")))));
    // The alert must be gone before the next round, so that the next choice starts with none open.
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return !AlertSaying(QString::fromStdString(file)); }));
  }
  EXPECT_DOUBLE_EQ(menu->GetTicket().GetTrapDistance(), 0.25) << "the sheet stays";
}

// DEFAULT names its file only when a shared "Default.xml" stands behind it; the built-in
// default has none, and the folder is no preset file.
TEST_F(RuleSheetPresetMenuTest, DefaultSendsTheSharedDefaultFileOrNone)
{
  Write(home / "user/keep.xml", Sheet("Keep", 0.2));
  Build();
  auto* box = Find<QComboBox>(*menu);
  ASSERT_TRUE(ChooseInPopup(box, "Keep"));
  files.clear();
  ASSERT_TRUE(ChooseInPopup(box, VelUI::ToQString(Localize("DEFAULT"))));
  // The streamed text is evaluated only when the check fails, and then the list is not empty, so
  // front() has an element to return.
  EXPECT_TRUE(files.empty()) << files.front();
  EXPECT_DOUBLE_EQ(menu->GetTicket().GetTrapDistance(), RuleSheet().GetTrapDistance());

  Write(home / "shared/Default.xml", Sheet("Default", 0.15));
  // The menu does not pick up the new shared file by itself; the refill makes it read the folders
  // again.
  menu->Refill(false);
  // Moves off DEFAULT first, so that taking it again is a real change and sends its file.
  ASSERT_TRUE(ChooseInPopup(box, "Keep"));
  ASSERT_TRUE(ChooseInPopup(box, VelUI::ToQString(Localize("DEFAULT"))));
  EXPECT_EQ(files.back(), "Default.xml");
  EXPECT_DOUBLE_EQ(menu->GetTicket().GetTrapDistance(), 0.15);
}

// These functions are called on the class itself, so this test needs no window and no fixture.
TEST(RuleSheetPresetNames, FileStemsAreCleanedAndCut)
{
  // The outer blanks are trimmed and each of the fifteen marks between the letters becomes one
  // underscore, the dot included.
  EXPECT_EQ(Utf8(RuleSheetPresetMenu::CleanName(U("  a/b:c.d\\e\"f*g[h]i;j|k=l,m?n<o>p  "))),
            "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p");
  const std::string longName(120, 'x');
  const Uni16String cut = RuleSheetPresetMenu::CleanName(U(longName.c_str()));
  // The 120 characters come out as 101, the last of them the ellipsis.
  EXPECT_EQ(cut.size(), 101u);
  EXPECT_EQ(cut.back(), u'\u2026');
  TemporaryFolder folder;
  const VelSys::FileSpec spec = VelSys::FileSpec::FromPath(folder.Path());
  EXPECT_EQ(Utf8(RuleSheetPresetMenu::CreateUniqueName(U("X"), spec)), "X - 1");
  // An empty file is enough to take the number: the name on disk counts, not whether it holds a
  // sheet.
  VelSysTesting::WriteBytes(folder / "X - 1.xml", "");
  EXPECT_EQ(Utf8(RuleSheetPresetMenu::CreateUniqueName(U("X"), spec)), "X - 2");
  // An empty file spec stands for no folder; the result is then number 0, not the 1 a real folder
  // starts at.
  EXPECT_EQ(Utf8(RuleSheetPresetMenu::CreateUniqueName(U("X"), VelSys::FileSpec())), "X - 0");
  EXPECT_EQ(RuleSheetPresetMenu::CreateUniqueFile(U("a/b"), spec).GetNameUTF8(), "a_b.xml");
  // The same call gives another name the second time because the first one left a_b.xml in the
  // folder. File names get "-1" here, while preset names above get " - 1" with blanks.
  EXPECT_EQ(RuleSheetPresetMenu::CreateUniqueFile(U("a/b"), spec).GetNameUTF8(), "a_b-1.xml");
}

} // namespace
} // namespace SnareUITest
