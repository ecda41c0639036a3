/*
 * Tests the panes that frame or caption others: plain and labelled groups, labels and dividers.
 * Each pane is built under the fixture's root, and its recording half is cast to the concrete type
 * to read what the pane passed on. The layout test goes further and follows a title change through
 * the group's insets to the bounds of a child.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Testing/VelUIRecordingContainerImps.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

using GroupsTest = ControlsTest;

TEST_F(GroupsTest, EachKindCreatesItsHalfInTheParentWithItsClass)
{
  auto* group = new VelUIPaneGroup(root.get(), 0);
  auto* titled = new VelUIPaneLabelledGroup(root.get(), 0, u"Options");
  auto* label = new VelUIPaneLabel(root.get(), 0, u"Width:");
  auto* line = new VelUIPaneDivider(root.get(), 0, VelUIPaneDivider::kVertical);
  struct Case {
    VelUIPane* pane;
    const char* classID;
    const std::vector<VelUIRecordingCreateCall>* creates;
  };
  // Each recorder type is cast separately to reach its own creates list, so the table stores
  // pointers to those lists and one loop can check all four panes.
  for (const Case& c : {Case{group, "pgrp", &dynamic_cast<VelUIRecordingGroupImp&>(*group->GetImp()).creates},
                        Case{titled, "lgrp", &dynamic_cast<VelUIRecordingLabelledGroupImp&>(*titled->GetImp()).creates},
                        Case{label, "labl", &dynamic_cast<VelUIRecordingStaticTextImp&>(*label->GetImp()).creates},
                        Case{line, "divi", &dynamic_cast<VelUIRecordingDividerImp&>(*line->GetImp()).creates}}) {
    EXPECT_EQ(c.pane->GetClassID(), FourCC(c.classID));
    ASSERT_EQ(c.creates->size(), 1u) << c.classID;
    EXPECT_EQ(c.creates->front().parent, root.get()) << c.classID;
    // Creation and initialisation are separate steps, and each must have happened exactly once.
    EXPECT_EQ(dynamic_cast<VelUIRecordingPaneImp&>(*c.pane->GetImp()).initializeCount, 1) << c.classID;
  }
  EXPECT_EQ(line->GetOrientation(), VelUIPaneDivider::kVertical);
  EXPECT_EQ(dynamic_cast<VelUIRecordingDividerImp&>(*line->GetImp()).orientation, VelUIPaneDivider::kVertical);
}

TEST_F(GroupsTest, DisablingAGroupOnlyRedrawsIt)
{
  auto* group = new VelUIPaneGroup(root.get(), 0);
  auto& half = dynamic_cast<VelUIRecordingGroupImp&>(*group->GetImp());
  MessageLog log;
  group->AddListener(&log);
  // Building the pane may already have invalidated it, so the check is for growth and not for a
  // fixed count.
  const std::size_t before = half.invalidations.size();
  group->Disable();
  EXPECT_GT(half.invalidations.size(), before);
  EXPECT_FALSE(half.enabled);
  EXPECT_EQ(group->GetLocalBounds(), Rect(0, 0, 5, 5));
  EXPECT_TRUE(log.messages.empty());
}

TEST_F(GroupsTest, ATitleChangesTheGroupsInsetsAndLaysTheChildrenOutAgain)
{
  auto* titled = new VelUIPaneLabelledGroup(root.get(), 0, Uni16String());
  auto& half = dynamic_cast<VelUIRecordingLabelledGroupImp&>(*titled->GetImp());
  EXPECT_TRUE(titled->GetText().empty());
  titled->SetLocalBounds(Rect(0, 0, 100, 200));
  auto* child = new VelUIPaneContaining(titled, 0u);
  auto* layout = new VelUIBorderLayout(0, 0);
  layout->SetCenter(child, kSizeHintFill, kSizeHintFill);
  titled->SetLayout(layout);
  titled->UpdateGeometry();
  // Without a title the inset is 8 on each side: 100 by 200 leaves 8 to 92 and 8 to 192.
  EXPECT_EQ(child->GetLocalBounds(), Rect(8, 8, 92, 192));

  // No UpdateGeometry follows, so SetText itself has to lay the child out again. The title adds 12
  // to the first inset, moving it from 8 to 20, and the other three sides stay put.
  titled->SetText(u"Margins");
  EXPECT_EQ(half.textCalls.back(), u"Margins");
  EXPECT_EQ(child->GetLocalBounds(), Rect(20, 8, 92, 192)); // below the title
  unsigned int width = 0, height = 0;
  titled->GetStandardSize(width, height);
  // Both insets along the height add up to this: 20 with the title plus 8 opposite.
  EXPECT_EQ(height, 28u);
}

TEST_F(GroupsTest, ALabelStaysOneRightAlignedLineAndTakesANewTextAndWeight)
{
  auto* label = new VelUIPaneLabel(root.get(), 0, u"Width:");
  auto& half = dynamic_cast<VelUIRecordingStaticTextImp&>(*label->GetImp());
  EXPECT_EQ(half.text, u"Width:");
  EXPECT_FALSE(half.multilined);
  EXPECT_EQ(half.alignment, kTextAlignRight);
  MessageLog log;
  label->AddListener(&log);
  // A new text must not bring back the static text defaults, so the single line and the right
  // alignment are checked again afterwards.
  label->SetText(u"Height:");
  EXPECT_EQ(label->GetText(), u"Height:");
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  EXPECT_FALSE(half.multilined);
  EXPECT_EQ(half.alignment, kTextAlignRight);
  label->SetFontWeight(kFontBold);
  EXPECT_TRUE(half.bold);
}
