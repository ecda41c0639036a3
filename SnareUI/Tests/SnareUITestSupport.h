#pragma once
// A real window of the Qt layer, offscreen, in which the tests put one pane at a time and drive
// its widgets as the operator would.
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>

namespace SnareUITest {

// Points the user's data folder (where the per-user rule-sheet presets live) at `folder` while
// it lives, so that no test reads or writes the real one.
class ScopedDataHome {
public:
  explicit ScopedDataHome(const std::string& folder)
  {
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
      mOld = old;
      mHadOld = true;
    }
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  ~ScopedDataHome()
  {
    if (mHadOld)
      setenv("XDG_DATA_HOME", mOld.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
  std::string mOld;
  bool mHadOld = false;
};

inline Uni16String U(const char* text) { return VelSys::Uni16StringFromUTF8(text); }
inline std::string Utf8(const Uni16String& text) { return VelSys::UTF8FromUni16String(text); }

class WindowTest : public VelUI::QtTests::QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    window = new VelUI::VelUIWindow(0x1101, VelSys::FourCC("snar"), nullptr);
    VelUI::GetWindowImpQt(window)->SetWindowRectangle({100, 100, 700, 1000});
    root = window->GetWindowPane();
  }
  void TearDown() override
  {
    VelUI::SetModalHook(nullptr);
    delete window;
    if (mRunning)
      application->RunPost();
    QtFixture::TearDown();
  }
  // Links the windows into the command chain as the program's running loop does, so that keys
  // reach their panes and the windows' own key handling (Return, Escape) through it.
  void RunAsTheProgram()
  {
    application->RunPre();
    mRunning = true;
  }
  // Lets `pane` fill the window and shows the window.
  void ShowFilled(VelUI::VelUIPane* pane)
  {
    root->SetLayout(new VelUI::VelUIPaneLayout(pane, VelUI::kSizeHintFill, VelUI::kSizeHintFill));
    root->UpdateGeometry();
    window->Show(nullptr);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // laid out
  }
  template <typename Widget = QWidget>
  static Widget* WidgetOf(const VelUI::VelUIPane& pane)
  {
    return dynamic_cast<Widget*>(static_cast<QWidget*>(VelUI::GetPaneImp(pane)->GetPlatformHandle()));
  }
  // The widget's child of the type, or the widget itself.
  template <typename Widget>
  static Widget* Find(const VelUI::VelUIPane& pane)
  {
    QWidget* widget = WidgetOf(pane);
    if (!widget)
      return nullptr;
    if (auto* self = dynamic_cast<Widget*>(widget))
      return self;
    return widget->findChild<Widget*>();
  }
  // Selects the whole text, types `text` and presses Return, as the operator would.
  static void TypeIntoField(const VelUI::VelUIPane& field, const char* text)
  {
    QLineEdit* edit = Find<QLineEdit>(field);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(edit, QString::fromUtf8(text)));
  }
  // A right click on the pane's widget: Qt's context-menu event at its centre.
  static void RightClick(const VelUI::VelUIPane& pane)
  {
    QWidget* widget = WidgetOf(pane);
    ASSERT_NE(widget, nullptr);
    const QPoint local = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, widget->mapToGlobal(local));
    QCoreApplication::sendEvent(widget, &event);
  }
  // Saves a picture of the pane for a person to look at; answers whether anything was drawn.
  static bool SavePicture(const VelUI::VelUIPane& pane, const char* file)
  {
    QWidget* widget = WidgetOf(pane);
    if (!widget)
      return false;
    const QImage image = widget->grab().toImage();
    if (const char* folder = std::getenv("SNAREUI_PICTURES"))
      image.save(QString::fromUtf8(folder) + "/" + QString::fromUtf8(file));
    return !image.isNull() && image.width() > 0;
  }

  // Opens the popup with a click and walks its list with the arrow keys to the item, then
  // takes it with Return, as the operator does from the keyboard.
  static ::testing::AssertionResult ChooseInPopup(QComboBox* box, const QString& item)
  {
    namespace User = VelUI::QtTests::User;
    if (box->findText(item) < 0)
      return ::testing::AssertionFailure() << "the popup has no " << item.toStdString();
    if (auto clicked = User::Click(box); !clicked)
      return clicked;
    QAbstractItemView* list = box->view();
    if (!VelUI::QtTests::WaitUntil([&] { return list->isVisible(); }))
      return ::testing::AssertionFailure() << "the click does not open the popup";
    User::Press(Qt::Key_Home);
    for (int step = 0; step <= box->count() && list->currentIndex().data().toString() != item; ++step)
      User::Press(Qt::Key_Down);
    if (list->currentIndex().data().toString() != item)
      return ::testing::AssertionFailure() << "the arrow keys do not reach " << item.toStdString();
    User::Press(Qt::Key_Return);
    if (!VelUI::QtTests::DeliverPostedEvents())
      return ::testing::AssertionFailure() << "the loop does not come back";
    return ::testing::AssertionSuccess();
  }

  VelUI::VelUIWindow* window = nullptr;
  VelUI::VelUIPane* root = nullptr;

private:
  bool mRunning = false;
};

} // namespace SnareUITest
