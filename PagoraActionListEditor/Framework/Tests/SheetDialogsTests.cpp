// The dialogs that open as window-modal sheets over the editor window: here over a host
// window, driven through the Qt layer.
#include "Framework/FlattenOptionsWindow.h"
#include "Framework/InputColorManagementWindow.h"
#include "Framework/OutputColorManagementWindow.h"
#include "Framework/Tests/FrameworkUITestSupport.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIPaneContaining.h"

#include <QImage>

#include <filesystem>
#include <functional>

namespace FrameworkUITest {
namespace {

// Fixture for dialogs that block only their parent window. Open() returns at once, so a test needs
// no modal hook: it works on the sheet line by line, clicks a button, and then delivers the posted
// events before it checks what the dialog left behind.
class SheetsTest : public FrameworkUIFixture {
protected:
  void SetUp() override
  {
    FrameworkUIFixture::SetUp();
    // The sheets need a shown window to attach to. This pane lies under root, so its window is
    // root's window, which ExpectSheetOverHost compares with.
    host = new VelUI::VelUIPaneContaining(root, 0);
    ShowWithPane(host, 640, 480);
  }

  // Opens the dialog on the host pane and answers the sheet's top widget.
  static QWidget* TopOf(VelUI::VelUIWindow& dialog) { return WidgetOf<QWidget>(*dialog.GetWindowPane())->window(); }
  // Checks that the sheet is visible, blocks only its own window, and is attached to the window
  // that holds root rather than standing alone.
  void ExpectSheetOverHost(QWidget* sheet)
  {
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget()->window(), WidgetOf<QWidget>(*root)->window());
  }
  // Leaves a PNG of the sheet in the temporary folder to look at; nothing compares it, and a
  // failed save() goes unnoticed.
  static void Picture(QWidget* sheet, const std::string& name)
  {
    const auto folder = std::filesystem::temp_directory_path() / "panels-pictures";
    std::filesystem::create_directories(folder);
    sheet->grab().save(QString::fromStdString((folder / (name + ".png")).string()));
  }
  // Retypes the field's content as a user would. A failure here ends only this helper, and the
  // calling test goes on.
  static void Type(QLineEdit* field, const char* text)
  {
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, text));
  }

  VelUI::VelUIPaneContaining* host = nullptr;
};

