/*
 * Runs the toolkit's controls against their Qt widgets in both directions: tests set values on a
 * pane and read the widget, or work the widget and read the pane, its model or the messages it
 * sent. Most tests share a fixture that opens one window and hangs the panes under its root pane.
 * Tests of fonts and column titles make windows of their own, because the theme variant is set per
 * window. Some changes reach the widget through Qt's event queue, so those tests wait or deliver
 * posted events before they look. Listeners, models and groups that live on the stack are detached
 * before a test ends.
 */
#include "QtHeaderTitles.h"
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Core/VelUIPaneWebView.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include "VelUI/Controls/VelUIPaneSlider.h"
#include "VelUI/Controls/VelUIPaneSpinButton.h"
#include "VelUI/Controls/VelUIYesNoLayout.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUISpinModel.h"
#include "VelUI/Qt/VelUIPaneControlsQt.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelUI/Qt/VelUIYesNoLayoutQt.h"
#include "VelSys/FourCharCode.h"
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

// Test texts are written as UTF-8 literals and turned into the toolkit's 16-bit strings.
Uni16String U(const char* text) { return ToUni16String(QString::fromUtf8(text)); }

// Gives a test one window and its root pane. The window is made after the base fixture is set up
// and deleted before that is torn down, so its widgets do not outlive what the base provides.
// Panes are made with plain new under root and are not deleted by the tests.
class PaneControlsQtTest : public QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    window = new VelUIWindow(0x1101, FourCC("ctls"), nullptr);
    GetWindowImpQt(window)->SetWindowRectangle({100, 100, 500, 620});
    root = window->GetWindowPane();
  }
  void TearDown() override
  {
    delete window;
    QtFixture::TearDown();
  }
  // Takes the pane's platform handle as a QWidget without a check, then casts dynamically to the
  // class asked for. The result is null if the widget is of another class, which is why tests
  // assert on it before use.
  template <typename Widget>
  static Widget* WidgetOf(const VelUIPane& pane)
  {
    return dynamic_cast<Widget*>(static_cast<QWidget*>(GetPaneImp(pane)->GetPlatformHandle()));
  }

  VelUIWindow* window = nullptr;
  VelUIPane* root = nullptr;
};

TEST_F(PaneControlsQtTest, ListHeaderOnQtShowsColumnsAndClicksSelectAndToggleTheSort)
{
  auto* view = new VelUIPaneListView(root, 7);
  // Rectangles are given as top, left, bottom, right: this one is 300 wide and 200 high, just wide
  // enough for columns of 100 and 200.
  view->SetLocalBounds(Rect(10, 10, 210, 310));
  view->GetFrame()->SetNumberOfColumns(2);
  view->SetShowHeader(true);
  view->UpdateGeometry();
  VelUIPaneListHeader* header = view->GetListHeader();
  header->SetResizePolicy(2); // fixed widths: 100 and 200
  header->SetColumnName(0, U("Name"));
  header->SetColumnName(1, U("Size"));
  header->SetColumnWidth(0, 100);
  header->SetColumnWidth(1, 200);
  window->Show(nullptr);
  auto* half = dynamic_cast<VelUIPaneListHeaderImpQt*>(header->GetHeaderImp());
  ASSERT_NE(half, nullptr);
  ASSERT_EQ(half->GetColumnInfo(1).GetText(), U("Size"));
  // Columns count from 0, so with two columns index 2 is the first one out of range.
  EXPECT_THROW(half->GetColumnInfo(2), std::out_of_range);
  auto* widget = WidgetOf<QWidget>(*header);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(half->GetStandardSize().GetHeight(), 17);

  MessageLog log;
  header->AddListener(&log);
  // A real click on the second title selects it; a second click toggles its order.
  const int y = widget->height() / 2;
  // With columns of 100 and 200, x = 150 lies in the second one, which has index 1.
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(150, y));
  EXPECT_EQ(header->GetSelectedColumn(), 1);
  const SortOrder before = header->GetSortOrder();
  // The last argument is a delay in milliseconds before the click, which sets it apart from the
  // previous one so that the two are not run together.
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(150, y), 400);
  EXPECT_NE(header->GetSortOrder(), before);
  // One message came from the selection and one from the change of order, so a toggle reports
  // itself like a new selection.
  EXPECT_EQ(std::count(log.messages.begin(), log.messages.end(), kListHeaderChangedMessage), 2);
  // A right click changes nothing.
  QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(50, y), 400);
  EXPECT_EQ(header->GetSelectedColumn(), 1);
  // Under the interactive policy the first column's right edge drags; never below its minimum.
  header->SetResizePolicy(VelUIPaneListHeader::kInteractive);
  header->SetColumnMinimumWidth(0, 30);
  // Column 0 is 100 wide, so x = 100 is its right edge. The drag ends 30 pixels further on, which
  // makes the column 100 + 30 = 130 wide, well above the minimum of 30.
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(100, y), 400);
  QTest::mouseMove(widget, QPoint(110, y));
  QTest::mouseMove(widget, QPoint(130, y));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(130, y));
  EXPECT_EQ(half->GetColumnInfo(0).GetWidth(), 130);
  EXPECT_EQ(header->GetSelectedColumn(), 1) << "an edge press does not select";
  EXPECT_FALSE(half->IsResizing());
  // The log is a local, while the header lives on until the window goes in TearDown; it must not
  // be left with a listener that is gone.
  header->RemoveListener(&log);
}

