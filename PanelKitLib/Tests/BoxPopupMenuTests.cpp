#include "PanelKitLib/BoxPopupMenu.h"

#include "VelGenLib/PopupDataModel.h"
#include "VelSys/Localization.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

TEST(BoxPopupItems, ModeDecidesWhereCurrentGoes)
{
  using Keys = std::vector<std::string>;
  const Keys boxes = {"MEDIABOX", "CROPBOX", "BLEEDBOX", "TRIMBOX", "ARTBOX"};
  Keys currentFirst = {"CURRENT"};
  currentFirst.insert(currentFirst.end(), boxes.begin(), boxes.end());
  Keys currentLast = boxes;
  currentLast.push_back("CURRENT");

  struct Case {
    int mode;
    Keys expected;
  };
  const Case cases[] = {{0, boxes}, {4, currentLast}, {1, currentFirst}, {3, currentFirst}, {-1, currentFirst}, {5, currentFirst}};
  for (const Case& c : cases)
    EXPECT_EQ(GetBoxPopupItemKeys(c.mode), c.expected) << c.mode;
}

TEST(BoxPopupItems, TextsAreLocalisedFromTheProcessorTable)
{
  const std::vector<Uni16String> texts = GetBoxPopupItemTexts(4);
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], VelSys::Localization::GetString("MEDIABOX", "PagoraProcessorUI"));
  EXPECT_EQ(texts[0], u"Media box");
  EXPECT_EQ(texts[5], u"Current");
}

namespace {

const int32_t kBoxValues[] = {10, 0, 1, 2, 3, 4};
const char* const kBoxNames[] = {"current", "media", "crop", "bleed", "trim", "art", nullptr};

class BoxPopupMenuTest : public PanelKitWidgetTest::WidgetTest {};

} // namespace

TEST_F(BoxPopupMenuTest, ShowsTheLocalisedBoxesAndWritesTheChosenValue)
{
  VelGen::PopupDataModel boxes(3, kBoxValues, kBoxNames);
  BoxPopupMenu popup(root.get(), boxes, NewLink(), 1);
  ASSERT_EQ(popup.GetNumberOfItems(), 6);
  EXPECT_EQ(popup.GetString(0), u"Current");
  EXPECT_EQ(popup.GetString(5), u"Art box");
  EXPECT_EQ(popup.GetSelectedItem(), 3);

  popup.SelectItem(popup.GetItem(kBoxValues[5]));
  popup.DoValueFieldChanged();
  EXPECT_EQ(boxes.GetValue(), 4);
  EXPECT_TRUE(activity.IsActivityDirty());
}
