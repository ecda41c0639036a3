/*
 * Checks how a pair stores and reports its properties, when two pairs count as equal, and how a
 * list edits the selected hits. An edit splits the selected hits of a pair into a clone, runs the
 * callback on that part, and then merges pairs that have become equal. The tests compare addresses
 * of hits and pairs, because which object survives a merge and in which order its hits stand are
 * part of the expected result.
 */
#include "HostLists.h"
#include <gtest/gtest.h>

using namespace ChromaDuoLib::ColorPairs;

namespace {

// Records the keys in call order and reacts to none of them, so the list of changes holds just
// what the test itself set.
struct CountingPair : ColorPair {
  using ColorPair::ColorPair;
  std::vector<Property> changes;
  void PropertyChanged(Property key) override { changes.push_back(key); }
};

struct CountingList : TestList {
  std::unique_ptr<ColorPair> CreateNewColorPair() override { return std::make_unique<CountingPair>(*this); }
};

void SetSourceAndTarget(ColorPair& pair, const char* source = "C:100", const char* target = "M:100")
{
  pair.SetProperty(Property::SourceDescription, std::string(source));
  pair.SetProperty(Property::TargetDescription, std::string(target));
  pair.SetProperty(Property::SourcePreview, ColorPatch(0, 1, 1));
  pair.SetProperty(Property::TargetPreview, ColorPatch(1, 0, 1));
}

// Gives the addresses in index order, so comparing two results checks both the identity and the
// order of the hits.
std::vector<const EdgeModel*> HitsOf(const ColorPairModel& pair)
{
  std::vector<const EdgeModel*> hits;
  for (unsigned long i = 0; i < pair.GetCount(); ++i)
    hits.push_back(&pair.GetEdge(i));
  return hits;
}

} // namespace

TEST(ColorPair, EverySetCallsPropertyChangedAndStoresAFreshValue)
{
  CountingList list;
  // The cast relies on CountingList making CountingPair objects. The reference stays valid after
  // the returned pointer is gone because the list holds the pair too.
  auto& pair = static_cast<CountingPair&>(*list.AddColorPair());
  pair.SetTrapDistance(1.5);
  pair.SetTrapDistance(1.5);
  // The second call stores the same 1.5 and is still reported: there is no check for an unchanged
  // value.
  EXPECT_EQ(pair.changes, (std::vector<Property>{Property::TrapDistance, Property::TrapDistance}));
  EXPECT_EQ(pair.GetProperty<double>(Property::TrapDistance), 1.5);

  std::unique_ptr<ColorPair> copy = pair.Clone();
  copy->SetTrapDistance(3);
  EXPECT_EQ(pair.GetTrapDistance(), 1.5);
  EXPECT_EQ(copy->GetTrapDistance(), 3.0);
}

TEST(ColorPair, PropertiesItDoesNotHoldAnswerTheModelDefaults)
{
  TestList list;
  auto pair = list.AddColorPair();
  EXPECT_FALSE(pair->HasProperty(Property::Opacity));
  EXPECT_EQ(pair->GetOpacity(), 1.0);
  EXPECT_EQ(pair->GetTrapDistance(), 0.0);
  EXPECT_EQ(pair->GetSourcePreview(), ColorPatch(ColorPatch::Empty, 1));
  EXPECT_EQ(pair->GetPullbackInk(), "");
  EXPECT_TRUE(pair->GetPullbackInks().empty());
  // The typed read falls back to the zero value of its type, whereas GetOpacity above falls back
  // to 1.0. The two disagree for the same absent key.
  EXPECT_EQ(pair->GetProperty<double>(Property::Opacity), 0.0);
  EXPECT_EQ(pair->GetProperty<ColorPatch>(Property::TrapPreview).GetKind(), ColorPatch::Empty);
  // A value stored with another type is not read as the key's type.
  pair->SetProperty(Property::Opacity, std::string("half"));
  EXPECT_TRUE(pair->HasProperty(Property::Opacity));
  EXPECT_EQ(pair->GetOpacity(), 1.0);
  EXPECT_EQ(pair->GetSourceLuminance(), -1.0);
}

