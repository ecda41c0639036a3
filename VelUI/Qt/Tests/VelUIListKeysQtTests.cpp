// Lists driven by the keyboard and the wheel on a real window: Tab walks the cells that are typed
// into, along the row and on to the next rows (scrolled into view), Shift+Tab back, and past the
// last cell the focus leaves the list; the wheel scrolls as many rows a notch as the desktop says,
// and Ctrl+Home / Ctrl+End (Home / End too) select and show the first and last row, Page Up and
// Page Down a page away. Tab into a list opens a cell for the next key.
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <string>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;

QWidget* WidgetOf(const VelUIPane& pane) { return static_cast<QWidget*>(GetPaneImp(pane)->GetPlatformHandle()); }

// A row of two texts.
class Row : public VelUIModel {
public:
  VelUIPersistentStringModel cells[2];
};

// Shows the row's text of its column with the cell renderer it wraps.
class ColumnRenderer : public VelUIModelRenderer {
public:
  ColumnRenderer(int column, VelUIModelRenderer* cells) : mColumn(column), mCells(cells) {}
  VelUIPane* CreatePane(VelUIPane* parent) override { return mCells->CreatePane(parent); }
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override
  {
    auto* row = dynamic_cast<Row*>(model);
    mCells->UpdatePane(pane, row ? &row->cells[mColumn] : nullptr, options);
  }

private:
  int mColumn;
  std::unique_ptr<VelUIModelRenderer> mCells;
};

// In-place editors: a static text that a click on its selected row turns into a field.
class StringViewRenderer : public VelUIModelRenderer {
public:
  VelUIPane* CreatePane(VelUIPane* parent) override { return new VelUIPaneStringView(parent); }
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&) override
  {
    static_cast<VelUIPaneStringView&>(pane).SetModel(model);
  }
};

enum class Cells { kInPlace, kFields };