TEST_F(PaneControlsQtTest, ColumnsAsWideAsTheyDesireShowTheirTitlesWholeBesideTheSortArrow)
{
  // Titles whose widths in the regular and the small font end in a fraction of a pixel.
  const char* titles[] = {"PS", "User", "Colors", "Remap to", "Exclude", "Convert", "Matching", "Abandon"};
  const int count = static_cast<int>(std::size(titles));
  // A new window is made for each variant, and the variant is set before the list exists, so that
  // the header is built and measured with that variant's font.
  for (const unsigned int variant : {0u, 2u}) {
    auto* sized = new VelUIWindow(0x1101, FourCC("size"), nullptr);
    sized->SetThemeVariant(variant);
    GetWindowImpQt(sized)->SetWindowRectangle({100, 100, 400, 800});
    auto* view = new VelUIPaneListView(sized->GetWindowPane(), 1);
    view->SetLocalBounds(Rect(10, 10, 200, 690));
    view->GetFrame()->SetNumberOfColumns(count);
    view->SetShowHeader(true);
    VelUIPaneListHeader* header = view->GetListHeader();
    header->SetResizePolicy(2); // each column exactly as wide as it is set
    for (int column = 0; column < count; ++column)
      header->SetColumnName(column, U(titles[column]));
    // Column 6 is "Matching". Selecting it puts the sort arrow beside that title, and this happens
    // before the widths are asked for, so the desired width is taken with the arrow in place.
    header->SelectColumn(6);
    // A second loop, so that all the names and the selection are set before the first width is
    // asked for.
    for (int column = 0; column < count; ++column)
      header->SetColumnWidth(column, view->GetDesiredColumnWidth(column));
    sized->Show(nullptr);
    ASSERT_TRUE(DeliverPostedEvents()); // laid out
    EXPECT_EQ(CutHeaderTitles(*header), std::vector<std::string>{}) << "variant " << variant;
    delete sized;
  }
}

