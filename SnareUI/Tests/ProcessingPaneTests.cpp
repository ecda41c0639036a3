// The PROCESSING tab, driven through its Qt widgets, with the editor's refresh on every change.
#include "SnareUITestSupport.h"
#include "SnareUI/ContextualMenuPane.h"
#include "SnareUI/ProcessingPane.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include <QCheckBox>
#include <QRadioButton>

namespace SnareUITest {
namespace {

using SnareUI::RuleSheetUI::ProcessingPane;
using SnareUI::RuleSheetUI::RuleSheetDialogBits;
using SnareUI::RuleSheetUI::RuleSheetDialogFlags;
using RuleSheets::RuleSheet;

// Checks that the processing tab and a RuleSheet follow each other. A test sets values on the
// sheet, calls Build, clicks or types in the tab and reads the sheet again. Build also has the
// sheet call UpdateFromTicket on each change it reports, so an edit travels from the widget to the
// sheet and back into the tab. The test of the flags goes without Build and makes its own sheet
// and pane for each case.
class ProcessingPaneTest : public WindowTest {
protected:
  void Build(RuleSheetDialogFlags flags)
  {
    tab = new ProcessingPane(root, sheet, flags, nullptr, nullptr);
    // The callback reads tab when it runs, so tab has to be assigned first. Values set on the
    // sheet before Build trigger no callback, which is why the tab is filled once by hand on the
    // next line.
    sheet.SetTicketChangedNotificationFunction([this] { tab->UpdateFromTicket(); });
    tab->UpdateFromTicket();
    ShowFilled(tab);
  }
  template <typename Widget>
  void Click(const VelUI::VelUIPane& pane)
  {
    auto* widget = Find<Widget>(pane);
    ASSERT_NE(widget, nullptr);
    // Radio buttons and check boxes react on their indicator and label, so the click goes near the
    // left edge; the middle of a wide widget could miss both.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2), 400);
  }

  RuleSheet sheet;
  ProcessingPane* tab = nullptr;
};

TEST_F(ProcessingPaneTest, RestrictionRowsFollowTheFlags)
{
  struct Case {
    uint32_t flags;
    bool trapLayers;
    bool bitmaps;
    int labelID; // -1: no label, 0: a plain label
    unsigned int smallGapsRow;
  };
  // The flag of value 1 brings the trap layers box, the flag of value 2 the bitmaps box. One box
  // moves the small gaps row from 4 to 6, both move it to 7. A single box has a ContextualMenuPane
  // as its label, with ID 23 or 24; both together have a plain label.
  const Case cases[] = {{0, false, false, -1, 4}, {1, true, false, 23, 6}, {2, false, true, 24, 6}, {3, true, true, 0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    RuleSheet local;
    // Declared after the sheet it works on, so it is destroyed before that sheet at the end of
    // each pass.
    ProcessingPane pane(root, local, RuleSheetDialogFlags(c.flags), nullptr, nullptr);
    EXPECT_EQ(pane.GetIgnoreTrapLayersBox() != nullptr, c.trapLayers);
    EXPECT_EQ(pane.GetIgnoreBitmapsBox() != nullptr, c.bitmaps);
    EXPECT_EQ(pane.GetSmallGapsRow(), c.smallGapsRow);
    if (c.labelID < 0) {
      EXPECT_EQ(pane.GetRestrictionsLabel(), nullptr);
    } else if (c.labelID == 0) {
      EXPECT_NE(dynamic_cast<VelUI::VelUIPaneLabel*>(pane.GetRestrictionsLabel()), nullptr);
    } else {
      auto* label = dynamic_cast<SnareUI::ContextualMenuPane*>(pane.GetRestrictionsLabel());
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetParameterID(), c.labelID);
    }
  }
}

TEST_F(ProcessingPaneTest, HandlingSelectsItsButtonAndEnablesTheSizeField)
{
  sheet.SetColorPairHandling(RuleSheet::ColorPairHandling::Same);
  sheet.SetSmallObjectSize(0.5);
  Build(RuleSheetDialogFlags(3));
  // The buttons count 0 for Different, 1 for Same and 2 for Small. The size field is enabled for
  // Small alone, so the 0.5 set above cannot be edited yet.
  EXPECT_TRUE(tab->GetHandlingButton(1)->IsSelected());
  EXPECT_FALSE(tab->GetSmallObjectSizeField()->IsEnabled());
  SavePicture(*tab, "processing.png");
  Click<QRadioButton>(*tab->GetHandlingButton(2));
  EXPECT_EQ(sheet.GetColorPairHandling(), RuleSheet::ColorPairHandling::Small);
  EXPECT_TRUE(tab->GetSmallObjectSizeField()->IsEnabled());
  TypeIntoField(*tab->GetSmallObjectSizeField(), "0.8");
  EXPECT_DOUBLE_EQ(sheet.GetSmallObjectSize(), 0.8);
  TypeIntoField(*tab->GetSmallObjectSizeField(), "-1");
  EXPECT_DOUBLE_EQ(sheet.GetSmallObjectSize(), 0.8) << "a negative size is refused";
  Click<QRadioButton>(*tab->GetHandlingButton(0));
  EXPECT_EQ(sheet.GetColorPairHandling(), RuleSheet::ColorPairHandling::Different);
  EXPECT_FALSE(tab->GetSmallObjectSizeField()->IsEnabled());
}

TEST_F(ProcessingPaneTest, TrapLayersBoxShowsTheInverseAndGapsEnableTheirField)
{
  sheet.SetIgnoreTrapLayers(true);
  sheet.SetCloseSmallGaps(false);
  Build(RuleSheetDialogFlags(3));
  // This box is the reverse of its setting: ignoring trap layers leaves it clear, and the click
  // that ticks it sets the value to false. The bitmaps box below is not reversed, and its click
  // gives true.
  EXPECT_FALSE(tab->GetIgnoreTrapLayersBox()->IsSelected());
  Click<QCheckBox>(*tab->GetIgnoreTrapLayersBox());
  EXPECT_FALSE(sheet.GetIgnoreTrapLayers());
  Click<QCheckBox>(*tab->GetIgnoreBitmapsBox());
  EXPECT_TRUE(sheet.GetIgnoreBitmaps());
  // Checked after the two clicks above, so it also shows that those boxes leave the gap field
  // disabled. The field must be enabled by its own box before 0.05 is typed.
  EXPECT_FALSE(tab->GetGapSizeField()->IsEnabled());
  Click<QCheckBox>(*tab->GetCloseSmallGapsBox());
  EXPECT_TRUE(sheet.GetCloseSmallGaps());
  EXPECT_TRUE(tab->GetGapSizeField()->IsEnabled());
  TypeIntoField(*tab->GetGapSizeField(), "0.05");
  EXPECT_DOUBLE_EQ(sheet.GetSmallGapSize(), 0.05);
}

} // namespace
} // namespace SnareUITest
