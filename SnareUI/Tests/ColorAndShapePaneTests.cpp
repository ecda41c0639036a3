#include "SnareUITestSupport.h"
#include "SnareUI/ColorAndShapePane.h"
#include "SnareUI/ContextualMenuPane.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace SnareUITest {
namespace {

using namespace SnareUI;
using RuleSheetUI::ColorAndShapePane;
using RuleSheets::Caps;
using RuleSheets::Corners;
using RuleSheets::RuleSheet;
using RuleSheets::Truncation;

// The tab inside a stand-in for the editor pane: the sheet's change callback refreshes the tab,
// as the editor does, and the host's menu functions record what reaches them.
class ColorAndShapePaneTest : public WindowTest {
protected:
  void Build()
  {
    tab = new ColorAndShapePane(
        root, sheet, [this] { ++relayouts; },
        [this](VelUI::VelUIMenu* menu, RuleSheetDialogParameterID id, const VelSys::TemplatePoint<int>&) {
          menuIDs.push_back(id);
          new VelUI::VelUIMenuItem(U("Publish"), menu, nullptr);
        },
        nullptr);
    sheet.SetTicketChangedNotificationFunction([this] {
      ++changes;
      tab->UpdateFromTicket();
    });
    ShowFilled(tab);
  }
  // The segment's tool button, clicked as the operator does.
  void ClickSegment(VelUI::VelUIPaneSegmentedButton* button, int segment)
  {
    QList<QToolButton*> buttons = WidgetOf(*button)->findChildren<QToolButton*>();
    ASSERT_LT(segment, buttons.size());
    QTest::mouseClick(buttons[segment], Qt::LeftButton, {}, QPoint(), 400);
  }
  int Pressed(VelUI::VelUIPaneSegmentedButton* button, int count)
  {
    int pressed = -1;
    for (int i = 0; i < count; ++i) {
      if (button->IsSet(i)) {
        EXPECT_EQ(pressed, -1) << "one segment at a time";
        pressed = i;
      }
    }
    return pressed;
  }
  QString FieldText(const VelUI::VelUIPane& field) { return Find<QLineEdit>(field)->text(); }
  std::string Title() { return Utf8(tab->GetAdvancedSection()->GetTitlePane()->GetText()); }

  RuleSheet sheet;
  ColorAndShapePane* tab = nullptr;
  int relayouts = 0;
  int changes = 0;
  std::vector<int> menuIDs;
};

TEST_F(ColorAndShapePaneTest, CornersShowTheMiterFieldOnlyWhileMitered)
{
  sheet.SetCorners(Corners::Mitered);
  Build();
  EXPECT_EQ(Pressed(tab->GetCornersButtons(), 3), 2);
  EXPECT_TRUE(tab->GetMiterLimitField()->IsVisible());
  EXPECT_EQ(FieldText(*tab->GetMiterLimitField()), QString("4.0")) << "the default limit with one decimal";

  struct Case {
    int segment;
    Corners stored;
    bool miterShown;
  };
  for (const Case& c : {Case{0, Corners::Rounded, false}, Case{1, Corners::Beveled, false},
                        Case{2, Corners::Mitered, true}}) {
    ClickSegment(tab->GetCornersButtons(), c.segment);
    EXPECT_EQ(sheet.GetCorners(), c.stored) << c.segment;
    EXPECT_EQ(tab->GetMiterLimitField()->IsVisible(), c.miterShown) << c.segment;
  }
  TypeIntoField(*tab->GetMiterLimitField(), "-3");
  EXPECT_EQ(sheet.GetMiterLimit(), 4.0) << "a negative limit is refused";
  TypeIntoField(*tab->GetMiterLimitField(), "6.5");
  EXPECT_EQ(sheet.GetMiterLimit(), 6.5);
  EXPECT_GT(relayouts, 0);
}

TEST_F(ColorAndShapePaneTest, SegmentsStoreTheirValuesAndOddValuesShowTheFallbackSegment)
{
  Build();
  for (int segment : {0, 1, 2}) {
    ClickSegment(tab->GetEndCapsButtons(), segment);
    EXPECT_EQ(static_cast<int>(sheet.GetCaps()), segment);
  }
  ClickSegment(tab->GetTruncationButtons(), 1);
  EXPECT_EQ(sheet.GetTruncation(), Truncation::OnEdge);
  ClickSegment(tab->GetTruncationButtons(), 0);
  EXPECT_EQ(sheet.GetTruncation(), Truncation::OnCenter);

  sheet.SetCaps(static_cast<Caps>(7));
  sheet.SetCorners(static_cast<Corners>(7));
  EXPECT_EQ(Pressed(tab->GetEndCapsButtons(), 3), 2);
  EXPECT_EQ(Pressed(tab->GetCornersButtons(), 3), 1);
}

TEST_F(ColorAndShapePaneTest, IntensityTakesPercentagesWithinZeroToHundredOnly)
{
  sheet.SetOpacity(0.35);
  Build();
  EXPECT_TRUE(FieldText(*tab->GetIntensityField()).startsWith("35")) << FieldText(*tab->GetIntensityField()).toStdString();
  TypeIntoField(*tab->GetIntensityField(), "150");
  EXPECT_DOUBLE_EQ(sheet.GetOpacity(), 0.35);
  EXPECT_TRUE(FieldText(*tab->GetIntensityField()).startsWith("35")) << "the refused text is replaced";
  TypeIntoField(*tab->GetIntensityField(), "40");
  EXPECT_DOUBLE_EQ(sheet.GetOpacity(), 0.4);
  TypeIntoField(*tab->GetIntensityField(), "0");
  EXPECT_EQ(sheet.GetOpacity(), 0.0);
}

TEST_F(ColorAndShapePaneTest, ReverseTrappingDisablesTheImageTrapPopupWhichKeepsItsValue)
{
  sheet.SetImageTrapType(RuleSheet::ImageTrapType::Flat);
  Build();
  QComboBox* combo = Find<QComboBox>(*tab->GetImageTrapColorPopup());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), 2);
  // The operator picks "Extend image data" from the popup.
  // A click opens the list; Escape closes it and leaves the focus on the popup.
  ASSERT_TRUE(VelUI::QtTests::User::Click(combo));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Escape));
  ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(combo));
  // Up opens the list at the current item, Up again moves, Return picks.
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Up));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Up));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  EXPECT_EQ(sheet.GetImageTrapType(), RuleSheet::ImageTrapType::Extend);

  sheet.SetReverseTrapping(true);
  EXPECT_FALSE(tab->GetImageTrapColorPopup()->IsEnabled());
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_EQ(combo->currentIndex(), 1);
  sheet.SetReverseTrapping(false);
  EXPECT_TRUE(combo->isEnabled());
}

