// The PostScript output pane and its dialogs driven through the Qt layer: the device popup and
// what follows the device, the more-settings tabs, the clip rectangle and the separations.
#include "ActivityPaneTestSupport.h"

#include "Activities/PSClipRectangleWindow.h"
#include "Activities/PSGeneralSettingsPane.h"
#include "Activities/PSMoreSettingsWindow.h"
#include "Activities/PSOutputActivity.h"
#include "Activities/PSSeparationsWindow.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "GeometryActivityTestSupport.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/Tests/QtHeaderTitles.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace ActivityPaneTest;
using PagoraProcessor::PSOutputActivity;
using VelSys::FourCC;

// Adds to PaneHost the typed access to the activity and its general pane, and helpers that read
// the Qt widgets themselves. Expectations can therefore compare what the operator sees with what
// the activity holds and with what a commit stores.
class PSOutputPane : public PaneHost {
protected:
  // The cast is unchecked, so this holds only after Open("PSOu"). General() has the same
  // precondition and needs the pane to be open as well.
  PSOutputActivity& PS() { return static_cast<PSOutputActivity&>(*activity); }
  Halix::PSGeneralSettingsPane& General()
  {
    return *static_cast<PSOutputActivity::Pane*>(pane)->GetGeneralSettingsPane();
  }
  // Reads the Qt property by name, so it serves check boxes and radio buttons alike. A widget
  // without such a property reads as false.
  static bool Checked(const VelUI::VelUIPane* box) { return WidgetOf(box)->property("checked").toBool(); }
  static bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }
  static std::string Shown(const VelUI::VelUIPane* field)
  {
    QWidget* widget = WidgetOf(field);
    // The pane's widget may be the line edit itself or a container around it, so both are tried.
    // The result is the displayed text with its unit, such as "12.5%", not the stored number.
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit == nullptr)
      edit = widget->findChild<QLineEdit*>();
    return edit->text().toStdString();
  }
  static std::string Current(const VelUI::VelUIPane* popup)
  {
    return qobject_cast<QComboBox*>(WidgetOf(popup))->currentText().toStdString();
  }
  static std::vector<std::string> TabTitles(VelUI::VelUIPaneTabs* tabs)
  {
    QWidget* widget = WidgetOf(tabs);
    auto* bar = qobject_cast<QTabBar*>(widget);
    if (bar == nullptr)
      bar = widget->findChild<QTabBar*>();
    std::vector<std::string> titles;
    for (int i = 0; i < bar->count(); ++i)
      titles.push_back(bar->tabText(i).toStdString());
    return titles;
  }
  // The open dialog of that identifier.
  template <typename Window>
  Window* Dialog(const char* id)
  {
    // The identifier alone is not enough, since a window that is hidden must count as closed. A
    // null result is what the tests use to prove that a dialog has gone.
    for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
      if (window->GetID() == FourCC(id) && window->IsVisible())
        return dynamic_cast<Window*>(window);
    return nullptr;
  }
  // The operator's click on the button: a press of its own, so OK takes what the fields show.
  static void Answer(VelUI::VelUIYesNoWindow* dialog, bool ok)
  {
    ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(ok ? dialog->GetYesButton() : dialog->GetCancelButton())));
    // What follows from the click may still be posted, so the events are run before the caller
    // looks at the dialog or the activity.
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  // The close box of the dialog's window.
  static void CloseBox(VelUI::VelUIWindow* dialog)
  {
    // Closes the Qt window itself instead of pressing Cancel, which tests the other way out of a
    // dialog.
    WidgetOf(dialog->GetWindowPane())->window()->close();
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  static void SavePicture(VelUI::VelUIWindow* dialog, const char* name)
  {
    // Pictures are written only when the variable names a folder. They are for looking at: no
    // expectation depends on them.
    const char* folder = std::getenv("VEL_TEST_PICTURES");
    if (folder == nullptr || *folder == '\0')
      return;
    WidgetOf(dialog->GetWindowPane())->window()->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
  }
  // The stored step after a commit, compared with the one before.
  void ExpectCommitUnchanged()
  {
    // Compares the complete stored text, so a commit that merely reformats or rounds an untouched
    // field is caught as well.
    std::string before, after;
    FrameworkTest::StoredStep(*activity, &before);
    Commit();
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(activity->IsActivityDirty());
  }
};

TEST_F(PSOutputPane, NewStepOffersEveryDeviceButOneAndCommitsUnchanged)
{
  Open("PSOu");
  HalixPopup* devices = General().GetDevicePopup();
  ASSERT_EQ(devices->GetNumberOfItems(), 27);
  // Item numbers and device numbers part at 25, the device left out: item 24 is device 24, item 25
  // is device 26 and item 26 is device 27. Code that takes the item index for the device would be
  // wrong for the last two.
  for (int i = 0; i < 27; ++i)
    EXPECT_EQ(devices->GetCommandID(i), static_cast<unsigned int>(i < 25 ? i : i + 1));
  EXPECT_EQ(Current(devices), "Halix");
  EXPECT_EQ(Current(General().GetPaperSizePopup()), "From job");
  EXPECT_EQ(Current(General().GetOrientationPopup()), "Portrait");
  EXPECT_TRUE(Checked(General().GetDotGainBox()));
  EXPECT_TRUE(Checked(General().GetMarksBox()));
  EXPECT_FALSE(Checked(General().GetMirrorBox()));
  EXPECT_EQ(Shown(General().GetVerticalDistortionEntry()), "0%");
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("PSOu-new");
  // Opening the pane fills many fields from the step. None of that may write back, or a step that
  // was just looked at would count as changed.
  ExpectCommitUnchanged();
}