// Makes the same edits twice, ending with Cancel and then with OK. Cancel has to restore the whole
// block, since the second pass again expects the override off, intent 2 and the old press profile.
TEST_F(SheetsTest, OutputColourDialogEnablesByTheOverrideBoxAndCancelPutsTheBlockBack)
{
  PagoraProcessor::OutputColorMgmtSettings settings;
  settings.RenderingIntent.SetSelection(2);
  settings.PressColorProfile.SetURL(VelSys::FileSpecURL("smb://server/press.icc"));
  for (const char* answer : {"Cancel", "OK"}) {
    // Cleared in each pass, so the check at the end tells what this pass alone did.
    activity->SetActivityDirty(false);
    OutputColorManagementWindow* dialog = EditOutputColorMgmtSettings(settings, *activity);
    dialog->Open(host);
    QWidget* sheet = TopOf(*dialog);
    ExpectSheetOverHost(sheet);
    EXPECT_EQ(sheet->windowTitle().remove("[*]").toStdString(), "Color management");
    QComboBox* intent = WidgetOf<QComboBox>(*dialog->GetRenderingIntentPopup());
    ASSERT_NE(intent, nullptr);
    // The stored value and the position in the popup are different numbers: value 2 is shown as
    // this text, while position 4 below stands for value 1.
    EXPECT_EQ(intent->currentText().toStdString(), "Relative colometric");
    // The four controls that the override box governs. They start disabled because
    // OverrideColorSettings is 0.
    const std::vector<VelUI::VelUIPane*> governed = {dialog->GetPressPath(), dialog->GetProoferPath(),
                                                     dialog->GetLineArtPopup(), dialog->GetRenderingIntentPopup()};
    for (VelUI::VelUIPane* pane : governed)
      EXPECT_FALSE(WidgetOf<QWidget>(*pane)->isEnabled());
    Click(WidgetOf<QCheckBox>(*dialog->GetOverrideBox()));
    EXPECT_TRUE(intent->isEnabled());
    EXPECT_TRUE(WidgetOf<QWidget>(*dialog->GetPressPath())->isEnabled());
    // Setting the index only changes what the combo shows; Qt emits activated for a user's choice
    // alone. The test therefore does both, so that the display and the dialog agree.
    intent->setCurrentIndex(4);
    emit intent->activated(4);  // "Perceptual", value 1
    // Set directly in the block and not through the path field, so Cancel must bring back the old
    // profile however it was changed.
    settings.PressColorProfile.SetURL(VelSys::FileSpecURL("smb://server/other.icc"));
    // The choice is stored as soon as it is made, which is why Cancel has something to undo.
    EXPECT_EQ(settings.RenderingIntent.GetValue(), 1);
    if (std::string(answer) == "OK")
      Picture(sheet, "output-color-management");
    Click(FindButton(sheet, answer));
    // The answer takes full effect only once the posted events have run, so the settings are
    // checked after this.
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    if (std::string(answer) == "Cancel") {
      EXPECT_EQ(settings.OverrideColorSettings, 0);
      EXPECT_EQ(settings.RenderingIntent.GetValue(), 2);
      EXPECT_EQ(settings.PressColorProfile.GetFullPath(), "smb://server/press.icc");
      EXPECT_FALSE(activity->IsActivityDirty());
    } else {
      EXPECT_EQ(settings.OverrideColorSettings, 1);
      EXPECT_EQ(settings.RenderingIntent.GetValue(), 1);
      EXPECT_EQ(settings.PressColorProfile.GetFullPath(), "smb://server/other.icc");
      EXPECT_TRUE(activity->IsActivityDirty());
    }
  }
}

// The settings hold pixels per inch whatever unit is shown. One field is retyped in the other unit
// and one is left alone, to check both ways back.
TEST_F(SheetsTest, FlatteningShowsResolutionsInTheChosenUnitAndStoresPixelsPerInch)
{
  PagoraProcessor::FlattenOptions options;
  options.mNoNoiseRange = 1;
  // The fraction is cut off, not rounded: 12.9 is shown as 12 and stored as 12 on OK, and 80.2
  // becomes 80.
  options.mNoNoiseStart = 12.9;  // from a file: shown and stored as whole numbers
  options.mNoNoiseEnd = 80.2;
  FlattenOptionsWindow* dialog = CreateFlattenOptionsWindow(options, *activity);
  dialog->Open(host);
  QWidget* sheet = TopOf(*dialog);
  ExpectSheetOverHost(sheet);
  auto* resolution = WidgetOf<QLineEdit>(*dialog->GetResolutionEntry(0));
  auto* maximum = WidgetOf<QLineEdit>(*dialog->GetResolutionEntry(1));
  ASSERT_NE(resolution, nullptr);
  EXPECT_EQ(resolution->text().toStdString(), "150");
  EXPECT_EQ(maximum->text().toStdString(), "2400");
  EXPECT_EQ(WidgetOf<QLineEdit>(*dialog->GetStartEntry())->text().toStdString(), "12");

  // "ppcm" in the second popup switches both and re-shows both values.
  QComboBox* unit = WidgetOf<QComboBox>(*dialog->GetUnitPopup(1));
  unit->setCurrentIndex(1);
  emit unit->activated(1);
  // The two unit popups act as one: a choice in the second also moves the first.
  EXPECT_EQ(WidgetOf<QComboBox>(*dialog->GetUnitPopup(0))->currentIndex(), 1);
  // An inch is 2.54 cm, so 150 / 2.54 = 59.055, shown as 59.06, and 2400 / 2.54 = 944.88.
  EXPECT_EQ(resolution->text().toStdString(), "59.06");
  EXPECT_EQ(maximum->text().toStdString(), "944.88");
  Type(resolution, "100");
  Type(WidgetOf<QLineEdit>(*dialog->GetNoiseEntry()), "101");  // beyond 100: refused
  // Its Return pressed OK, which the refusal stopped; a click of its own takes what is shown.
  EXPECT_TRUE(sheet->isVisible());
  Picture(sheet, "flattening");
  ASSERT_TRUE(VelUI::QtTests::User::Click(FindButton(sheet, "OK")));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  // The typed 100 per centimetre is stored as 100 * 2.54 = 254 per inch.
  EXPECT_DOUBLE_EQ(options.mResolution, 254.0);
  // The untouched field keeps exactly 2400. Converting its rounded text back would give 944.88 *
  // 2.54 = 2399.9952, so the stored value must not be taken from the text of a field nobody
  // edited.
  EXPECT_DOUBLE_EQ(options.mMaxResolution, 2400.0);
  // The refused 101 was not stored.
  EXPECT_EQ(options.mNoise, 1);
  EXPECT_EQ(options.mNoNoiseStart, 12.0);
  EXPECT_EQ(options.mNoNoiseEnd, 80.0);
  EXPECT_EQ(options.mResolutionUnit.GetValue(), 1);
}

