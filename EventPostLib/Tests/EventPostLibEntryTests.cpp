#include "EventPostLib/EventBrokerClient.h"
#include "EventPostLib/Private/Source/EventPostLibInit.h"

#include <gtest/gtest.h>

namespace {
int calls = 0;
bool answer = false;
bool CountingInitializer() {
  ++calls;
  return answer;
}
} // namespace

// The entry function's flag lives as long as the process, so this is the only case here.
TEST(EventPostLibEntry, InitialisesTheTypeLibraryOnceAndRetriesAfterAFailure) {
  const auto previous = eventpostlib::detail::SetTypeLibraryInitializer(&CountingInitializer);
  EXPECT_FALSE(__QM_INITIALIZATION_FUNCTION_EventPostLib__());
  EXPECT_EQ(calls, 1);
  answer = true;
  EXPECT_TRUE(__QM_INITIALIZATION_FUNCTION_EventPostLib__());
  EXPECT_TRUE(__QM_INITIALIZATION_FUNCTION_EventPostLib__());
  EXPECT_EQ(calls, 2);
  eventpostlib::detail::SetTypeLibraryInitializer(previous);
}
