// The rule editor window, shown as its openers show it, and the rule list with its sentences.
#include "SnareUITestSupport.h"
#include "SnareUI/InkPane.h"
#include "SnareUI/RuleEditorWindow.h"
#include "SnareUI/RuleExceptionsList.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneDynamicListView.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneYesNo.h"
#include "VelUI/Controls/VelUIRefusalLine.h"
#include "VelUI/Core/VelUIModalizableObjectNotifier.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <optional>

namespace SnareUITest {
namespace {

using namespace SnareUI::RuleSheetUI;
using RuleSheets::Exception;
using RuleSheets::Ink;
using RuleSheets::Rule;
using SnareUI::GetInkDescription;
using SnareUI::GetRuleDescription;
using SnareUI::Localize;

// The opener: hears the close and reads the answer and the rule, as the editor pane does.
struct Opener : VelUI::VelUIModalizableObjectNotifier {
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal) override
  {
    auto* editor = dynamic_cast<RuleEditorWindow*>(modal);
    ASSERT_NE(editor, nullptr);
    answer = editor->GetAnswer();
    rule = editor->GetRule();
  }
  std::optional<int> answer;
  std::optional<Rule> rule;
};

Rule SampleRule()
{
  Rule rule;
  Ink from;
  from.SetType(Ink::Type::ProcessInk);
  from.SetProcessInkType(Ink::ProcessInkType::Cyan);
  rule.SetFromInk(from);
  Exception distance;
  distance.SetType(Exception::Type::TrapDistance);
  distance.SetValue(0.3);
  Exception caps;
  caps.SetType(Exception::Type::EndCaps);
  std::vector<Exception> exceptions{distance, caps};
  rule.AssignExceptions(exceptions.begin(), exceptions.end());
  return rule;
}

class RuleEditorWindowTest : public WindowTest {
protected:
  RuleEditorWindow* Open(const Rule& rule)
  {
    window->Show(nullptr);
    editor = new RuleEditorWindow(rule, 0x307, [] { return std::vector<std::string>{"Varnish"}; });
    window->DoShowModalWindow(editor, &opener);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    return editor;
  }
  void Press(VelUI::VelUIPane* button)
  {
    QWidget* widget = WidgetOf(*button);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center(), 400);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  void Choose(VelUI::VelUIPanePopup* popup, const char* key)
  {
    auto* box = Find<QComboBox>(*popup);
    const int index = box->findText(VelUI::ToQString(Localize(key)));
    ASSERT_GE(index, 0) << key;
    box->setCurrentIndex(index);
    emit box->activated(index);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  // Changes both inks and adds an exception, as the operator would.
  void EditEverything()
  {
    Choose(editor->GetFromInkPane()->GetTypePopup(), "IMAGE");
    Choose(editor->GetToInkPane()->GetTypePopup(), "SPOT INK");
    auto* first = editor->GetExceptionsView()->GetFrame()->GetPaneCache().at(0);
    Press(first->GetAddButton());
  }

  Opener opener;
  RuleEditorWindow* editor = nullptr;
};

TEST_F(RuleEditorWindowTest, CancelLeavesTheRuleAsItWas)
{
  Open(SampleRule());
  EXPECT_EQ(Utf8(editor->GetText()), Utf8(Localize("RULE EDITOR")));
  EditEverything();
  Press(editor->GetButtons()->GetCancelButton());
  ASSERT_TRUE(opener.answer.has_value()) << "the opener hears the close";
  EXPECT_EQ(*opener.answer, RuleEditorWindow::kAnswerCancel);
  EXPECT_TRUE(*opener.rule == SampleRule());
}

TEST_F(RuleEditorWindowTest, OKWithoutAnEditGivesTheSameRule)
{
  Open(SampleRule());
  SavePicture(*editor->GetWindowPane(), "rule-editor.png");
  Press(editor->GetButtons()->GetYesButton());
  ASSERT_TRUE(opener.answer.has_value());
  EXPECT_EQ(*opener.answer, RuleEditorWindow::kAnswerOK);
  EXPECT_TRUE(*opener.rule == SampleRule());
}

TEST_F(RuleEditorWindowTest, OKTakesBothInksAndTheExceptionsInRowOrder)
{
  Open(SampleRule());
  EditEverything();
  Press(editor->GetButtons()->GetYesButton());
  ASSERT_TRUE(opener.rule.has_value());
  EXPECT_EQ(opener.rule->GetFromInk().GetType(), Ink::Type::Image);
  EXPECT_EQ(opener.rule->GetToInk().GetType(), Ink::Type::SpotInk);
  EXPECT_EQ(Utf8(opener.rule->GetToInk().GetSpotName()), "*");
  std::vector<Exception::Type> types;
  for (auto e = opener.rule->ExceptionsBegin(); e != opener.rule->ExceptionsEnd(); ++e)
    types.push_back(e->GetType());
  // The new row comes after the first and takes the smallest free type.
  EXPECT_EQ(types, (std::vector<Exception::Type>{Exception::Type::TrapDistance, Exception::Type::Trapping,
                                                 Exception::Type::EndCaps}));
  EXPECT_DOUBLE_EQ(opener.rule->ExceptionsBegin()->GetValue(), 0.3);
}

TEST_F(RuleEditorWindowTest, OKAcceptsAndCancelRejects)
{
  // The window's key handling turns Return into its accept pane and Escape into its reject pane.
  Open(SampleRule());
  EXPECT_EQ(editor->GetAcceptPaneID(), editor->GetButtons()->GetYesButton()->GetID());
  EXPECT_EQ(editor->GetRejectPaneID(), editor->GetButtons()->GetCancelButton()->GetID());
  Press(editor->GetButtons()->GetCancelButton());
}

// The keys as the operator presses them in the window: Return answers OK, Escape Cancel (the
// window finds its accept and reject panes by the buttons' identifiers).
TEST_F(RuleEditorWindowTest, ReturnAnswersOKAndEscapeCancel)
{
  RunAsTheProgram();
  for (const auto& [key, answer] : {std::pair{Qt::Key_Return, RuleEditorWindow::kAnswerOK},
                                    std::pair{Qt::Key_Escape, RuleEditorWindow::kAnswerCancel}}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
    opener.answer.reset();
    Open(SampleRule());
    // In the first exception's distance field, without typing.
    auto* row = static_cast<ExceptionModelPane*>(editor->GetExceptionsView()->GetFrame()->GetPaneCache().at(0)->GetContent());
    ASSERT_TRUE(VelUI::QtTests::User::Click(Find<QLineEdit>(*row->GetDistanceField())));
    ASSERT_TRUE(VelUI::QtTests::User::Press(key));
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([this] { return opener.answer.has_value(); }));
    EXPECT_EQ(*opener.answer, answer);
  }
}

TEST_F(RuleEditorWindowTest, InkTypeChangeResizesTheWindowNeverNarrower)
{
  Open(Rule());
  unsigned int width = 0, height = 0;
  editor->GetSize(width, height);
  EXPECT_GE(width, 540u);
  Choose(editor->GetToInkPane()->GetTypePopup(), "SPOT INK");
  unsigned int spotWidth = 0, spotHeight = 0;
  editor->GetSize(spotWidth, spotHeight);
  EXPECT_GE(spotWidth, width);
  EXPECT_GT(spotHeight, height) << "the spot rows need room";
  unsigned int standardWidth = 0, standardHeight = 0;
  editor->GetWindowPane()->GetStandardSize(standardWidth, standardHeight);
  EXPECT_EQ(spotHeight, standardHeight);
  SavePicture(*editor->GetWindowPane(), "rule-editor-spot.png");
  Choose(editor->GetToInkPane()->GetTypePopup(), "ANY COLOR");
  unsigned int backWidth = 0, backHeight = 0;
  editor->GetSize(backWidth, backHeight);
  EXPECT_EQ(backHeight, height) << "it shrinks again";
  EXPECT_GE(backWidth, spotWidth);
  Press(editor->GetButtons()->GetCancelButton());
}

namespace {

// Whether the line edit shows its whole text unscrolled: the text and the insertion point after
// it within the frame's contents less the edit's text margins and its 2 pixels a side.
testing::AssertionResult ShowsItsTextWhole(const QLineEdit* edit)
{
  if (!edit || !edit->isVisible())
    return testing::AssertionFailure() << "no field shows";
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  const QRect contents =
      edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(edit->textMargins());
  const int room = contents.width() - 2 * 2;
  const int needed = qRound(QFontMetricsF(edit->font()).horizontalAdvance(edit->text())) + 1;
  if (needed > room)
    return testing::AssertionFailure() << '"' << edit->text().toStdString() << "\" needs " << needed << " pixels, the field has "
                                       << room;
  return testing::AssertionSuccess();
}

} // namespace

// The fields of the exception rows have no upper limit; each shows the widest value it is sized
// for whole, in every length unit the operator may choose with its precision, with the font in
// use (5000.00 mm is the widest). A distance typed in shows whole too.
TEST_F(RuleEditorWindowTest, EachExceptionFieldShowsItsWidestValueWholeInEveryUnit)
{
  namespace User = VelUI::QtTests::User;
  RunAsTheProgram();
  VelSys::QuantityManager* quantities = VelSys::QuantityManager::Instance();
  const std::string& length = VelSys::GetLengthQuantityName();
  const VelSys::Unit shownUnit = quantities->GetUnit(length);
  const int shownPrecision = quantities->GetPrecision(length);
  Rule rule;
  std::vector<Exception> exceptions(3);
  exceptions[0].SetType(Exception::Type::TrapDistance);
  exceptions[0].SetValue(ExceptionModelPane::kWidestDistance);
  exceptions[1].SetType(Exception::Type::TrapColorIntensity);
  exceptions[1].SetValue(ExceptionModelPane::kWidestPercentage / 100.0);
  exceptions[2].SetType(Exception::Type::TrapCorners);
  exceptions[2].SetCorners(RuleSheets::Corners::Mitered);
  exceptions[2].SetValue(ExceptionModelPane::kWidestMiterLimit);
  rule.AssignExceptions(exceptions.begin(), exceptions.end());
  const std::pair<const VelSys::Unit*, int> units[] = {
      {&VelSys::GetMillimeterUnit(), 2}, {&VelSys::GetCentimeterUnit(), 3}, {&VelSys::GetInchUnit(), 4},
      {&VelSys::GetPointUnit(), 2},      {&VelSys::GetMilUnit(), 1},        {&VelSys::GetPicaPointUnit(), 0},
      {&VelSys::GetQUnit(), 1},          {&VelSys::GetBaiUnit(), 2},        {&VelSys::GetMillimeterUnit(), 4},
  };
  for (const auto& [unit, precision] : units) {
    quantities->SetUnit(length, *unit, precision);
    SCOPED_TRACE(unit->GetSymbol() + " " + std::to_string(precision));
    opener.answer.reset();
    Open(rule);
    std::vector<ExceptionModelPane*> rows;
    for (VelUI::VelUIPaneDynamicListViewItem* item : editor->GetExceptionsView()->GetFrame()->GetPaneCache())
      if (item->IsVisible())
        rows.push_back(static_cast<ExceptionModelPane*>(item->GetContent()));
    ASSERT_EQ(rows.size(), 3u);
    QLineEdit* distance = Find<QLineEdit>(*rows[0]->GetDistanceField());
    EXPECT_TRUE(ShowsItsTextWhole(distance));
    EXPECT_TRUE(ShowsItsTextWhole(Find<QLineEdit>(*rows[1]->GetPercentageField())));
    EXPECT_TRUE(ShowsItsTextWhole(Find<QLineEdit>(*rows[2]->GetMiterField())));
    ASSERT_NE(distance, nullptr);
    if (*unit == VelSys::GetMillimeterUnit() && precision == 2) {
      EXPECT_EQ(distance->text().toStdString(), "9999.99 mm");
    }
    // As the operator types it; leaving the field shows it in the unit chosen.
    ASSERT_TRUE(User::Retype(distance, "5000 mm", Qt::Key_Tab));
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return distance->text() != "5000 mm"; }));
    EXPECT_TRUE(ShowsItsTextWhole(distance));
    Press(editor->GetButtons()->GetCancelButton());
    ASSERT_TRUE(opener.answer.has_value());
  }
  quantities->SetUnit(length, shownUnit, shownPrecision);
}