TEST(ColorPair, PullbackInkCountsOnlyWithAPullbackAndInksToChooseFrom)
{
  TestList list;
  auto pair = list.AddColorPair();
  pair->SetPullbackInk("Black");
  pair->SetPullback(false);
  // The ink was stored first but stays hidden until the pull-back is on and the ink list is
  // filled. The value is kept meanwhile, as the last line of the test shows.
  EXPECT_FALSE(pair->HasProperty(Property::PullbackInk));
  EXPECT_FALSE(pair->CanModifyProperty(Property::PullbackInk));
  pair->SetPullback(true);
  EXPECT_FALSE(pair->HasProperty(Property::PullbackInk));
  pair->SetProperty(Property::PullbackInks, std::vector<std::string>{"Cyan", "Black"});
  EXPECT_TRUE(pair->HasProperty(Property::PullbackInk));
  EXPECT_TRUE(pair->CanModifyProperty(Property::PullbackInk));
  EXPECT_FALSE(pair->CanModifyProperty(Property::PullbackInks));
  EXPECT_EQ(pair->GetPullbackInk(), "Black");
}

TEST(ColorPair, BidirectionalIsEditableOnlyForKnockoutsAndRegularTrapsWithoutPullback)
{
  TestList list;
  auto pair = list.AddColorPair();
  pair->SetBidirectional(true);
  pair->SetRegularTrap(true);
  pair->SetPullback(true);
  // The pull-back closes the property even though the regular trap is on. Without it, either the
  // regular trap or the knockout is enough to open it, and with all three off it is closed again.
  EXPECT_FALSE(pair->CanModifyProperty(Property::Bidirectional));
  pair->SetPullback(false);
  EXPECT_TRUE(pair->CanModifyProperty(Property::Bidirectional));
  pair->SetRegularTrap(false);
  EXPECT_FALSE(pair->CanModifyProperty(Property::Bidirectional));
  pair->SetKnockout(true);
  EXPECT_TRUE(pair->CanModifyProperty(Property::Bidirectional));
  EXPECT_FALSE(pair->CanModifyProperty(Property::SourcePreview));
  EXPECT_TRUE(pair->CanModifyProperty(Property::Knockout));
  EXPECT_FALSE(pair->CanModifyProperty(Property::Caps));

  pair->SetColorPairID(7);
  EXPECT_EQ(pair->GetColorPairID(), 7);
  // The value set at the start has outlasted the stretches in which the property could not be
  // edited.
  EXPECT_TRUE(pair->IsBidirectional());
  EXPECT_EQ(list.AddColorPair()->GetColorPairID(), 0);
}

TEST(ColorPair, EqualityComparesOnlyTheKeysTheListDeclares)
{
  TestList loose, strict;
  strict.AddProperty(Property::TrapDistance);
  // The same steps run on both lists. Where the result hinges on the trap distance, the expected
  // value is whether the list is the loose one, which does not declare that key.
  for (TestList* list : {&loose, &strict}) {
    auto a = list->AddColorPair();
    auto b = list->AddColorPair();
    SetSourceAndTarget(*a);
    SetSourceAndTarget(*b);
    a->SetTrapDistance(1);
    b->SetTrapDistance(2);
    a->SetColorPairID(1);
    EXPECT_EQ(*a == *b, list == &loose);
    b->SetTrapDistance(1);
    // The pairs still differ in their ID, 1 against 0, so the ID takes no part in equality.
    EXPECT_EQ(*a, *b);
    // One side without the property is a difference; neither side is not.
    auto c = list->AddColorPair();
    SetSourceAndTarget(*c);
    EXPECT_EQ(*a == *c, list == &loose);
    SetSourceAndTarget(*c, "C:100", "Y:100");
    // Source and target are compared although neither list declares them.
    EXPECT_NE(*b, *c);
  }
}

