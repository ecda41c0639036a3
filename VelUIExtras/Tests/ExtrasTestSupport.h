#pragma once
// The recording factory and an application whose main loop counts as running; the test's own
// thread stands for the main thread and delivers posted events when told.
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace VelUIExtrasTest {

class ExtrasTest : public testing::Test {
protected:
  ExtrasTest()
  {
    VelUI::VelUIImpFactory::SetInstance(&factory);
    application = std::make_unique<VelUI::VelUIApplication>();
    application->RunPre();
  }
  ~ExtrasTest() override
  {
    EndLoop();
    application.reset();
    VelUI::VelUIImpFactory::SetInstance(nullptr);
  }

  VelUI::VelUIRecordingApplicationImp& Loop() const
  {
    return dynamic_cast<VelUI::VelUIRecordingApplicationImp&>(*application->GetImp());
  }
  int Deliver() { return Loop().DeliverPostedEvents(); }
  bool DeliverUntil(const std::function<bool()>& done, int milliseconds = 600000)
  {
    return Loop().DeliverPostedEventsUntil(done, std::chrono::milliseconds(milliseconds));
  }
  // The loop's end: what is still posted is delivered, then the loop no longer runs.
  void EndLoop()
  {
    if (!ended) {
      ended = true;
      application->RunPost();
    }
  }

  VelUI::VelUIRecordingImpFactory factory;
  std::unique_ptr<VelUI::VelUIApplication> application;
  bool ended = false;
};

using VelSysTesting::TemporaryFolder;

// The folder's entries in name order.
inline std::vector<std::string> SortedEntries(const TemporaryFolder& folder)
{
  std::vector<std::string> names = folder.Entries();
  std::sort(names.begin(), names.end());
  return names;
}

inline void WriteFile(const std::string& path, const std::string& content) { VelSysTesting::WriteBytes(path, content); }
inline std::string ReadFile(const std::string& path) { return VelSysTesting::ReadBytes(path); }

} // namespace VelUIExtrasTest