// A list of six rows of two cells, three rows in view, and a button below it: the next control.
class ListKeysQtTest : public QtWindowFixture, public ::testing::WithParamInterface<Cells> {
protected:
  void SetUp() override
  {
    QtWindowFixture::SetUp();
    const Cells kind = GetParam();
    MakeWindow(0x1102, FourCC("keys"), {100, 100, 500, 520});
    for (int index = 0; index < 6; ++index) {
      auto* row = new Row;
      for (int column = 0; column < 2; ++column)
        row->cells[column].SetString(VelSys::Uni16StringFromUTF8(std::string(1, char('a' + column)) +
                                                                std::to_string(index)));
      items.PushBackItem(row);
    }
    list = new VelUIPaneListView(root, FourCC("list"));
    list->SetNumberOfColumns(2);
    for (int column = 0; column < 2; ++column) {
      VelUIModelRenderer* cells = kind == Cells::kInPlace
                                      ? static_cast<VelUIModelRenderer*>(new StringViewRenderer)
                                      : new VelUIEditEntryRenderer(new VelUIDefaultStringConvertor, nullptr);
      list->SetRenderer(column, new ColumnRenderer(column, cells));
    }
    list->SetSelectionMode(VelUIPaneListView::kSelectionSingle);
    list->SetModel(&items);
    const int height = 3 * list->GetRowHeight() + 4;
    list->SetLocalBounds({10, 10, 10 + height, 410});
    list->UpdateGeometry();
    after = new VelUIPaneButton(root, FourCC("next"), u"Next");
    after->SetLocalBounds({height + 30, 10, height + 52, 110});
    ShowWindow();
    ASSERT_TRUE(DeliverPostedEvents());
  }
  void TearDown() override
  {
    if (list)
      list->SetModel(nullptr);
    QtWindowFixture::TearDown();
  }
  Uni16String Text(int index, int column) const
  {
    return static_cast<Row*>(items.GetItem(index))->cells[column].GetString();
  }
  // The field of a cell in view, whether it shows or not.
  QLineEdit* Field(int index, int column) const
  {
    VelUIPaneListViewFrame* frame = list->GetFrame();
    const int row = index - frame->GetFirstRow();
    if (row < 0 || row >= static_cast<int>(frame->GetPaneCache().size()))
      return nullptr;
    VelUIPane* cell = frame->GetPaneCache()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (auto* view = dynamic_cast<VelUIPaneStringView*>(cell))
      return qobject_cast<QLineEdit*>(WidgetOf(*view->GetEditField()));
    return qobject_cast<QLineEdit*>(WidgetOf(*cell->GetSubPane(0)));
  }
  // A click on the cell, and after the double-click time another one (an in-place editor opens
  // on a click in a row already selected), until its field has the keyboard.
  ::testing::AssertionResult Open(int index, int column)
  {
    VelUIPaneListViewFrame* frame = list->GetFrame();
    VelUIPane* cell = frame->GetPaneCache()[static_cast<std::size_t>(index - frame->GetFirstRow())]
                                           [static_cast<std::size_t>(column)];
    QWidget* target = WidgetOf(*cell);
    for (int click = 0; click < 2 && !User::IsFocusIn(Field(index, column)); ++click) {
      if (click > 0)
        QTest::qWait(QApplication::doubleClickInterval() + 50);
      if (auto clicked = User::Click(target, QPoint(8, target->height() / 2)); !clicked)
        return clicked;
      WaitUntil([&] { return User::IsFocusIn(Field(index, column)); }, 2000);
    }
    if (!User::IsFocusIn(Field(index, column)))
      return ::testing::AssertionFailure() << "the cell does not open; the focus is in "
                                           << User::Describe(QApplication::focusWidget()).toStdString();
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult FocusIn(int index, int column) const
  {
    if (WaitUntil([&] { return User::IsFocusIn(Field(index, column)); }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focus is in "
                                         << User::Describe(QApplication::focusWidget()).toStdString()
                                         << ", not in the cell of row " << index << " column " << column;
  }

  VelUIDefaultListModel items;
  VelUIPaneListView* list = nullptr;
  VelUIPaneButton* after = nullptr;
};

// Tab commits each cell and opens the next, the rows below the view scrolled in and selected;
// past the last cell the focus goes on to the next control. Shift+Tab walks back over a row's
// start, and Return keeps what was typed.
TEST_P(ListKeysQtTest, TabWalksTheCellsRowByRowAndLeavesTheListAfterTheLast)
{
  {
    ASSERT_TRUE(Open(0, 0));
    for (int index = 0; index < 6; ++index)
      for (int column = 0; column < 2; ++column) {
        ASSERT_TRUE(FocusIn(index, column));
        if (index > 0 || column > 0) { // a click into a field selects no row
          EXPECT_EQ(list->GetSelection()->GetLeadIndex(), index);
        }
        ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
        ASSERT_TRUE(User::Type(QStringLiteral("t%1%2").arg(index).arg(column)));
        ASSERT_TRUE(User::Press(Qt::Key_Tab));
      }
    ASSERT_TRUE(WaitUntil([&] { return User::IsFocusIn(WidgetOf(*after)); }))
        << "past the last cell the focus is in " << User::Describe(QApplication::focusWidget()).toStdString();
    for (int index = 0; index < 6; ++index)
      for (int column = 0; column < 2; ++column)
        EXPECT_EQ(VelSys::UTF8FromUni16String(Text(index, column)),
                  "t" + std::to_string(index) + std::to_string(column));

    list->GetFrame()->ScrollTo(2);
    ASSERT_TRUE(DeliverPostedEvents());
    ASSERT_TRUE(Open(2, 1));
    ASSERT_TRUE(User::Press(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_TRUE(FocusIn(2, 0));
    ASSERT_TRUE(User::Press(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_TRUE(FocusIn(1, 1));
    EXPECT_EQ(list->GetSelection()->GetLeadIndex(), 1);
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(User::Type(QStringLiteral("back")));
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    EXPECT_TRUE(WaitUntil([&] { return Text(1, 1) == u"back"; })) << VelSys::UTF8FromUni16String(Text(1, 1));
  }
}

// Return in a cell commits it and leaves the keyboard on the list, its row selected: the next
// key moves the selection.
TEST_P(ListKeysQtTest, ReturnCommitsTheCellAndTheListKeepsTheKeyboard)
{
  ASSERT_TRUE(Open(1, 0));
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type(QStringLiteral("typed")));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_TRUE(WaitUntil([&] { return Text(1, 0) == u"typed"; })) << VelSys::UTF8FromUni16String(Text(1, 0));
  ASSERT_TRUE(DeliverPostedEvents());
  QWidget* view = WidgetOf(*list);
  ASSERT_TRUE(WaitUntil([&] {
    QWidget* focus = QApplication::focusWidget();
    return focus && view->isAncestorOf(focus) && !qobject_cast<QLineEdit*>(focus);
  }, 5000)) << "after Return the keyboard is in " << User::Describe(QApplication::focusWidget()).toStdString();
  EXPECT_EQ(list->GetSelection()->GetLeadIndex(), 1);
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  EXPECT_TRUE(WaitUntil([&] { return list->GetSelection()->GetLeadIndex() == 2; }));
}

// Tab into the list opens the current row's first cell, Shift+Tab its last (the first row's
// without a current one): the next key typed lands there, never on the list with no cell open.
// F2 opens the current row's cell too. Shift+Tab before the first cell leaves the list whole.
TEST_P(ListKeysQtTest, TabIntoTheListOpensTheCurrentRowsCellForTheNextKey)
{
  QWidget* next = WidgetOf(*after);
  QWidget* view = WidgetOf(*list);
  const auto keyboardOnTheRows = [&] {
    QWidget* focus = QApplication::focusWidget();
    return focus && view->isAncestorOf(focus) && !qobject_cast<QLineEdit*>(focus);
  };
  ASSERT_TRUE(User::Click(next));
  ASSERT_TRUE(User::Press(Qt::Key_Backtab, Qt::ShiftModifier));
  ASSERT_TRUE(FocusIn(0, 1)) << "Shift+Tab opens the first row's last cell";
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type(QStringLiteral("back")));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(WaitUntil([&] { return Text(0, 1) == u"back"; })) << VelSys::UTF8FromUni16String(Text(0, 1));
  ASSERT_TRUE(WaitUntil(keyboardOnTheRows));
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  ASSERT_TRUE(WaitUntil([&] { return list->GetSelection()->GetLeadIndex() == 2; }));
  ASSERT_TRUE(User::Press(Qt::Key_F2));
  ASSERT_TRUE(FocusIn(2, 0)) << "F2 opens the current row's cell";
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(WaitUntil(keyboardOnTheRows));

  ASSERT_TRUE(User::Click(next));
  ASSERT_TRUE(User::Press(Qt::Key_Tab)); // round the window to the list
  ASSERT_TRUE(FocusIn(2, 0)) << "Tab opens the current row's first cell";
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type(QStringLiteral("tab")));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_TRUE(WaitUntil([&] { return Text(2, 0) == u"tab"; })) << VelSys::UTF8FromUni16String(Text(2, 0));

  list->GetFrame()->ScrollTo(0);
  ASSERT_TRUE(DeliverPostedEvents());
  ASSERT_TRUE(Open(0, 0));
  ASSERT_TRUE(User::Press(Qt::Key_Backtab, Qt::ShiftModifier));
  EXPECT_TRUE(WaitUntil([&] { return User::IsFocusIn(next); }))
      << "before the first cell the focus is in " << User::Describe(QApplication::focusWidget()).toStdString();
}

// A row added and opened as "+" opens it: Escape, nothing typed, takes it back and the list
// keeps the keyboard; typing then Escape takes the typing back and keeps the row; in a row
// that was there Escape never takes the row.
TEST_P(ListKeysQtTest, EscapeInANewRowsUntypedCellTakesTheRowBack)
{
  const auto add = [&] {
    auto* row = new Row;
    row->cells[0].SetString(u"new");
    items.PushBackItem(row);
    ASSERT_TRUE(DeliverPostedEvents());
    ASSERT_TRUE(list->GetFrame()->EditNewRow(6, [this] { delete items.ExtractItem(6); }));
    ASSERT_TRUE(FocusIn(6, 0));
  };
  add();
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(WaitUntil([&] { return items.GetNumberOfItems() == 6; })) << items.GetNumberOfItems() << " rows";
  QWidget* view = WidgetOf(*list);
  ASSERT_TRUE(WaitUntil([&] {
    QWidget* focus = QApplication::focusWidget();
    return focus && view->isAncestorOf(focus) && !qobject_cast<QLineEdit*>(focus);
  }, 5000)) << "after Escape the keyboard is in " << User::Describe(QApplication::focusWidget()).toStdString();

  add();
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type(QStringLiteral("gone")));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(items.GetNumberOfItems(), 7);
  EXPECT_EQ(Text(6, 0), u"new");
  // Escape in its next cell, nothing typed, leaves it.
  ASSERT_TRUE(Open(6, 1));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(items.GetNumberOfItems(), 7);

  list->GetFrame()->ScrollTo(0);
  ASSERT_TRUE(DeliverPostedEvents());
  ASSERT_TRUE(Open(0, 0));
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type(QStringLiteral("gone")));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(items.GetNumberOfItems(), 7);
  EXPECT_EQ(Text(0, 0), u"a0");
}

// Escape in a cell, however it was opened and whether typed into or not, takes back only the
// cell's typing: the window's Cancel (here the button after the list) never hears it, and the
// keyboard stays in the list. With no cell open the key is the window's again.
TEST_P(ListKeysQtTest, EscapeInACellTakesBackOnlyItsTypingAndNeverReachesTheWindow)
{
  window->SetRejectPaneID(FourCC("next"));
  MessageLog cancelled;
  after->AddListener(&cancelled);
  QWidget* view = WidgetOf(*list);
  const auto opened = [&](const char* how) -> ::testing::AssertionResult {
    if (std::string(how) == "a click")
      return Open(1, 0);
    if (std::string(how) == "F2") { // on the row a Return left current
      if (auto open = Open(1, 0); !open)
        return open;
      if (auto pressed = User::Press(Qt::Key_Return); !pressed)
        return pressed;
      DeliverPostedEvents();
      if (auto pressed = User::Press(Qt::Key_F2); !pressed)
        return pressed;
      return FocusIn(1, 0);
    }
    if (auto clicked = User::Click(WidgetOf(*after)); !clicked)
      return clicked;
    if (auto pressed = User::Press(Qt::Key_Tab); !pressed) // round the window into the list
      return pressed;
    return FocusIn(1, 0);
  };
  for (const char* how : {"a click", "F2", "Tab from outside"})
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(std::string(how) + (typed ? ", typed" : ", nothing typed"));
      ASSERT_TRUE(opened(how));
      cancelled.messages.clear(); // the click on the button before Tab
      if (typed) {
        ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
        ASSERT_TRUE(User::Type(QStringLiteral("gone")));
      }
      ASSERT_TRUE(User::Press(Qt::Key_Escape));
      ASSERT_TRUE(DeliverPostedEvents());
      EXPECT_TRUE(std::none_of(cancelled.messages.begin(), cancelled.messages.end(),
                               [](unsigned int message) { return message == FourCC("phit"); }))
          << "Escape in the cell pressed the window's Cancel";
      EXPECT_EQ(Text(1, 0), u"a1");
      EXPECT_EQ(items.GetNumberOfItems(), 6);
      EXPECT_TRUE(WaitUntil([&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && view->isAncestorOf(focus);
      })) << "the keyboard is in " << User::Describe(QApplication::focusWidget()).toStdString();
    }
  // The list itself holding the keyboard, no cell open: Escape is the window's.
  ASSERT_TRUE(Open(1, 0));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(DeliverPostedEvents());
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_TRUE(WaitUntil([&] { return !cancelled.messages.empty(); })) << "Escape on the rows went nowhere";
}

// Tab after Return, which left the keyboard on the list, goes on to the next control: the row
// just committed keeps its text and the keys typed next go to that control. Shift+Tab leaves the
// list the other way.
TEST_P(ListKeysQtTest, TabAfterReturnLeavesTheListAndTheCommittedRowKeepsItsText)
{
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
    ASSERT_TRUE(Open(1, 0));
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(User::Type(QStringLiteral("ZZZ")));
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    ASSERT_TRUE(WaitUntil([&] { return Text(1, 0) == u"ZZZ"; })) << VelSys::UTF8FromUni16String(Text(1, 0));
    ASSERT_TRUE(DeliverPostedEvents());
    ASSERT_TRUE(backwards ? User::Press(Qt::Key_Backtab, Qt::ShiftModifier) : User::Press(Qt::Key_Tab));
    // The button after the list is the only other control: round the window both ways.
    EXPECT_TRUE(WaitUntil([&] { return User::IsFocusIn(WidgetOf(*after)); }))
        << "the keyboard is in " << User::Describe(QApplication::focusWidget()).toStdString();
    ASSERT_TRUE(User::Type(QStringLiteral("YYY")));
    ASSERT_TRUE(DeliverPostedEvents());
    for (int index = 0; index < 6; ++index) {
      EXPECT_EQ(VelSys::UTF8FromUni16String(Text(index, 0)), index == 1 ? "ZZZ" : "a" + std::to_string(index));
      EXPECT_EQ(VelSys::UTF8FromUni16String(Text(index, 1)), "b" + std::to_string(index));
    }
    static_cast<Row*>(items.GetItem(1))->cells[0].SetString(u"a1");
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, ListKeysQtTest, ::testing::Values(Cells::kInPlace, Cells::kFields),
                         [](const ::testing::TestParamInfo<Cells>& info) {
                           return std::string(info.param == Cells::kInPlace ? "InPlaceEditors" : "Fields");
                         });

// A list of 3,000 rows in a window of its own.
class LongListQtTest : public QtWindowFixture {
protected:
  void SetUp() override
  {
    QtWindowFixture::SetUp();
    linesBefore = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);
    MakeWindow(0x1102, FourCC("long"), {100, 100, 500, 420});
    for (int index = 0; index < 3000; ++index)
      items.PushBackItem(new VelUIPersistentStringModel(VelSys::Uni16StringFromUTF8("file " + std::to_string(index))));
    list = new VelUIPaneListView(root, FourCC("list"));
    list->SetRenderer(0, new VelUIStaticTextRenderer(new VelUIStringModelFormatter, 1, kTextAlignLeft, kTruncateEnd, false));
    list->SetSelectionMode(VelUIPaneListView::kSelectionSingle);
    list->SetModel(&items);
    list->SetLocalBounds({10, 10, 10 + 10 * list->GetRowHeight() + 4, 310});
    list->UpdateGeometry();
    ShowWindow();
    ASSERT_TRUE(DeliverPostedEvents());
  }
  void TearDown() override
  {
    list->SetModel(nullptr);
    QApplication::setWheelScrollLines(linesBefore);
    QtWindowFixture::TearDown();
  }
  // One notch of the wheel over the list, as the window gets it from the platform.
  void Wheel(int notches)
  {
    QWidget* top = GetWindowImpQt(window)->GetWidget();
    QWidget* frame = WidgetOf(*list->GetFrame());
    const QPointF at = frame->mapTo(top, frame->rect().center());
    QWheelEvent wheel(at, top->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(top, &wheel);
  }
  // Whether the row is shown whole.
  bool Shows(int index) const
  {
    VelUIPaneListViewFrame* frame = list->GetFrame();
    const int page = (frame->GetLocalBounds().bottom - frame->GetLocalBounds().top) / frame->GetRowHeight();
    return index >= frame->GetFirstRow() && index < frame->GetFirstRow() + page;
  }

  int linesBefore = 3;
  VelUIDefaultListModel items;
  VelUIPaneListView* list = nullptr;
};

TEST_F(LongListQtTest, ANotchScrollsTheDesktopsLinesAndTheJumpKeysSelectAndShowTheEnds)
{
  Wheel(1);
  EXPECT_EQ(list->GetFrame()->GetFirstRow(), 3);
  Wheel(2);
  EXPECT_EQ(list->GetFrame()->GetFirstRow(), 9);
  Wheel(-1);
  EXPECT_EQ(list->GetFrame()->GetFirstRow(), 6);

  // A click on the top row shown gives the list the keyboard.
  QWidget* frame = WidgetOf(*list->GetFrame());
  const int top = list->GetFrame()->GetFirstRow();
  ASSERT_TRUE(User::Click(frame, QPoint(20, list->GetRowHeight() / 2)));
  ASSERT_TRUE(WaitUntil([&] { return list->GetSelection()->IsSelected(top); }));
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row;
  };
  const Case cases[] = {{Qt::Key_End, Qt::ControlModifier, 2999},
                        {Qt::Key_Home, Qt::ControlModifier, 0},
                        {Qt::Key_End, Qt::NoModifier, 2999},
                        {Qt::Key_Home, Qt::NoModifier, 0}};
  for (const Case& each : cases) {
    const std::string what = QKeySequence(static_cast<int>(each.modifiers) | each.key).toString().toStdString();
    ASSERT_TRUE(User::IsFocusIn(frame)) << what;
    ASSERT_TRUE(User::Press(each.key, each.modifiers)) << what;
    EXPECT_TRUE(WaitUntil([&] { return list->GetSelection()->GetSize() == 1 && list->GetSelection()->IsSelected(each.row); }))
        << what;
    EXPECT_TRUE(Shows(each.row)) << what << ": the first row shown is " << list->GetFrame()->GetFirstRow();
  }
}

