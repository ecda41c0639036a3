#include "LayoutTestSupport.h"
#include "VelUI/Models/VelUIGuideLayout.h"
#include <gtest/gtest.h>

using namespace VelUI;
using namespace VelUITest;

namespace {

// Rectangles are top, left, bottom, right.
// A container for the panes of the lines, so that every pane has a parent.
struct Form {
  SizedPane root{1000, 1000, Rect(0, 0, 1000, 1000)};
  SizedPane* Pane(unsigned int width, unsigned int height) { return new SizedPane(&root, width, height); }
};

} // namespace

TEST(VelUIGuideLayout, LinesOfOneGroupShareTheWidestLabel)
{
  Form form;
  auto group = VelUIGuideLayout::CreateGuide(0, 4);
  auto* first = new VelUIGuideLayout(group, form.Pane(60, 12), form.Pane(100, 20), kSizeHintStandard);
  {
    VelUIGuideLayout second(group, form.Pane(90, 12), form.Pane(100, 20), kSizeHintStandard);
    EXPECT_EQ(group->GetLeftStandardWidth(), 90u);
    EXPECT_EQ(StandardSizeOf(*first), (Size{194, 20}));
    EXPECT_EQ(StandardSizeOf(second), (Size{194, 20}));
  }
  // The widest line has left: the next placement uses the other label.
  EXPECT_EQ(group->GetLeftStandardWidth(), 60u);
  EXPECT_EQ(StandardSizeOf(*first), (Size{164, 20}));
  EXPECT_EQ(std::distance(group->Begin(), group->End()), 1);
  delete first;
  EXPECT_EQ(group->Begin(), group->End());
}

TEST(VelUIGuideLayout, PlacesLabelCentredAndFieldAtTheGuide)
{
  Form form;
  auto group = VelUIGuideLayout::CreateGuide(5, 4);
  SizedPane* label = form.Pane(60, 12);
  SizedPane* field = form.Pane(100, 20);
  SizedPane* wide = form.Pane(100, 20);
  VelUIGuideLayout standard(group, label, field, kSizeHintStandard);
  VelUIGuideLayout filling(group, form.Pane(80, 12), wide, kSizeHintFill);
  standard.SetGeometry(10, 20, 400, 40);
  // The label takes the column's width and its own height, centred in the 30 inner units.
  EXPECT_EQ(label->GetLocalBounds(), Rect(34, 15, 46, 95));
  // The field starts at x + B + L + S with its standard width and the full inner height.
  EXPECT_EQ(field->GetLocalBounds(), Rect(25, 99, 55, 199));
  filling.SetGeometry(10, 20, 400, 40);
  EXPECT_EQ(wide->GetLocalBounds(), Rect(25, 99, 55, 405));
}

TEST(VelUIGuideLayout, LinesWithoutLabelsStartAtTheBorder)
{
  Form form;
  auto group = VelUIGuideLayout::CreateGuide(3, 4);
  SizedPane* field = form.Pane(50, 20);
  VelUIGuideLayout line(group, nullptr, field, kSizeHintStandard);
  EXPECT_EQ(line.GetLeft(), nullptr);
  EXPECT_EQ(StandardSizeOf(line), (Size{56, 26}));
  line.SetGeometry(0, 0, 200, 26);
  EXPECT_EQ(field->GetLocalBounds(), Rect(3, 3, 23, 53));
  // Another line's label moves the field to the guide, space included.
  VelUIGuideLayout labelled(group, form.Pane(40, 10), nullptr, kSizeHintStandard);
  line.SetGeometry(0, 0, 200, 26);
  EXPECT_EQ(field->GetLocalBounds(), Rect(3, 47, 23, 97));
  // An empty line is the column and the borders.
  VelUIGuideLayout empty(group);
  EXPECT_EQ(StandardSizeOf(empty), (Size{46, 6}));
}

TEST(VelUIGuideLayout, HeightForWidthComesFromAFillingRightItem)
{
  auto group = VelUIGuideLayout::CreateGuide(2, 4);
  VelUIGuideLayout line(group);
  line.SetLeft(new FakeItem(30, 15));
  EXPECT_FALSE(line.HasHeightForWidth());
  EXPECT_EQ(line.GetHeightForWidth(100), -1);
  auto* right = new FakeItem(50, 10);
  right->WithHeightForWidth([](int width) { return 1000 / std::max(width, 1); });
  line.SetRight(right);
  ASSERT_TRUE(line.HasHeightForWidth());
  // The right item is asked at width - L - 2B (the space is not taken off).
  EXPECT_EQ(line.GetHeightForWidth(54), 50 + 4);
  EXPECT_EQ(right->askedWidths.back(), 20);
  EXPECT_EQ(line.GetHeightForWidth(1034), 15 + 4); // the label is taller then
  right->SetSizeHints(kSizeHintStandard, kSizeHintFill);
  EXPECT_FALSE(line.HasHeightForWidth());
}

TEST(VelUIGuideLayout, SettersReplaceAndOwnTheirItems)
{
  Form form;
  auto group = VelUIGuideLayout::CreateGuide(0, 0);
  VelUIGuideLayout line(group);
  auto* item = new FakeItem(10, 10);
  line.SetLeft(item);
  line.SetLeft(item); // already in place: kept
  EXPECT_EQ(line.GetLeft(), item);
  SizedPane* pane = form.Pane(70, 12);
  line.SetLeft(pane, kSizeHintStandard, kSizeHintStandard);
  EXPECT_NE(line.GetLeft(), nullptr);
  EXPECT_EQ(group->GetLeftStandardWidth(), 70u);
  line.SetRight(static_cast<VelUILayout*>(nullptr));
  EXPECT_EQ(line.GetRight(), nullptr);
  // The group lives on while a line holds it.
  std::weak_ptr<VelUIGuideLayoutGroup> weak = group;
  group.reset();
  EXPECT_FALSE(weak.expired());
}
