#include "TestColorPairs.h"
#include <gtest/gtest.h>
#include <stdexcept>

namespace SnareUITest {
namespace {

using SnareUI::ColorPairListTreeAdapter;
using SnareUI::ColorPairModelAdapter;
using SnareUI::EdgeModelAdapter;
using VelUI::VelUITreePath;
using Log = std::vector<std::string>;

VelUITreePath Path(std::initializer_list<int> indices)
{
  VelUITreePath path;
  for (int i : indices)
    path.ToChild(i);
  return path;
}

ColorPairModelAdapter* Row(ColorPairListTreeAdapter& tree, int i)
{
  return static_cast<ColorPairModelAdapter*>(tree.GetChildItem(tree.GetRootItem(), i));
}

TEST(ColorPairTreeAdapter, FirstUpdateOfAnEmptyListAnnouncesEachNewPair)
{
  TestList list;
  ColorPairListTreeAdapter tree(&list);
  EXPECT_EQ(tree.GetNumberOfChildren(tree.GetRootItem()), 0);
  for (int i = 0; i < 3; ++i)
    list.Add(2);
  TreeLog log;
  tree.AddListener(&log);
  tree.UpdateFromColorPairListModel();
  EXPECT_EQ(log.entries, (Log{"bega", "+[]0-0", "+[]1-1", "+[]2-2", "UCpl", "enda"}));
  EXPECT_EQ(tree.GetNumberOfChildren(tree.GetRootItem()), 3);
  EXPECT_EQ(Row(tree, 2)->GetIndex(), 2);
  tree.RemoveListener(&log);
}

TEST(ColorPairTreeAdapter, MovingAPairUpRemovesTheRowsBeforeItAndReinsertsThemWithTheirHitRows)
{
  TestList list;
  for (int i = 0; i < 5; ++i)
    list.Add(2);
  ColorPairListTreeAdapter tree(&list);
  std::vector<ColorPairModelAdapter*> rows;
  std::vector<EdgeModelAdapter*> firstHits;
  for (int i = 0; i < 5; ++i) {
    rows.push_back(Row(tree, i));
    firstHits.push_back(rows.back()->GetEdgeModel(0));
  }
  std::rotate(list.pairs.begin(), list.pairs.begin() + 3, list.pairs.begin() + 4); // pair 3 to position 0
  TreeLog log;
  tree.AddListener(&log);
  tree.UpdateFromColorPairListModel();
  EXPECT_EQ(log.entries, (Log{"bega", "-[]0-2", "+[]1-1", "+[]2-2", "+[]3-3", "UCpl", "enda"}));
  EXPECT_EQ(Row(tree, 0), rows[3]) << "the moved pair keeps its row";
  EXPECT_EQ(Row(tree, 4), rows[4]);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Row(tree, i)->GetColorPair(), list.pairs[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(Row(tree, i)->GetIndex(), i);
    EXPECT_EQ(Row(tree, i)->GetEdgeModel(0), firstHits[static_cast<std::size_t>(i - 1)]) << "hit rows come back";
    EXPECT_EQ(Row(tree, i)->GetEdgeModel(0)->GetColorPairAdapter(), Row(tree, i));
  }
  tree.RemoveListener(&log);
}

TEST(ColorPairTreeAdapter, ShrinkingHitsAndListsAnnounceTheirRanges)
{
  TestList list;
  auto pair = list.Add(5);
  list.Add(1);
  list.Add(1);
  ColorPairListTreeAdapter tree(&list);
  for (unsigned long i = 2; i < 5; ++i)
    pair->GetEdge(i).SetSelected(true);
  pair->SplitOffSelectedEdges(); // the pair keeps its first two hits
  list.pairs.resize(1);
  TreeLog log;
  tree.AddListener(&log);
  tree.UpdateFromColorPairListModel();
  EXPECT_EQ(log.entries, (Log{"bega", "-[0]2-4", "-[]2-2", "-[]1-1", "UCpl", "enda"}));
  EXPECT_EQ(Row(tree, 0)->GetCount(), 2);
  tree.RemoveListener(&log);
}

TEST(ColorPairTreeAdapter, SelectedPairsAreAnnouncedAsUpdatedWithTheirHits)
{
  TestList list;
  list.Add(1);
  auto pair = list.Add(3);
  ColorPairListTreeAdapter tree(&list);
  pair->SetSelected(true);
  TreeLog log;
  tree.AddListener(&log);
  tree.UpdateFromColorPairListModel();
  EXPECT_EQ(log.entries, (Log{"bega", "=[]1-1", "=[1]0-2", "UCpl", "enda"}));
  tree.RemoveListener(&log);
}

TEST(ColorPairTreeAdapter, TreeShapeAndItemsOfOtherTrees)
{
  TestList list;
  list.Add(1);
  list.Add(3);
  ColorPairListTreeAdapter tree(&list);
  ColorPairListTreeAdapter other(&list);
  ColorPairModelAdapter* single = Row(tree, 0);
  EXPECT_TRUE(tree.IsLeaf(single)) << "a pair with one hit offers no expansion";
  EXPECT_EQ(tree.GetNumberOfChildren(single), 1);
  EXPECT_EQ(tree.GetChildItem(single, 0), single->GetEdgeModel(0));
  EXPECT_FALSE(tree.IsLeaf(Row(tree, 1)));
  EXPECT_FALSE(tree.IsLeaf(tree.GetRootItem()));
  EXPECT_TRUE(tree.IsLeaf(single->GetEdgeModel(0)));
  EXPECT_THROW(tree.GetChildItem(Row(tree, 1), 3), std::out_of_range);
  EXPECT_THROW(tree.GetChildItem(tree.GetRootItem(), 2), std::out_of_range);
  // Rows of another tree are strangers.
  EXPECT_EQ(tree.GetNumberOfChildren(Row(other, 1)), -1);
  EXPECT_EQ(tree.GetChildItem(Row(other, 1), 0), nullptr);
  EXPECT_TRUE(tree.IsLeaf(Row(other, 1)));
  EXPECT_FALSE(tree.GetTreePathForNode(Row(other, 1)).IsValid());
  EXPECT_FALSE(tree.GetTreePathForNode(nullptr).IsValid());
  EXPECT_EQ(tree.GetTreePathForNode(Row(tree, 1)->GetEdgeModel(2)), Path({1, 2}));
  EXPECT_EQ(tree.GetTreePathForNode(Row(tree, 1)), Path({1}));
}

TEST(ColorPairTreeAdapter, ChangesAreMeasuredAgainstTheValuesRecordedWhenTheHitWasFirstShown)
{
  struct Case {
    const char* what;
    std::function<void(TestPair&)> change;
    Property property;
    bool changed;
  };
  const Case cases[] = {
      {"distance by 0.005", [](TestPair& p) { p.SetTrapDistance(0.255); }, Property::TrapDistance, false},
      {"distance by 0.02", [](TestPair& p) { p.SetTrapDistance(0.27); }, Property::TrapDistance, true},
      {"opacity by 0.00005", [](TestPair& p) { p.SetOpacity(0.99995); }, Property::Opacity, false},
      {"opacity by 0.0002", [](TestPair& p) { p.SetOpacity(0.9998); }, Property::Opacity, true},
      {"caps", [](TestPair& p) { p.SetCaps(Caps::Tangential); }, Property::Caps, true},
      {"caps unchanged", [](TestPair& p) { p.SetCaps(Caps::Round); }, Property::Caps, false},
      {"direction", [](TestPair& p) { p.SetReversedDirection(true); }, Property::ReversedDirection, true},
      {"knockout", [](TestPair& p) { p.SetKnockout(true); }, Property::Knockout, true},
      {"a pull-back ink where there was none",
       [](TestPair& p) {
         p.SetPullback(true);
         p.SetProperty(Property::PullbackInks, std::vector<std::string>{"Cyan", "Black"});
         p.SetPullbackInk("Black");
       },
       Property::PullbackInk, true},
      {"a key without a recorded value", [](TestPair& p) { p.SetTrapDistance(9.0); }, Property::SourceDescription, false},
  };
  for (const Case& c : cases) {
    TestList list;
    auto pair = list.Add(1);
    ColorPairListTreeAdapter tree(&list);
    const EdgeModelAdapter* hit = Row(tree, 0)->GetEdgeModel(0);
    c.change(*pair);
    EXPECT_EQ(hit->HasPropertyChanged(c.property), c.changed) << c.what;
  }
  // 0.1 to 0.11 is a difference just below 0.01 in floating point: unchanged.
  TestList list;
  auto pair = list.Add(1);
  pair->SetTrapDistance(0.1);
  ColorPairListTreeAdapter tree(&list);
  pair->SetTrapDistance(0.11);
  EXPECT_FALSE(Row(tree, 0)->GetEdgeModel(0)->HasPropertyChanged(Property::TrapDistance));
}

TEST(ColorPairTreeAdapter, SelectMarksHitsInTheModelAndAsksTheFilterOnlyForPairRows)
{
  TestList list;
  auto pair = list.Add(3);
  ColorPairListTreeAdapter tree(&list);
  const auto ignoreAll = [](const EdgeModelAdapter*) { return true; };
  tree.Select(Path({0}), ignoreAll);
  EXPECT_EQ(list.GetSelectionCount(), 0u);
  tree.Select(Path({0, 1}), ignoreAll);
  EXPECT_TRUE(pair->GetEdge(1).IsSelected());
  EXPECT_EQ(list.GetSelectionCount(), 1u);
  tree.Select(Path({0}), [](const EdgeModelAdapter* hit) { return hit->GetIndex() == 2; });
  EXPECT_EQ(list.GetSelectionCount(), 2u);
  EXPECT_FALSE(pair->GetEdge(2).IsSelected());
  EXPECT_THROW(tree.Select(Path({1}), nullptr), std::out_of_range);
}

TEST(ColorPairTreeAdapter, PairRowsSendModelChangesOfTheirPairUntilTheyGo)
{
  TestList list;
  auto pair = list.Add(2);
  {
    ColorPairListTreeAdapter tree(&list);
    TreeLog log;
    Row(tree, 0)->AddListener(&log);
    pair->NotifyChanged();
    EXPECT_EQ(log.entries, (Log{"modc"}));
    Row(tree, 0)->RemoveListener(&log);
  }
  pair->NotifyChanged(); // the row is gone and took its callback with it
  SUCCEED();
}

} // namespace
} // namespace SnareUITest