TEST_F(PSOutputPane, StoredStepWithOtherValuesCommitsByteForByte)
{
  auto step = GeometryTest::NewStep("PSOu");
  auto& stored = static_cast<PSOutputActivity&>(*step);
  stored.GetOutputDevice().SetID(16);
  // The settings are changed in the step itself, not through the pane. Values such as -0.1 and a
  // margin one unit off its default would show if a commit re-read untouched fields from their
  // rounded display text.
  stored.GetDeviceSettings().verticalDistortion = 12.5f;
  stored.GetDeviceSettings().horizontalDistortion = -0.1f;
  stored.GetDeviceSettings().tileMargin += 1;
  stored.GetDeviceSettings().paperSize.SetSelection(2);
  stored.FlagValue("Pf07") = 1; // a choice the device leaves to the user
  stored.FlagValue("Ph27") = 1; // one it fixes, stored otherwise all the same
  stored.GetPlateName().SetString(VelSys::Uni16StringFromUTF8("Plate x"));
  stored.GetExcludeSeparations().AddSeparation(VelSys::Uni16StringFromUTF8("Spot*"));
  stored.GetOutputSeparations().AppendMapping().SetFrom(VelSys::Uni16StringFromUTF8("Orange"));
  auto xml = FrameworkTest::StoredStep(stored);
  Open("PSOu", xml.get());
  EXPECT_EQ(Current(General().GetDevicePopup()), "Creo (single job)");
  EXPECT_EQ(Current(General().GetPaperSizePopup()), "A3");
  EXPECT_EQ(Shown(General().GetVerticalDistortionEntry()), "12.5%");
  ExpectCommitUnchanged();

  // A stored device that the popup does not offer stays as it is.
  Close();
  stored.GetOutputDevice().SetID(25);
  xml = FrameworkTest::StoredStep(stored);
  Open("PSOu", xml.get());
  // The popup has no item for device 25, so it cannot supply this number. The commit has to leave
  // the step's own device alone instead of taking over some listed item.
  EXPECT_EQ(PS().GetOutputDevice().GetID(), 25);
  ExpectCommitUnchanged();
}

// Goes through devices with different masks and paper settings in one open pane, so each switch
// has to refresh both the values shown and which boxes are enabled. A box left over from the
// previous device would fail the next expectation.
TEST_F(PSOutputPane, DeviceSwitchSetsTheFlagsThePaperAndWhatTheUserMayChange)
{
  Open("PSOu");
  HalixCheckBox* mirror = General().GetMirrorBox();
  EXPECT_TRUE(Enabled(mirror)); // device 23 leaves mirroring to the user

  // Device 5 fixes mirroring off.
  Choose(General().GetDevicePopup(), "DCS-2 (single file)");
  EXPECT_EQ(PS().GetOutputDevice().GetID(), 5);
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_FALSE(Enabled(mirror));
  EXPECT_FALSE(Checked(mirror));
  EXPECT_FALSE(Checked(General().GetMarksBox())); // device 5 makes no marks
  // Enabled and checked are independent: the mask lets the user change dot gain on device 5, while
  // the device's word decides that it starts unticked.
  EXPECT_TRUE(Enabled(General().GetDotGainBox()));
  EXPECT_FALSE(Checked(General().GetDotGainBox())); // device 5's word has no dot gain

  // Device 15 prints from the page setup.
  Choose(General().GetDevicePopup(), "Creo (layout)");
  EXPECT_EQ(Current(General().GetPaperSizePopup()), "From page setup");
  // "Custom ImageSetter" is device 0, as the stored "Pdev" at the end confirms. It offers
  // mirroring again, so the box must come back enabled after device 5 had locked it.
  Choose(General().GetDevicePopup(), "Custom ImageSetter");
  EXPECT_TRUE(Enabled(mirror));
  EXPECT_EQ(Current(General().GetPaperSizePopup()), "From job");

  // The dialogs follow the device: every tab for a device other than 23.
  Click(General().GetMoreSettingsButton());
  auto* more = Dialog<Halix::PSMoreSettingsWindow>("WPSM");
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(TabTitles(more->GetPane()->GetTabs()),
            (std::vector<std::string>{"Page", "Separations", "Paints", "Text", "Optimize", "RIP", "Preview"}));
  // The counterpart for device 23, where these same groups are hidden, is in
  // Device23ShowsFiveTabsAndOnlyItsOwnGroups.
  for (Halix::PSGroup* group : more->GetPane()->GetOtherDeviceGroups())
    EXPECT_TRUE(group->IsVisible());
  Answer(more, true);

  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Pdev"), "0");
}

// The edits are made through the widgets and must land in the slot of device 0 before device 5 is
// loaded. The expectations in between show that device 5 has its own values, so the later ones
// cannot pass on leftovers in the fields.
TEST_F(PSOutputPane, EditsOfADeviceSurviveASwitchAwayAndBack)
{
  Open("PSOu");
  Choose(General().GetDevicePopup(), "Custom ImageSetter");
  Click(General().GetMirrorBox());
  Choose(General().GetPaperSizePopup(), "A4");
  Type(General().GetVerticalDistortionEntry(), "12.5%");
  Type(General().GetHorizontalDistortionEntry(), "2000"); // beyond 1000 %: refused
  Choose(General().GetDevicePopup(), "DCS-2 (single file)");
  EXPECT_FALSE(Checked(General().GetMirrorBox()));
  EXPECT_EQ(Current(General().GetPaperSizePopup()), "From job");
  EXPECT_EQ(Shown(General().GetVerticalDistortionEntry()), "0%");

  Choose(General().GetDevicePopup(), "Custom ImageSetter");
  EXPECT_TRUE(Checked(General().GetMirrorBox()));
  EXPECT_EQ(Current(General().GetPaperSizePopup()), "A4");
  EXPECT_EQ(Shown(General().GetVerticalDistortionEntry()), "12.5%");
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Pf20"), "1");
  EXPECT_EQ(StoredValue(*stored, "Disv"), "12.5");
  // The refused 2000 must leave no trace: the stored value is still the 0 that was there before
  // typing.
  EXPECT_EQ(StoredValue(*stored, "Dish"), "0");
}