TEST_F(PaneControlsQtTest, HeaderHalfKeepsTheSelectionAcrossInsertsAndRemoves)
{
  auto* header = new VelUIPaneListHeader(root, 3);
  auto* half = dynamic_cast<VelUIPaneListHeaderImpQt*>(header->GetHeaderImp());
  ASSERT_NE(half, nullptr);
  // Starts from no columns, so that the four inserted below get the indexes 0 to 3.
  half->Clear();
  for (int i = 0; i < 4; ++i)
    half->InsertColumn(i, ColumnHeaderImpInfo(U("c"), 40, 10, kAscending, true));
  half->SelectColumn(3);
  // Removing the selected column moves the selection one to the left, from 3 to 2. The insert at 0
  // then pushes it back to 3, so it stays on the same column.
  half->RemoveColumn(3);
  EXPECT_EQ(half->GetSelectedColumn(), 2);
  half->InsertColumn(0, ColumnHeaderImpInfo(U("new"), 40, 10, kAscending, true));
  EXPECT_EQ(half->GetSelectedColumn(), 3);
  half->SelectColumn(0);
  // The same rule at the left end: with column 0 selected and removed, the index drops to -1,
  // which means no selection, although other columns remain.
  half->RemoveColumn(0);
  EXPECT_EQ(half->GetSelectedColumn(), -1);
}

TEST_F(PaneControlsQtTest, SliderSpinAndScrollBarMoveTheirModels)
{
  VelUIPersistentIntModel sliderModel(1);
  auto* slider = new VelUIPaneSlider(root, 1, VelUIPaneSlider::kHorizontal, 0, 10);
  slider->SetLocalBounds(Rect(10, 10, 30, 200));
  slider->SetModel(&sliderModel);
  QSlider* qslider = WidgetOf<QSlider>(*slider);
  ASSERT_NE(qslider, nullptr);
  EXPECT_EQ(qslider->maximum(), 10);
  // The action goes through QSlider as a key press would, so the model changes from 1 to 2 only if
  // the widget reports the step back to the pane.
  qslider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(sliderModel.GetValue(), 2);

  VelUIRangedPersistentIntModel spinModel;
  spinModel.SetMinimumValue(0);
  spinModel.SetMaximumValue(5);
  auto* spin = new VelUIPaneSpinButton(root, 2);
  spin->SetLocalBounds(Rect(40, 10, 61, 23));
  spin->SetModel(&spinModel);
  spin->SetConvertor(new VelUIIntModelSpinConvertor(1));
  auto* spinHalf = dynamic_cast<VelUIPaneSpinButtonImpQt*>(spin->GetImp());
  ASSERT_NE(spinHalf, nullptr);
  // Arrow 0 counts up and arrow 1 down, by the convertor's step of 1: 0, 1, 2, then back to 1. The
  // value stays within the range of 0 to 5, so no click is lost to a limit.
  static_cast<QToolButton*>(spinHalf->GetArrow(0))->click();
  static_cast<QToolButton*>(spinHalf->GetArrow(0))->click();
  static_cast<QToolButton*>(spinHalf->GetArrow(1))->click();
  EXPECT_EQ(spinModel.GetValue(), 1);

  auto* bar = new VelUIPaneScrollBar(root, 3, VelUIPaneScrollBar::kOrientationVertical);
  bar->SetLocalBounds(Rect(70, 10, 270, 25));
  bar->SetScrollBarStep(7);
  bar->SetScrollBarPage(50);
  bar->SetScrollBarSnap(5);
  // A total of 300 with 100 visible leaves positions 0 to 200.
  bar->SetScrollBarInfo(300, 100, 0);
  QScrollBar* qbar = WidgetOf<QScrollBar>(*bar);
  ASSERT_NE(qbar, nullptr);
  int32_t total = 0, visible = 0, position = 0;
  qbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar->GetScrollBarInfo(total, visible, position);
  EXPECT_EQ(position, 7);
  // A page of 50 on top of the step of 7 gives 57, which is no multiple of the snap of 5: steps
  // and pages are not snapped, only a dragged knob is.
  qbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  bar->GetScrollBarInfo(total, visible, position);
  EXPECT_EQ(position, 57);
  // The dragged knob snaps (a remainder of half the snap goes down), the ends clamp.
  for (const auto& [raw, snapped] : std::vector<std::pair<int, int>>{{12, 10}, {13, 15}, {500, 200}}) {
    // With a snap of 5, 12 leaves a remainder of 2 and goes down to 10, 13 leaves 3 and goes up to
    // 15. 500 is past the end and becomes 300 - 100 = 200.
    qbar->setSliderPosition(raw);
    bar->GetScrollBarInfo(total, visible, position);
    EXPECT_EQ(position, snapped) << raw;
  }
  // Everything visible: the bar hides and reports 0.
  bar->SetScrollBarInfo(50, 100, 20);
  bar->GetScrollBarInfo(total, visible, position);
  EXPECT_EQ(position, 0);
  EXPECT_FALSE(GetPaneImp(*bar)->IsVisible());
  // Both models are locals and are gone when the test body returns, but the window is deleted
  // later, in TearDown. The panes must let go of them here.
  slider->SetModel(nullptr);
  spin->SetModel(nullptr);
}

