#pragma once
// Editor windows driven through the Qt layer offscreen: one QApplication for the run, the Qt
// factory, a toolkit application, the program's activity kinds and one kind of the tests' own
// that has a parameter pane. Rows are clicked and keys typed on the real widgets.
#include "ProcessorSetupTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "StepKernel/Properties.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/Preferences.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <set>
#include <vector>

namespace WindowTest {

using namespace ProcessorSetupTest;

// A kind with a pane: one integer field over 'Cnt ' and a flag the pane does not show.
class PaneKindActivity : public StepKernel::Activity {
public:
  static constexpr unsigned kID = FourCC("tWin");

  PaneKindActivity() : Activity(kID, "PaneKind", 0)
  {
    GetParameters().push_back(new ActivityParameter(18, FourCC("Cnt "), &mCount, "Count"));
    GetParameters().push_back(new ActivityParameter(0, FourCC("Flag"), &mFlag, "Flag"));
    SetupDefaults(nullptr);
  }
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mCount.mValue = 5;
    mFlag = 1;
  }
  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override
  {
    auto* pane = new Halix::ActivityPane(parent, *this, edit);
    auto* field = new Halix::IntegerEditEntry(pane, mCount, pane->GetLink(static_cast<int>(FourCC("Cnt "))));
    auto* layout = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0);
    layout->AddItem(field, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    pane->SetLayout(layout);
    return pane;
  }

  StepKernel::IntegerProperty mCount;
  int32_t mFlag = 0;
};

using VelUI::QtTests::DeliverPostedEvents;
using VelUI::QtTests::EnsureQApplication;
using VelUI::QtTests::WaitUntil;

inline QWidget* Widget(const VelUI::VelUIPane* pane)
{
  return pane && pane->GetImp() ? static_cast<QWidget*>(pane->GetImp()->GetPlatformHandle()) : nullptr;
}

inline QWidget* Widget(const VelUI::VelUIWindow* window)
{
  return Widget(window->GetWindowPane())->window();
}

template <class T>
std::vector<T*> WindowsOf()
{
  std::vector<T*> found;
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (auto* typed = dynamic_cast<T*>(window); typed && !window->IsDeletePending())
      found.push_back(typed);
  return found;
}

inline bool IsOpen(const ProcessorSetupWindow* window)
{
  for (auto* open : WindowsOf<ProcessorSetupWindow>())
    if (open == window)
      return true;
  return false;
}

inline StepKernel::Activity* Kind(unsigned id) { return StepKernel::Activity::FindActivity(id); }

inline std::set<int> Selected(const ProcessorSetupWindow& window)
{
  return {window.GetStepSelection()->Begin(), window.GetStepSelection()->End()};
}

// The program's kinds in the order they register, then the file selection.
inline std::vector<unsigned> EveryProgramKind()
{
  std::vector<unsigned> ids = PagoraProcessor::RegisteredActivityOrder();
  ids.push_back(VelSys::FourCC("SelF"));
  return ids;
}

// A modal hook for tests that open panes' dialogs by the way: each is cancelled.
inline void CancelEveryDialog(QWidget* modal)
{
  if (auto* dialog = qobject_cast<QDialog*>(modal))
    dialog->reject();
  else
    modal->close();
}

