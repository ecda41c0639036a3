/*
 * Drives an activity's editing pane through real Qt widgets, for tests that open, change and
 * commit a step. Opening creates the activity, puts its pane in a shown window and keeps all three
 * in the fixture. The free helpers then act on panes of that tree, and committing moves the result
 * from pane to activity and on to a stored element that can be queried by key. The fixture holds
 * one window at a time, so it has to be closed before another step is opened.
 */
#include "ActivityPaneTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// The font configuration and D-Bus libraries keep caches for the life of the process, which the
// leak checker would otherwise report after every run.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace ActivityPaneTest {

// A failed ASSERT leaves this helper but not the test that called it. The x offset is 8, or half
// the width when that is less: a widget 10 wide is hit at 5.
void Click(const VelUI::VelUIPane* pane)
{
  QWidget* widget = WidgetOf(pane);
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isVisible());
  // Near the left edge: a check box stretched by its layout answers only on its box and title.
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
}

void Choose(const VelUI::VelUIPane* popup, const char* item)
{
  auto* box = qobject_cast<QComboBox*>(WidgetOf(popup));
  ASSERT_NE(box, nullptr);
  const int index = box->findText(QString::fromUtf8(item));
  ASSERT_GE(index, 0) << item;
  box->setCurrentIndex(index);
  // Qt keeps this signal for choices made by a user and setCurrentIndex does not send it, so it is
  // emitted by hand, even when the item was already current.
  emit box->activated(index);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
}

void Type(const VelUI::VelUIPane* field, const char* text)
{
  QWidget* widget = WidgetOf(field);
  auto* edit = qobject_cast<QLineEdit*>(widget);
  // The pane's widget is either the line edit itself or a container with one somewhere inside.
  if (edit == nullptr && widget != nullptr)
    edit = widget->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(VelUI::QtTests::User::Retype(edit, QString::fromUtf8(text)));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
}

void PaneHost::Close()
{
  if (window != nullptr) {
    // Hidden first: the window list drops it from the command chain only then.
    window->Hide();
    VelUI::QtTests::DeliverPostedEvents();
  }
  // Deleting null does nothing, so TearDown can call this after a test has already closed the
  // window.
  delete window;
  window = nullptr;
  pane = nullptr;
}

void PaneHost::TearDown()
{
  // The window goes before the activity that made its pane, and the base fixture is torn down
  // last.
  Close();
  activity.reset();
  QtFixture::TearDown();
}

void PaneHost::Open(const char* id, const Xml::Element* stored, unsigned int width, unsigned int height)
{
  ProcessorActionLibInitialize();
  // The initialiser of a static runs once per process, however often Open is called.
  static const bool selectFile = [] {
    SelectFileInitialise();
    return true;
  }();
  (void)selectFile;
  activity.reset(StepKernel::Activity::CreateActivity(VelSys::FourCC(id)));
  ASSERT_NE(activity, nullptr);
  // A stored step gets its defaults first and the XML values on top; a new step is marked as such
  // through newStep.
  if (stored != nullptr) {
    activity->SetupDefaults(nullptr);
    activity->ReadPropertiesFromXML(stored);
  } else {
    StepKernel::actdefaultpartyp defaults;
    defaults.newStep = true;
    activity->SetupDefaults(&defaults);
  }
  window = new VelUI::VelUIWindow(0x1102, VelSys::FourCC("test"), nullptr);
  VelUI::VelUIPane* root = window->GetWindowPane();
  StepKernel::acteditpartyp edit;
  // The cast gives null both for no pane and for a pane of another class.
  pane = dynamic_cast<Halix::ActivityPane*>(activity->CreateActivityPane(root, &edit));
  ASSERT_NE(pane, nullptr);
  // Cleared after the pane is built, so that a dirty flag seen later comes from what the test did.
  activity->SetActivityDirty(false);
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0);
  box->AddItem(pane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  root->SetLayout(box);
  window->SetSize(width, height);
  window->Show(nullptr);
  root->UpdateGeometry();
  QWidget* shown = WidgetOf(root)->window();
  // Showing can complete later than the call, and Click fails on a widget that is not visible.
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([shown] { return shown->isVisible(); }));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the layout it posted
}

std::unique_ptr<Xml::Element> PaneHost::Commit()
{
  // The stored step is made from the activity, so edits still held by the pane must be committed
  // first.
  pane->CommitChanges();
  return FrameworkTest::StoredStep(*activity);
}

void PaneHost::FitToStandardSize()
{
  unsigned int width = 0, height = 0;
  pane->GetStandardSize(width, height);
  ASSERT_GT(width, 0u);
  ASSERT_GT(height, 0u);
  window->SetSize(width, height);
  window->GetWindowPane()->UpdateGeometry();
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the layout it posted
}

void PaneHost::Picture(const char* name)
{
  // Only on request: the folder that VEL_TEST_PICTURES names.
  const char* folder = std::getenv("VEL_TEST_PICTURES");
  if (folder == nullptr || *folder == '\0')
    return;
  QWidget* widget = WidgetOf(window->GetWindowPane());
  ASSERT_NE(widget, nullptr);
  // Creates missing parent folders too, and succeeds when the folder is already there.
  QDir().mkpath(QString::fromUtf8(folder));
  EXPECT_TRUE(widget->window()->grab().save(QDir(QString::fromUtf8(folder)).filePath(QString(name) + ".png")));
}

std::string StoredValue(const Xml::Element& step, const char* key)
{
  const Xml::Element* parameter = FrameworkTest::StoredParameter(step, key);
  // The marker keeps an absent parameter apart from one stored with empty text.
  return parameter != nullptr ? StepKernel::GetStoredValueText(*parameter) : "<missing>";
}

} // namespace ActivityPaneTest