TEST_F(PaneControlsQtTest, SmallAndMiniWindowsDrawTheirTextsWithTheFontTheyAreMeasuredWith)
{
  const Uni16String title = u"Remove all separations from the list";
  for (const unsigned int variant : {0u, 2u, 3u}) {
    auto* sized = new VelUIWindow(0x1101, FourCC("size"), nullptr);
    sized->SetThemeVariant(variant);
    auto* button = new VelUIPaneButton(sized->GetWindowPane(), 1, title);
    unsigned int width = 0, height = 0;
    button->GetStandardSize(width, height);
    // GetStandardSize gives the width first, while the rectangle wants bottom before right, hence
    // the height in third place and the width in fourth.
    button->SetLocalBounds(Rect(10, 10, 10 + static_cast<int>(height), 10 + static_cast<int>(width)));
    auto* widget = WidgetOf<QPushButton>(*button);
    ASSERT_NE(widget, nullptr);
    const QFont theme = GetThemeFont(ControlSizeOfThemeVariant(variant));
    // The width was measured by the toolkit with the theme font. If the widget drew with another
    // font, that width would no longer fit the title, so the point sizes must be equal.
    EXPECT_EQ(widget->font().pointSizeF(), theme.pointSizeF()) << variant;
    // The whole title fits in the width it was given, as the button's own style lays it out.
    EXPECT_GE(widget->width(), widget->sizeHint().width()) << variant;
    // Checked apart from the size hint: the bare text width plus 24 pixels must fit as well.
    EXPECT_GE(widget->width(), widget->fontMetrics().horizontalAdvance(ToQString(title)) + 24) << variant;
    delete sized;
  }
}

