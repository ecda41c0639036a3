#pragma once
// Helpers of the trapping tests: what the trapping-pair model reports.
#include "VelGenLib/Messages.h"
#include "VelSys/Debug.h"
#include "VelSys/Uni16String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TrappingTest {

// Collects what the model reports to the diagnostic output and to the user.
class Reports {
public:
  Reports()
    : mSink([this](const VelGen::UserMessage& message) {
        user.push_back(VelSys::UTF8FromUni16String(message.text));
        EXPECT_EQ(message.severity, 4);
        EXPECT_EQ(message.volatility, 1);
      })
  {
    VelSys::setDebugHandler([](void* self, const char* text) { static_cast<Reports*>(self)->debug.push_back(text); },
                            this);
  }
  ~Reports() { VelSys::setDebugHandler(nullptr, nullptr); }

  std::vector<std::string> debug;
  std::vector<std::string> user;

private:
  VelGen::ScopedMessageSink mSink;
};

} // namespace TrappingTest
