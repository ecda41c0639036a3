/*
 * Lets four threads ask for the server manager at once and expects one shared instance, then sets
 * a name through it and reads it back.
 */
#include "PanelKitLib/HalixServerManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(HalixServerManager, OneInstanceWhoseNameIsEmptyUntilSet)
{
  std::vector<Halix::ServerManager*> seen(4);
  std::vector<std::thread> threads;
  for (auto& slot : seen)
    threads.emplace_back([&slot] { slot = Halix::ServerManager::Instance(); });
  for (auto& thread : threads)
    thread.join();
  for (auto* instance : seen)
    EXPECT_EQ(instance, seen.front());

  Halix::ServerManager* manager = Halix::ServerManager::Instance();
  EXPECT_EQ(manager->GetOrbelleEngineServer(), "");
  manager->SetOrbelleEngineServer("engine.example");
  EXPECT_EQ(Halix::ServerManager::Instance()->GetOrbelleEngineServer(), "engine.example");
  // The instance outlives this test, so the name is emptied again for whatever runs later.
  manager->SetOrbelleEngineServer(std::string());
}
