#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "FrameworkTestSupport.h"
#include "StepKernel/ActivityParameter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using FrameworkTest::HostActivity;
using VelSys::FourCC;

int32_t gValue = 7;

TEST(ProcessorActivity, PassesIdentifierNameAndFlagsToTheFramework)
{
  HostActivity activity(nullptr, static_cast<int>(FourCC("PSOu")), "PrintToFile", 0x8000);
  EXPECT_EQ(activity.GetActivityID(), FourCC("PSOu"));
  EXPECT_EQ(activity.GetName(), "PrintToFile");
  EXPECT_EQ(activity.GetFlags(), 0x8000u);
  // The operator reads the kind's name from the action-name table; the stored name stays.
  EXPECT_EQ(activity.GetDescription(), u"PostScript Output");
}

TEST(ProcessorActivity, RunDoesNothingAndAnswersOne)
{
  HostActivity activity([](StepKernel::ActivityParameterList& list) {
    list.push_back(new ActivityParameter(0, FourCC("Valu"), &gValue, "Value"));
  });
  int dirtySignals = 0;
  activity.ConnectDirtySignal([&](bool) { ++dirtySignals; });
  EXPECT_EQ(activity.RunActivity(nullptr, nullptr), 1);
  EXPECT_EQ(gValue, 7);
  EXPECT_EQ(activity.GetParameters().size(), 1u);
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(dirtySignals, 0);
  EXPECT_EQ(activity.defaultsCalls, 0);
}

TEST(ProcessorActivity, HasAnEditorButNoPaneUnlessTheKindGivesOne)
{
  HostActivity activity(nullptr);
  EXPECT_TRUE(activity.HasEditor());
  EXPECT_EQ(activity.CreateActivityPane(nullptr, nullptr), nullptr);
}

TEST(ProcessorActivity, SetupDefaultsReachesTheKind)
{
  HostActivity activity(nullptr);
  activity.SetupDefaults(nullptr);
  EXPECT_EQ(activity.defaultsCalls, 1);
}

class RegisteredTestActivity : public PagoraProcessor::ProcessorActivity {
public:
  RegisteredTestActivity() : ProcessorActivity(static_cast<int>(FourCC("tReg")), "TestKind", 0x80) {}
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
};

TEST(ActivityRegistration, RegistersOnePrototypeAndACreatorOfNewInstances)
{
  PagoraProcessor::RegisterProcessorActivity<RegisteredTestActivity>();
  const auto& order = PagoraProcessor::RegisteredActivityOrder();
  ASSERT_EQ(std::count(order.begin(), order.end(), FourCC("tReg")), 1);

  StepKernel::Activity* prototype = StepKernel::Activity::FindActivity(FourCC("tReg"));
  ASSERT_NE(prototype, nullptr);
  EXPECT_NE(dynamic_cast<RegisteredTestActivity*>(prototype), nullptr);
  std::unique_ptr<StepKernel::Activity> created(StepKernel::Activity::CreateActivity(FourCC("tReg")));
  ASSERT_NE(created, nullptr);
  EXPECT_NE(created.get(), prototype);
  EXPECT_NE(dynamic_cast<RegisteredTestActivity*>(created.get()), nullptr);
  EXPECT_EQ(created->GetFlags(), 0x80u);

  // A second registration of the same kind is refused and leaves the first prototype.
  PagoraProcessor::RegisterProcessorActivity<RegisteredTestActivity>();
  EXPECT_EQ(StepKernel::Activity::FindActivity(FourCC("tReg")), prototype);
  EXPECT_EQ(std::count(order.begin(), order.end(), FourCC("tReg")), 1);
}

} // namespace
