/*
 * Pins down how the registered factory is made, replaced and forgotten. Instance returns the
 * registered factory or, when there is none, has the default maker build one; SetInstance swaps
 * the registration without deleting anything, and a factory's destruction takes it out of the
 * registration and the live count. Both are shared by the whole process, so each test must destroy
 * the factories it obtains, or the counts in the next one are off.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include <stdexcept>

using namespace VelUI;
using namespace VelUITest;

namespace {

// Makes the recording factory the default one and leaves no factory behind.
class ImpFactoryTest : public testing::Test {
protected:
  ImpFactoryTest()
  {
    // Remembers the maker found here, so that tests outside this fixture get it back.
    mFormerMaker = VelUIImpFactory::GetDefaultFactoryMaker();
    VelUIImpFactory::SetDefaultFactoryMaker(&VelUIRecordingImpFactory::Make);
  }
  ~ImpFactoryTest() override
  {
    // Runs after the test body's locals are gone.
    VelUIImpFactory::SetInstance(nullptr);
    VelUIImpFactory::SetDefaultFactoryMaker(mFormerMaker);
  }

private:
  VelUIImpFactory::DefaultFactoryMaker mFormerMaker;
};

} // namespace

TEST_F(ImpFactoryTest, MakesOneDefaultFactoryOnFirstUse)
{
  // Requires that earlier tests left no live factory; the later counts build on this zero.
  ASSERT_EQ(VelUIImpFactory::GetCount(), 0);
  // Instance hands out a plain pointer and the registration does not own it, so the test takes
  // over deletion.
  std::unique_ptr<VelUIImpFactory> made(VelUIImpFactory::Instance());
  EXPECT_EQ(VelUIImpFactory::Instance(), made.get());
  EXPECT_EQ(VelUIImpFactory::GetCount(), 1);
  EXPECT_NE(dynamic_cast<VelUIRecordingImpFactory*>(made.get()), nullptr);
}

TEST_F(ImpFactoryTest, AnInstalledFactoryReplacesTheDefaultWithoutDestroyingIt)
{
  std::unique_ptr<VelUIImpFactory> made(VelUIImpFactory::Instance());
  VelUIRecordingImpFactory custom;
  VelUIImpFactory::SetInstance(&custom);
  EXPECT_EQ(VelUIImpFactory::Instance(), &custom);
  // Counts live factories, not registered ones: the default one and custom.
  EXPECT_EQ(VelUIImpFactory::GetCount(), 2);

  // Installing nothing makes the next use make a new default factory.
  VelUIImpFactory::SetInstance(nullptr);
  std::unique_ptr<VelUIImpFactory> second(VelUIImpFactory::Instance());
  EXPECT_NE(second.get(), made.get());
  EXPECT_NE(second.get(), &custom);
  // made, custom and second are all still alive.
  EXPECT_EQ(VelUIImpFactory::GetCount(), 3);
}

TEST_F(ImpFactoryTest, DestroyingTheLastFactoryClearsTheRegistration)
{
  VelUIImpFactory* first = VelUIImpFactory::Instance();
  delete first;
  EXPECT_EQ(VelUIImpFactory::GetCount(), 0);
  // A stale registration would return the deleted factory here; the count of 1 shows a new one was
  // built.
  std::unique_ptr<VelUIImpFactory> next(VelUIImpFactory::Instance());
  EXPECT_EQ(VelUIImpFactory::GetCount(), 1);
}

TEST_F(ImpFactoryTest, DestroyingTheRegisteredFactoryNeverLeavesItRegistered)
{
  // Keeps one factory alive throughout, so the registered one is not the last to go and its own
  // destructor must clear the registration. The final count of 2 is keeper and next.
  VelUIRecordingImpFactory keeper;
  {
    VelUIRecordingImpFactory registered;
    VelUIImpFactory::SetInstance(&registered);
  }
  std::unique_ptr<VelUIImpFactory> next(VelUIImpFactory::Instance());
  EXPECT_NE(next.get(), &keeper);
  EXPECT_EQ(VelUIImpFactory::GetCount(), 2);
}

TEST_F(ImpFactoryTest, RefusesToGuessWhenNoPlatformFactoryIsInstalled)
{
  // With no maker Instance throws instead of returning null, and the failed attempt leaves the
  // count at 0.
  VelUIImpFactory::SetDefaultFactoryMaker(nullptr);
  EXPECT_THROW(VelUIImpFactory::Instance(), std::logic_error);
  EXPECT_EQ(VelUIImpFactory::GetCount(), 0);
}

TEST_F(ApplicationTest, TheApplicationGetsItsHalfFromTheInstalledFactory)
{
  ASSERT_EQ(factory.CountCreations("CreateApplicationImp"), 1);
  EXPECT_EQ(factory.creations[0].object, application.get());
  EXPECT_EQ(factory.creations[0].half, application->GetImp());
  EXPECT_EQ(&application->GetImp()->GetApplication(), application.get());
  EXPECT_EQ(gApplication, application.get());
  application.reset();
  EXPECT_EQ(gApplication, nullptr);
}

TEST(VelUIRecordingImpFactory, RecordsWhatItMakes)
{
  Log log;
  VelUIRecordingImpFactory factory;
  VelUIImpFactory::SetInstance(&factory); // the window's own halves; destroying the factory unregisters it
  TestWindow window("window", log);
  // Drops the entries from the window's construction, so the indexes below start at the halves
  // requested here.
  factory.creations.clear();
  std::unique_ptr<VelUIWindowImp> windowHalf = factory.CreateWindowImp(&window);
  std::unique_ptr<VelUIWindowImp> preferencesHalf = factory.CreatePreferencesWindowImp(&window);
  std::unique_ptr<VelUIDragManagerImp> dragHalf = factory.CreateDragManagerImp();
  EXPECT_EQ(&windowHalf->GetWindow(), &window);
  // The preferences half is cast to the same recording type as a window's; the stored operation
  // name tells which call made it.
  EXPECT_EQ(static_cast<VelUIRecordingWindowImp&>(*preferencesHalf).operation, "CreatePreferencesWindowImp");
  dragHalf->RegisterDropTarget(nullptr);
  EXPECT_EQ(static_cast<VelUIRecordingDragManagerImp&>(*dragHalf).registered.size(), 1u);

  ASSERT_EQ(factory.creations.size(), 3u);
  EXPECT_EQ(factory.creations[0].operation, "CreateWindowImp");
  EXPECT_EQ(factory.creations[0].half, windowHalf.get());
  EXPECT_EQ(factory.CountCreations("CreateDragManagerImp"), 1);
}