// The exception list typed into from the keyboard, as the operator walks it.
class ExceptionListKeysTest : public RuleEditorWindowTest {
protected:
  // The row showing the exception at `index`, or null when it is not shown.
  ExceptionModelPane* RowOf(int index) const
  {
    VelUI::VelUIPaneDynamicListViewFrame* frame = editor->GetExceptionsView()->GetFrame();
    const int row = index - frame->GetFirstVisibleItem();
    const auto& cache = frame->GetPaneCache();
    if (row < 0 || row >= static_cast<int>(cache.size()) || !cache[static_cast<std::size_t>(row)]->IsVisible())
      return nullptr;
    return static_cast<ExceptionModelPane*>(cache[static_cast<std::size_t>(row)]->GetContent());
  }
  // The value field the exception's row shows, or null.
  QLineEdit* FieldOf(int index) const
  {
    ExceptionModelPane* row = RowOf(index);
    if (!row)
      return nullptr;
    for (VelUI::VelUIPane* field : {static_cast<VelUI::VelUIPane*>(row->GetDistanceField()),
                                    static_cast<VelUI::VelUIPane*>(row->GetPercentageField()),
                                    static_cast<VelUI::VelUIPane*>(row->GetMiterField())})
      if (QLineEdit* edit = Find<QLineEdit>(*field); edit && edit->isVisible())
        return edit;
    return nullptr;
  }
  // The focus is in the value field of the exception's row.
  testing::AssertionResult TypingGoesTo(int index) const
  {
    QLineEdit* field = FieldOf(index);
    if (!field)
      return testing::AssertionFailure() << "row " << index << " shows no field";
    if (!VelUI::QtTests::User::IsFocusIn(field))
      return testing::AssertionFailure() << "the focus is in "
                                         << VelUI::QtTests::User::Describe(QApplication::focusWidget()).toStdString()
                                         << ", not in the field of row " << index;
    return testing::AssertionSuccess();
  }
  std::vector<double> Values() const
  {
    std::vector<double> values;
    for (auto e = opener.rule->ExceptionsBegin(); e != opener.rule->ExceptionsEnd(); ++e)
      values.push_back(e->GetValue());
    return values;
  }