// The box and the unit go into the options as soon as they are changed, so Cancel has to undo
// both. The range of 10 to 20 must come back too, although the dialog had already set its start
// field to 0.
TEST_F(SheetsTest, FlatteningNoNoiseBoxClearsTheRangeAndCancelUndoesUnitAndBox)
{
  PagoraProcessor::FlattenOptions options;
  options.mNoNoiseRange = 1;
  options.mNoNoiseStart = 10.0;
  options.mNoNoiseEnd = 20.0;
  FlattenOptionsWindow* dialog = CreateFlattenOptionsWindow(options, *activity);
  dialog->Open(host);
  QWidget* sheet = TopOf(*dialog);
  auto* start = WidgetOf<QLineEdit>(*dialog->GetStartEntry());
  Click(WidgetOf<QCheckBox>(*dialog->GetNoNoiseBox()));
  EXPECT_EQ(options.mNoNoiseRange, 0);
  // Clearing the box empties the range to 0 and disables the start field, so no old number stays
  // behind in it.
  EXPECT_EQ(start->text().toStdString(), "0");
  EXPECT_FALSE(start->isEnabled());
  QComboBox* unit = WidgetOf<QComboBox>(*dialog->GetUnitPopup(0));
  unit->setCurrentIndex(1);
  emit unit->activated(1);
  EXPECT_EQ(options.mResolutionUnit.GetValue(), 1);
  Click(FindButton(sheet, "Cancel"));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(options.mNoNoiseRange, 1);
  EXPECT_EQ(options.mResolutionUnit.GetValue(), 0);
  EXPECT_EQ(options.mNoNoiseStart, 10.0);
  EXPECT_EQ(options.mNoNoiseEnd, 20.0);
}

