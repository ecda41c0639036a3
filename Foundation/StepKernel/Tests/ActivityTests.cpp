#include "StepKernelTestSupport.h"

#include <gtest/gtest.h>

using namespace StepKernelTest;

namespace {

// Activities registered by these tests use identifiers of their own: the registry lives as
// long as the process.
template <unsigned Id>
class NumberedActivity : public StepKernel::Activity {
public:
  NumberedActivity() : Activity(Id, "Numbered", 0x8000) {}
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
};

} // namespace

TEST(ActivityRegistry, KeepsOnePrototypeAndOneCreatorPerIdentifier)
{
  constexpr unsigned kId = FourCC("tRg1");
  using First = NumberedActivity<kId>;
  struct Second : First {};

  EXPECT_EQ(StepKernel::Activity::FindActivity(kId), nullptr);
  EXPECT_EQ(StepKernel::Activity::CreateActivity(kId), nullptr);

  auto* prototype = new First();
  EXPECT_TRUE(StepKernel::Activity::RegisterActivity(prototype));
  EXPECT_TRUE(StepKernel::Activity::RegisterActivityCreator(kId, &StepKernel::CreateActivity<First>));
  // Later registrations of the identifier are refused; the first ones stay.
  EXPECT_FALSE(StepKernel::Activity::RegisterActivity(new Second()));
  EXPECT_FALSE(StepKernel::Activity::RegisterActivityCreator(kId, &StepKernel::CreateActivity<Second>));

  EXPECT_EQ(StepKernel::Activity::FindActivity(kId), prototype);
  std::unique_ptr<StepKernel::Activity> made(StepKernel::Activity::CreateActivity(kId));
  ASSERT_TRUE(made);
  EXPECT_NE(made.get(), prototype);
  EXPECT_NE(dynamic_cast<First*>(made.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Second*>(made.get()), nullptr);
  EXPECT_EQ(made->GetActivityID(), kId);
  EXPECT_EQ(made->GetFlags(), 0x8000u);

  EXPECT_EQ(StepKernel::Activity::FindActivity(FourCC("tRg?")), nullptr);
  EXPECT_EQ(StepKernel::Activity::CreateActivity(FourCC("tRg?")), nullptr);
}

TEST(Activity, DefaultsOfTheBaseAnswerAsTheEditorExpects)
{
  NumberedActivity<FourCC("tDf1")> activity;
  EXPECT_EQ(activity.RunActivity(nullptr, nullptr), 1);
  EXPECT_EQ(activity.CreateActivityPane(nullptr, nullptr), nullptr);
  EXPECT_TRUE(activity.HasEditor());
  EXPECT_EQ(activity.GetDescription(), u"Numbered");
  std::string name;
  activity.getDescription(name);
  EXPECT_EQ(name, "Numbered");
}

TEST(Activity, SetupDefaultsHandsTheRecordToTheActivity)
{
  EveryTypeActivity activity;
  activity.mInteger = 50;
  StepKernel::actdefaultpartyp defaults;
  defaults.newStep = true;
  activity.SetupDefaults(&defaults);
  EXPECT_EQ(activity.mInteger, 1);
  EXPECT_TRUE(activity.mLastDefaultsWasNew);
  activity.SetupDefaults(nullptr);
  EXPECT_FALSE(activity.mLastDefaultsWasNew);
}

TEST(Activity, DirtySignalFiresAfterTheChangeWithTheNewState)
{
  EveryTypeActivity activity;
  std::vector<std::pair<bool, bool>> seen; // (signalled state, state read in the slot)
  auto connection = activity.ConnectDirtySignal([&](bool dirty) { seen.emplace_back(dirty, activity.IsActivityDirty()); });
  activity.SetActivityDirty(true);
  activity.SetActivityDirty(true);
  activity.SetActivityDirty(false);
  const std::vector<std::pair<bool, bool>> expected{{true, true}, {true, true}, {false, false}};
  EXPECT_EQ(seen, expected);
  connection.disconnect();
  activity.SetActivityDirty(true);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(PublicParameterList, SignalsAfterEachChangeAndMirrorsTheDeclaredParameter)
{
  EveryTypeActivity activity;
  auto& publics = activity.GetPublicParameterList();
  std::vector<std::size_t> counts;
  publics.ConnectChangeSignal([&] { counts.push_back(publics.Count()); });

  publics.SetPublic(FourCC("Cin1"), 0, true); // inside the composed parameter
  publics.SetPublic(FourCC("Cin1"), 0, true); // no change
  publics.SetPublic(FourCC("none"), 0, true); // no declared parameter: the list alone
  publics.SetPublic(FourCC("Cin1"), 0, false);
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 1}));

  publics.SetPublic(FourCC("Cin2"), 0, true);
  EXPECT_TRUE(StepKernel::FindParameterRecursively(activity.GetParameters(), FourCC("Cin2"), true)->IsPublic(0));
  EXPECT_FALSE(StepKernel::FindParameterRecursively(activity.GetParameters(), FourCC("Cin1"), true)->IsPublic(0));
  EXPECT_TRUE(publics.IsPublic(FourCC("none"), 0));

  // The public state of a nested parameter is stored with it and read back.
  EveryTypeActivity read;
  read.ReadPropertiesFromXML(ThroughText(*StepElement(activity)).get());
  EXPECT_TRUE(read.GetPublicParameterList().IsPublic(FourCC("Cin2"), 0));
  EXPECT_EQ(read.GetPublicParameterList().Count(), 1u);
}

TEST(FindParameter, FindsTopLevelRecordsAndRecursivelyAlsoComposedOnes)
{
  EveryTypeActivity activity;
  const auto& parameters = activity.GetParameters();
  ASSERT_NE(StepKernel::FindParameter(parameters, FourCC("Dbl2")), nullptr);
  EXPECT_EQ(StepKernel::FindParameter(parameters, FourCC("Dbl2"))->GetName(), "Double");
  EXPECT_EQ(StepKernel::FindParameter(parameters, FourCC("Cin1")), nullptr);
  EXPECT_EQ(StepKernel::FindParameterRecursively(parameters, FourCC("Cin1"), false), nullptr);
  const StepKernel::ActivityParameter* nested = StepKernel::FindParameterRecursively(parameters, FourCC("Cin1"), true);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->GetInteger(), &activity.mComposed.mInner);
  EXPECT_EQ(StepKernel::FindParameterRecursively(parameters, FourCC("none"), true), nullptr);
}

TEST(ActivityParameter, AMemberThatDoesNotFitTheTypeCodeMakesAnInertRecord)
{
  int32_t integer = 3;
  double real = 0;
  const StepKernel::ActivityParameter wrongKind(2, FourCC("wrng"), &integer, "Wrong");
  const StepKernel::ActivityParameter unknownCode(5, FourCC("unkn"), &integer, "Unknown");
  const StepKernel::ActivityParameter fits(4098, FourCC("fits"), &real, "Fits");
  EXPECT_FALSE(wrongKind.IsValid());
  EXPECT_FALSE(unknownCode.IsValid());
  EXPECT_TRUE(fits.IsValid());

  StepKernel::ActivityParameterList list;
  list.push_back(new StepKernel::ActivityParameter(2, FourCC("wrng"), &integer, "Wrong"));
  Xml::Element step("pws.activity");
  StepKernel::ConvertParametersToXML(list, step);
  EXPECT_EQ(step.getChildCount(), 0u);
}