TEST_F(PSOutputPane, TileMarginEditMarksTheStepAndIsStored)
{
  Open("PSOu");
  // The entry is typed with its unit and stored as a whole number, 1 in becoming 72000.
  Type(General().GetTileMarginEdit(), "1 in");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredValue(*Commit(), "PTmg"), "72000");
}

TEST_F(PSOutputPane, EachButtonOpensItsDialogOnTheEditorWindow)
{
  Open("PSOu");
  // Each dialog is expected to hang on this top-level window, which is why it is fetched before
  // any of them opens.
  QWidget* editor = WidgetOf(window->GetWindowPane())->window();
  struct Case {
    VelUI::VelUIPane* button;
    const char* dialog;
    const char* title;
  };
  const Case cases[] = {
    {General().GetClipRectangleButton(), "PSCL", "Clip rectangle"},
    {General().GetMarksButton(), "RMar", "Registration marks"},
    {General().GetSeparationsButton(), "PSsp", "Separations"},
    {General().GetColorManagementButton(), "COOP", "Color management"},
    {General().GetFlatteningButton(), "FlaO", "Flattening options"},
    {General().GetMoreSettingsButton(), "WPSM", "More PostScript settings"},
  };
  for (const Case& c : cases) {
    Click(c.button);
    auto* dialog = Dialog<VelUI::VelUIYesNoWindow>(c.dialog);
    ASSERT_NE(dialog, nullptr) << c.dialog;
    QWidget* sheet = WidgetOf(dialog->GetWindowPane())->window();
    // Window modality blocks the editor the dialog belongs to, not the whole application, and it
    // needs the parent checked in the next expectation to have that effect.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal) << c.dialog;
    EXPECT_EQ(sheet->parentWidget()->window(), editor) << c.dialog;
    // "[*]" is Qt's placeholder for the modified mark. It is part of windowTitle() and has to be
    // removed before the title is compared.
    EXPECT_EQ(sheet->windowTitle().remove("[*]").toStdString(), c.title);
    CloseBox(dialog);
    EXPECT_EQ(Dialog<VelUI::VelUIYesNoWindow>(c.dialog), nullptr) << c.dialog;
  }
  // Closing must also clear the pane's own pointer to the window, or a later use would reach a
  // dialog that has gone.
  EXPECT_EQ(General().GetMoreSettingsWindow(), nullptr);

  // The file and font settings run their own loop; answered here.
  int shown = 0;
  // The click that opens this dialog does not return until the dialog is answered, so the answer
  // has to be arranged beforehand. The hook queues the Cancel click, which then runs inside the
  // dialog's own event loop.
  VelUI::SetModalHook([&shown](QWidget* modal) {
    ++shown;
    EXPECT_EQ(modal->windowTitle().remove("[*]").toStdString(), "Document opening");
    // Button texts may carry an ampersand for the keyboard mnemonic, so it is stripped before
    // comparing.
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == "Cancel")
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
  });
  Click(General().GetFileSettingsButton());
  // The hook holds a reference to the local counter and must not outlive this test.
  VelUI::SetModalHook(nullptr);
  // Without this check the test would pass even if no dialog had appeared, since the title is
  // compared only inside the hook.
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(activity->IsActivityDirty());
  ExpectCommitUnchanged();
}

TEST_F(PSOutputPane, OneColumnFormPutsEachLabelAboveItsWidget)
{
  // Opening and closing leaves the activity in place without its window, so the general pane can
  // be built on it again by hand.
  Open("PSOu");
  Close();
  // The general pane on its own, in one column, in a window of its own.
  window = new VelUI::VelUIWindow(0x1102, FourCC("test"), nullptr);
  // The localization setup must be in force while the pane is constructed, since the label is
  // later looked up by its text "Paper size:". It is popped straight afterwards so that it covers
  // only this pane.
  window->PushLocalizationSetup(FourCC("PSOu"), "PagoraProcessorUI");
  auto* general = new Halix::PSGeneralSettingsPane(window->GetWindowPane(), PS(), nullptr, false);
  window->PopLocalizationSetup();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0);
  box->AddItem(general, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  window->GetWindowPane()->SetLayout(box);
  window->SetSize(320, 900);
  window->Show(nullptr);
  window->GetWindowPane()->UpdateGeometry();
  QWidget* shown = WidgetOf(window->GetWindowPane())->window();
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([shown] { return shown->isVisible(); }));
  // The bounds below mean something only once the window is visible and the posted layout has run.
  // Reading them earlier would compare positions from before the layout.
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the layout it posted
  auto* label = PaneWithText<Halix::Label>(general, "Paper size:");
  ASSERT_NE(label, nullptr);
  const auto& labelBounds = label->GetWindowBounds();
  const auto& popupBounds = general->GetPaperSizePopup()->GetWindowBounds();
  // Touching is allowed, overlapping is not. Together with the equal left edges this tells the
  // stacked form from one with labels beside their widgets.
  EXPECT_LE(labelBounds.bottom, popupBounds.top);
  EXPECT_EQ(labelBounds.left, popupBounds.left);
  EXPECT_LT(general->GetLayoutPopup()->GetWindowBounds().top, general->GetMirrorBox()->GetWindowBounds().top);
}