  // Seven rows, more than the list shows: fields in the first, third and last.
  static Rule LongRule()
  {
    const std::pair<Exception::Type, double> rows[] = {
        {Exception::Type::TrapDistance, 0.3}, {Exception::Type::EndCaps, 0},  {Exception::Type::TrapColorIntensity, 0.5},
        {Exception::Type::Trapping, 0},       {Exception::Type::PullBack, 0}, {Exception::Type::ReverseTrapping, 0},
        {Exception::Type::PullBackDistance, 0.1}};
    std::vector<Exception> exceptions;
    for (const auto& [type, value] : rows) {
      exceptions.emplace_back();
      exceptions.back().SetType(type);
      exceptions.back().SetValue(value);
    }
    Rule rule;
    rule.AssignExceptions(exceptions.begin(), exceptions.end());
    return rule;
  }
};

// Tab in a row's field commits it and opens the next row's field, passing rows without one and
// scrolling the list, not stopping at the row's buttons or the next row's popup; Shift+Tab goes
// back; Return ends the last typing and answers OK.
TEST_F(ExceptionListKeysTest, TabWalksTheFieldsOfTheRowsAndReturnSavesEveryTyping)
{
  namespace User = VelUI::QtTests::User;
  RunAsTheProgram();
  Open(LongRule());
  ASSERT_EQ(RowOf(6), nullptr) << "the last row is below the list's view";
  ASSERT_TRUE(User::Retype(FieldOf(0), "0.5 mm", Qt::Key_unknown));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(TypingGoesTo(2)) << "the end caps row has no field";
  ASSERT_TRUE(User::Type("40"));
  ASSERT_TRUE(User::Press(Qt::Key_Backtab, Qt::ShiftModifier));
  ASSERT_TRUE(TypingGoesTo(0));
  EXPECT_EQ(FieldOf(0)->text().toStdString(), "0.50 mm") << "Tab took the typing";
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(TypingGoesTo(2));
  EXPECT_EQ(FieldOf(2)->text().toStdString(), "40.00%");
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(TypingGoesTo(6)) << "the last row is scrolled into view";
  ASSERT_TRUE(User::Type("0.25 mm"));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([this] { return opener.answer.has_value(); }));
  ASSERT_EQ(*opener.answer, RuleEditorWindow::kAnswerOK);
  const std::vector<double> values = Values();
  ASSERT_EQ(values.size(), 7u);
  EXPECT_NEAR(values[0], 0.5, 1e-9);
  EXPECT_NEAR(values[2], 0.4, 1e-9);
  EXPECT_NEAR(values[6], 0.25, 1e-9);
}