TEST_F(PaneControlsQtTest, RadioButtonsAreExclusiveAndProgressIsShown)
{
  auto* first = new VelUIPaneRadioButton(root, 1, U("One"));
  auto* second = new VelUIPaneRadioButton(root, 2, U("Two"));
  first->SetLocalBounds(Rect(10, 10, 30, 100));
  second->SetLocalBounds(Rect(40, 10, 60, 100));
  VelUIRadioButtonGroup group;
  group.AddButton(first);
  group.AddButton(second);
  window->Show(nullptr);
  QRadioButton* one = WidgetOf<QRadioButton>(*first);
  QRadioButton* two = WidgetOf<QRadioButton>(*second);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->text(), "One");
  // The click starts at the Qt widget, reaches the pane, and the group then switches the other
  // pane off. Checking the first widget as well shows that the change travels back down to Qt.
  one->click();
  EXPECT_TRUE(first->IsSelected());
  two->click();
  EXPECT_TRUE(second->IsSelected());
  EXPECT_FALSE(first->IsSelected());
  EXPECT_FALSE(one->isChecked());
  two->click(); // a click on the selected one keeps it on
  EXPECT_TRUE(two->isChecked());
  auto* half = dynamic_cast<VelUIPaneRadioButtonImpQt*>(first->GetImp());
  // The mixed state is set on the half directly, since a click gives no way to reach it here; the
  // half must report it as set and not as on or off.
  half->SetSelectionState(VelUIPaneRadioButtonImp::kMixed);
  EXPECT_EQ(half->GetSelectionState(), VelUIPaneRadioButtonImp::kMixed);
  // The group is a local and the buttons outlive it, so they are taken out before it goes.
  group.RemoveButton(first);
  group.RemoveButton(second);

  auto* progress = new VelUIPaneProgressBar(root, 9);
  progress->SetLocalBounds(Rect(70, 10, 90, 200));
  progress->SetProgressRange(200);
  progress->SetProgressValue(50);
  // The values reach the half through the event queue.
  QProgressBar* bar = WidgetOf<QProgressBar>(*progress);
  ASSERT_NE(bar, nullptr);
  // 50 of 200 is a quarter. The half scales the pane's range to its own kSteps, so the widget's
  // value is kSteps / 4 and not 50, and the text reads 25%.
  EXPECT_TRUE(WaitUntil([&] { return bar->value() == VelUIPaneProgressBarImpQt::kSteps / 4; }));
  EXPECT_EQ(bar->text(), "25%");
  progress->SetProgressIndetermined();
  // A maximum of 0, equal to the minimum, is how QProgressBar is told to show a busy indicator
  // instead of a share.
  EXPECT_TRUE(WaitUntil([&] { return bar->maximum() == 0; }));
}