class PSMoreSettings : public PSOutputPane {
protected:
  // Returns null if the dialog did not open, because an EXPECT does not stop the test. Callers
  // assert on the result before using it.
  Halix::PSMoreSettingsWindow* OpenMore()
  {
    Click(General().GetMoreSettingsButton());
    auto* more = Dialog<Halix::PSMoreSettingsWindow>("WPSM");
    EXPECT_NE(more, nullptr);
    EXPECT_EQ(General().GetMoreSettingsWindow(), more);
    return more;
  }
  // Shows the tab of that title.
  static void ShowTab(Halix::PSMoreSettingsPane& pane, const char* title)
  {
    // Tabs are found by title because their index depends on the device: "RIP" is index 4 on
    // device 23 but 5 where the "Page" tab comes first. A title that is not there leaves the
    // current tab unchanged.
    auto titles = TabTitles(pane.GetTabs());
    for (std::size_t i = 0; i < titles.size(); ++i)
      if (titles[i] == title)
        pane.GetTabs()->SetActiveTab(static_cast<int>(i));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
};

TEST_F(PSMoreSettings, Device23ShowsFiveTabsAndOnlyItsOwnGroups)
{
  Open("PSOu");
  auto* more = OpenMore();
  ASSERT_NE(more, nullptr);
  Halix::PSMoreSettingsPane& settings = *more->GetPane();
  EXPECT_EQ(TabTitles(settings.GetTabs()),
            (std::vector<std::string>{"Separations", "Paints", "Text", "Optimize", "RIP"}));
  // The exact count matters, since with an empty list the loop below would confirm nothing.
  ASSERT_EQ(settings.GetOtherDeviceGroups().size(), 5u); // OPI, CREO, LINOTYPE-HELL, SCITEX, BITMAP PROOFER
  for (Halix::PSGroup* group : settings.GetOtherDeviceGroups())
    EXPECT_FALSE(group->IsVisible());
  ShowTab(settings, "RIP");
  // Checked with the RIP tab in front, as its contents are on screen only then.
  EXPECT_TRUE(settings.GetIgnoreScreeningErrorsBox()->IsDeepVisible()); // the HALIX group
  EXPECT_FALSE(activity->IsActivityDirty());
  SavePicture(more, "PSOu-more-rip");
  ShowTab(settings, "Paints");
  SavePicture(more, "PSOu-more-paints");

  // Boxes the device fixes are greyed and show the device's value.
  HalixCheckBox* pageComments = settings.GetFlagBox("Pf03");
  // A fixed option is still displayed, so the user can see what the device does. It has to show
  // the device's value, here ticked, and not just an empty grey box.
  EXPECT_FALSE(WidgetOf(pageComments)->isEnabled());
  EXPECT_TRUE(Checked(pageComments));
  EXPECT_TRUE(WidgetOf(settings.GetFlagBox("Pf07"))->isEnabled());

  // Vectorizing text greys the subset threshold at once.
  ShowTab(settings, "Text");
  SavePicture(more, "PSOu-more-text");
  EXPECT_TRUE(WidgetOf(settings.GetFontSubsetEntry())->isEnabled());
  Click(settings.GetVectorizeTextBox());
  EXPECT_FALSE(WidgetOf(settings.GetFontSubsetEntry())->isEnabled());
  // The second click unticks vectorizing again, which gives the threshold field back for the
  // typing below and explains why "Fnts" is stored as 0.
  Click(settings.GetVectorizeTextBox());
  Type(settings.GetFontSubsetEntry(), "101"); // refused
  // Typed right after the refused 101, this shows that a refusal leaves the field usable. The
  // stored value ends up as 90, without the percent sign that the field displays.
  Type(settings.GetFontSubsetEntry(), "90");
  EXPECT_EQ(Shown(settings.GetFontSubsetEntry()), "90%");
  ShowTab(settings, "Optimize");
  Click(settings.GetFlagBox("Pf07"));
  Answer(more, true);
  EXPECT_EQ(General().GetMoreSettingsWindow(), nullptr);
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Fsst"), "90");
  EXPECT_EQ(StoredValue(*stored, "Pf07"), "1");
  EXPECT_EQ(StoredValue(*stored, "Fnts"), "0");
}

// Covers two cuts: "A B C" keeps "A", and " lead", whose first space is at the very start, keeps
// nothing. Each entry yields one message, however many spaces it holds.
TEST_F(PSMoreSettings, PlateNameLosesEverythingFromItsFirstSpaceWithOneMessage)
{
  std::vector<std::string> messages;
  // Messages are collected in the vector for as long as the sink lives, so the test can count them
  // and compare their text.
  VelGen::ScopedMessageSink sink([&messages](const VelGen::UserMessage& message) {
    messages.push_back(VelSys::UTF8FromUni16String(message.text));
  });
  Open("PSOu");
  Choose(General().GetDevicePopup(), "Creo (single job)");
  auto* more = OpenMore();
  ASSERT_NE(more, nullptr);
  Halix::PSMoreSettingsPane& settings = *more->GetPane();
  ShowTab(settings, "RIP");
  // The plate name depends on the plate select option: the field is locked until "Ph15" is ticked,
  // and it must open at once, without reopening the dialog.
  EXPECT_FALSE(WidgetOf(settings.GetPlateNameEntry())->isEnabled());
  Click(settings.GetFlagBox("Ph15")); // plate select
  EXPECT_TRUE(WidgetOf(settings.GetPlateNameEntry())->isEnabled());
  SavePicture(more, "PSOu-more-creo");
  Type(settings.GetPlateNameEntry(), "A B C");
  EXPECT_EQ(VelSys::UTF8FromUni16String(PS().GetPlateName().GetString()), "A");
  // The field has to be rewritten as well as the activity, or it would go on showing a name that
  // is not stored.
  EXPECT_EQ(Shown(settings.GetPlateNameEntry()), "A");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Creo plate names cannot contain spaces: the name was cut before its first space.");
  Type(settings.GetPlateNameEntry(), " lead");
  EXPECT_EQ(VelSys::UTF8FromUni16String(PS().GetPlateName().GetString()), "");
  EXPECT_EQ(messages.size(), 2u);
  Answer(more, true);
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Ph15"), "1");
  EXPECT_EQ(StoredValue(*stored, "Ppsl"), "");
}

TEST_F(PSMoreSettings, OpeningKeepsTheStepsChoicesAndTheCloseBoxPutsEverythingBack)
{
  // A stored choice the device leaves to the user, and one ticked in the pane before opening.
  // A stored value of an option the device fixes shows as the device has it.
  auto step = GeometryTest::NewStep("PSOu");
  static_cast<PSOutputActivity&>(*step).FlagValue("Pf07") = 1;
  static_cast<PSOutputActivity&>(*step).FlagValue("Ph27") = 1;
  auto xml = FrameworkTest::StoredStep(*step);
  Open("PSOu", xml.get());
  Click(General().GetMirrorBox());
  // Ticking the mirror box made the step dirty. Clearing the flag here lets the check below show
  // what opening the dialog does by itself.
  activity->SetActivityDirty(false);
  auto* more = OpenMore();
  ASSERT_NE(more, nullptr);
  Halix::PSMoreSettingsPane& settings = *more->GetPane();
  EXPECT_TRUE(Checked(settings.GetFlagBox("Pf07")));
  EXPECT_FALSE(Checked(settings.GetFlagBox("Ph27")));
  EXPECT_FALSE(WidgetOf(settings.GetFlagBox("Ph27"))->isEnabled());
  EXPECT_TRUE(activity->IsActivityDirty()); // the device changed an option
  ShowTab(settings, "Optimize");
  Click(settings.GetFlagBox("Pf07"));
  Type(settings.GetPathLimitEntry(), "500");
  EXPECT_TRUE(activity->IsActivityDirty());
  CloseBox(more);
  EXPECT_EQ(Dialog<Halix::PSMoreSettingsWindow>("WPSM"), nullptr);
  EXPECT_EQ(General().GetMoreSettingsWindow(), nullptr);
  // The close box restores the dirty flag along with the values. It was false before the dialog
  // opened, so it must be false again in spite of the edits.
  EXPECT_FALSE(activity->IsActivityDirty());
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Pf07"), "1");
  // Opening had set this fixed option to the device's 0, and closing puts back the stored 1. After
  // OK further down the same key is stored as 0, because the device's value is then accepted.
  EXPECT_EQ(StoredValue(*stored, "Ph27"), "1");
  // The mirror box was ticked before the dialog opened, so it belongs to the state that is
  // restored and is not undone with the dialog's edits.
  EXPECT_EQ(StoredValue(*stored, "Pf20"), "1");
  // The path limit field edits the value stored under "PTsz". The 500 typed before closing is gone
  // and the default is back.
  EXPECT_EQ(StoredValue(*stored, "PTsz"), "10000");

  // OK keeps them.
  more = OpenMore();
  ASSERT_NE(more, nullptr);
  ShowTab(*more->GetPane(), "Optimize");
  Type(more->GetPane()->GetPathLimitEntry(), "500");
  Answer(more, true);
  stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "PTsz"), "500");
  EXPECT_EQ(StoredValue(*stored, "Pf07"), "1");
  EXPECT_EQ(StoredValue(*stored, "Ph27"), "0");
}

