// The exceptions list of the rule editor window: a dynamic list view over the exception rows,
// driven through its Qt widgets.
#include "SnareUITestSupport.h"
#include "SnareUI/RuleExceptionsList.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIPaneDynamicListView.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include <QComboBox>
#include <functional>
#include <QStandardItemModel>
#include <QToolButton>

namespace SnareUITest {
namespace {

using namespace SnareUI::RuleSheetUI;
using RuleSheets::Exception;
using SnareUI::Localize;
using Type = Exception::Type;

// Only the type is set, so the row's value is whatever the Exception holds for that type. Tests
// lean on this: a TrapDistance row made here is expected to stand at 0.2.
Exception Make(Type type)
{
  Exception exception;
  exception.SetType(type);
  return exception;
}

// Build puts the model and the view together, the helpers press the Qt widgets of a row, and
// Exceptions() and Types() read the result back from the model, so a check covers the whole way
// from click to stored value. A test has to call Build first, since the helpers and TearDown use
// the view without asking whether it is there.
class RuleExceptionsListTest : public WindowTest {
protected:
  void Build(std::vector<Exception> exceptions)
  {
    // The model and the view are handed the same factory object.
    auto* factory = new ExceptionModelFactory;
    model = std::make_unique<ExceptionListModel>(exceptions.cbegin(), exceptions.cend(), factory);
    view = new VelUI::VelUIPaneDynamicListView(root, 0u);
    view->SetFactory(factory);
    view->SetRenderer(new ExceptionModelRenderer);
    view->SetModel(model.get());
    ShowFilled(view);
  }
  // The view keeps a plain pointer to a model that dies with the fixture, after TearDown.
  // Detaching it first means that the view, however long it lasts, never reaches a destroyed
  // model.
  void TearDown() override
  {
    view->SetModel(nullptr);
    WindowTest::TearDown();
  }
  // The cache can hold panes that are not shown, so only the visible ones count as rows. The list
  // is collected anew at each call, so indexes follow the current rows after one is added or
  // removed.
  std::vector<VelUI::VelUIPaneDynamicListViewItem*> Rows()
  {
    std::vector<VelUI::VelUIPaneDynamicListViewItem*> rows;
    for (VelUI::VelUIPaneDynamicListViewItem* row : view->GetFrame()->GetPaneCache())
      if (row->IsVisible())
        rows.push_back(row);
    return rows;
  }
  // A missing row throws from at() instead of reading past the end. The cast is unchecked and
  // holds only while ExceptionModelRenderer fills the rows with ExceptionModelPane.
  ExceptionModelPane* Row(std::size_t index) { return static_cast<ExceptionModelPane*>(Rows().at(index)->GetContent()); }
  // The 400 is a delay in milliseconds that QTest waits before the click, which spaces out
  // repeated clicks on one place. Posted events are delivered before returning, so the caller can
  // check the model at once. A failed ASSERT leaves only this helper, not the test.
  void ClickButton(VelUI::VelUIPane* button)
  {
    QWidget* widget = WidgetOf(*button);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center(), 400);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  // Whether the Qt list of the popup offers the item of that label.
  bool Offered(VelUI::VelUIPanePopup* popup, const char* key)
  {
    auto* box = Find<QComboBox>(*popup);
    const int index = box->findText(VelUI::ToQString(Localize(key)));
    EXPECT_GE(index, 0) << key;
    // QComboBox has no getter for the enabled state of a single item, so it is read from the
    // standard item model beneath it.
    auto* items = qobject_cast<QStandardItemModel*>(box->model());
    return items && items->item(index)->isEnabled();
  }
  void Choose(VelUI::VelUIPanePopup* popup, const char* key)
  {
    auto* box = Find<QComboBox>(*popup);
    const int index = box->findText(VelUI::ToQString(Localize(key)));
    ASSERT_GE(index, 0) << key;
    box->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user. setCurrentIndex alone would move the
    // popup without that signal, so it is sent by hand.
    emit box->activated(index);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  // Segments count from 0 in the order in which the tool buttons are found. The empty QPoint makes
  // QTest click the centre of the button.
  void ClickSegment(VelUI::VelUIPaneSegmentedButton* button, int segment)
  {
    QList<QToolButton*> buttons = WidgetOf(*button)->findChildren<QToolButton*>();
    ASSERT_LT(segment, buttons.size());
    QTest::mouseClick(buttons[segment], Qt::LeftButton, {}, QPoint(), 400);
  }
  std::vector<Exception> Exceptions()
  {
    std::vector<Exception> exceptions;
    model->GetExceptions(exceptions);
    return exceptions;
  }
  std::vector<Type> Types()
  {
    std::vector<Type> types;
    for (const Exception& exception : Exceptions())
      types.push_back(exception.GetType());
    return types;
  }

  // Owned here, while the view only borrows it; see TearDown.
  std::unique_ptr<ExceptionListModel> model;
  VelUI::VelUIPaneDynamicListView* view = nullptr;
};

TEST_F(RuleExceptionsListTest, TypesInUseAreDisabledInTheOtherRows)
{
  Build({Make(Type::TrapDistance), Make(Type::TruncateTraps)});
  ASSERT_EQ(Rows().size(), 2u);
  // The type held by row 1 is still listed in row 0, only disabled: Offered also fails when the
  // label is not found at all.
  EXPECT_FALSE(Offered(Row(0)->GetTypePopup(), "TRUNCATE TRAPS"));
  EXPECT_TRUE(Offered(Row(0)->GetTypePopup(), "TRAPPING DISTANCE")) << "its own type";
  EXPECT_TRUE(Offered(Row(0)->GetTypePopup(), "END CAPS"));
  EXPECT_FALSE(Offered(Row(1)->GetTypePopup(), "TRAPPING DISTANCE"));
  EXPECT_TRUE(Offered(Row(1)->GetTypePopup(), "TRUNCATE TRAPS"));
  EXPECT_EQ(Row(0)->GetTypePopup()->GetNumberOfItems(), 16) << "thirteen types and three separators";
  SavePicture(*view, "exceptions.png");

  // Switching the first row to END CAPS frees TRAPPING DISTANCE and takes END CAPS in the other.
  Choose(Row(0)->GetTypePopup(), "END CAPS");
  EXPECT_EQ(Types(), (std::vector<Type>{Type::EndCaps, Type::TruncateTraps}));
  EXPECT_TRUE(Offered(Row(1)->GetTypePopup(), "TRAPPING DISTANCE"));
  EXPECT_FALSE(Offered(Row(1)->GetTypePopup(), "END CAPS"));
  EXPECT_EQ(Row(0)->GetVisibleCard(), 4) << "the caps buttons";
  EXPECT_TRUE(Row(0)->GetCapsButtons()->IsSet(2)) << "the exception's caps, object dependent";
  // The caps start on segment 2; clicking segment 1 has to reach the model as Round.
  ClickSegment(Row(0)->GetCapsButtons(), 1);
  EXPECT_EQ(Exceptions()[0].GetCaps(), RuleSheets::Caps::Round);
}

// With Trapping and TrapDistance taken, the smallest free type is TrapColorIntensity. It lands at
// index 1, between the two, so the place comes from the pressed row and not from the order of the
// types.
TEST_F(RuleExceptionsListTest, NewRowTakesTheSmallestFreeTypeWithItsDefault)
{
  Build({Make(Type::Trapping), Make(Type::TrapDistance)});
  ClickButton(Rows().at(0)->GetAddButton());
  EXPECT_EQ(Types(), (std::vector<Type>{Type::Trapping, Type::TrapColorIntensity, Type::TrapDistance}))
      << "inserted after the row whose add button was pressed";
  // Percentages are stored as fractions: 1.0 is shown as 100.00%, and typing 80 stores 0.8.
  EXPECT_DOUBLE_EQ(Exceptions()[1].GetValue(), 1.0);
  EXPECT_EQ(Find<QLineEdit>(*Row(1)->GetPercentageField())->text(), QString("100.00%"));
  EXPECT_EQ(Row(1)->GetVisibleCard(), 2) << "the percentage field";
  TypeIntoField(*Row(1)->GetPercentageField(), "80");
  EXPECT_DOUBLE_EQ(Exceptions()[1].GetValue(), 0.8);
}

TEST_F(RuleExceptionsListTest, OneToNineRows)
{
  Build({Make(Type::Trapping)});
  EXPECT_FALSE(Rows().at(0)->GetRemoveButton()->IsEnabled()) << "the last row stays";
  // Eight presses on the last row's add button take the list from one row to nine. Each press
  // takes the next free type, so the expected list is simply the types in ascending order.
  for (int i = 1; i < 9; ++i)
    ClickButton(Rows().back()->GetAddButton());
  ASSERT_EQ(Exceptions().size(), 9u);
  EXPECT_EQ(Types(), (std::vector<Type>{Type::Trapping, Type::TrapDistance, Type::TrapColorIntensity, Type::PullBack,
                                        Type::PullBackDistance, Type::ReverseTrapping, Type::TruncateTraps,
                                        Type::EndCaps, Type::TrapCorners}));
  // Nine is a limit of its own: four of the thirteen types are still free here, yet no row may add
  // another.
  for (VelUI::VelUIPaneDynamicListViewItem* row : Rows()) {
    EXPECT_FALSE(row->GetAddButton()->IsEnabled());
    EXPECT_TRUE(row->GetRemoveButton()->IsEnabled());
  }
  SavePicture(*view, "exceptions-nine.png");
}

TEST_F(RuleExceptionsListTest, RemovingTheMiddleRowKeepsTheOthersInOrderAndFreesItsType)
{
  Exception distance = Make(Type::TrapDistance);
  // Unlike the default of 0.2, so the last check can tell a fresh exception from one that brought
  // back the removed row's value.
  distance.SetValue(0.3);
  Build({Make(Type::Trapping), distance, Make(Type::EndCaps)});
  ClickButton(Rows().at(1)->GetRemoveButton());
  EXPECT_EQ(Types(), (std::vector<Type>{Type::Trapping, Type::EndCaps}));
  EXPECT_TRUE(Offered(Row(0)->GetTypePopup(), "TRAPPING DISTANCE"));
  // The freed type is the smallest again.
  ClickButton(Rows().at(1)->GetAddButton());
  EXPECT_EQ(Types(), (std::vector<Type>{Type::Trapping, Type::EndCaps, Type::TrapDistance}));
  EXPECT_DOUBLE_EQ(Exceptions()[2].GetValue(), 0.2);
}

TEST_F(RuleExceptionsListTest, DistanceAboveZeroAndMiterOnlyWhileMitered)
{
  Build({Make(Type::TrapDistance)});
  // The pointer is kept through the type change below, so the test counts on the row keeping its
  // pane when its type changes.
  ExceptionModelPane* row = Row(0);
  EXPECT_EQ(row->GetVisibleCard(), 1) << "the distance field";
  TypeIntoField(*row->GetDistanceField(), "0");
  EXPECT_DOUBLE_EQ(Exceptions()[0].GetValue(), 0.2) << "0 is refused";
  TypeIntoField(*row->GetDistanceField(), "-1");
  EXPECT_DOUBLE_EQ(Exceptions()[0].GetValue(), 0.2) << "a negative distance is refused";
  // A unit may be typed along with the number; 0.05 is stored.
  TypeIntoField(*row->GetDistanceField(), "0.05mm");
  EXPECT_DOUBLE_EQ(Exceptions()[0].GetValue(), 0.05);

  Choose(row->GetTypePopup(), "TRAP CORNERS");
  EXPECT_EQ(Exceptions()[0].GetType(), Type::TrapCorners);
  // Changing the type drops the 0.05 typed before and brings the default of the new type.
  EXPECT_DOUBLE_EQ(Exceptions()[0].GetValue(), 4.0);
  EXPECT_EQ(row->GetVisibleCard(), 5) << "the corner buttons";
  EXPECT_FALSE(row->GetMiterField()->IsVisible()) << "rounded";
  // Segment 2 is mitered and segment 1 beveled. The miter field shows for the first alone, and the
  // number in it is the exception's value.
  ClickSegment(row->GetCornerButtons(), 2);
  EXPECT_EQ(Exceptions()[0].GetCorners(), RuleSheets::Corners::Mitered);
  EXPECT_TRUE(row->GetMiterField()->IsVisible());
  EXPECT_EQ(Find<QLineEdit>(*row->GetMiterField())->text(), QString("4.0"));
  TypeIntoField(*row->GetMiterField(), "6.5");
  EXPECT_DOUBLE_EQ(Exceptions()[0].GetValue(), 6.5);
  ClickSegment(row->GetCornerButtons(), 1);
  EXPECT_EQ(Exceptions()[0].GetCorners(), RuleSheets::Corners::Beveled);
  EXPECT_FALSE(row->GetMiterField()->IsVisible());
}

// One row is built for each case, so case i is checked against row i and exception i.
TEST_F(RuleExceptionsListTest, DecisionsFillingAndDirectionStoreTheirValues)
{
  struct Case {
    Type type;
    const char* item;
    // The getters return different enums; casting to int lets one table hold them all.
    std::function<int(const Exception&)> stored;
    int expected;
    int card;
  };
  const Case cases[] = {
    {Type::Trapping, "DO NOT TRAP", [](const Exception& e) { return static_cast<int>(e.GetDecision()); }, 2, 0},
    {Type::PullBack, "ALWAYS PULL BACK", [](const Exception& e) { return static_cast<int>(e.GetDecision()); }, 1, 0},
    {Type::ReverseTrapping, "DO NOT TRAP REVERSED", [](const Exception& e) { return static_cast<int>(e.GetDecision()); }, 2, 0},
    {Type::PullBackFillingMode, "SHARPEN", [](const Exception& e) { return static_cast<int>(e.GetPullbackFillingMode()); }, 1, 6},
    {Type::DirectionMode, "BIDIRECTIONAL", [](const Exception& e) { return static_cast<int>(e.GetDirectionMode()); }, 1, 7},
  };
  std::vector<Exception> exceptions;
  for (const Case& c : cases)
    exceptions.push_back(Make(c.type));
  Build(exceptions);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.item);
    ExceptionModelPane* row = Row(i);
    // The three decision types share one popup on card 0, while filling mode and direction have
    // popups of their own on cards 6 and 7.
    VelUI::VelUIPanePopup* popup = c.type == Type::PullBackFillingMode ? row->GetFillingPopup()
                                   : c.type == Type::DirectionMode     ? row->GetDirectionPopup()
                                                                       : row->GetDecisionPopup();
    EXPECT_EQ(row->GetVisibleCard(), c.card);
    Choose(popup, c.item);
    // The model and the popup are checked separately, since either could change without the other.
    EXPECT_EQ(c.stored(Exceptions()[i]), c.expected);
    EXPECT_EQ(Find<QComboBox>(*popup)->currentText(), VelUI::ToQString(Localize(c.item)));
  }
  SavePicture(*view, "exceptions-decisions.png");
}

} // namespace
} // namespace SnareUITest
