// The Tab order of a window: what it shows, row by row, container by container, whatever the
// order in which the widgets were made.
#include "VelUI/Qt/VelUIFocusChainQt.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIButtonsQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelSys/FourCharCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const std::vector<QWidget*>& widgets)
{
  std::vector<std::string> names;
  for (const QWidget* widget : widgets)
    names.push_back(widget->objectName().toStdString());
  return names;
}

template <typename W>
W* Make(QWidget* parent, const char* name, QRect place)
{
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(place);
  return widget;
}

class FocusChain : public VelUI::QtTests::QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    window = std::make_unique<QWidget>();
    window->resize(600, 400);
  }
  std::unique_ptr<QWidget> window;
};

TEST_F(FocusChain, FollowsRowsTopToBottomAndLeftToRightWhateverTheOrderOfMaking)
{
  // Made bottom up and right to left; a taller field and a shorter box share the first row,
  // their tops a few pixels apart as a layout centres them.
  Make<QPushButton>(window.get(), "ok", {500, 360, 80, 28});
  Make<QPushButton>(window.get(), "cancel", {400, 360, 80, 28});
  Make<QCheckBox>(window.get(), "box", {300, 14, 120, 18});
  Make<QLabel>(window.get(), "label", {10, 50, 80, 20})->setFocusPolicy(Qt::NoFocus);
  Make<QComboBox>(window.get(), "popup", {100, 50, 150, 24});
  Make<QLineEdit>(window.get(), "field", {100, 10, 150, 26});
  window->show();
  EXPECT_EQ(Names(VelUI::GetTabChain(window.get())),
            (std::vector<std::string>{"field", "box", "popup", "cancel", "ok"}));
}

TEST_F(FocusChain, KeepsEachContainersControlsTogetherAndSkipsWhatCannotBeTabbedTo)
{
  // Two columns: the right one's first field sits higher than the left one's second.
  auto* left = Make<QWidget>(window.get(), "left", {0, 0, 300, 300});
  auto* right = Make<QWidget>(window.get(), "right", {300, 0, 300, 300});
  Make<QLineEdit>(right, "r2", {10, 100, 200, 24});
  Make<QLineEdit>(right, "r1", {10, 10, 200, 24});
  Make<QLineEdit>(left, "l2", {10, 150, 200, 24});
  Make<QLineEdit>(left, "l1", {10, 10, 200, 24});
  Make<QLineEdit>(left, "disabled", {10, 60, 200, 24})->setEnabled(false);
  Make<QLineEdit>(left, "hidden", {10, 90, 200, 24})->hide();
  Make<QPushButton>(left, "clickOnly", {10, 120, 200, 24})->setFocusPolicy(Qt::ClickFocus);
  // An editable popup is one stop, not two.
  auto* popup = Make<QComboBox>(right, "popup", {10, 200, 200, 24});
  popup->setEditable(true);
  window->show();
  EXPECT_EQ(Names(VelUI::GetTabChain(window.get())), (std::vector<std::string>{"l1", "l2", "r1", "r2", "popup"}));
}

TEST_F(FocusChain, TabAndShiftTabGoRoundTheChain)
{
  auto* first = Make<QLineEdit>(window.get(), "first", {10, 10, 100, 24});
  auto* second = Make<QLineEdit>(window.get(), "second", {10, 50, 100, 24});
  auto* third = Make<QLineEdit>(window.get(), "third", {10, 90, 100, 24});
  window->show();
  ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(window.get()));
  struct Case {
    QWidget* from;
    bool next;
    QWidget* to;
  };
  for (const Case& c : {Case{first, true, second}, Case{third, true, first}, Case{first, false, third},
                        Case{second, false, first}}) {
    c.from->setFocus();
    ASSERT_TRUE(VelUI::MoveFocusAlongTabChain(window.get(), c.next));
    EXPECT_TRUE(c.to->hasFocus()) << c.from->objectName().toStdString() << (c.next ? " Tab" : " Shift+Tab");
  }
  auto empty = std::make_unique<QWidget>();
  EXPECT_FALSE(VelUI::MoveFocusAlongTabChain(empty.get(), true));
}

// Image buttons (a list's add and remove buttons, a position grid) meet the keyboard as push and
// radio buttons do.
class ImageButtonKeys : public VelUI::QtTests::QtWindowFixture {
protected:
  void SetUp() override
  {
    QtWindowFixture::SetUp();
    MakeWindow(0x1101, VelSys::FourCC("imgk"), {100, 100, 400, 600});
  }
  static QWidget* WidgetOf(const VelUI::VelUIPane& pane)
  {
    return static_cast<QWidget*>(VelUI::GetPaneImp(pane)->GetPlatformHandle());
  }
  static long Hits(const VelUI::QtTests::MessageLog& log)
  {
    return std::count(log.messages.begin(), log.messages.end(), VelSys::FourCC("phit"));
  }
};

