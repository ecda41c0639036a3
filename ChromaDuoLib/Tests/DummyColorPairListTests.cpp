#include "HostLists.h"
#include <gtest/gtest.h>

using namespace ChromaDuoLib::ColorPairs;

namespace {

class SampleList : public ::testing::Test {
protected:
  void SetUp() override { list.Fill(); }
  DummyColorPair& Pair(unsigned long index) { return static_cast<DummyColorPair&>(list.GetColorPair(index)); }
  TestDummyList list;
};

} // namespace

TEST(DummyColorPairList, DeclaresEveryPropertyButThePullbackInks)
{
  TestDummyList list;
  ASSERT_EQ(list.GetPropertyCount(), 17);
  const int expected[] = {0, 6, 7, 1, 3, 4, 5, 2, 8, 9, 10, 11, 12, 13, 14, 15, 17};
  for (int i = 0; i < 17; ++i)
    EXPECT_EQ(static_cast<int>(list.GetProperty(i)), expected[i]);
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(SampleList, FillAddsThreePairsOfSixSixAndSixHundredSixtySixHits)
{
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.GetColorPair(0).GetCount(), 6u);
  EXPECT_EQ(list.GetColorPair(1).GetCount(), 6u);
  EXPECT_EQ(list.GetColorPair(2).GetCount(), 666u);
  EXPECT_EQ(list.GetTrappingCount(), 3u);
  for (unsigned long p = 0; p < 3; ++p)
    for (unsigned long e = 0; e < list.GetColorPair(p).GetCount(); ++e) {
      const EdgeModel& hit = list.GetColorPair(p).GetEdge(e);
      EXPECT_EQ(hit.GetType(), 1);
      for (unsigned long i = 0; p == 2 && e >= 6 && i < hit.GetCount(); ++i) {
        EXPECT_GE(hit.GetPoint(i).GetX(), 120);
        EXPECT_LE(hit.GetPoint(i).GetY(), 179);
      }
    }
  EXPECT_EQ(list.GetColorPair(2).GetEdge(5).GetPoint(1), Point(210, 230));
  EXPECT_NE(Pair(0), Pair(1));
  EXPECT_NE(Pair(1), Pair(2));
  list.Fill();
  EXPECT_EQ(list.GetCount(), 6u);
}

TEST_F(SampleList, EachSamplePairOffersTheTrapKindsItsInkCountsAllow)
{
  DummyColorPair& first = Pair(0);
  EXPECT_FALSE(first.HasProperty(Property::PullbackInk));
  EXPECT_TRUE(first.CanModifyProperty(Property::RegularTrap));
  EXPECT_FALSE(first.CanModifyProperty(Property::Pullback));
  EXPECT_FALSE(first.CanModifyProperty(Property::Knockout));
  EXPECT_TRUE(first.CanModifyProperty(Property::Bidirectional));
  EXPECT_NEAR(first.GetSourceLuminance(), 0.89, 1e-12);

  DummyColorPair& second = Pair(1);
  EXPECT_TRUE(second.CanModifyProperty(Property::RegularTrap));
  EXPECT_TRUE(second.CanModifyProperty(Property::Knockout));
  EXPECT_FALSE(second.CanModifyProperty(Property::Pullback));
  double sum = 0;
  for (int row = 0; row < 13; ++row)
    for (int i = 0; i < 13; ++i)
      sum += 0.3 * (i / 13.0) + 0.11 * ((13 - i) / 13.0);
  EXPECT_NEAR(second.GetSourceLuminance(), sum / 169, 1e-12);
  EXPECT_EQ(second.GetTrapPreview().GetHeight(), 13);

  DummyColorPair& third = Pair(2);
  EXPECT_FALSE(third.CanModifyProperty(Property::Bidirectional));
  EXPECT_TRUE(third.HasProperty(Property::PullbackInk));
  EXPECT_EQ(third.GetPullbackInk(), "Black");
  EXPECT_EQ(third.GetTargetLuminance(), 0.0);
  EXPECT_EQ(third.GetSourceLuminance(), 1.0);
}

TEST_F(SampleList, SwitchingOneTrapKindMovesTheOthers)
{
  DummyColorPair& third = Pair(2);
  third.SetKnockout(true);
  EXPECT_FALSE(third.IsPullback());
  EXPECT_FALSE(third.IsRegularTrap());

  DummyColorPair& second = Pair(1);
  second.SetPullback(true);
  EXPECT_FALSE(second.IsKnockout());
  EXPECT_TRUE(second.IsRegularTrap());
  second.SetRegularTrap(false);
  EXPECT_FALSE(second.IsPullback());

  DummyColorPair& first = Pair(0);
  first.SetKnockout(true);
  first.SetRegularTrap(true);
  EXPECT_FALSE(first.IsKnockout());
}

TEST_F(SampleList, AClonedSamplePairKeepsItsInkCounts)
{
  std::unique_ptr<ColorPair> clone = Pair(1).Clone();
  ASSERT_NE(dynamic_cast<DummyColorPair*>(clone.get()), nullptr);
  EXPECT_TRUE(clone->CanModifyProperty(Property::Knockout));
  EXPECT_FALSE(clone->CanModifyProperty(Property::Pullback));
  EXPECT_EQ(clone->GetCount(), 6u);
}
