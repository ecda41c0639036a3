// The DISTANCE & DIRECTION tab, driven through its Qt widgets inside a stand-in for the editor
// pane whose sheet callback refreshes the tab.
#include "SnareUITestSupport.h"
#include "SnareUI/DistanceAndDirectionPane.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include <QCheckBox>
#include <QComboBox>

namespace SnareUITest {
namespace {

using SnareUI::Localize;
using SnareUI::RuleSheetUI::DistanceAndDirectionPane;
using RuleSheets::RuleSheet;

class DistanceAndDirectionPaneTest : public WindowTest {
protected:
  void Build()
  {
    tab = new DistanceAndDirectionPane(root, sheet, [this] { ++sizeChanges; }, nullptr, nullptr);
    sheet.SetTicketChangedNotificationFunction([this] { tab->UpdateFromTicket(); });
    ShowFilled(tab);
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
  void Tick(VelUI::VelUIPaneCheckBox* check)
  {
    QCheckBox* box = Find<QCheckBox>(*check);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2), 400);
  }
  void Disclose()
  {
    QWidget* button = WidgetOf(*tab->GetAdvancedSection()->GetDisclosureButton());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center(), 400);
  }
  QString Text(const VelUI::VelUIPane& field) { return Find<QLineEdit>(field)->text(); }
  std::string Title()
  {
    return Utf8(static_cast<VelUI::VelUIPaneStaticText*>(tab->GetAdvancedSection()->GetTitlePane())->GetText());
  }

  RuleSheet sheet;
  DistanceAndDirectionPane* tab = nullptr;
  int sizeChanges = 0;
};

TEST_F(DistanceAndDirectionPaneTest, ReverseTrappingSwapsTheRows)
{
  Build();
  EXPECT_TRUE(tab->IsCellShown(tab->GetMinimumInkDifferenceField()));
  EXPECT_TRUE(tab->IsCellShown(tab->GetPullbackPopup()));
  EXPECT_FALSE(tab->IsCellShown(tab->GetReverseDirectionPopup()));
  Disclose();
  SavePicture(*tab, "distance-normal.png");
  const int before = sizeChanges;

  Choose(tab->GetTrappingPopup(), "REVERSE TRAPPING");
  EXPECT_TRUE(sheet.GetReverseTrapping());
  EXPECT_FALSE(tab->IsCellShown(tab->GetMinimumInkDifferenceField())) << "row 2";
  EXPECT_FALSE(tab->IsCellShown(tab->GetPullbackPopup())) << "row 5";
  EXPECT_TRUE(tab->IsCellShown(tab->GetReverseDirectionPopup())) << "row 3";
  for (const VelUI::VelUIPane* pullback :
       {static_cast<VelUI::VelUIPane*>(tab->GetPullbackBox()), static_cast<VelUI::VelUIPane*>(tab->GetPullbackDistanceField()),
        static_cast<VelUI::VelUIPane*>(tab->GetAlsoPullbackLightInksBox()),
        static_cast<VelUI::VelUIPane*>(tab->GetPullbackImagesAndGradientsBox())})
    EXPECT_FALSE(tab->IsCellShown(pullback));
  EXPECT_TRUE(tab->IsCellShown(tab->GetIntoBlackBox()));
  EXPECT_GT(sizeChanges, before);
  SavePicture(*tab, "distance-reverse.png");

  Choose(tab->GetReverseDirectionPopup(), "INTO BOTH COLORS");
  EXPECT_EQ(sheet.GetReverseTrapDirection(), RuleSheet::ReverseTrapDirection::IntoBoth);
  Choose(tab->GetTrappingPopup(), "NORMAL TRAPPING");
  EXPECT_FALSE(sheet.GetReverseTrapping());
  EXPECT_TRUE(tab->IsCellShown(tab->GetPullbackPopup()));
}

TEST_F(DistanceAndDirectionPaneTest, OptionalDistancesThatAreOffFollowTheTrapDistance)
{
  sheet.SetHasBlackDistance(true);
  sheet.SetBlackDistance(0.1);
  Build();
  EXPECT_TRUE(tab->GetBlackDistanceField()->IsEnabled());
  EXPECT_FALSE(tab->GetSpotDistanceField()->IsEnabled());
  TypeIntoField(*tab->GetTrapDistanceField(), "0.3");
  EXPECT_DOUBLE_EQ(sheet.GetTrapDistance(), 0.3);
  EXPECT_DOUBLE_EQ(sheet.GetSpotDistance(), 0.3) << "spot is off";
  EXPECT_DOUBLE_EQ(sheet.GetImageDistance(), 0.3);
  EXPECT_DOUBLE_EQ(sheet.GetBlackDistance(), 0.1) << "black is on";
  Disclose();
  Tick(tab->GetIntoSpotBox());
  EXPECT_TRUE(sheet.GetHasSpotDistance());
  EXPECT_TRUE(tab->GetSpotDistanceField()->IsEnabled());
  TypeIntoField(*tab->GetSpotDistanceField(), "0.5");
  TypeIntoField(*tab->GetTrapDistanceField(), "0.4");
  EXPECT_DOUBLE_EQ(sheet.GetSpotDistance(), 0.5);
}