// Past the last field Tab leaves the list for the control after it, as in any form, and before
// the first Shift+Tab for the control before it; what was typed is kept.
TEST_F(ExceptionListKeysTest, TabPastTheLastFieldLeavesTheList)
{
  namespace User = VelUI::QtTests::User;
  RunAsTheProgram();
  Open(LongRule());
  QWidget* list = WidgetOf(*editor->GetExceptionsView());
  QWidget* buttons = WidgetOf(*editor->GetButtons());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(User::Retype(FieldOf(0), "0.6 mm", Qt::Key_unknown));
  ASSERT_TRUE(User::Press(Qt::Key_Backtab, Qt::ShiftModifier));
  EXPECT_FALSE(User::IsFocusIn(list)) << User::Describe(QApplication::focusWidget()).toStdString();
  EXPECT_TRUE(User::IsFocusIn(WidgetOf(*editor->GetToInkPane()))) << "the control before the list";
  ASSERT_TRUE(User::TabTo(FieldOf(0)));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(TypingGoesTo(6));
  ASSERT_TRUE(User::Type("0.35 mm"));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  EXPECT_FALSE(User::IsFocusIn(list)) << User::Describe(QApplication::focusWidget()).toStdString();
  EXPECT_TRUE(User::IsFocusIn(buttons)) << User::Describe(QApplication::focusWidget()).toStdString();
  Press(editor->GetButtons()->GetYesButton());
  ASSERT_TRUE(opener.answer.has_value());
  const std::vector<double> values = Values();
  ASSERT_EQ(values.size(), 7u);
  EXPECT_NEAR(values[0], 0.6, 1e-9);
  EXPECT_NEAR(values[6], 0.35, 1e-9);
}