// A stored image compression that no item of the popup carries is an extra item of its number,
// and OK in the dialog writes it back as stored, as it does for a listed one.
TEST_F(PSMoreSettings, AnImageCompressionNoItemCarriesIsShownAndKeptByOK)
{
  // One value of each kind: 60 is carried by no popup item and shows as its bare number, while 99
  // is listed and shows its name. Both must come through OK unchanged.
  for (const int32_t held : {60, 99}) {
    SCOPED_TRACE(held);
    auto step = GeometryTest::NewStep("PSOu");
    static_cast<PSOutputActivity&>(*step).GetExtraSettings().imageCompression = held;
    auto xml = FrameworkTest::StoredStep(*step);
    Open("PSOu", xml.get());
    auto* more = OpenMore();
    ASSERT_NE(more, nullptr);
    ShowTab(*more->GetPane(), "Optimize");
    EXPECT_EQ(Current(more->GetPane()->GetImageCompressionPopup()), held == 99 ? "Maximum quality JPEG" : "60");
    Answer(more, true);
    EXPECT_EQ(StoredValue(*Commit(), "ICmp"), std::to_string(held));
    // A listed item chosen replaces it.
    more = OpenMore();
    ASSERT_NE(more, nullptr);
    ShowTab(*more->GetPane(), "Optimize");
    Choose(more->GetPane()->GetImageCompressionPopup(), "No compression");
    Answer(more, true);
    // Picking a listed item has to win over the extra one, so the number held before must not be
    // written back.
    EXPECT_EQ(StoredValue(*Commit(), "ICmp"), "0");
    // The pane is closed at the end of each pass because the next one opens a new step from its
    // own XML.
    Close();
  }
}

class PSClipRectangle : public PSOutputPane {
protected:
  HalixUI::PSClipRectangleWindow* OpenClip()
  {
    Click(General().GetClipRectangleButton());
    auto* clip = Dialog<HalixUI::PSClipRectangleWindow>("PSCL");
    EXPECT_NE(clip, nullptr);
    return clip;
  }
  static bool Selected(const VelUI::VelUIPane* radio) { return Checked(radio); }
  using Entry = HalixUI::PSClipRectangleWindow::Entry;
};

