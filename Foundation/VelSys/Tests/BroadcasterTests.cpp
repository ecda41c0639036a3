#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using VelSys::BroadcastParameter;
using VelSys::BroadcastSingleParameter;
using VelSys::Broadcaster;
using VelSys::FourCC;
using VelSys::Listener;

namespace {

// Records what it hears in a shared log and runs an optional action on each message.
class RecordingListener : public Listener {
public:
  RecordingListener(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}

  bool ListenToMessageSelf(const Broadcaster* sender, unsigned long message, BroadcastParameter* parameter) override
  {
    lastSender = sender;
    lastMessage = message;
    lastParameter = parameter;
    mLog.push_back(mName);
    if (onMessage)
      onMessage();
    return true;
  }

  std::function<void()> onMessage;
  const Broadcaster* lastSender = nullptr;
  unsigned long lastMessage = 0;
  BroadcastParameter* lastParameter = nullptr;

private:
  std::string mName;
  std::vector<std::string>& mLog;
};

using Log = std::vector<std::string>;

} // namespace

TEST(Broadcaster, DeliversTheMessageToEveryListenerInRegistrationOrder)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log), b("b", log), c("c", log);
  broadcaster.AddListener(&b);
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&c);

  BroadcastSingleParameter<int> parameter(42);
  broadcaster.DoSendMessage(FourCC("modc"), &parameter);

  EXPECT_EQ(log, (Log{"b", "a", "c"}));
  EXPECT_EQ(a.lastSender, &broadcaster);
  EXPECT_EQ(a.lastMessage, FourCC("modc"));
  auto* received = dynamic_cast<BroadcastSingleParameter<int>*>(a.lastParameter);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->GetValue(), 42);
}

TEST(Broadcaster, KeepsOneRegistrationPerListenerAndIgnoresNull)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log);
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&a);
  broadcaster.AddListener(nullptr);
  EXPECT_TRUE(broadcaster.IsListener(&a));
  EXPECT_EQ(broadcaster.GetNumberOfListeners(), 1u);

  broadcaster.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"a"}));

  broadcaster.RemoveListener(&a);
  broadcaster.RemoveListener(&a);
  EXPECT_FALSE(broadcaster.IsListener(&a));
  EXPECT_FALSE(a.IsListeningTo(&broadcaster));
  broadcaster.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"a"}));
}

TEST(Broadcaster, ListenerThatRemovesItselfHearsNoMoreButOthersStillHear)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log), b("b", log), c("c", log);
  for (auto* listener : {&a, &b, &c})
    broadcaster.AddListener(listener);
  b.onMessage = [&] { broadcaster.RemoveListener(&b); };

  broadcaster.DoSendMessage(FourCC("modc"));
  broadcaster.DoSendMessage(FourCC("modc"));

  EXPECT_EQ(log, (Log{"a", "b", "c", "a", "c"}));
  EXPECT_EQ(broadcaster.GetNumberOfListeners(), 2u);
}

TEST(Broadcaster, ListenerRemovedByAnEarlierOneMissesTheMessageInProgress)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log), b("b", log), c("c", log);
  for (auto* listener : {&a, &b, &c})
    broadcaster.AddListener(listener);
  a.onMessage = [&] { broadcaster.RemoveListener(&c); };

  broadcaster.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"a", "b"}));
}

TEST(Broadcaster, ListenerDestroyedDuringABroadcastGetsNothingMore)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log);
  auto doomed = std::make_unique<RecordingListener>("doomed", log);
  RecordingListener c("c", log);
  broadcaster.AddListener(&a);
  broadcaster.AddListener(doomed.get());
  broadcaster.AddListener(&c);
  a.onMessage = [&] { doomed.reset(); };

  broadcaster.DoSendMessage(FourCC("modc")); // AddressSanitizer reports a use of the dead one
  EXPECT_EQ(log, (Log{"a", "c"}));
  EXPECT_EQ(broadcaster.GetNumberOfListeners(), 2u);
}

TEST(Broadcaster, ListenerAddedDuringABroadcastHearsOnlyLaterMessages)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log), late("late", log);
  broadcaster.AddListener(&a);
  a.onMessage = [&] { broadcaster.AddListener(&late); };

  broadcaster.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"a"}));
  broadcaster.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"a", "a", "late"}));
}

