#include "ChromaDuoLib/SelectionChanged.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace ChromaDuoLib::ColorPairs;

namespace {

struct Counter : SelectionChangedListener {
  int calls = 0;
  std::function<void()> onChange;
  void SelectionChanged() override
  {
    ++calls;
    if (onChange)
      onChange();
  }
};

} // namespace

TEST(SelectionChanged, AListenerAddedTwiceIsCalledOnce)
{
  SelectionChangedBroadcaster broadcaster;
  Counter listener;
  broadcaster.AddListener(&listener);
  broadcaster.AddListener(&listener);
  broadcaster.NotifySelectionChanged();
  EXPECT_EQ(listener.calls, 1);

  broadcaster.RemoveListener(&listener);
  broadcaster.NotifySelectionChanged();
  EXPECT_EQ(listener.calls, 1);
  // Never added: nothing changes on either side.
  broadcaster.RemoveListener(&listener);
  SelectionChangedBroadcaster().NotifySelectionChanged();
}

TEST(SelectionChanged, WhicheverSideGoesFirstLeavesTheOtherClean)
{
  Counter kept;
  {
    SelectionChangedBroadcaster broadcaster;
    broadcaster.AddListener(&kept);
    auto gone = std::make_unique<Counter>();
    broadcaster.AddListener(gone.get());
    gone.reset();
    broadcaster.NotifySelectionChanged();
    EXPECT_EQ(kept.calls, 1);
  }
  // The broadcaster is gone: a second one can register the listener, and destroying the
  // listener later touches no stale broadcaster.
  SelectionChangedBroadcaster second;
  second.AddListener(&kept);
  second.NotifySelectionChanged();
  EXPECT_EQ(kept.calls, 2);
}

TEST(SelectionChanged, ListenersMayUnregisterWhileBeingCalled)
{
  SelectionChangedBroadcaster broadcaster;
  Counter first, second, third;
  first.onChange = [&] { broadcaster.RemoveListener(&second); };
  second.onChange = [&] { broadcaster.RemoveListener(&second); };
  broadcaster.AddListener(&first);
  broadcaster.AddListener(&second);
  broadcaster.AddListener(&third);
  broadcaster.NotifySelectionChanged();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(third.calls, 1);
}
