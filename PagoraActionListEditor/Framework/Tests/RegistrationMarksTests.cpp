// The registration-marks pane in its dialog, opened as a sheet over a host window.
#include "Framework/RegistrationMarksPane.h"
#include "Framework/RegmarksSettings.h"
#include "Framework/Tests/FrameworkUITestSupport.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/PaneEditEntry.h"
#include "PanelKitLib/StringEditEntry.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "VelUI/Core/VelUIPaneContaining.h"

#include <QImage>

#include <QTabBar>

#include <filesystem>

namespace FrameworkUITest {
namespace {

class RegistrationMarksTest : public FrameworkUIFixture {
protected:
  void SetUp() override
  {
    FrameworkUIFixture::SetUp();
    host = new VelUI::VelUIPaneContaining(root, 0);
    ShowWithPane(host, 640, 480);
    marks.SetupDefaults();
    gSmartNamesDB.ClearSmartNames();
    gSmartNamesDB.AddSmartName("file", "Files");
    gSmartNamesDB.BuildDictionaries();
  }

  RegistrationMarksWindow* Open(bool showOutputType = false)
  {
    RegistrationMarksWindow* dialog = CreateRegistrationMarksWindow(nullptr, marks, activity->mOpen, *activity,
                                                                    showOutputType);
    dialog->Open(host);
    return dialog;
  }
  static QWidget* TopOf(VelUI::VelUIWindow& dialog) { return WidgetOf<QWidget>(*dialog.GetWindowPane())->window(); }

  PagoraProcessor::RegmarksSettings marks;
  VelUI::VelUIPaneContaining* host = nullptr;
};

// An older step's media-box flag without the crop box is kept as read, locked, until the operator
// unticks the crop box.
TEST_F(RegistrationMarksTest, MediaBoxFollowsTheCropBoxAndAnOlderStepKeepsItsStoredFlag)
{
  marks.MarksAdjustCropBox = 0;
  marks.MarksAdjustMediaBox = 1;
  activity->SetActivityDirty(false);
  RegistrationMarksWindow* dialog = Open();
  Halix::RegistrationMarksPane* pane = dialog->GetPane();
  QWidget* sheet = TopOf(*dialog);
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(marks.MarksAdjustMediaBox, 1);
  EXPECT_FALSE(activity->IsActivityDirty());
  QCheckBox* crop = WidgetOf<QCheckBox>(*pane->GetAdjustCropBoxBox());
  QCheckBox* media = WidgetOf<QCheckBox>(*pane->GetAdjustMediaBoxBox());
  EXPECT_TRUE(media->isChecked());
  EXPECT_FALSE(media->isEnabled());
  Click(crop);
  EXPECT_TRUE(media->isEnabled());
  EXPECT_TRUE(media->isChecked());
  Click(media);
  EXPECT_EQ(marks.MarksAdjustMediaBox, 0);
  Click(media);
  EXPECT_EQ(marks.MarksAdjustMediaBox, 1);
  Click(crop);  // off again: the media box is cleared and locked
  EXPECT_EQ(marks.MarksAdjustMediaBox, 0);
  EXPECT_FALSE(media->isEnabled());
  EXPECT_EQ(pane->GetOutputTypePopup(), nullptr);  // the output steps' dialog has no such row
  // Cancel leaves the block exactly as it was before the dialog opened.
  Click(FindButton(sheet, "Cancel"));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(marks.MarksAdjustCropBox, 0);
  EXPECT_EQ(marks.MarksAdjustMediaBox, 1);
}

TEST_F(RegistrationMarksTest, TextSettingsLockSizeAndFontAndOkCommitsTheUserTextInItsStoredForm)
{
  marks.MarksUseTextSettings = 0;
  RegistrationMarksWindow* dialog = Open();
  Halix::RegistrationMarksPane* pane = dialog->GetPane();
  QWidget* sheet = TopOf(*dialog);
  auto* font = WidgetOf<QLineEdit>(*pane->GetFontField());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->text().toStdString(), "Helvetica");
  EXPECT_FALSE(font->isEnabled());
  EXPECT_FALSE(WidgetOf<QWidget>(*pane->GetSizeField())->isEnabled());
  EXPECT_FALSE(WidgetOf<QWidget>(*pane->GetMarksFilePath())->isEnabled());
  Click(WidgetOf<QCheckBox>(*pane->GetUseTextSettingsBox()));
  EXPECT_TRUE(font->isEnabled());
  // The text settings are on the Options page.
  auto* pages = sheet->findChild<QTabBar*>();
  ASSERT_NE(pages, nullptr);
  ASSERT_TRUE(VelUI::QtTests::User::Click(pages, pages->tabRect(1).center()));
  ASSERT_TRUE(VelUI::QtTests::User::Retype(font, "Courier"));

  auto* user = WidgetOf<QLineEdit>(*pane->GetUserTextField());
  ASSERT_NE(user, nullptr);
  if (!user->isVisible()) { // on the other page
    ASSERT_TRUE(VelUI::QtTests::User::Click(pages, pages->tabRect(0).center()));
  }
  ASSERT_TRUE(VelUI::QtTests::User::Click(user));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_End));
  ASSERT_TRUE(VelUI::QtTests::User::Type("Job [File Name]"));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  EXPECT_EQ(marks.MarksText.GetValue(), "");  // only the commit writes it
  const auto folder = std::filesystem::temp_directory_path() / "panels-pictures";
  std::filesystem::create_directories(folder);
  sheet->grab().save(QString::fromStdString((folder / "registration-marks.png").string()));
  Click(FindButton(sheet, "OK"));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(marks.MarksText.GetValue(), "Job <file/>");
  EXPECT_EQ(marks.MarksTextFont.GetValue(), "Courier");
  EXPECT_EQ(marks.MarksUseTextSettings, 1);

  // Opened again, the stored text shows in its displayed form.
  RegistrationMarksWindow* again = Open(true);
  EXPECT_EQ(WidgetOf<QLineEdit>(*again->GetPane()->GetUserTextField())->text().toStdString(), "Job [File Name]");
  EXPECT_NE(again->GetPane()->GetOutputTypePopup(), nullptr);
  Click(FindButton(TopOf(*again), "Cancel"));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
}

} // namespace
} // namespace FrameworkUITest