TEST_F(PaneControlsQtTest, LabelledGroupShowsItsTitleAndInsets)
{
  auto* group = new VelUIPaneLabelledGroup(root, 5, U(""));
  group->SetLocalBounds(Rect(10, 10, 110, 210));
  auto* half = dynamic_cast<VelUIPaneLabelledGroupImpQt*>(group->GetImp());
  ASSERT_NE(half, nullptr);
  // Insets come in the same order as rectangles: top, left, bottom, right. An empty title takes no
  // room, so all four are 4; the title set next raises just the top one, to 24.
  EXPECT_EQ(half->GetInsets(), Rect(4, 4, 4, 4));
  group->SetText(U("Options"));
  EXPECT_EQ(half->GetBox()->title(), "Options");
  // The title is drawn bold: its ink is as wide as the bold text's, not the regular text's.
  QGroupBox* box = half->GetBox();
  const QImage shot = box->grab().toImage();
  // Start values for a search: the first dark pixel replaces both. If none is found, the ink width
  // becomes minus the picture's width, which is further from the larger of the two text widths, so
  // a missing title does not pass for bold when bold is the wider one.
  int left = shot.width(), right = -1;
  // Scans only the rows at the top where the title stands, one font height and two more, and takes
  // a gray below 100 as ink.
  for (int y = 0; y < QFontMetrics(box->font()).height() + 2; ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (qGray(shot.pixel(x, y)) < 100) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  QFont bold = box->font();
  bold.setBold(true);
  const int ink = right - left + 1;
  const int boldWidth = QFontMetrics(bold).boundingRect(QStringLiteral("Options")).width();
  const int regularWidth = QFontMetrics(box->font()).boundingRect(QStringLiteral("Options")).width();
  // Without a difference between the two widths the comparison below would say nothing about the
  // weight.
  ASSERT_NE(boldWidth, regularWidth);
  EXPECT_LT(std::abs(ink - boldWidth), std::abs(ink - regularWidth)) << ink << " " << boldWidth << " " << regularWidth;
  EXPECT_EQ(half->GetInsets(), Rect(24, 4, 4, 4));
  // Children live inside the box.
  auto* button = new VelUIPaneButton(group, 6, U("Go"));
  EXPECT_EQ(WidgetOf<QWidget>(*button)->parentWidget(), half->GetBox());
  // Qt may put off applying the final font until a widget is shown, and this one is not, so it is
  // polished before its font is read.
  WidgetOf<QWidget>(*button)->ensurePolished();
  EXPECT_FALSE(WidgetOf<QWidget>(*button)->font().bold()) << "only the title is bold";
}

TEST(YesNoLayoutQt, AnswersFollowTheStylesButtonLayout)
{
  using L = VelUIYesNoLayoutImpQt;
  EXPECT_EQ(L::GetOrder(QDialogButtonBox::GnomeLayout),
            (L::Order{L::kForAll, L::kNo, L::kYesToAll, L::kApply, L::kCancel, L::kYes}));
  EXPECT_EQ(L::GetOrder(QDialogButtonBox::MacLayout), L::GetOrder(QDialogButtonBox::GnomeLayout));
  // Slot 0 holds the "for all" entry, so slot 1 is the first place for an answer.
  EXPECT_EQ(L::GetOrder(QDialogButtonBox::WinLayout)[1], L::kYes);
  EXPECT_EQ(L::GetOrder(QDialogButtonBox::KdeLayout)[5], L::kCancel);
}

TEST_F(PaneControlsQtTest, AlertShowsButtonsInPlatformOrderWithAnIconAndIsAnsweredThroughTheHook)
{
  // The expected order depends on the style the tests run under, so it is asked for and not fixed.
  // "Yes" in slot 1 means that it stands leftmost, as the entry in slot 0 is not among the buttons
  // of this alert.
  const auto order = VelUIYesNoLayoutImpQt::GetOrder(QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout));
  const bool yesFirst = order[1] == VelUIYesNoLayoutImpQt::kYes;
  std::vector<QString> shown;
  SetModalHook([&](QWidget* modal) {
    std::vector<QPushButton*> buttons;
    // The dialog also holds buttons for answers this alert does not offer; these are hidden and
    // must not be counted. findChildren does not sort by position, so the rest are ordered by x.
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->isVisible())
        buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    for (QPushButton* button : buttons)
      shown.push_back(button->text());
    for (QPushButton* button : buttons)
      if (button->text() == "&Keep")
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
  });
  auto* alert = new VelUIAlertWindow(0x308, FourCC("alrt"), U("Replace the file?"), U("Replace"), U("Cancel"));
  alert->SetNoButton(U("Keep"));
  alert->SetIcon(kIconCaution);
  alert->Show(nullptr);
  // The answer can be read right here because Show comes back only after the alert is answered.
  // "Keep" was set as the "no" button, hence kAnswerNo.
  EXPECT_EQ(alert->GetAnswer(), kAnswerNo);
  ASSERT_EQ(shown.size(), 3u);
  if (yesFirst)
    EXPECT_EQ(shown.front(), "&Replace");
  else
    EXPECT_EQ(shown, (std::vector<QString>{"&Keep", "&Cancel", "&Replace"}));
  delete alert;
}

TEST_F(PaneControlsQtTest, AlertIconsAreTheStylesMessageIcons)
{
  for (IconType icon : {kIconStop, kIconCaution, kIconNote, kIconQuestion}) {
    // The caller owns the returned image. A value outside the known icons, such as 4 below, gives
    // null.
    std::unique_ptr<VelUIDrawingImage> image(CreateAlertIconQt(icon));
    ASSERT_NE(image, nullptr) << icon;
    EXPECT_EQ(image->GetWidth(), 64u);
    EXPECT_EQ(image->GetHeight(), 64u);
  }
  EXPECT_EQ(CreateAlertIconQt(static_cast<IconType>(4)), nullptr);
}