TEST_F(DistanceAndDirectionPaneTest, DistancesOutsideZeroToFiveHundredMillimetresAreRefused)
{
  sheet.SetTrapDistance(0.2);
  sheet.SetHasPullbackDistance(true);
  sheet.SetPullbackDistance(0.2);
  Build();
  Disclose();
  for (VelUI::VelUIPaneEditEntry* field : {tab->GetTrapDistanceField(), tab->GetPullbackDistanceField()}) {
    TypeIntoField(*field, "600mm");
    TypeIntoField(*field, "-1mm");
  }
  EXPECT_DOUBLE_EQ(sheet.GetTrapDistance(), 0.2);
  EXPECT_DOUBLE_EQ(sheet.GetPullbackDistance(), 0.2);
  TypeIntoField(*tab->GetTrapDistanceField(), "500mm");
  EXPECT_DOUBLE_EQ(sheet.GetTrapDistance(), 500.0);
}

TEST_F(DistanceAndDirectionPaneTest, PercentagesAndInvertedBoxes)
{
  sheet.SetMinimumInkDifference(0.1);
  sheet.SetDontTrapImageToImage(false);
  sheet.SetDontPullbackVariable(true);
  Build();
  EXPECT_EQ(Text(*tab->GetMinimumInkDifferenceField()), QString("10.00%"));
  TypeIntoField(*tab->GetMinimumInkDifferenceField(), "25");
  EXPECT_DOUBLE_EQ(sheet.GetMinimumInkDifference(), 0.25);
  TypeIntoField(*tab->GetMinimumInkDifferenceField(), "-5");
  EXPECT_DOUBLE_EQ(sheet.GetMinimumInkDifference(), 0.25);
  EXPECT_TRUE(tab->GetTrapImagesToImagesBox()->IsSelected());
  EXPECT_FALSE(tab->GetPullbackImagesAndGradientsBox()->IsSelected());
  Disclose();
  Tick(tab->GetTrapImagesToImagesBox());
  EXPECT_TRUE(sheet.GetDontTrapImageToImage());
  Tick(tab->GetPullbackImagesAndGradientsBox());
  EXPECT_FALSE(sheet.GetDontPullbackVariable());
  Choose(tab->GetInkSequencePopup(), "ACCORDING TO ALL INKS FROM BOTTOM TO TOP");
  EXPECT_EQ(sheet.GetTrapInksToInkSequence(), RuleSheet::InkSequenceMode::AllInksAndReverseOrder);
  Choose(tab->GetOvershootPopup(), "NEVER");
  EXPECT_EQ(sheet.GetNonCompetingMode(), RuleSheet::NonCompetingMode::None);
  Choose(tab->GetImageTrappingPopup(), "ALWAYS TOWARD LINE ART");
  EXPECT_EQ(sheet.GetImageTrapDirection(), RuleSheet::ImageTrapDirection::AlwaysToLinework);
}

TEST_F(DistanceAndDirectionPaneTest, ClosedTitleSummarisesTheAdvancedSection)
{
  sheet.SetHasBlackDistance(true);
  sheet.SetBlackDistance(0.25);
  sheet.SetDontTrapImageToImage(true);
  sheet.SetAlsoPullbackLightInks(true);
  sheet.SetPullbackMode(RuleSheet::PullbackMode::RichBlackOnly);
  sheet.SetDontPullbackVariable(true);
  Build();
  EXPECT_FALSE(tab->GetAlsoPullbackLightInksBox()->IsEnabled()) << "only rich black is pulled back";
  EXPECT_TRUE(tab->GetPullbackImagesAndGradientsBox()->IsEnabled());
  const std::string base = Utf8(Localize("ADVANCED SETTINGS:"));
  EXPECT_EQ(Title(), base + " " + Utf8(Localize("BLACK DISTANCE")) + " " + Text(*tab->GetBlackDistanceField()).toStdString()
                         + ", " + Utf8(Localize("DO NOT TRAP IMAGES TO IMAGES")));
  Disclose();
  EXPECT_EQ(Title(), base);
  Choose(tab->GetPullbackPopup(), "DO NOT PULL BACK");
  EXPECT_FALSE(tab->GetPullbackImagesAndGradientsBox()->IsEnabled());
}

} // namespace
} // namespace SnareUITest
