#include "SnareUITestSupport.h"
#include "SnareUI/ContextualMenuPane.h"
#include "SnareUI/PaneStringView.h"
#include "SnareUI/PrintingMethod.h"
#include "SnareUI/RangeLimiters.h"
#include "SnareUI/SnareUILocalize.h"
#include "SnareUI/WarningPane.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include "VelSys/Unit.h"
#include <QMenu>
#include <cmath>

namespace SnareUITest {
namespace {

using namespace SnareUI;
using VelUI::QtTests::MessageLog;

TEST(PrintingMethod, MapsLabelsAndStoredValuesBothWaysExactly)
{
  EXPECT_EQ(Utf8(Localize("PRINTINGMETHOD/LETTER PRESS")), "Letterpress") << "the table has an English text";
  struct Case {
    const char* stored;
    const char* key;
  };
  for (const Case& c : {Case{"offset", "PRINTINGMETHOD/OFFSET"}, Case{"letterpress", "PRINTINGMETHOD/LETTER PRESS"},
                        Case{"thermaltransfer", "PRINTINGMETHOD/THERMAL TRANSFER"},
                        Case{"unknown", "PRINTINGMETHOD/UNKNOWN"}}) {
    EXPECT_EQ(PrintingMethod::GUI2XMP(Localize(c.key)), U(c.stored)) << c.stored;
    EXPECT_EQ(PrintingMethod::XMP2GUI(U(c.stored)), Localize(c.key)) << c.stored;
  }
  // Case counts, and texts outside the table pass through in both directions.
  for (const char* text : {"Letterpress", "LETTERPRESS", "offset litho", ""}) {
    if (U(text) != Localize("PRINTINGMETHOD/LETTER PRESS")) {
      EXPECT_EQ(PrintingMethod::GUI2XMP(U(text)), U(text)) << text;
    }
    EXPECT_EQ(PrintingMethod::XMP2GUI(U(text)), U(text)) << text;
  }
}

TEST(RangeLimiters, DropOutOfRangeValuesAndRaiseToANewMinimum)
{
  auto* wrapped = new VelUI::VelUIPersistentUnitModel(VelSys::GetPercentageUnit(), 5.0);
  UnitModelRangeLimiter unit(wrapped);
  MessageLog log;
  unit.AddListener(&log);
  // The default minimum is the smallest positive double: 0 and negatives are refused, NaN too.
  for (double refused : {0.0, -1.0, std::nan("")}) {
    unit.SetValue(refused);
    EXPECT_EQ(unit.GetValue(), 5.0) << refused;
  }
  EXPECT_TRUE(log.messages.empty());
  unit.SetValue(7.5);
  EXPECT_EQ(wrapped->GetValue(), 7.5);
  EXPECT_EQ(log.messages, std::vector<unsigned int>{VelSys::FourCC("modc")}) << "the wrapped model's change comes from the limiter";
  unit.SetMinimumValue(0.0);
  EXPECT_EQ(unit.GetValue(), 7.5) << "a minimum below the value changes nothing";
  unit.SetValue(0.0);
  EXPECT_EQ(unit.GetValue(), 0.0);
  unit.SetMinimumValue(10.0);
  EXPECT_EQ(unit.GetValue(), 10.0) << "a minimum above the value raises it";
  unit.SetMaximumValue(100.0);
  unit.SetValue(150.0);
  EXPECT_EQ(unit.GetValue(), 10.0) << "out-of-range input is dropped, not clamped";
  unit.SetMaximumValue(8.0);
  EXPECT_EQ(unit.GetValue(), 8.0) << "a maximum below the value lowers it";
  EXPECT_EQ(unit.GetUnit(), VelSys::GetPercentageUnit());
  unit.RemoveListener(&log);

  DoubleModelRangeLimiter plain(new VelUI::VelUIPersistentDoubleModel(4.0));
  plain.SetValue(-2.0);
  EXPECT_EQ(plain.GetValue(), 4.0);
  plain.SetMinimumValue(0.0);
  plain.SetValue(0.0);
  EXPECT_EQ(plain.GetValue(), 0.0);
  plain.SetValue(1e300);
  EXPECT_EQ(plain.GetValue(), 1e300) << "no maximum beyond the largest double";
}

// A value stored outside the field's range and typed back as the field shows it is no change,
// not a refusal; another value outside the range is refused.
TEST(RangeLimiters, AValueOutsideTheRangeTypedAsShownIsNoChange)
{
  auto* wrapped = new VelUI::VelUIPersistentDoubleModel(1.0);
  DoubleModelRangeLimiter miter(wrapped);
  miter.SetMinimumValue(0.1);
  wrapped->SetValue(0.04); // as stored
  LimitedStringConvertor convertor(new VelUI::VelUIDoubleModelFormatter(1, 0), new VelUI::VelUIDoubleModelParser(), 1);
  ASSERT_EQ(convertor.GetString(miter), U("0.0"));
  EXPECT_TRUE(convertor.CanSetString(miter, U("0.0")));
  convertor.SetString(miter, U("0.0"));
  EXPECT_EQ(miter.GetValue(), 0.04);
  EXPECT_FALSE(convertor.CanSetString(miter, U("0.05")));
  EXPECT_TRUE(convertor.CanSetString(miter, U("0.5")));
}

using EditorUtilitiesTest = WindowTest;

TEST_F(EditorUtilitiesTest, ContextualMenuPaneHandsTheRightClickToTheHostWithItsIdentifier)
{
  std::vector<int> setups;
  std::vector<unsigned int> executed; // the items die with the menu
  auto setup = [&](VelUI::VelUIMenu* menu, RuleSheetDialogParameterID id, const VelSys::TemplatePoint<int>&) {
    setups.push_back(id);
    new VelUI::VelUIMenuItem(U("Publish"), menu, nullptr);
    menu->GetMenuItem(0)->SetCommandID(VelSys::FourCC("publ"));
  };
  auto execute = [&](VelUI::VelUIMenuItem* item) { executed.push_back(item->GetCommandID()); };
  auto* box = new VelUI::VelUIPaneContaining(root, 0u);
  auto* labelled = new ContextualMenuPane(box, 19, setup, execute, U("End caps:"));
  auto* plain = new ContextualMenuPane(box, 21, nullptr, nullptr, U("Nothing offered"));
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  layout->AddItem(labelled, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  layout->AddItem(plain, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  box->SetLayout(layout);
  ShowFilled(box);
  ASSERT_NE(labelled->GetLabel(), nullptr);

  // The operator picks the host's item from the menu that opens.
  VelUI::SetModalHook([](QWidget* modal) {
    if (auto* menu = qobject_cast<QMenu*>(modal)) {
      QAction* first = menu->actions().value(0);
      if (first)
        first->trigger();
      menu->close();
    }
  });
  RightClick(*labelled->GetLabel());
  EXPECT_EQ(setups, std::vector<int>{19});
  ASSERT_EQ(executed.size(), 1u);
  EXPECT_EQ(executed[0], VelSys::FourCC("publ"));

  // Empty host functions: no menu, no call.
  RightClick(*plain->GetLabel());
  EXPECT_EQ(setups.size(), 1u);
  EXPECT_EQ(executed.size(), 1u);
}

TEST_F(EditorUtilitiesTest, WarningPaneShowsItsTextEmphasisedOnTheStrip)
{
  auto* warning = new ColorPairsUI::WarningPane(root, U("The document was modified"));
  ShowFilled(warning);
  EXPECT_EQ(warning->GetTextPane()->GetText(), U("The document was modified"));
  EXPECT_TRUE(warning->GetTextPane()->GetThemeOptions().IsSelected());
  EXPECT_TRUE(warning->GetTextPane()->GetThemeOptions().IsEmphasized());
  EXPECT_TRUE(SavePicture(*warning, "warning.png"));
}

class PaneStringViewTest : public WindowTest {
protected:
  void SetUp() override
  {
    WindowTest::SetUp();
    view = new PaneStringView(root, 0u);
    view->SetConvertor(new VelUI::VelUIDefaultStringConvertor(new VelUI::VelUIDoubleModelFormatter(2, 0),
                                                              new VelUI::VelUIDoubleModelParser()));
    view->SetModel(&model);
    ShowFilled(view);
  }
  void TearDown() override
  {
    view->SetModel(nullptr);
    WindowTest::TearDown();
  }
  void MarkSelected(bool selected)
  {
    VelUI::VelUIThemeOptions options = view->GetThemeOptions();
    options.SetSelected(selected);
    view->SetThemeOptions(options);
  }
  // The layer counts a press near the last one within the double-click time as its next click:
  // a fresh click lands elsewhere, the second click of a double click on the same spot.
  void Click(Qt::KeyboardModifiers modifiers = {}, bool fresh = true)
  {
    QWidget* widget = WidgetOf(*view->GetStaticText()->GetParent());
    if (fresh)
      spot = spot.x() > 20 ? QPoint(5, widget->height() / 2) : QPoint(40, widget->height() / 2);
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, spot);
  }
  QPoint spot;
  QLineEdit* Edit() { return Find<QLineEdit>(*view->GetEditField()); }

  VelUI::VelUIPersistentDoubleModel model{2.5};
  PaneStringView* view = nullptr;
};

TEST_F(PaneStringViewTest, StartsEditingOnlyOnAPlainSingleClickWhileSelected)
{
  Click();
  EXPECT_FALSE(view->IsEditing()) << "not selected";
  MarkSelected(true);
  Click(Qt::ShiftModifier);
  EXPECT_FALSE(view->IsEditing()) << "Shift held";
  Click(Qt::ControlModifier);
  EXPECT_FALSE(view->IsEditing()) << "Command held";
  // The second click of a double click: its first one fell while the row was not selected.
  MarkSelected(false);
  Click();
  MarkSelected(true);
  Click({}, false);
  EXPECT_FALSE(view->IsEditing()) << "a double click";
  Click();
  ASSERT_TRUE(view->IsEditing());
  EXPECT_TRUE(view->GetEditField()->IsVisible());
  EXPECT_FALSE(view->GetStaticText()->GetParent()->IsVisible());
  ASSERT_NE(Edit(), nullptr);
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return Edit()->hasFocus(); }));
  EXPECT_EQ(Edit()->selectedText(), QString("2.50")) << "the whole text is selected";
}