TEST_F(PaneControlsQtTest, SearchFieldReportsEveryChangeAndKeepsOneMenu)
{
  auto* field = new VelUIPaneSearchField(root, 4);
  auto* half = dynamic_cast<VelUIPaneSearchFieldImpQt*>(field->GetImp());
  ASSERT_NE(half, nullptr);
  half->SetDescriptiveText(U("0123456789"));
  half->SetPrototypeText(U("abcdef"));
  // Read as top, left, bottom, right, this is 22 high and 110 wide.
  EXPECT_EQ(half->GetStandardSize(), Rect(0, 0, 22, 110));
  EXPECT_EQ(half->GetLineEdit()->placeholderText(), "0123456789");
  MessageLog log;
  field->AddListener(&log);
  half->SetText(U("from code"));
  EXPECT_EQ(std::count(log.messages.begin(), log.messages.end(), FourCC("vale")), 1);
  field->SetLocalBounds(Rect(10, 10, 32, 200));
  window->Show(nullptr);
  ASSERT_TRUE(WaitUntil([&] { return half->GetLineEdit()->isVisible(); }));
  ASSERT_TRUE(User::Click(half->GetLineEdit()));
  // The click may put the cursor inside the text; End moves it behind the last character, so that
  // "ab" is appended.
  ASSERT_TRUE(User::Press(Qt::Key_End));
  ASSERT_TRUE(User::Type("ab"));
  // One message from SetText and one for each of the two typed letters makes three.
  EXPECT_EQ(std::count(log.messages.begin(), log.messages.end(), FourCC("vale")), 3);
  EXPECT_EQ(field->GetText(), U("from codeab"));
  field->RemoveListener(&log);
  half->SetHasMenu(false);
  EXPECT_EQ(half->GetMenu(), nullptr);
  half->SetHasMenu(true);
  VelUIPopupMenu* menu = half->GetMenu();
  // Switching the menu on a second time must keep the menu that is there and not add a second
  // action to the line edit.
  half->SetHasMenu(true);
  EXPECT_EQ(half->GetMenu(), menu);
  EXPECT_EQ(half->GetLineEdit()->actions().size(), 1);
  half->SetHasMenu(false);
  EXPECT_EQ(half->GetMenu(), nullptr);
  EXPECT_TRUE(half->GetLineEdit()->actions().isEmpty());
}

// Vetoes navigation to pages whose address holds "secret".
class GuardedWebView : public VelUIPaneWebView {
public:
  using VelUIPaneWebView::VelUIPaneWebView;
  // Records the address of each navigation asked for, vetoed or not. Marking the event as handled
  // is the veto; left unhandled, the navigation goes ahead. Navigation events are not passed to
  // the base class, other events are.
  void HandleEvent(VelUIEvent& event) override
  {
    if (auto* navigate = dynamic_cast<VelUIWebViewNavigateEvent*>(&event)) {
      asked.push_back(navigate->GetURL());
      if (navigate->GetURL().find("secret") != std::string::npos)
        event.Handled();
      return;
    }
    VelUIPaneWebView::HandleEvent(event);
  }
  std::vector<std::string> asked;
};

TEST_F(PaneControlsQtTest, WebViewShowsLocalPagesOnlyFollowsAllowedLinksAndGoesBack)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto path = [&](const char* name) { return QDir(folder.path()).filePath(name).toStdString(); };
  // The stream is a temporary, so the file is flushed and closed at the end of the statement and
  // is complete before it is loaded.
  std::ofstream(path("a.html")) << "<html><body><p>First page</p><a href='b.html'>next</a> <a href='secret.html'>x</a></body></html>";
  std::ofstream(path("b.html")) << "<html><body><p>Second page</p></body></html>";
  std::ofstream(path("secret.html")) << "<html><body><p>Hidden</p></body></html>";
  auto* view = new GuardedWebView(root, 8);
  view->SetLocalBounds(Rect(10, 10, 110, 210));
  auto* web = dynamic_cast<VelUIPaneWebViewImpQt*>(view->GetImp());
  ASSERT_NE(web, nullptr);
  QTextBrowser* browser = web->GetBrowser();
  const auto shows = [&](const char* text) { return browser->toPlainText().contains(text); };
  view->Load(path("a.html"));
  EXPECT_TRUE(shows("First page"));
  // Links go through the pane: a vetoed one stays on the page.
  emit browser->anchorClicked(QUrl("secret.html"));
  EXPECT_TRUE(shows("First page"));
  emit browser->anchorClicked(QUrl("b.html"));
  EXPECT_TRUE(shows("Second page"));
  // Two links were followed and the first page was opened with Load, so Load does not ask. The
  // second entry is the full file URL, although the link only said b.html.
  ASSERT_EQ(view->asked.size(), 2u);
  EXPECT_EQ(view->asked[1], QUrl::fromLocalFile(QString::fromStdString(path("b.html"))).toString().toStdString());
  view->DoAction(VelUIPaneWebView::kBack);
  EXPECT_TRUE(shows("First page"));
  view->DoAction(VelUIPaneWebView::kForward);
  EXPECT_TRUE(shows("Second page"));
  view->Load("file://" + path("a.html"));
  EXPECT_TRUE(shows("First page"));
  // An address that is not local is not fetched; the pane shows a notice in place of the page.
  view->Load("https://example.org/");
  EXPECT_TRUE(shows("local pages only"));
}