// Another value for a field: a leading number one more (or one less), else the text with "1".
inline QString OtherText(const QString& text, bool down)
{
  static const QRegularExpression number(QStringLiteral("^\\s*(-?\\d+)([.,]\\d+)?(.*)$"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch())
    return text.isEmpty() ? QStringLiteral("1") : text + QStringLiteral("1");
  const long long whole = match.captured(1).toLongLong() + (down ? -1 : 1);
  return QString::number(whole) + match.captured(2) + match.captured(3);
}

class WindowFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    static bool once = false;
    if (once)
      return;
    once = true;
    EnsureQApplication();
    // Nothing of the user's own settings is read or written.
    VelSys::Preferences::SetMemoryUserSettingsHandler();
    ProcessorActionLibInitialize();
    SelectFileInitialise();
    RegisterTestActivities();
    StepKernel::Activity::RegisterActivity(new PaneKindActivity);
    StepKernel::Activity::RegisterActivityCreator(PaneKindActivity::kID, &StepKernel::CreateActivity<PaneKindActivity>);
    // The server check only runs where a test asks for it.
    ProcessorSetupWindow::SetServerCheckInterval(3600);
  }

  void SetUp() override
  {
    VelUI::VelUIImpFactory::SetDefaultFactoryMaker(&VelUI::VelUIDefaultImpFactory::Make);
    factory = VelUI::VelUIDefaultImpFactory::Make();
    VelUI::VelUIImpFactory::SetInstance(factory.get());
    application = std::make_unique<VelUI::VelUIApplication>();
    application->Initialize();
    // What Run does before its loop: the document and window parts join the command chain.
    application->RunPre();
  }

  void TearDown() override
  {
    VelUI::SetModalHook(nullptr);
    DeliverPostedEvents();
    for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
      if (!window->IsDeletePending())
        delete window;
    DeliverPostedEvents();
    application->Finalize();
    application.reset();
    DeliverPostedEvents();
    VelUI::VelUIImpFactory::SetInstance(nullptr);
    factory.reset();
  }

  // A new window, shown and active, so that keys and commands reach it.
  ProcessorSetupWindow* Open()
  {
    auto* window = new ProcessorSetupWindow;
    Show(window);
    return window;
  }

  static void Show(ProcessorSetupWindow* window)
  {
    window->Show(nullptr);
    Activate(window);
  }

  // The user clicks the window: it becomes the active one again (the offscreen platform gives
  // the activation back to no window when a sheet closes).
  static void Activate(VelUI::VelUIWindow* window)
  {
    QWidget* widget = Widget(window);
    widget->raise();
    widget->activateWindow();
    // A sheet that comes up meanwhile takes the activation, as it does from a user's click.
    EXPECT_TRUE(WaitUntil([widget] {
      return QApplication::activeWindow() == widget || QApplication::activeModalWidget() != nullptr;
    }));
  }

  // Appends steps of the kinds, in order, as the library's double click does.
  static void Add(ProcessorSetupWindow* window, const std::vector<unsigned>& kinds)
  {
    for (unsigned id : kinds)
      window->InsertWorkflowStep(window->GetNumberOfWorkflowSteps(), Kind(id));
  }

  // A click on a row of the step list, with the modifiers Qt knows.
  static void ClickRow(ProcessorSetupWindow* window, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
    const int height = frame->GetRowHeight();
    QTest::mouseClick(Widget(frame), Qt::LeftButton, modifiers, QPoint(40, row * height + height / 2));
    EXPECT_TRUE(DeliverPostedEvents());
  }

  // A key as the user types it: into the focused widget, else the window.
  static void Key(ProcessorSetupWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    ASSERT_TRUE(VelUI::QtTests::User::PressIn(Widget(window), key, modifiers));
    ASSERT_TRUE(DeliverPostedEvents());
  }

  // A menu command through the command chain, as the menu bar runs it; answers whether it was
  // enabled (and so executed).
  bool Command(const char* code)
  {
    VelUI::VelUIMenuItem item(VelSys::FourCC(code));
    item.SetEnabled(false);
    application->UpdateMenuItem(item);
    if (!item.IsEnabled())
      return false;
    application->ExecuteMenuItem(item);
    return DeliverPostedEvents();
  }

  // The first line edit of the shown parameter pane.
  static QLineEdit* ShownField(ProcessorSetupWindow* window)
  {
    QWidget* pane = Widget(window->GetShownPane());
    if (!pane)
      return nullptr;
    const auto fields = pane->findChildren<QLineEdit*>();
    return fields.isEmpty() ? nullptr : fields.front();
  }

  static WorkflowStep* Step(ProcessorSetupWindow* window, int row)
  {
    return static_cast<WorkflowStep*>(window->GetStepListModel().GetItem(row));
  }

  // Presses a dialog's button through its Qt widget.
  static bool Press(VelUI::VelUIPaneButton* button)
  {
    auto* push = qobject_cast<QPushButton*>(Widget(button));
    if (!push)
      return false;
    push->click();
    return DeliverPostedEvents();
  }

  std::unique_ptr<VelUI::VelUIImpFactory> factory;
  std::unique_ptr<VelUI::VelUIApplication> application;
};

} // namespace WindowTest
