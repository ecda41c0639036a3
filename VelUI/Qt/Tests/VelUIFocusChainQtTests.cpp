// The Tab order of a window: what it shows, row by row, container by container, whatever the
// order in which the widgets were made.
#include "VelUI/Qt/VelUIFocusChainQt.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

} // namespace