// "+" gives the new row's field the keyboard: what is typed next lands in the new row; a new
// row without a field keeps the keyboard on its own "+".
TEST_F(ExceptionListKeysTest, PlusOpensTheNewRowsFieldForTyping)
{
  namespace User = VelUI::QtTests::User;
  RunAsTheProgram();
  Open(Rule()); // one row, automatic trapping: the new rows are a distance and an intensity
  ASSERT_TRUE(User::Click(WidgetOf(*editor->GetExceptionsView()->GetFrame()->GetPaneCache().at(0)->GetAddButton())));
  ASSERT_TRUE(TypingGoesTo(1));
  ASSERT_TRUE(User::Type("0.7 mm"));
  ASSERT_TRUE(User::Click(WidgetOf(*editor->GetExceptionsView()->GetFrame()->GetPaneCache().at(1)->GetAddButton())));
  ASSERT_TRUE(TypingGoesTo(2));
  ASSERT_TRUE(User::Type("55"));
  ASSERT_TRUE(User::Click(WidgetOf(*editor->GetExceptionsView()->GetFrame()->GetPaneCache().at(2)->GetAddButton())));
  ASSERT_NE(RowOf(3), nullptr);
  EXPECT_EQ(FieldOf(3), nullptr) << "a pull back row has no field";
  EXPECT_TRUE(User::IsFocusIn(WidgetOf(*editor->GetExceptionsView()->GetFrame()->GetPaneCache().at(3)->GetAddButton())))
      << User::Describe(QApplication::focusWidget()).toStdString();
  Press(editor->GetButtons()->GetYesButton());
  ASSERT_TRUE(opener.answer.has_value());
  std::vector<Exception::Type> types;
  for (auto e = opener.rule->ExceptionsBegin(); e != opener.rule->ExceptionsEnd(); ++e)
    types.push_back(e->GetType());
  EXPECT_EQ(types, (std::vector<Exception::Type>{Exception::Type::Trapping, Exception::Type::TrapDistance,
                                                 Exception::Type::TrapColorIntensity, Exception::Type::PullBack}));
  const std::vector<double> values = Values();
  ASSERT_EQ(values.size(), 4u);
  EXPECT_NEAR(values[1], 0.7, 1e-9);
  EXPECT_NEAR(values[2], 0.55, 1e-9);
}