TEST_F(PaneStringViewTest, ReturnWritesTheModelAndShowsTheTextAgain)
{
  MarkSelected(true);
  Click();
  ASSERT_TRUE(view->IsEditing());
  ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(Edit()));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(VelUI::QtTests::User::Type("7.25"));
  EXPECT_EQ(model.GetValue(), 2.5) << "typing alone writes nothing";
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  EXPECT_FALSE(view->IsEditing());
  EXPECT_TRUE(view->GetStaticText()->GetParent()->IsVisible());
  EXPECT_EQ(model.GetValue(), 7.25);
  // A text the parser refuses changes nothing, and the view still goes back to showing.
  Click();
  ASSERT_TRUE(view->IsEditing());
  ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(Edit()));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(VelUI::QtTests::User::Type("seven"));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(model.GetValue(), 7.25);
}

TEST_F(PaneStringViewTest, EscapeCancelsTheEditInTheCellAlone)
{
  MarkSelected(true);
  Click();
  ASSERT_TRUE(view->IsEditing());
  ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(Edit()));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(VelUI::QtTests::User::Type("9"));
  VelUI::VelUIKeyboardEvent escape(VelSys::FourCC("keyd"), 53, 0, 0, Uni16String());
  view->GetEditField()->HandleEvent(escape);
  EXPECT_TRUE(escape.IsHandled()) << "the dialog's Cancel is not pressed";
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(model.GetValue(), 2.5);
}

TEST_F(PaneStringViewTest, FormatterServesTheTextAndTheConvertorTheEditAndANewModelEndsEditing)
{
  class Words : public VelUI::VelUIModelFormatter {
  public:
    Uni16String GetString(const VelUI::VelUIModel&) const override { return VelSys::Uni16StringFromUTF8("two and a half"); }
  };
  view->SetFormatter(new Words);
  view->SetModel(&model);
  view->GetStaticText()->Update();
  MarkSelected(true);
  Click();
  ASSERT_TRUE(view->IsEditing());
  EXPECT_EQ(Edit()->text(), QString("2.50")) << "editing goes through the convertor";
  VelUI::VelUIPersistentDoubleModel other(1.0);
  view->SetModel(&other);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_TRUE(view->GetStaticText()->GetParent()->IsVisible());
  view->SetModel(&model);
}

} // namespace
} // namespace SnareUITest