TEST(ColorPair, SameSourceAndTargetNeedsTheSamePropertiesOnBothSides)
{
  TestList list;
  auto a = list.AddColorPair();
  auto b = list.AddColorPair();
  EXPECT_TRUE(a->HasSameSourceAndTargetAs(*b));
  a->SetProperty(Property::SourceDescription, std::string());
  // A property held on one side only is a difference, whatever its value.
  EXPECT_FALSE(a->HasSameSourceAndTargetAs(*b));
  b->SetProperty(Property::SourceDescription, std::string());
  b->SetProperty(Property::TrapDescription, std::string("ignored"));
  EXPECT_TRUE(a->HasSameSourceAndTargetAs(*b));
  // Both grids are without samples, so the width alone, 13 against 12, tells them apart.
  a->SetProperty(Property::TargetPreview, ColorPatch(13));
  b->SetProperty(Property::TargetPreview, ColorPatch(12));
  EXPECT_FALSE(a->HasSameSourceAndTargetAs(*b));
}

TEST(ColorPair, SplittingMovesTheSelectedHitsIntoAClone)
{
  TestList list;
  auto pair = list.AddColorPair();
  pair->SetCaps(Caps::Round);
  std::vector<boost::shared_ptr<Edge>> hits;
  for (int i = 0; i < 4; ++i)
    hits.push_back(pair->AddEdge(1));
  hits[1]->SetSelected(true);
  hits[3]->SetSelected(true);

  auto split = pair->SplitOffSelectedEdges();
  // Both parts keep the relative order of their hits: 0 and 2 stay, 1 and 3 move.
  EXPECT_EQ(HitsOf(*pair), (std::vector<const EdgeModel*>{hits[0].get(), hits[2].get()}));
  EXPECT_EQ(HitsOf(*split), (std::vector<const EdgeModel*>{hits[1].get(), hits[3].get()}));
  EXPECT_EQ(split->GetCaps(), Caps::Round);
  EXPECT_EQ(&split->GetList(), &list);

  // A clone shares its hits with its origin.
  auto clone = split->Clone();
  clone->GetEdge(0).SetSelected(false);
  EXPECT_FALSE(hits[1]->IsSelected());

  // Merging shares the hits and does not move them: the pair goes from 2 to 4 while the split part
  // keeps its 2.
  pair->MergeEdges(*split);
  EXPECT_EQ(pair->GetCount(), 4u);
  EXPECT_EQ(split->GetCount(), 2u);
}

TEST(ColorPairList, ModifyingNothingFoldsTheSplitPartBackIntoItsOrigin)
{
  TestList list;
  auto pair = list.AddColorPair();
  std::vector<boost::shared_ptr<Edge>> hits;
  for (int i = 0; i < 3; ++i)
    hits.push_back(pair->AddEdge(1));
  hits[0]->SetSelected(true);

  int calls = 0;
  list.ModifySelectedEdges([&](ColorPairModel&) { ++calls; });
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(&list.GetColorPair(0), pair.get());
  // The hit was first and is now last, because it was split off and then appended again. The order
  // becomes 1, 2, 0, and the original pair object survives.
  EXPECT_EQ(HitsOf(*pair).back(), hits[0].get());
  EXPECT_EQ(pair->GetCount(), 3u);
  // The selected hit is marked as changed even though the callback altered nothing.
  EXPECT_TRUE(hits[0]->HasChanged());
  EXPECT_FALSE(hits[1]->HasChanged());
  EXPECT_TRUE(hits[0]->IsSelected());
}