// Escape in a row "+" has just added, nothing typed, takes that row back and only it: the editor
// stays up with the rows it had, and the keyboard is on the "+" that added the row. So for a
// row with a field (typing taken back by a first Escape, the row by the next) and for one
// without, whose own "+" has the keyboard.
TEST_F(ExceptionListKeysTest, EscapeInANewRowTakesOnlyTheRowBack)
{
  namespace User = VelUI::QtTests::User;
  RunAsTheProgram();
  Rule rule;
  std::vector<Exception> exceptions(3);
  const Exception::Type types[] = {Exception::Type::Trapping, Exception::Type::TrapDistance,
                                   Exception::Type::TrapColorIntensity};
  for (std::size_t index = 0; index < 3; ++index)
    exceptions[index].SetType(types[index]);
  exceptions[1].SetValue(0.3);
  rule.AssignExceptions(exceptions.begin(), exceptions.end());
  Open(rule);
  VelUI::VelUIPaneDynamicListViewFrame* frame = editor->GetExceptionsView()->GetFrame();
  const auto rows = [&] { return frame->GetModel()->GetNumberOfItems(); };
  const auto addOf = [&](int row) { return WidgetOf(*frame->GetPaneCache().at(static_cast<std::size_t>(row))->GetAddButton()); };

  // The first row's "+": a pull back row, which has no field, after it.
  ASSERT_TRUE(User::Click(addOf(0)));
  ASSERT_EQ(rows(), 4);
  ASSERT_EQ(FieldOf(1), nullptr);
  ASSERT_TRUE(User::IsFocusIn(addOf(1))) << User::Describe(QApplication::focusWidget()).toStdString();
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return rows() == 3; })) << rows() << " rows";
  EXPECT_FALSE(opener.answer.has_value()) << "Escape in the new row answered the editor";
  EXPECT_TRUE(User::IsFocusIn(addOf(0))) << User::Describe(QApplication::focusWidget()).toStdString();

  // Trapping and pull back taken, the next new row is a pull back distance: a field.
  ASSERT_TRUE(User::Click(addOf(0)));
  ASSERT_TRUE(User::Click(addOf(1)));
  ASSERT_EQ(rows(), 5);
  ASSERT_TRUE(TypingGoesTo(2));
  ASSERT_TRUE(User::Type("0.9 mm"));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(rows(), 5) << "the first Escape takes only the typing back";
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return rows() == 4; })) << rows() << " rows";
  EXPECT_FALSE(opener.answer.has_value()) << "Escape in the new row answered the editor";
  EXPECT_TRUE(User::IsFocusIn(addOf(1))) << User::Describe(QApplication::focusWidget()).toStdString();

  Press(editor->GetButtons()->GetYesButton());
  ASSERT_TRUE(opener.answer.has_value());
  ASSERT_EQ(*opener.answer, RuleEditorWindow::kAnswerOK);
  std::vector<Exception::Type> saved;
  for (auto e = opener.rule->ExceptionsBegin(); e != opener.rule->ExceptionsEnd(); ++e)
    saved.push_back(e->GetType());
  EXPECT_EQ(saved, (std::vector<Exception::Type>{Exception::Type::Trapping, Exception::Type::PullBack,
                                                 Exception::Type::TrapDistance, Exception::Type::TrapColorIntensity}));
  EXPECT_NEAR(Values()[2], 0.3, 1e-9);
}

// The keyboard stays where the operator sees it when rows change: a type chosen in a row's popup
// leaves the focus on the popup, and "−" gives it to the row that takes the removed one's place,
// never to the list's frame, which takes no key.
TEST_F(ExceptionListKeysTest, TheKeyboardStaysInTheRowsWhenTheyChange)
{
  namespace User = VelUI::QtTests::User;
  RunAsTheProgram();
  Open(LongRule());
  QComboBox* type = Find<QComboBox>(*RowOf(1)->GetTypePopup());
  ASSERT_TRUE(ChooseInPopup(type, VelUI::ToQString(Localize("HORIZONTAL SCALE"))));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return FieldOf(1) != nullptr; })) << "the row shows a percentage";
  EXPECT_TRUE(User::IsFocusIn(WidgetOf(*RowOf(1)->GetTypePopup())))
      << User::Describe(QApplication::focusWidget()).toStdString();
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(TypingGoesTo(1)) << "Tab goes on from the popup to its row's field";
  ASSERT_TRUE(User::Type("80"));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(TypingGoesTo(2));
  // "−" of the first row: the distance row goes, the one after it takes its place and the keys.
  ASSERT_TRUE(User::Click(WidgetOf(*editor->GetExceptionsView()->GetFrame()->GetPaneCache().at(0)->GetRemoveButton())));
  ASSERT_TRUE(TypingGoesTo(0)) << "the horizontal scale row is first now";
  ASSERT_TRUE(User::Type("90"));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([this] { return opener.answer.has_value(); }));
  ASSERT_EQ(*opener.answer, RuleEditorWindow::kAnswerOK);
  ASSERT_EQ(opener.rule->ExceptionsEnd() - opener.rule->ExceptionsBegin(), 6);
  EXPECT_EQ(opener.rule->ExceptionsBegin()->GetType(), Exception::Type::HorizontalScale);
  EXPECT_NEAR(opener.rule->ExceptionsBegin()->GetValue(), 0.9, 1e-9);
}