TEST_F(ImageButtonKeys, TabReachesAnImageButtonWhichShowsTheFocusAndTakesSpaceButNotReturn)
{
  namespace User = VelUI::QtTests::User;
  auto* field = new VelUI::VelUIPaneEditEntry(root, VelSys::FourCC("fild"));
  field->SetLocalBounds({10, 10, 32, 150});
  auto* add = new VelUI::VelUIPaneImagePushButton(root, VelSys::FourCC("add "), "AddItem", "VelUI");
  add->SetLocalBounds({11, 160, 31, 180});
  auto* ok = new VelUI::VelUIPaneButton(root, VelSys::FourCC("okay"), u"OK");
  ok->SetLocalBounds({250, 380, 280, 480});
  window->SetAcceptPaneID(VelSys::FourCC("okay"));
  VelUI::QtTests::MessageLog addHits;
  VelUI::QtTests::MessageLog okHits;
  add->AddListener(&addHits);
  ok->AddListener(&okHits);
  ShowWindow();
  QWidget* top = WidgetOf(*root)->window();
  QWidget* button = WidgetOf(*add);
  EXPECT_EQ(VelUI::GetTabChain(top), (std::vector<QWidget*>{WidgetOf(*field), button, WidgetOf(*ok)}));

  ASSERT_TRUE(User::Click(WidgetOf(*field)));
  const QImage unfocused = button->grab().toImage();
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(User::IsFocusIn(button)) << User::Describe(QApplication::focusWidget()).toStdString();
  EXPECT_TRUE(add->HasFocus()) << "the toolkit's focused pane follows";
  auto* paneWidget = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(button);
  ASSERT_NE(paneWidget, nullptr);
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return paneWidget->ShowsFocusFrame(); }));
  EXPECT_NE(button->grab().toImage(), unfocused) << "no focus frame is drawn";

  ASSERT_TRUE(User::Press(Qt::Key_Space));
  EXPECT_EQ(Hits(addHits), 1) << "Space presses the button once";
  EXPECT_EQ(Hits(okHits), 0);
  // Return belongs to the window's default button, as with a push button that is not the default.
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_EQ(Hits(addHits), 1);
  EXPECT_EQ(Hits(okHits), 1);
  // A disabled button is no stop and takes no key.
  ASSERT_TRUE(User::Click(WidgetOf(*field)));
  add->Disable();
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  EXPECT_FALSE(User::IsFocusIn(button));
  add->RemoveListener(&addHits);
  ok->RemoveListener(&okHits);
}

TEST_F(ImageButtonKeys, AGroupOfImageRadioButtonsIsOneStopAndTheArrowsSelectWithinIt)
{
  namespace User = VelUI::QtTests::User;
  auto* field = new VelUI::VelUIPaneEditEntry(root, VelSys::FourCC("fild"));
  field->SetLocalBounds({10, 10, 32, 150});
  // A grid of two rows of two, as the position grids are, in a container of its own.
  auto* grid = new VelUI::VelUIPaneContaining(root, VelUI::VelUIPane::Rectangle{50, 10, 110, 110});
  std::vector<VelUI::VelUIPaneImageRadioButton*> radios;
  for (int i = 0; i < 4; ++i) {
    auto* radio = new VelUI::VelUIPaneImageRadioButton(grid, VelSys::FourCC("rad0") + static_cast<unsigned>(i),
                                                       "BottomCenter", "Manager");
    const int top = 5 + (i / 2) * 25;
    const int left = 5 + (i % 2) * 25;
    radio->SetLocalBounds({top, left, top + 20, left + 20});
    radios.push_back(radio);
  }
  auto* after = new VelUI::VelUIPaneEditEntry(root, VelSys::FourCC("aftr"));
  after->SetLocalBounds({120, 10, 142, 150});
  radios[1]->Select();
  ShowWindow();
  QWidget* top = WidgetOf(*root)->window();
  EXPECT_EQ(VelUI::GetTabChain(top), (std::vector<QWidget*>{WidgetOf(*field), WidgetOf(*radios[1]), WidgetOf(*after)}))
      << "Tab reaches the selected one only";

  ASSERT_TRUE(User::Click(WidgetOf(*field)));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(User::IsFocusIn(WidgetOf(*radios[1])));
  struct Case {
    Qt::Key key;
    int selected; // afterwards
  };
  // From the top right: down, left, up, then right; a key with no button that way changes nothing.
  for (const Case& c : {Case{Qt::Key_Down, 3}, Case{Qt::Key_Left, 2}, Case{Qt::Key_Left, 2}, Case{Qt::Key_Up, 0},
                        Case{Qt::Key_Right, 1}}) {
    ASSERT_TRUE(User::Press(c.key));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(radios[static_cast<std::size_t>(i)]->IsSelected(), i == c.selected) << "radio " << i;
    EXPECT_TRUE(User::IsFocusIn(WidgetOf(*radios[static_cast<std::size_t>(c.selected)])));
  }
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  EXPECT_TRUE(User::IsFocusIn(WidgetOf(*after)));
  // Without a selection the group's first button is its stop; Space selects it.
  radios[1]->Deselect();
  ASSERT_TRUE(User::Press(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_TRUE(User::IsFocusIn(WidgetOf(*radios[0])));
  ASSERT_TRUE(User::Press(Qt::Key_Space));
  EXPECT_TRUE(radios[0]->IsSelected());
}

} // namespace