// A picture of the controls together, kept on request; the progress bar in it shows its value.
TEST_F(PaneControlsQtTest, AGrabOfTheControlsShowsTheProgressAndIsKeptOnRequest)
{
  auto* group = new VelUIPaneLabelledGroup(root, 1, U("Settings"));
  group->SetLocalBounds(Rect(10, 10, 200, 300));
  auto* radio = new VelUIPaneRadioButton(group, 2, U("Choice"));
  radio->SetLocalBounds(Rect(30, 10, 50, 150));
  auto* slider = new VelUIPaneSlider(group, 3, VelUIPaneSlider::kHorizontal, 0, 100);
  slider->SetLocalBounds(Rect(60, 10, 80, 280));
  slider->SetSliderPosition(40);
  auto* divider = new VelUIPaneDivider(group, 4, VelUIPaneDivider::kHorizontal);
  divider->SetLocalBounds(Rect(90, 10, 92, 280));
  auto* progress = new VelUIPaneProgressBar(group, 5);
  progress->SetLocalBounds(Rect(100, 10, 120, 280));
  // No range is set in this test; the check at the end relies on 60 filling the bar a little past
  // its middle.
  progress->SetProgressValue(60);
  auto* view = new VelUIPaneListView(root, 6);
  view->SetLocalBounds(Rect(210, 10, 380, 300));
  view->SetShowHeader(true);
  view->UpdateGeometry();
  view->GetListHeader()->SetColumnName(0, U("Name"));
  auto* bar = new VelUIPaneScrollBar(root, 7);
  bar->SetLocalBounds(Rect(10, 320, 380, 335));
  bar->SetScrollBarInfo(400, 100, 50);
  window->Show(nullptr);
  ASSERT_TRUE(DeliverPostedEvents()); // laid out
  const QImage shot = GetWindowImpQt(window)->GetWidget()->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  KeepPicture(shot, QStringLiteral("VelUIPaneControlsQt"));
  // Filled up to 60 %: the bar's start and its end are drawn differently.
  auto* qbar = WidgetOf<QProgressBar>(*progress);
  ASSERT_NE(qbar, nullptr);
  // The grab is in device pixels while widget positions are logical, so origin, height and width
  // are scaled by the picture's pixel ratio.
  const QPoint origin = qbar->mapTo(qbar->window(), QPoint(0, 0)) * shot.devicePixelRatio();
  const int y = origin.y() + qbar->height() * static_cast<int>(shot.devicePixelRatio()) / 2;
  const int width = qbar->width() * static_cast<int>(shot.devicePixelRatio());
  // One tenth lies within the filled part and nine tenths beyond it. For a bar 270 pixels wide the
  // fill ends near 162, and the pixels compared are at 27 and 243.
  EXPECT_NE(shot.pixel(origin.x() + width / 10, y), shot.pixel(origin.x() + width * 9 / 10, y));
}

} // namespace
} // namespace VelUI::QtTests