// A text refused in a row's field is said under the list until that row is removed: "−" of the
// refused row empties the line, "−" of another row (the rows after it move up) leaves it saying
// what it said.
TEST_F(ExceptionListKeysTest, TheRefusalLineGoesWithItsRowAndOnlyWithIt)
{
  namespace User = VelUI::QtTests::User;
  struct Case {
    const char* what;
    int refused;  // the row typed into, left with Shift+Tab
    int removed;  // the row whose "−" is clicked then
    bool stays;
  };
  const Case cases[] = {{"the refused distance row", 0, 0, false},
                        {"the refused intensity row", 2, 2, false},
                        {"a row before the refused one", 2, 1, true},
                        {"a row after the refused one", 0, 2, true}};
  RunAsTheProgram();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opener.answer.reset();
    Open(LongRule());
    QLabel* line = Find<QLabel>(*editor->GetMessageLine());
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(User::Retype(FieldOf(c.refused), "abc", Qt::Key_Backtab));
    const QString said = line->text();
    ASSERT_TRUE(said.startsWith("Not a number: abc.")) << said.toStdString();
    VelUI::VelUIPaneDynamicListViewFrame* frame = editor->GetExceptionsView()->GetFrame();
    const auto row = static_cast<std::size_t>(c.removed - frame->GetFirstVisibleItem());
    ASSERT_TRUE(User::Click(WidgetOf(*frame->GetPaneCache().at(row)->GetRemoveButton())));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    EXPECT_EQ(line->text().toStdString(), c.stays ? said.toStdString() : "");
    Press(editor->GetButtons()->GetCancelButton());
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([this] { return opener.answer.has_value(); }));
  }
}

TEST_F(RuleEditorWindowTest, OnlyAnApplicationModalWindowRunsItsOwnLoop)
{
  RuleEditorWindow sheetKind(Rule(), 0x307, nullptr);
  EXPECT_FALSE(sheetKind.HasModalLoop());
  auto* modal = new RuleEditorWindow(SampleRule(), 0x308, nullptr);
  EXPECT_TRUE(modal->HasModalLoop());
  // The loop runs until the operator presses OK.
  QTimer::singleShot(50, [modal] {
    QWidget* ok = WidgetOf(*modal->GetButtons()->GetYesButton());
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
  });
  Opener applicationOpener;
  window->DoShowModalWindow(modal, &applicationOpener);
  ASSERT_TRUE(applicationOpener.answer.has_value());
  EXPECT_EQ(*applicationOpener.answer, 0);
  EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
}