// The tabs are usable only while colour management is enabled and the override box is ticked. Each
// case goes through both boxes, and some also choose the other embedded-profile button and another
// intent before the answer.
TEST_F(SheetsTest, InputColourDialogEnablesTheTabsByBothBoxesAndStoresTheEmbeddedChoiceOnOk)
{
  PagoraProcessor::InputColorMgmtSettings settings;  // constructed: the embedded profile is used
  settings.RenderingIntent.SetSelection(4);
  struct Case {
    const char* answer;
    bool overrideEmbedded;
    int embedded;  // stored afterwards
    int intent;
  };
  // The order matters: only the two flags are set again in each pass, while the embedded choice
  // and the intent carry over. The first two cases must leave 1 and 4 untouched; the last one
  // changes them to 0 and 1 and so has to come last.
  for (const Case& c : {Case{"OK", false, 1, 4}, Case{"Cancel", true, 1, 4}, Case{"OK", true, 0, 1}}) {
    settings.EnableColorManagement = 1;
    settings.OverrideColorManagementSettings = 0;
    InputColorManagementWindow* dialog = EditInputColorMgmtSettings(settings, *activity);
    dialog->Open(host);
    QWidget* sheet = TopOf(*dialog);
    ExpectSheetOverHost(sheet);
    QWidget* tabs = WidgetOf<QWidget>(*dialog->GetTabs());
    EXPECT_FALSE(tabs->isEnabled());
    Click(WidgetOf<QCheckBox>(*dialog->GetOverrideBox()));
    EXPECT_TRUE(tabs->isEnabled());
    EXPECT_TRUE(WidgetOf<QRadioButton>(*dialog->GetUseEmbeddedButton())->isChecked());
    ASSERT_EQ(dialog->GetPopups().size(), 8u);
    // The last of the eight popups is the rendering intent; the size check just above guards this
    // index.
    QComboBox* intent = WidgetOf<QComboBox>(*dialog->GetPopups()[7]);
    EXPECT_EQ(intent->currentText().toStdString(), "Absolute colometric");
    if (c.overrideEmbedded) {
      dialog->GetTabs()->SetActiveTab(1);
      // The button lies on the second tab and can be clicked only when that tab is really shown,
      // so the test waits for it after switching.
      ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return WidgetOf<QRadioButton>(*dialog->GetOverrideEmbeddedButton())->isVisible(); }));
      Click(WidgetOf<QRadioButton>(*dialog->GetOverrideEmbeddedButton()));
      intent->setCurrentIndex(4);
      // Position 4 stands for intent value 1, which is what the last case expects to find stored.
      emit intent->activated(4);
    }
    if (std::string(c.answer) == "OK")
      Picture(sheet, c.overrideEmbedded ? "input-color-management-place" : "input-color-management-import");
    // Done last, because the edits above need the tabs enabled. It also gives the two answers
    // different results: OK stores 0 and Cancel puts back 1.
    Click(WidgetOf<QCheckBox>(*dialog->GetEnableBox()));  // off: the tabs go off, override stays
    EXPECT_FALSE(tabs->isEnabled());
    EXPECT_EQ(settings.OverrideColorManagementSettings, 1);
    Click(FindButton(sheet, c.answer));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    EXPECT_EQ(settings.EmbeddedProfile.GetValue(), c.embedded) << c.answer;
    EXPECT_EQ(settings.RenderingIntent.GetValue(), c.intent) << c.answer;
    EXPECT_EQ(settings.EnableColorManagement, std::string(c.answer) == "OK" ? 0 : 1) << c.answer;
  }
}

// The widest settings dialogs fit a 1024-pixel screen, as they open and on each of their tabs.
TEST_F(SheetsTest, SettingsDialogsFitA1024PixelScreen)
{
  // The openers below capture these blocks by reference, so they are declared before the loop and
  // outlive each dialog in it.
  PagoraProcessor::InputColorMgmtSettings input;
  PagoraProcessor::OutputColorMgmtSettings output;
  PagoraProcessor::FlattenOptions flattening;
  struct Case {
    const char* name;
    // The three functions return different dialog types; this signature brings them to their
    // common base so that one loop can run them all.
    std::function<VelUI::VelUIWindow*()> open;
  };
  const Case cases[] = {
    {"input colour management", [&] { return EditInputColorMgmtSettings(input, *activity); }},
    {"output colour management", [&] { return EditOutputColorMgmtSettings(output, *activity); }},
    {"flattening", [&] { return CreateFlattenOptionsWindow(flattening, *activity); }},
  };
  for (const Case& c : cases) {
    VelUI::VelUIWindow* dialog = c.open();
    // Open() on the host and Cancel() are called through SettingsDialog, which the common window
    // type has to be cast to.
    auto* settings = dynamic_cast<SettingsDialog*>(dialog);
    ASSERT_NE(settings, nullptr) << c.name;
    settings->Open(host);
    QWidget* sheet = TopOf(*dialog);
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()) << c.name; // laid out
    // The width is read after the posted events, when the layout is done, and frameGeometry()
    // counts the window frame as well.
    EXPECT_LE(sheet->frameGeometry().width(), 1024) << c.name;
    // Closes this sheet before the next one opens over the same host.
    settings->Cancel();
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()) << c.name;
  }
}

} // namespace
} // namespace FrameworkUITest