// Page Down and Page Up move the current row by the rows in view and show it, as End and Home
// do; with Shift, in a list that selects several rows, the selection grows from its anchor.
TEST_F(LongListQtTest, PageUpAndPageDownMoveTheSelectionAPageAndShowIt)
{
  QWidget* frame = WidgetOf(*list->GetFrame());
  const int page = (list->GetFrame()->GetLocalBounds().bottom - list->GetFrame()->GetLocalBounds().top) /
                   list->GetFrame()->GetRowHeight();
  ASSERT_GT(page, 1);
  ASSERT_TRUE(User::Click(frame, QPoint(20, list->GetRowHeight() / 2)));
  ASSERT_TRUE(WaitUntil([&] { return list->GetSelection()->IsSelected(0); }));
  struct Case {
    Qt::Key key;
    int row;
  };
  const Case cases[] = {{Qt::Key_PageDown, page},     {Qt::Key_PageDown, 2 * page}, {Qt::Key_PageUp, page},
                        {Qt::Key_End, 2999},          {Qt::Key_PageDown, 2999},     {Qt::Key_PageUp, 2999 - page},
                        {Qt::Key_Home, 0},            {Qt::Key_PageUp, 0}};
  for (const Case& each : cases) {
    const std::string what = QKeySequence(each.key).toString().toStdString() + " to " + std::to_string(each.row);
    ASSERT_TRUE(User::Press(each.key)) << what;
    EXPECT_TRUE(WaitUntil([&] { return list->GetSelection()->GetSize() == 1 && list->GetSelection()->IsSelected(each.row); }))
        << what << ": the current row is " << list->GetSelection()->GetLeadIndex();
    EXPECT_TRUE(Shows(each.row)) << what << ": the first row shown is " << list->GetFrame()->GetFirstRow();
  }
  list->SetSelectionMode(VelUIPaneListView::kSelectionMultiple);
  ASSERT_TRUE(User::Press(Qt::Key_PageDown, Qt::ShiftModifier));
  EXPECT_TRUE(WaitUntil([&] { return list->GetSelection()->GetSize() == page + 1 && list->GetSelection()->GetLeadIndex() == page; }))
      << list->GetSelection()->GetSize() << " rows selected";
  EXPECT_TRUE(list->GetSelection()->IsSelected(0));
}

} // namespace
} // namespace VelUI::QtTests
