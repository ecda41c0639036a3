/*
 * Checks the process-wide QuantityManager: its default units and precisions, the message it sends
 * for a change, and what a reset announces. The fixture resets the shared manager before and after
 * each test and attaches a listener that, on hearing a change, asks the manager back for the named
 * quantity. The tests compare that record with the expected order and values, so they prove that
 * the new setting was already readable when the message arrived.
 */
#include "VelSys/QuantityManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace VelSys;

namespace {

// Records each 'QquC' with the quantity it names and what the manager answered meanwhile.
class QuantityListener : public Listener {
public:
  struct Heard {
    std::string name;
    Unit unit;
    int precision;
  };

  bool ListenToMessageSelf(const Broadcaster* sender, unsigned long message, BroadcastParameter* parameter) override
  {
    EXPECT_EQ(sender, QuantityManager::Instance());
    if (message != kQuantityChangedMessage)
      return false;
    // The parameter arrives as the base type, so the cast checks that it carries a string; the
    // test below turns a mismatch into a failed expectation instead of a null dereference.
    const auto* named = dynamic_cast<BroadcastSingleParameter<std::string>*>(parameter);
    EXPECT_NE(named, nullptr);
    if (named) {
      const std::string& name = named->GetValue();
      heard.push_back({name, QuantityManager::Instance()->GetUnit(name), QuantityManager::Instance()->GetPrecision(name)});
    }
    return true;
  }

  std::vector<Heard> heard;
};

class QuantityManagerTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    QuantityManager::Instance()->ResetToDefaults();
    // Added after the reset, so restoring the defaults leaves nothing in heard and each test
    // counts its messages from zero.
    QuantityManager::Instance()->AddListener(&listener);
  }
  void TearDown() override
  {
    listener.StopListening();
    QuantityManager::Instance()->ResetToDefaults();
  }

  QuantityManager& manager = *QuantityManager::Instance();
  QuantityListener listener;
};

} // namespace

TEST_F(QuantityManagerTest, StartsWithLengthInMillimetresAndFontSizeInPoints)
{
  EXPECT_EQ(GetLengthQuantityName(), "Length");
  EXPECT_EQ(GetFontSizeQuantityName(), "FontSize");
  EXPECT_EQ(manager.GetUnit("Length"), GetMillimeterUnit());
  EXPECT_EQ(manager.GetPrecision("Length"), 2);
  EXPECT_EQ(manager.GetUnit("FontSize"), GetPointUnit());
  EXPECT_EQ(manager.GetPrecision("FontSize"), 2);
  EXPECT_FALSE(manager.IsKnownQuantity("Weight"));
  // An unknown quantity answers with an empty Unit and -1, which stays distinct from a stored
  // precision of 0.
  EXPECT_EQ(manager.GetUnit("Weight"), Unit());
  EXPECT_EQ(manager.GetPrecision("Weight"), -1);
}

TEST_F(QuantityManagerTest, ChangeSendsOneMessageNamingTheQuantityAfterItIsStored)
{
  manager.SetUnit(GetLengthQuantityName(), GetInchUnit(), 4);
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0].name, "Length");
  EXPECT_EQ(listener.heard[0].unit, GetInchUnit());
  EXPECT_EQ(listener.heard[0].precision, 4);
  EXPECT_EQ(manager.GetUnit("FontSize"), GetPointUnit());

  // The same setting again is no change.
  manager.SetUnit(GetLengthQuantityName(), GetInchUnit(), 4);
  EXPECT_EQ(listener.heard.size(), 1u);

  // Only the precision moves, from 4 to 3; the inch set earlier must survive.
  manager.SetPrecision(GetLengthQuantityName(), 3);
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[1].unit, GetInchUnit());
  EXPECT_EQ(listener.heard[1].precision, 3);

  // A new quantity is a change too.
  manager.SetUnit("Resolution", GetPixelsPerInchUnit(), 0);
  ASSERT_EQ(listener.heard.size(), 3u);
  EXPECT_EQ(listener.heard[2].name, "Resolution");
  EXPECT_TRUE(manager.IsKnownQuantity("Resolution"));
}

TEST_F(QuantityManagerTest, ResetAnnouncesEveryQuantityItChanges)
{
  manager.SetUnit("FontSize", GetMillimeterUnit(), 1);
  manager.SetUnit("Resolution", GetPixelsPerInchUnit(), 0);
  // Drops the two messages of the setup above, so the indexes below count from the reset.
  listener.heard.clear();

  manager.ResetToDefaults();
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[0].name, "FontSize");
  EXPECT_EQ(listener.heard[0].unit, GetPointUnit());
  // Resolution has no default, so the reset removes it and the listener already gets the empty
  // Unit. Length never left its default and is not announced, hence two messages and not three.
  EXPECT_EQ(listener.heard[1].name, "Resolution");
  EXPECT_EQ(listener.heard[1].unit, Unit());
  EXPECT_FALSE(manager.IsKnownQuantity("Resolution"));
}

TEST_F(QuantityManagerTest, ListenerMayChangeAnotherQuantityWhileHearing)
{
  struct Follower : Listener {
    bool ListenToMessageSelf(const Broadcaster*, unsigned long, BroadcastParameter* parameter) override
    {
      auto* named = dynamic_cast<BroadcastSingleParameter<std::string>*>(parameter);
      // The name check ends the recursion: this call sends a message for FontSize while Length is
      // still being announced, and the follower must not react to that one.
      if (named && named->GetValue() == "Length")
        QuantityManager::Instance()->SetUnit("FontSize", QuantityManager::Instance()->GetUnit("Length"), 1);
      return true;
    }
  } follower;
  manager.AddListener(&follower);
  manager.SetUnit("Length", GetCentimeterUnit(), 3);
  manager.RemoveListener(&follower);
  EXPECT_EQ(manager.GetUnit("FontSize"), GetCentimeterUnit());
  // The nested change must neither get lost nor be heard ahead of the change that caused it.
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[0].name, "Length");
  EXPECT_EQ(listener.heard[1].name, "FontSize");
}