TEST(Broadcaster, ListenerRemovedAndAddedAgainDuringABroadcastWaitsForTheNextMessage)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log), b("b", log);
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  bool done = false;
  a.onMessage = [&] {
    if (std::exchange(done, true))
      return;
    broadcaster.RemoveListener(&b);
    broadcaster.AddListener(&b);
  };

  broadcaster.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"a"}));
  broadcaster.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"a", "a", "b"}));
}

TEST(Broadcaster, ListenerMayDestroyTheBroadcasterDuringABroadcast)
{
  Log log;
  auto broadcaster = std::make_unique<Broadcaster>();
  RecordingListener a("a", log), b("b", log);
  broadcaster->AddListener(&a);
  broadcaster->AddListener(&b);
  const Broadcaster* address = broadcaster.get();
  a.onMessage = [&] { broadcaster.reset(); };

  broadcaster->DoSendMessage(FourCC("modd"));

  EXPECT_EQ(log, (Log{"a"}));
  EXPECT_FALSE(a.IsListeningTo(address));
  EXPECT_FALSE(b.IsListeningTo(address));
  // Both listeners were detached: destroying them later touches no dead broadcaster.
  a.StopListening();
  b.StopListening();
}

TEST(Broadcaster, NestedBroadcastsReachEveryListenerAndKeepRemovalsInForce)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log), b("b", log), c("c", log);
  for (auto* listener : {&a, &b, &c})
    broadcaster.AddListener(listener);
  bool aDone = false, cDone = false;
  a.onMessage = [&] {
    if (std::exchange(aDone, true))
      return;
    broadcaster.DoSendMessage(FourCC("in  ")); // a, b, c hear it
    broadcaster.RemoveListener(&b);
  };
  c.onMessage = [&] {
    if (!std::exchange(cDone, true))
      broadcaster.RemoveListener(&a); // inside the nested delivery
  };

  broadcaster.DoSendMessage(FourCC("out "));
  EXPECT_EQ(log, (Log{"a", "a", "b", "c", "c"}));
  EXPECT_FALSE(broadcaster.IsListener(&a));
  EXPECT_FALSE(broadcaster.IsListener(&b));
  EXPECT_EQ(broadcaster.GetNumberOfListeners(), 1u);
}

TEST(Broadcaster, ListenerThatThrowsLeavesTheBroadcasterUsable)
{
  Log log;
  Broadcaster broadcaster;
  RecordingListener a("a", log), b("b", log);
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  a.onMessage = [&] {
    broadcaster.RemoveListener(&a);
    throw std::runtime_error("refused");
  };

  EXPECT_THROW(broadcaster.DoSendMessage(FourCC("modc")), std::runtime_error);
  broadcaster.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"a", "b"}));
  EXPECT_EQ(broadcaster.GetNumberOfListeners(), 1u);
}

TEST(Broadcaster, DestructionDetachesListenersAndBroadcastersFromEachOther)
{
  Log log;
  RecordingListener survivor("survivor", log);
  Broadcaster keeper;
  {
    Broadcaster shortLived;
    shortLived.AddListener(&survivor);
    keeper.AddListener(&survivor);
    EXPECT_TRUE(survivor.IsListeningTo(&shortLived));
  }
  EXPECT_TRUE(survivor.IsListeningTo(&keeper));
  {
    RecordingListener shortListener("short", log);
    keeper.AddListener(&shortListener);
  }
  EXPECT_EQ(keeper.GetNumberOfListeners(), 1u);
  keeper.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(log, (Log{"survivor"}));
}

TEST(Listener, StopListeningEndsEveryRegistration)
{
  Log log;
  Broadcaster first, second;
  RecordingListener a("a", log);
  first.AddListener(&a);
  second.AddListener(&a);
  a.StopListening();
  EXPECT_FALSE(first.IsListener(&a));
  EXPECT_FALSE(second.IsListener(&a));
  first.DoSendMessage(FourCC("modc"));
  second.DoSendMessage(FourCC("modc"));
  EXPECT_TRUE(log.empty());
}

TEST(Broadcaster, CopiesStartWithoutListeners)
{
  Log log;
  Broadcaster original;
  RecordingListener a("a", log);
  original.AddListener(&a);
  Broadcaster copy(original);
  Listener listenerCopy(a);
  EXPECT_EQ(copy.GetNumberOfListeners(), 0u);
  EXPECT_FALSE(listenerCopy.IsListeningTo(&original));
  copy = original;
  EXPECT_EQ(copy.GetNumberOfListeners(), 0u);
  EXPECT_TRUE(original.IsListener(&a));
}