TEST(RuleDescriptions, InksAreDescribedByTheirPhrases)
{
  auto ink = [](Ink::Type type, std::function<void(Ink&)> set = nullptr) {
    Ink result;
    result.SetType(type);
    if (set)
      set(result);
    return result;
  };
  auto L = [](const char* key) { return Utf8(Localize(key)); };
  struct Case {
    const char* name;
    Ink ink;
    std::string expected;
  };
  const Case cases[] = {
    {"any colour", Ink(), L("RULERENDERER/ANY COLOR")},
    {"out of range", ink(static_cast<Ink::Type>(12)), L("RULERENDERER/ANY COLOR")},
    {"opaque", ink(Ink::Type::OpaqueInk), L("RULERENDERER/OPAQUE INKS")},
    {"registration", ink(Ink::Type::RegistrationColor), L("RULERENDERER/REGISTRATION COLOR")},
    {"any spot", ink(Ink::Type::SpotInk, [](Ink& i) { i.SetSpotName(U("*")); }), "any spot ink"},
    {"spot", ink(Ink::Type::SpotInk, [](Ink& i) { i.SetSpotName(U("Varnish")); }), "Varnish"},
    {"pure spot at half",
     ink(Ink::Type::SpotInk, [](Ink& i) { i.SetSpotName(U("Gold")); i.SetDensity(0.5); i.SetPure(true); }),
     "50% pure Gold"},
    {"any process at 12.5 %", ink(Ink::Type::ProcessInk, [](Ink& i) { i.SetDensity(0.125); }), "any 12.5% process ink"},
    {"black at 100 %",
     ink(Ink::Type::ProcessInk, [](Ink& i) { i.SetProcessInkType(Ink::ProcessInkType::Black); i.SetDensity(1); }),
     "100% black"},
    {"known method", ink(Ink::Type::PrintingMethod, [](Ink& i) { i.SetPrintingMethod(U("flexo")); }),
     "printing method " + L("PRINTINGMETHOD/FLEXO")},
    {"unknown method", ink(Ink::Type::PrintingMethod, [](Ink& i) { i.SetPrintingMethod(U("Pad")); }),
     "printing method Pad"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(GetInkDescription(c.ink)), c.expected) << c.name;

  Rule rule;
  EXPECT_EQ(Utf8(GetRuleDescription(rule)), "Any color to any color");
  rule.SetToInk(ink(Ink::Type::SpotInk, [](Ink& i) { i.SetSpotName(U("Varnish")); }));
  EXPECT_EQ(Utf8(GetRuleDescription(rule)), "Any color to Varnish");
}

// The rule list in a list view: a single click opens nothing, a double click opens the editor
// on the row's rule, and the renderer's notifier hears its close.
class RuleListTest : public WindowTest {};

TEST_F(RuleListTest, DoubleClickOpensTheRuleEditorOnTheRow)
{
  RuleSheets::RuleSheet sheet;
  sheet.AddRule(Rule());
  sheet.AddRule(SampleRule());
  RuleListModel model;
  model.SetTicket(sheet);
  ASSERT_EQ(model.GetNumberOfItems(), 2);
  EXPECT_TRUE(model.GetRule(1) == SampleRule());

  Opener opener;
  auto* list = new VelUI::VelUIPaneListView(root, 0u);
  list->SetNumberOfColumns(1);
  list->SetColumnProportion(0, 1);
  list->SetRenderer(0, new RuleModelRenderer(&opener, nullptr));
  list->SetModel(&model);
  ShowFilled(list);
  std::vector<VelUI::VelUIPane*> panes;
  list->GetAllSubPanes(panes);
  std::vector<VelUI::VelUIPaneContaining*> rows;
  for (VelUI::VelUIPane* pane : panes) {
    std::vector<VelUI::VelUIPane*> children;
    if (auto* text = dynamic_cast<VelUI::VelUIPaneStaticText*>(pane);
        text && Utf8(text->GetText()) == Utf8(GetRuleDescription(SampleRule())))
      rows.push_back(dynamic_cast<VelUI::VelUIPaneContaining*>(text->GetParent()));
  }
  ASSERT_EQ(rows.size(), 1u);
  SavePicture(*list, "rule-list.png");
  VelUI::VelUIPane* row = rows[0];
  row->DoClickAction(VelUI::VelUIPane::ClickActionParameters({2.0, 2.0}, 0, 1));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_FALSE(opener.answer.has_value());
  row->DoClickAction(VelUI::VelUIPane::ClickActionParameters({2.0, 2.0}, 0, 2));
  QWidget* editor = nullptr;
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && QString(top->windowTitle()).remove("[*]") == VelUI::ToQString(Localize("RULE EDITOR")))
        editor = top;
    return editor != nullptr;
  })) << "the rule editor is open";
  QPushButton* ok = nullptr;
  for (QPushButton* button : editor->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == VelUI::ToQString(Localize("OK")))
      ok = button;
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center(), 400);
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return opener.answer.has_value(); }));
  EXPECT_EQ(*opener.answer, 0);
  EXPECT_TRUE(*opener.rule == SampleRule()) << "the editor worked on the row's rule";
  list->SetModel(nullptr);
}

} // namespace
} // namespace SnareUITest
