#include "Framework/Tests/FrameworkUITestSupport.h"

#include "Framework/ActivityRegistration.h"
#include "StepKernel/ActivityParameter.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Qt/VelUIWindowQt.h"

#include <QApplication>

// The font configuration and D-Bus libraries keep caches for the life of the process, which the
// leak checker would otherwise report after every run.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace FrameworkUITest {

namespace {

using VelSys::FourCC;

const int32_t sOriginTable[] = {9, 10, 12, 17, 18, 20, 33, 34, 36};
const char* const sOriginDescriptions[] = {"TopLeft",    "TopCenter",  "TopRight",     "CenterLeft", "Center",
                                           "CenterRight", "BottomLeft", "BottomCenter", "BottomRight", nullptr};
const int32_t sStartTable[] = {0, 1, 2, 3};
const char* const sStartDescriptions[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", nullptr};

} // namespace

TestActivity::TestActivity()
    : PagoraProcessor::ProcessorActivity(kID, "FrameworkUITest", 0), mOrigin(0, sOriginTable, sOriginDescriptions),
      mStart(0, sStartTable, sStartDescriptions)
{
  StepKernel::ActivityParameterList& parameters = GetParameters();
  mOpen.AddParameters(parameters);
  mVelLink.AddLayoutParameters(parameters);
  parameters.push_back(new ActivityParameter(0, FourCC("SlRc"), &mVelLink.mSelectedRecord, "SelectedRecord"));
  parameters.push_back(new ActivityParameter(0, FourCC("RunM"), &mRunMode, "RunMode"));
  parameters.push_back(new ActivityParameter(9, FourCC("Orig"), &mOrigin, "Origin"));
  parameters.push_back(new ActivityParameter(9, FourCC("StaC"), &mStart, "StartCorner"));
}

void TestActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mOpen.SetupDefaults();
  mVelLink.SetupDefaults();
}

void RegisterTestActivity()
{
  static const bool registered = [] {
    PagoraProcessor::RegisterProcessorActivity<TestActivity>();
    return true;
  }();
  (void)registered;
}

Halix::ParameterLinkModel* Link(StepKernel::Activity& activity, const char* key)
{
  auto* link = new Halix::ParameterLinkModel;
  link->mActivity = &activity;
  link->mKey = FourCC(key);
  return link;
}

Uni16String U(const char* text) { return VelSys::Uni16StringFromUTF8(text); }
std::string S(const Uni16String& text) { return VelSys::UTF8FromUni16String(text); }

QPushButton* FindButton(QWidget* top, const QString& text)
{
  for (QPushButton* button : top->findChildren<QPushButton*>())
    if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text)
      return button;
  return nullptr;
}

QCheckBox* FindCheckBox(QWidget* top, const QString& text)
{
  for (QCheckBox* box : top->findChildren<QCheckBox*>())
    if (box->text() == text)
      return box;
  return nullptr;
}

void Click(QAbstractButton* button)
{
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

void FrameworkUIFixture::SetUp()
{
  QtFixture::SetUp();
  RegisterTestActivity();
  activity = std::make_unique<TestActivity>();
  activity->SetupDefaults(nullptr);
  window = new VelUI::VelUIWindow(0x1102, FourCC("test"), nullptr);
  root = window->GetWindowPane();
}

void FrameworkUIFixture::TearDown()
{
  delete window;
  activity.reset();
  QtFixture::TearDown();
}

void FrameworkUIFixture::ShowWithPane(VelUI::VelUIPane* pane, int width, int height)
{
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0);
  box->AddItem(pane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  root->SetLayout(box);
  window->SetSize(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  window->Show(nullptr);
  root->UpdateGeometry();
  EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // laid out
}

} // namespace FrameworkUITest