// A mode outside the known ones must survive being displayed. The dialog selects no radio and
// locks the fields, and OK must not replace the 3 with some default.
TEST_F(PSClipRectangle, UnknownModeSelectsNoRadioAndDisablesEverything)
{
  auto step = GeometryTest::NewStep("PSOu");
  auto& stored = static_cast<PSOutputActivity&>(*step).GetClipSettings();
  // The dialog's modes include 1 for automatic and 2 for the page box, so 3 matches none of its
  // radios.
  stored.clipping = 3;
  stored.tileVerticalCount = 3;
  stored.tilePrintVerticalPosition = 2;
  auto xml = FrameworkTest::StoredStep(*step);
  Open("PSOu", xml.get());
  auto* clip = OpenClip();
  ASSERT_NE(clip, nullptr);
  for (auto* radio : {clip->GetPageBoxRadio(), clip->GetManualRadio(), clip->GetAutomaticRadio()})
    EXPECT_FALSE(Selected(radio));
  // These controls depend on the chosen mode. With no radio selected none of them has a meaning,
  // so they are all expected to be locked.
  std::vector<VelUI::VelUIPane*> governed = {clip->GetBoxPopup(), clip->GetVerticalSizeEdit(),
                                             clip->GetHorizontalSizeEdit(), clip->GetLockBox()};
  for (Entry entry : {Entry::kVerticalPosition, Entry::kHorizontalPosition, Entry::kVerticalCount,
                      Entry::kHorizontalCount})
    governed.push_back(clip->GetEntry(entry));
  for (VelUI::VelUIPane* pane : governed)
    EXPECT_FALSE(Enabled(pane));
  EXPECT_FALSE(activity->IsActivityDirty());
  // Locked fields still show what was loaded. OK writes the tile fields back, so a blank or reset
  // field would alter the stored tiles.
  EXPECT_EQ(Shown(clip->GetEntry(Entry::kVerticalPosition)), "2");
  std::string before;
  FrameworkTest::StoredStep(*activity, &before);
  // OK writes the tiles as they were loaded.
  Answer(clip, true);
  std::string after;
  FrameworkTest::StoredStep(*activity, &after);
  EXPECT_EQ(after, before);
  ExpectCommitUnchanged();
}

TEST_F(PSClipRectangle, CancelPutsBackBoxAndModeAndOkWritesTheTiles)
{
  Open("PSOu");
  auto* clip = OpenClip();
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(Selected(clip->GetPageBoxRadio()));
  auto* box = qobject_cast<QComboBox*>(WidgetOf(clip->GetBoxPopup()));
  ASSERT_EQ(box->count(), 6);
  EXPECT_EQ(box->itemText(3).toStdString(), "Trim box");
  EXPECT_EQ(box->itemText(4).toStdString(), "Art box");
  Choose(clip->GetBoxPopup(), "Trim box");
  // Item position and value differ: "Trim box" is item 3 but carries value 4, so the popup's index
  // must not be stored as the box.
  EXPECT_EQ(PS().GetClipSettings().clippingBox.GetValue(), 4);
  Click(clip->GetAutomaticRadio());
  // The mode and the box go into the activity at once, while the dialog is still open. Cancel
  // therefore has to restore them actively, which the checks after it verify.
  EXPECT_EQ(PS().GetClipSettings().clipping, 1);
  EXPECT_FALSE(Enabled(clip->GetBoxPopup()));
  EXPECT_TRUE(Enabled(clip->GetEntry(Entry::kHorizontalCount)));
  SavePicture(clip, "PSOu-clip");
  Answer(clip, false);
  EXPECT_EQ(PS().GetClipSettings().clipping, 2);
  EXPECT_EQ(PS().GetClipSettings().clippingBox.GetValue(), 0);
  EXPECT_FALSE(activity->IsActivityDirty());

  clip = OpenClip();
  ASSERT_NE(clip, nullptr);
  Click(clip->GetAutomaticRadio());
  // The order of the typing matters: the count goes up to 4 first so that position 3 lies within
  // it. Lowering the count to 2 then has to pull the position down to 2, since a position may not
  // exceed its count.
  Type(clip->GetEntry(Entry::kHorizontalCount), "4");
  Type(clip->GetEntry(Entry::kHorizontalPosition), "3");
  Type(clip->GetEntry(Entry::kHorizontalCount), "2"); // the position drops to the count
  EXPECT_EQ(Shown(clip->GetEntry(Entry::kHorizontalPosition)), "2");
  Type(clip->GetEntry(Entry::kVerticalCount), "0"); // refused
  Type(clip->GetEntry(Entry::kVerticalPosition), "x"); // refused
  // A refused entry falls back to the last accepted number, here the initial 1, instead of staying
  // in the field.
  EXPECT_EQ(Shown(clip->GetEntry(Entry::kVerticalCount)), "1");
  EXPECT_EQ(PS().GetClipSettings().tileHorizontalCount, 1); // only on OK
  Answer(clip, true);
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Tiau"), "1");
  EXPECT_EQ(StoredValue(*stored, "Tihn"), "2");
  EXPECT_EQ(StoredValue(*stored, "Tihp"), "2");
  EXPECT_EQ(StoredValue(*stored, "Tivn"), "1");
  EXPECT_EQ(StoredValue(*stored, "Tivp"), "1");
}