TEST(ColorPairList, AModifiedHitMovesIntoAnEarlierEqualPair)
{
  TestList list;
  list.AddProperty(Property::TrapDistance);
  // b is made first so that it stands ahead of a in the list. The part split from a then finds its
  // equal at an earlier place, and its hit is appended behind b's own.
  auto b = list.AddColorPair();
  auto a = list.AddColorPair();
  for (auto& pair : {a, b})
    SetSourceAndTarget(*pair);
  a->SetTrapDistance(1);
  b->SetTrapDistance(2);
  auto moved = a->AddEdge(1);
  auto stays = a->AddEdge(1);
  auto bHit = b->AddEdge(1);
  moved->SetSelected(true);

  list.ModifySelectedEdges([](ColorPairModel& pair) { pair.SetTrapDistance(2); });
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(HitsOf(*b), (std::vector<const EdgeModel*>{bHit.get(), moved.get()}));
  EXPECT_EQ(HitsOf(*a), (std::vector<const EdgeModel*>{stays.get()}));
  // The callback ran on the split part only, so the pair that keeps the unselected hit still has
  // its distance of 1.
  EXPECT_EQ(a->GetTrapDistance(), 1.0);
}

TEST(ColorPairList, ALaterPairEqualToASplitPartIsAbsorbedByIt)
{
  TestList list;
  list.AddProperty(Property::TrapDistance);
  auto a = list.AddColorPair();
  auto b = list.AddColorPair();
  for (auto& pair : {a, b})
    SetSourceAndTarget(*pair);
  a->SetTrapDistance(1);
  b->SetTrapDistance(2);
  auto moved = a->AddEdge(1);
  auto stays = a->AddEdge(1);
  auto bHit = b->AddEdge(1);
  moved->SetSelected(true);

  list.ModifySelectedEdges([](ColorPairModel& pair) { pair.SetTrapDistance(2); });
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(&list.GetColorPair(0), a.get());
  EXPECT_EQ(HitsOf(list.GetColorPair(0)), (std::vector<const EdgeModel*>{stays.get()}));
  // The part split from a now stands at index 1 and has taken over b's hit behind its own. The
  // local b keeps the dropped pair alive, so its address cannot have been reused and the
  // comparison is meaningful.
  EXPECT_NE(&list.GetColorPair(1), b.get());
  EXPECT_EQ(HitsOf(list.GetColorPair(1)), (std::vector<const EdgeModel*>{moved.get(), bHit.get()}));
  EXPECT_EQ(list.GetColorPair(1).GetTrapDistance(), 2.0);

  boost::shared_ptr<ColorPairModel> shared;
  list.GetSharedColorPair(1, shared);
  EXPECT_EQ(shared.get(), &list.GetColorPair(1));
}

TEST(ColorPairList, AnEmptyModifyFailsBeforeAnythingChangesWhenAHitIsSelected)
{
  TestList list;
  auto pair = list.AddColorPair();
  auto hit = pair->AddEdge(1);
  pair->AddEdge(1);
  // With nothing selected the empty function is not called, so this passes without an exception.
  list.ModifySelectedEdges({});
  EXPECT_FALSE(hit->HasChanged());

  hit->SetSelected(true);
  EXPECT_THROW(list.ModifySelectedEdges({}), boost::bad_function_call);
  // One pair with both its hits and no changed mark shows that the exception came before the
  // split, so no half-finished edit is left behind.
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(pair->GetCount(), 2u);
  EXPECT_FALSE(hit->HasChanged());
}

TEST(ColorPairList, IndicesOutsideTheListThrowInsteadOfReadingAnywhere)
{
  TestList list;
  auto pair = list.AddColorPair();
  // The list holds one pair, so 1 is the first index past the end; the pair and the edge below are
  // empty, so even 0 is outside.
  EXPECT_THROW(list.GetColorPair(1), std::out_of_range);
  EXPECT_THROW(pair->GetEdge(0), std::out_of_range);
  Edge edge(1);
  EXPECT_THROW(edge.GetPoint(0), std::out_of_range);
}
