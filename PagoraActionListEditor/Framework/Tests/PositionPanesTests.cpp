// The run-mode, origin and start-corner panes and the linked-data panes, driven by clicks.
#include "Framework/PositionPanes.h"
#include "Framework/Tests/FrameworkUITestSupport.h"
#include "Framework/VelLinkPanes.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIBoxLayout.h"

#include <QLabel>
#include <algorithm>

namespace FrameworkUITest {
namespace {

class PanesTest : public FrameworkUIFixture {};

void ClickCentre(QWidget* widget)
{
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

TEST_F(PanesTest, RunModeShowsAndStoresAllOrSelectionsAndMarksDirtyOnlyOnAChange)
{
  struct Case {
    int stored;
    bool allShown;
    int afterShownClick;  // the shown button clicked again: stored only when it differs
  };
  // Any value but 0 shows as all objects; 2 then becomes 1 at the first click.
  for (const Case c : {Case{1, true, 1}, Case{0, false, 0}, Case{2, true, 1}}) {
    activity->mRunMode = c.stored;
    auto* holder = new VelUI::VelUIPaneContaining(root, 0);
    auto* pane = new RunModePane(holder, activity->mRunMode, Link(*activity, "RunM"));
    ShowWithPane(holder);
    auto* all = WidgetOf<QRadioButton>(*pane->GetAllButton());
    auto* selections = WidgetOf<QRadioButton>(*pane->GetSelectionsButton());
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->isChecked(), c.allShown) << c.stored;
    EXPECT_EQ(selections->isChecked(), !c.allShown) << c.stored;
    EXPECT_EQ(all->text().toStdString(), "All objects");

    activity->SetActivityDirty(false);
    Click(c.allShown ? all : selections);
    EXPECT_EQ(activity->mRunMode, c.afterShownClick) << c.stored;
    EXPECT_EQ(activity->IsActivityDirty(), c.afterShownClick != c.stored) << c.stored;
    activity->SetActivityDirty(false);
    Click(c.allShown ? selections : all);
    EXPECT_EQ(activity->mRunMode, c.allShown ? 0 : 1);
    EXPECT_TRUE(activity->IsActivityDirty());
    root->SetLayout(nullptr);
    delete holder;
  }
}

TEST_F(PanesTest, OriginAndStartGroupsShowTheModelsValueAndStoreTheClickedPoint)
{
  auto* holder = new VelUI::VelUIPaneContaining(root, 0);
  activity->mOrigin.SetSelection(36);
  activity->mStart.SetSelection(2);
  auto* origin = new OriginRadioGroup(holder, activity->mOrigin, Link(*activity, "Orig"));
  // Without a link the group edits the model but marks nothing.
  auto* start = new StartRadioGroup(holder, activity->mStart, nullptr);
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  box->AddItem(origin, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  box->AddItem(start, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  holder->SetLayout(box);
  ShowWithPane(holder);

  const auto& points = origin->GetButtons();
  ASSERT_EQ(points.size(), 9u);
  EXPECT_EQ(points[8]->GetID(), 110036u);
  EXPECT_TRUE(points[8]->IsSelected());
  const auto& corners = start->GetButtons();
  ASSERT_EQ(corners.size(), 4u);
  for (auto* corner : corners)
    EXPECT_FALSE(corner->IsSelected());  // a start group shows its value only after UpdateUI
  start->UpdateUI();
  EXPECT_TRUE(corners[2]->IsSelected());

  activity->SetActivityDirty(false);
  ClickCentre(WidgetOf<QWidget>(*points[4]));  // "Center"
  EXPECT_EQ(activity->mOrigin.GetValue(), 18);
  EXPECT_TRUE(points[4]->IsSelected());
  EXPECT_FALSE(points[8]->IsSelected());
  EXPECT_TRUE(activity->IsActivityDirty());

  activity->SetActivityDirty(false);
  ClickCentre(WidgetOf<QWidget>(*corners[1]));
  EXPECT_EQ(activity->mStart.GetValue(), 1);
  EXPECT_FALSE(activity->IsActivityDirty());

  // The owner changed the model itself: UpdateUI shows it.
  activity->mOrigin.SetSelection(9);
  origin->UpdateUI();
  EXPECT_TRUE(points[0]->IsSelected());
  EXPECT_FALSE(points[4]->IsSelected());
}

TEST_F(PanesTest, CornerGroupsShowNoPointForAStoredValueThatNoPointCarries)
{
  auto* holder = new VelUI::VelUIPaneContaining(root, 0);
  activity->mOrigin.SetSelection(36);
  activity->mOrigin.SelectChoiceValue(7);  // read from a stored step: no point is 7
  auto* origin = new OriginRadioGroup(holder, activity->mOrigin, Link(*activity, "Orig"));
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  box->AddItem(origin, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  holder->SetLayout(box);
  ShowWithPane(holder);
  const auto& points = origin->GetButtons();
  auto shownPoints = [&points] {
    return std::count_if(points.begin(), points.end(), [](auto* point) { return point->IsSelected(); });
  };
  EXPECT_EQ(shownPoints(), 0);
  EXPECT_EQ(activity->mOrigin.GetValue(), 7);

  // Shown again after the model held a listed value: the old point goes.
  activity->mOrigin.SetSelection(18);
  origin->UpdateUI();
  EXPECT_TRUE(points[4]->IsSelected());
  activity->mOrigin.SelectChoiceValue(40);
  origin->UpdateUI();
  EXPECT_EQ(shownPoints(), 0);

  activity->SetActivityDirty(false);
  ClickCentre(WidgetOf<QWidget>(*points[8]));
  EXPECT_EQ(activity->mOrigin.GetValue(), 36);
  EXPECT_FALSE(activity->mOrigin.HasUnlistedValue());
  EXPECT_TRUE(points[8]->IsSelected());
  EXPECT_EQ(shownPoints(), 1);
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(PanesTest, LinkedDataLayoutPopupsFollowTheAutomaticLayoutBox)
{
  window->PushLocalizationSetup(VelSys::FourCC("VLnk"), "PagoraProcessorUI");
  auto* pane = new VelLinkParametersPane(root, activity->mVelLink, *activity, false);
  window->PopLocalizationSetup();
  ShowWithPane(pane);
  EXPECT_EQ(pane->GetRecordEntry(), nullptr);

  auto* automatic = WidgetOf<QCheckBox>(*pane->GetAutomaticLayoutBox());
  ASSERT_NE(automatic, nullptr);
  const std::vector<HalixPopup*> popups = {pane->GetDelimiterPopup(), pane->GetColumnNamesPopup(),
                                           pane->GetRowNamesPopup(), pane->GetDirectionPopup()};
  for (HalixPopup* popup : popups)
    EXPECT_TRUE(WidgetOf<QComboBox>(*popup)->isEnabled());
  Click(automatic);
  EXPECT_EQ(activity->mVelLink.mAutomaticLayout, 1);
  for (HalixPopup* popup : popups)
    EXPECT_FALSE(WidgetOf<QComboBox>(*popup)->isEnabled());
  Click(automatic);
  for (HalixPopup* popup : popups)
    EXPECT_TRUE(WidgetOf<QComboBox>(*popup)->isEnabled());

  // The column-name popup shows the boolean property and writes it.
  QComboBox* columns = WidgetOf<QComboBox>(*pane->GetColumnNamesPopup());
  activity->mVelLink.mFirstLineNamesInColumns.SetValue(true);
  EXPECT_EQ(columns->currentText().toStdString(), "First in column");
  activity->mVelLink.mFirstLineNamesInColumns.SetValue(false);
  EXPECT_EQ(columns->currentText().toStdString(), "Sequential number");
  columns->setCurrentIndex(0);
  emit columns->activated(0);
  EXPECT_TRUE(activity->mVelLink.mFirstLineNamesInColumns.GetValue());

  // Text fitting is one of three choices, stored by their codes.
  QComboBox* fit = WidgetOf<QComboBox>(*pane->GetScaleTextPopup());
  ASSERT_EQ(fit->count(), 3);
  EXPECT_EQ(fit->itemText(2).toStdString(), "Don't scale");
  for (int index : {2, 1, 0}) {
    fit->setCurrentIndex(index);
    emit fit->activated(index);
    const char* codes[] = {"fit0", "fitY", "fitN"};
    EXPECT_EQ(activity->mVelLink.mScaleTextToFit.GetValue(), static_cast<int32_t>(VelSys::FourCC(codes[index])));
  }
}

TEST_F(PanesTest, RecordNumberCountsFromOneAndKeepsTheLastAcceptedValue)
{
  activity->mVelLink.mSelectedRecord.SetValue(0);
  window->PushLocalizationSetup(VelSys::FourCC("VLnk"), "PagoraProcessorUI");
  auto* pane = new VelLinkParametersPane(root, activity->mVelLink, *activity, true);
  window->PopLocalizationSetup();
  ShowWithPane(pane);
  auto* field = WidgetOf<QLineEdit>(*pane->GetRecordEntry());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text().toStdString(), "1");

  struct Case {
    const char* typed;
    int stored;  // after the commit
  };
  // A number too long for 32 bits is out of range: refused, the last accepted value stays.
  for (const Case c : {Case{"5", 4}, Case{"99999999999", 4}, Case{"-99999999999", 4}, Case{"12", 11}}) {
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, c.typed));
    pane->CommitChanges();
    EXPECT_EQ(activity->mVelLink.mSelectedRecord.GetValue(), c.stored) << c.typed;
  }
  EXPECT_EQ(field->text().toStdString(), "12");
}

TEST_F(PanesTest, ResourcePaneNamesTheBooksAndFiltersTheirFiles)
{
  auto* pane = new VelLinkResourcesPane(root, activity->mVelLink, *activity);
  ShowWithPane(pane);
  EXPECT_EQ(pane->GetColorBookPath()->GetFilterOnExtension(), ".col");
  EXPECT_EQ(pane->GetInkBookPath()->GetFilterOnExtension(), ".ink");
  QWidget* top = WidgetOf<QWidget>(*root);
  std::vector<std::string> labels;
  for (QLabel* label : top->findChildren<QLabel*>())
    labels.push_back(label->text().toStdString());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Color book:"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Ink book:"), labels.end());
}

} // namespace
} // namespace FrameworkUITest