// The tile fields take every key typed and refuse at OK what is no count, as the other number
// fields do: the dialog stays, says why, and the field has the keyboard with its text selected.
TEST_F(PSClipRectangle, TileFieldsTakeEveryKeyAndRefuseAtOkWhatIsNoCount)
{
  namespace User = VelUI::QtTests::User;
  Open("PSOu");
  auto* clip = OpenClip();
  ASSERT_NE(clip, nullptr);
  Click(clip->GetAutomaticRadio());
  QWidget* dialog = WidgetOf(clip->GetWindowPane())->window();
  // Gathers the text of every visible label in the dialog, so the test does not depend on which
  // label carries the message.
  const auto said = [dialog] {
    QString text;
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->isVisible())
        text += label->text() + QLatin1Char('\n');
    return text;
  };
  // One input for each kind of refusal: no number at all, a number with a fraction, and a whole
  // number below the minimum of 1.
  const struct {
    const char* typed;
    const char* why;
  } refused[] = {{"7x", "Not a number: 7x."}, {"2.5", "Not a whole number: 2.5."}, {"0", "Out of range: 0 (at least 1)."}};
  // Both counts come before both positions on purpose. Each field is left at 3 when its pass ends,
  // and a position of 3 is possible only once its count has reached 3.
  for (Entry entry : {Entry::kHorizontalCount, Entry::kVerticalCount, Entry::kHorizontalPosition,
                      Entry::kVerticalPosition}) {
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(clip->GetEntry(entry)));
    ASSERT_NE(edit, nullptr);
    const std::string where = "entry " + std::to_string(entry);
    // Ctrl+A and a letter replace the whole text; nothing typed is swallowed.
    ASSERT_TRUE(User::Retype(edit, "abc", Qt::Key_unknown)) << where;
    EXPECT_EQ(edit->text().toStdString(), "abc") << where;
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(User::Type("q"));
    EXPECT_EQ(edit->text().toStdString(), "q") << where;
    // The dialog has to survive this Escape, since the loop below goes on typing into the same
    // field.
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    for (const auto& c : refused)
      for (const bool byReturn : {true, false}) {
        const std::string how = where + ", " + c.typed + (byReturn ? ", Return" : ", OK held");
        ASSERT_TRUE(User::Retype(edit, c.typed, Qt::Key_unknown)) << how;
        ASSERT_TRUE(byReturn ? User::Press(Qt::Key_Return) : User::HeldClick(WidgetOf(clip->GetYesButton()))) << how;
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
        ASSERT_EQ(Dialog<HalixUI::PSClipRectangleWindow>("PSCL"), clip) << how << ": the dialog closed";
        // Waits instead of checking once, because the message may appear only after further
        // events. The failure text quotes what the dialog did say.
        EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return said().contains(c.why); })) << how << ": says "
                                                                                     << said().toStdString();
        // The field returns to 1 in each round because nothing typed so far has been accepted.
        EXPECT_EQ(edit->text().toStdString(), "1") << how;
        // Return in a field of this dialog answers nothing here (the manual sizes alike).
        if (byReturn)
          continue;
        // Only the OK button reports that it was stopped, since Return in a field does not try to
        // close the dialog.
        EXPECT_TRUE(said().contains("OK was stopped")) << how << ": says " << said().toStdString();
        EXPECT_TRUE(VelUI::QtTests::WaitUntil([edit] { return User::IsFocusIn(edit); })) << how;
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
        // Typing one key tells whether the text was selected: "2" then replaces the 1, otherwise
        // the field would hold both digits. This 2 is never taken over, as the next round or the
        // final 3 overwrites it first.
        ASSERT_TRUE(User::Type("2"));
        EXPECT_EQ(edit->text().toStdString(), "2") << how << ": the text was not selected";
      }
    ASSERT_TRUE(User::Retype(edit, "3", Qt::Key_unknown)) << where;
  }
  Answer(clip, true);
  auto stored = Commit();
  for (const char* key : {"Tihn", "Tivn", "Tihp", "Tivp"})
    EXPECT_EQ(StoredValue(*stored, key), "3") << key;
}

class PSSeparations : public PSOutputPane {
protected:
  // The local variable hides the fixture's own member of the same name, which is the editor
  // window.
  Halix::PSSeparationsWindow* OpenSeparations()
  {
    Click(General().GetSeparationsButton());
    auto* window = Dialog<Halix::PSSeparationsWindow>("PSsp");
    EXPECT_NE(window, nullptr);
    return window;
  }
  // Reads the rows shown in the dialog, whereas Excluded() reads the patterns held by the
  // activity. Keeping the two apart lets a test tell a pending row from one that OK has stored.
  static std::vector<std::string> ExcludeRows(const Halix::PSSeparationsWindow& window)
  {
    std::vector<std::string> rows;
    const VelUI::VelUIDefaultListModel& model = window.GetExcludeModel();
    for (int i = 0; i < model.GetNumberOfItems(); ++i)
      rows.push_back(
        VelSys::UTF8FromUni16String(static_cast<const VelUI::VelUIStringModel&>(*model.GetItem(i)).GetString()));
    return rows;
  }
  std::vector<std::string> Excluded()
  {
    std::vector<std::string> names;
    for (const Uni16String& name : PS().GetExcludeSeparations().GetPatterns())
      names.push_back(VelSys::UTF8FromUni16String(name));
    return names;
  }
};

TEST_F(PSSeparations, AddGivesXxStarAndOnlyOkStoresTheExcludeList)
{
  auto step = GeometryTest::NewStep("PSOu");
  static_cast<PSOutputActivity&>(*step).GetExcludeSeparations().AddSeparation(VelSys::Uni16StringFromUTF8("Varnish"));
  auto xml = FrameworkTest::StoredStep(*step);
  Open("PSOu", xml.get());
  auto* window = OpenSeparations();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ExcludeRows(*window), (std::vector<std::string>{"Varnish"}));
  Click(window->GetExcludeList()->GetAddButton());
  EXPECT_EQ(ExcludeRows(*window), (std::vector<std::string>{"Varnish", "xx*"}));
  Click(window->GetMappingList()->GetAddButton());
  // Unlike a plain pending entry, the new mapping is in the activity while the dialog is still
  // open. Cancel has to take it out again, which the count of 0 below confirms.
  EXPECT_EQ(PS().GetOutputSeparations().GetNumberOfItems(), 1);
  Click(window->GetSearchBox());
  EXPECT_TRUE(activity->IsActivityDirty());
  SavePicture(window, "PSOu-separations");
  Answer(window, false);
  // Cancel changes nothing: the list, the mappings and the switch are as they were.
  EXPECT_EQ(Excluded(), (std::vector<std::string>{"Varnish"}));
  EXPECT_EQ(PS().GetOutputSeparations().GetNumberOfItems(), 0);
  // The search option starts at 1 and the click switched it off, so reading 1 here means that
  // Cancel restored it.
  EXPECT_EQ(PS().SearchSeparations(), 1);
  EXPECT_FALSE(activity->IsActivityDirty());

  window = OpenSeparations();
  ASSERT_NE(window, nullptr);
  Click(window->GetExcludeList()->GetAddButton());
  Click(window->GetExcludeBox());
  Answer(window, true);
  // The new row keeps the placeholder "xx*" it was given by the button. OK stores it as an
  // ordinary pattern even if the user never edits it.
  EXPECT_EQ(Excluded(), (std::vector<std::string>{"Varnish", "xx*"}));
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "PSEE"), "1");
}

