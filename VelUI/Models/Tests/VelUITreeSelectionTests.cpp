#include "ModelMessageLog.h"
#include "VelUI/Models/VelUITreeSelection.h"

#include <gtest/gtest.h>

using namespace VelUI;
using namespace VelUITest;

namespace {

std::string Selected(const VelUITreeSelection& selection)
{
  std::string text;
  for (auto it = selection.Begin(); it != selection.End(); ++it)
    text += PathText(*it);
  return text;
}

class TreeSelectionTest : public ::testing::Test {
protected:
  void SetUp() override { listener.Listen(selection); }

  void Start(std::initializer_list<VelUITreePath> paths)
  {
    selection.Clear();
    for (const VelUITreePath& path : paths)
      selection.SetSelected(path, true);
    log.clear();
  }

  Log log;
  MessageLog listener{log};
  VelUITreeSelection selection;
};

TEST_F(TreeSelectionTest, StartsEmptyWithInvalidLeadAndAnchor)
{
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_FALSE(selection.GetLeadPath().IsValid());
  EXPECT_FALSE(selection.GetAnchorPath().IsValid());
  EXPECT_EQ(selection.GetLeadPath().GetDepth(), 0);
}

TEST_F(TreeSelectionTest, SelectingAndDeselectingTheLeadPath)
{
  selection.SetSelected(Path({0, 1}), true);
  EXPECT_EQ(PathText(selection.GetAnchorPath()), "[0,1]");
  EXPECT_EQ(PathText(selection.GetLeadPath()), "[0,1]");
  EXPECT_TRUE(selection.IsSelected(Path({0, 1})));
  EXPECT_EQ(selection.GetSize(), 1);
  selection.SetSelected(Path({0, 1}), true);
  selection.SetSelected(Path({5}), false);
  selection.SetSelected(Path({0, 1}), false);
  EXPECT_EQ(log, (Log{"tslc", "tslc"}));
  EXPECT_FALSE(selection.GetLeadPath().IsValid());
  EXPECT_FALSE(selection.GetAnchorPath().IsValid());
  EXPECT_TRUE(selection.IsEmpty());
}

TEST_F(TreeSelectionTest, DeselectedAnchorBecomesACopyOfTheLead)
{
  Start({Path({1}), Path({2, 0})});
  selection.SetAnchorPath(Path({1}));
  EXPECT_TRUE(log.empty());
  selection.SetSelected(Path({1}), false);
  EXPECT_EQ(PathText(selection.GetAnchorPath()), "[2,0]");
  EXPECT_EQ(PathText(selection.GetLeadPath()), "[2,0]");
}

TEST_F(TreeSelectionTest, ClearAlwaysNotifiesAndInvalidatesLeadAndAnchor)
{
  selection.Clear();
  Start({Path({3})});
  selection.Clear();
  EXPECT_EQ(log, (Log{"tslc"}));
  EXPECT_FALSE(selection.GetLeadPath().IsValid());
  EXPECT_FALSE(selection.GetAnchorPath().IsValid());
}

TEST_F(TreeSelectionTest, SuspensionReportsOnlyARealChangeOnce)
{
  selection.SuspendNotifications();
  selection.SetSelected(Path({3}), true);
  selection.SetSelected(Path({3}), false);
  selection.ResumeNotifications();
  EXPECT_TRUE(log.empty());

  selection.SuspendNotifications();
  selection.SuspendNotifications();
  selection.SetSelected(Path({3}), true);
  selection.SetSelected(Path({4}), true);
  selection.ResumeNotifications();
  EXPECT_TRUE(log.empty());
  selection.ResumeNotifications();
  EXPECT_EQ(log, (Log{"tslc"}));
}

TEST_F(TreeSelectionTest, FollowsChildrenInsertedAndRemoved)
{
  struct Case {
    const char* what;
    std::initializer_list<VelUITreePath> selected;
    VelUITreePath anchor, lead;
    bool insert;
    VelUITreePath parent;
    int first, last;
    std::string selectedAfter, anchorAfter, leadAfter;
    bool notified;
  };
  const Case cases[] = {
      {"removal before the lead", {Path({1, 2})}, Path({1, 2}), Path({1, 2}), false, Path({1}), 0, 0, "[1,1]", "[1,1]",
       "[1,1]", true},
      {"removal of the lead", {Path({1, 2})}, Path({1, 2}), Path({1, 2}), false, Path({1}), 2, 2, "", "[INVALID]",
       "[INVALID]", true},
      {"removal of the anchor keeps the lead", {Path({0}), Path({3, 1})}, Path({0}), Path({3, 1}), false,
       VelUITreePath(), 0, 1, "[1,1]", "[1,1]", "[1,1]", true},
      {"removal after everything", {Path({0, 0})}, Path({0, 0}), Path({0, 0}), false, Path({0}), 1, 3, "[0,0]", "[0,0]",
       "[0,0]", false},
      {"insertion before", {Path({2}), Path({2, 4})}, Path({2}), Path({2, 4}), true, Path({2}), 1, 2, "[2][2,6]", "[2]",
       "[2,6]", true},
      {"insertion elsewhere", {Path({2, 4})}, Path({2, 4}), Path({2, 4}), true, Path({3}), 0, 0, "[2,4]", "[2,4]",
       "[2,4]", false},
  };
  for (const Case& c : cases) {
    Start(c.selected);
    selection.SetAnchorPath(c.anchor);
    selection.SetLeadPath(c.lead);
    if (c.insert)
      selection.InsertPaths(c.parent, c.first, c.last);
    else
      selection.RemovePaths(c.parent, c.first, c.last);
    EXPECT_EQ(Selected(selection), c.selectedAfter) << c.what;
    EXPECT_EQ(PathText(selection.GetAnchorPath()), c.anchorAfter) << c.what;
    EXPECT_EQ(PathText(selection.GetLeadPath()), c.leadAfter) << c.what;
    EXPECT_EQ(log, c.notified ? Log{"tslc"} : Log{}) << c.what;
  }
}

TEST_F(TreeSelectionTest, TrimmedSelectionKeepsTopmostPaths)
{
  struct Case {
    std::initializer_list<VelUITreePath> selected;
    std::string trimmed;
  };
  const Case cases[] = {
      {{Path({0}), Path({0, 1}), Path({0, 1, 2}), Path({2, 3})}, "[0][2,3]"},
      {{Path({0, 1}), Path({0, 1, 0}), Path({1})}, "[0,1][1]"},
      {{VelUITreePath(), Path({0}), Path({4, 4})}, "[]"},
      {{Path({0, 0, 1}), Path({0, 2})}, "[0,0,1][0,2]"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    Start(c.selected);
    const VelUITreeSelection trimmed = GetTrimmedSelection(selection);
    EXPECT_EQ(Selected(trimmed), c.trimmed);
    const std::string last = c.trimmed.empty() ? "[INVALID]" : c.trimmed.substr(c.trimmed.rfind('['));
    EXPECT_EQ(PathText(trimmed.GetLeadPath()), last);
    EXPECT_EQ(PathText(trimmed.GetAnchorPath()), last);
    EXPECT_EQ(trimmed.GetNumberOfListeners(), 0u);
  }
  EXPECT_TRUE(log.empty());
}

} // namespace