TEST_F(ColorAndShapePaneTest, CollapsedAdvancedTitleSummarisesTheBlackTruncation)
{
  Build();
  const std::string base = Utf8(Localize("ADVANCED SETTINGS:"));
  ASSERT_FALSE(tab->GetAdvancedSection()->IsDisclosed());
  EXPECT_EQ(Title(), base + " ");
  EXPECT_FALSE(tab->GetBlackTruncationButtons()->IsEnabled(0));

  // The operator opens the section, ticks "Into black" and picks "on edge".
  QWidget* disclosure = WidgetOf(*tab->GetAdvancedSection()->GetDisclosureButton());
  ASSERT_NE(disclosure, nullptr);
  QTest::mouseClick(disclosure, Qt::LeftButton, {}, disclosure->rect().center(), 400);
  ASSERT_TRUE(tab->GetAdvancedSection()->IsDisclosed());
  EXPECT_EQ(Title(), base);
  QCheckBox* box = Find<QCheckBox>(*tab->GetIntoBlackCheckBox());
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2), 400);
  EXPECT_TRUE(sheet.GetHasBlackTruncation());
  EXPECT_TRUE(tab->GetBlackTruncationButtons()->IsEnabled(1));
  ClickSegment(tab->GetBlackTruncationButtons(), 1);
  EXPECT_EQ(sheet.GetBlackTruncation(), Truncation::OnEdge);

  QTest::mouseClick(disclosure, Qt::LeftButton, {}, disclosure->rect().center(), 400);
  EXPECT_EQ(Title(), base + " " + Utf8(Localize("BLACK TRAPS TRUNCATED ON EDGE")));
  sheet.SetBlackTruncation(Truncation::OnCenter);
  EXPECT_EQ(Title(), base + " " + Utf8(Localize("BLACK TRAPS TRUNCATED ON CENTER")));
  sheet.SetHasBlackTruncation(false);
  EXPECT_EQ(Title(), base + " ");
}

TEST_F(ColorAndShapePaneTest, RightClicksOnLabelAndControlReachTheHostWithTheParameter)
{
  Build();
  VelUI::SetModalHook([](QWidget* modal) {
    if (auto* menu = qobject_cast<QMenu*>(modal))
      menu->close();
  });
  // The "END CAPS:" label sits in the pane of identifier 19 beside the caps buttons.
  std::vector<VelUI::VelUIPane*> labels;
  for (VelUI::VelUIPane* pane : std::vector<VelUI::VelUIPane*>{tab}) {
    std::vector<VelUI::VelUIPane*> all;
    pane->GetAllSubPanes(all);
    for (VelUI::VelUIPane* sub : all) {
      auto* menuPane = dynamic_cast<ContextualMenuPane*>(sub);
      if (menuPane && menuPane->GetLabel() && menuPane->GetLabel()->GetText() == Localize("END CAPS:"))
        labels.push_back(menuPane->GetLabel());
    }
  }
  ASSERT_EQ(labels.size(), 1u);
  RightClick(*labels[0]);
  RightClick(*tab->GetEndCapsButtons());
  RightClick(*tab->GetIntensityField()->GetParent());
  EXPECT_EQ(menuIDs, (std::vector<int>{19, 19, 16}));
}

TEST_F(ColorAndShapePaneTest, SetTicketCopiesTheOtherSheetAndRefreshes)
{
  Build();
  RuleSheet other;
  other.SetTicketName(U("Flexo"));
  other.SetCorners(Corners::Mitered);
  other.SetMiterLimit(2.5);
  other.SetOpacity(0.5);
  int otherCalls = 0;
  other.SetTicketChangedNotificationFunction([&otherCalls] { ++otherCalls; });
  const int before = changes;
  tab->SetTicket(other);
  EXPECT_EQ(changes, before) << "the copy notifies nobody";
  EXPECT_EQ(sheet.GetTicketName(), U("Flexo"));
  EXPECT_TRUE(sheet == other);
  EXPECT_TRUE(tab->GetMiterLimitField()->IsVisible());
  EXPECT_EQ(FieldText(*tab->GetMiterLimitField()), QString("2.5"));
  EXPECT_EQ(otherCalls, 0);
  sheet.SetCaps(Caps::Round);
  EXPECT_EQ(otherCalls, 1) << "the edited sheet took the other's callback";
  tab->SetTicket(sheet);
  EXPECT_EQ(sheet.GetCaps(), Caps::Round) << "assigning the sheet to itself changes nothing";
  EXPECT_TRUE(SavePicture(*tab, "color-and-shape.png"));
}

} // namespace
} // namespace SnareUITest