// A dialog's lists: "+" gives the new row's first cell the keyboard, Tab takes each cell and
// opens the next; OK stores what was typed.
TEST_F(PSSeparations, PlusGivesTheNewRowTheKeyboardAndTabGoesOnToItsNextCell)
{
  namespace User = VelUI::QtTests::User;
  Open("PSOu");
  auto* window = OpenSeparations();
  ASSERT_NE(window, nullptr);
  // Types into whatever has the keyboard, without naming a field. That is the point of the test:
  // if the new cell had no focus, the text would not reach the list. Ctrl+A first replaces the
  // text that a new row starts with, and Tab takes the cell.
  const auto type = [](const char* text) {
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(User::Type(QString::fromUtf8(text)));
    ASSERT_TRUE(User::Press(Qt::Key_Tab));
  };
  Click(window->GetExcludeList()->GetAddButton());
  type("Spot*");
  EXPECT_EQ(ExcludeRows(*window), (std::vector<std::string>{"Spot*"}));
  Click(window->GetMappingList()->GetAddButton());
  // Two calls fill one mapping row. The first Tab has to open the second cell, or the second text
  // would be lost.
  type("PANTONE 1");
  type("Spot 1");
  Answer(window, true);
  EXPECT_EQ(Excluded(), (std::vector<std::string>{"Spot*"}));
  auto stored = Commit();
  std::string texts;
  // A std::function is used because the lambda calls itself. It visits the whole element tree, so
  // the check does not depend on where the lists are stored.
  const std::function<void(const Xml::Element&)> collect = [&](const Xml::Element& element) {
    texts += element.getCharData() + "\n";
    for (std::size_t child = 0; child < element.getChildElementCount(); ++child)
      collect(*element.getChildElement(child));
  };
  collect(*stored);
  // The line breaks on both sides demand a complete element text: "Spot 1" would not be satisfied
  // by "Spot 10" or by a longer name ending in it. The root's own text comes first and supplies
  // the leading break.
  for (const char* typed : {"\nSpot*\n", "\nPANTONE 1\n", "\nSpot 1\n"})
    EXPECT_NE(texts.find(typed), std::string::npos) << typed << " is not stored";
}

TEST_F(PSSeparations, TheMappingListShowsItsColumnTitlesWhole)
{
  Open("PSOu");
  auto* window = OpenSeparations();
  ASSERT_NE(window, nullptr);
  // The helper returns the titles that are cut off in the header, so an empty list means that each
  // of them fits its column.
  EXPECT_EQ(VelUI::QtTests::CutHeaderTitles(*window->GetMappingList()->GetListView()->GetListHeader()),
            std::vector<std::string>{});
  Answer(window, false);
}

// Makes two different changes while the dialog is open, an altered mapping and an added one.
// Restoring only the number of rows would therefore not be enough to pass.
TEST_F(PSSeparations, CancelPutsBackTheMappingsAsTheyWere)
{
  auto step = GeometryTest::NewStep("PSOu");
  auto& stored = static_cast<PSOutputActivity&>(*step);
  for (const char* from : {"Orange", "Green"}) {
    auto& mapping = stored.GetOutputSeparations().AppendMapping();
    mapping.SetFrom(VelSys::Uni16StringFromUTF8(from));
    mapping.SetTo(VelSys::Uni16StringFromUTF8("Spot"));
  }
  // One mapping is switched off so that the comparison at the end also covers this state, not just
  // the names.
  stored.GetOutputSeparations().GetMapping(0)->SetToBePrinted(false);
  auto xml = FrameworkTest::StoredStep(stored);
  Open("PSOu", xml.get());
  std::string before;
  FrameworkTest::StoredStep(*activity, &before);
  auto* window = OpenSeparations();
  ASSERT_NE(window, nullptr);
  // A mapping to "CMYK" is always printed: its toggle is locked.
  PS().GetOutputSeparations().GetMapping(1)->SetTo(VelSys::Uni16StringFromUTF8("CMYK"));
  // The mapping was changed in the activity, behind the list's back. The rows follow through
  // posted events, so these have to run before the toggles are read.
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  std::vector<VelUI::VelUIPaneImageToggleButton*> toggles;
  // The list view may hold toggles that are not on screen, so only visible ones are kept. The
  // count of two then matches the two mappings, in row order.
  for (auto* toggle : PanesOf<VelUI::VelUIPaneImageToggleButton>(window->GetMappingList()->GetListView()))
    if (toggle->IsDeepVisible())
      toggles.push_back(toggle);
  ASSERT_EQ(toggles.size(), 2u);
  EXPECT_TRUE(Enabled(toggles[0]));
  EXPECT_FALSE(Enabled(toggles[1]));
  Click(window->GetMappingList()->GetAddButton());
  CloseBox(window);
  std::string after;
  FrameworkTest::StoredStep(*activity, &after);
  // Compares the full stored text, so the target "Spot", the switched-off state and the order of
  // the mappings all have to be back.
  EXPECT_EQ(after, before);
}

} // namespace
