#pragma once
// Small activities and helpers for the step and action-list tests. The activity registry
// lives for the whole process, so every fixture registers the same kinds (a second
// registration is refused and changes nothing) and no case relies on another's state.
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "StepKernel/StepKernel.h"
#include "StepKernel/Tests/StepKernelTestSupport.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelXml/Element.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ProcessorSetupTest {

using VelSys::FourCC;

// One parameter of every type code the framework stores, the list and composed forms included.
using StepKernelTest::EveryTypeActivity;
using StepKernelTest::Parse;

// Two integers: a small kind beside the large one.
class PlainActivity : public StepKernel::Activity {
public:
  static constexpr unsigned kID = FourCC("tPln");

  PlainActivity() : Activity(kID, "Plain", 0)
  {
    GetParameters().push_back(new ActivityParameter(0, FourCC("PlnA"), &mA, "A"));
    GetParameters().push_back(new ActivityParameter(0, FourCC("PlnB"), &mB, "B"));
    SetupDefaults(nullptr);
  }
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mA = 10;
    mB = 20;
  }
  int32_t mA = 0;
  int32_t mB = 0;
};

// Registered as a prototype without a creator: a step of it cannot be edited.
class UncreatableActivity : public StepKernel::Activity {
public:
  static constexpr unsigned kID = FourCC("tNoC");
  UncreatableActivity() : Activity(kID, "Uncreatable", 0) {}
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
};

inline void RegisterTestActivities()
{
  static const bool registered = [] {
    StepKernel::Activity::RegisterActivity(new EveryTypeActivity);
    StepKernel::Activity::RegisterActivityCreator(EveryTypeActivity::kID, &StepKernel::CreateActivity<EveryTypeActivity>);
    StepKernel::Activity::RegisterActivity(new PlainActivity);
    StepKernel::Activity::RegisterActivityCreator(PlainActivity::kID, &StepKernel::CreateActivity<PlainActivity>);
    StepKernel::Activity::RegisterActivity(new UncreatableActivity);
    return true;
  }();
  (void)registered;
}

inline StepKernel::Activity* Prototype(unsigned id)
{
  return StepKernel::Activity::FindActivity(id);
}

inline std::string Attribute(const Xml::Element* element, const char* name)
{
  const auto* value = element ? element->getAttributeValue(name) : nullptr;
  return value ? value->toString() : std::string("<none>");
}

// A folder of its own for each case, removed afterwards (permissions restored first).
class TempFolder : public VelSysTesting::TemporaryFolder {
public:
  ~TempFolder()
  {
    std::error_code ignored;
    std::filesystem::permissions(Path(), std::filesystem::perms::owner_all, ignored);
  }
  VelSys::FileSpec File(const std::string& name) const { return VelSys::FileSpec::FromPath(*this / name); }
};

inline std::string ReadBytes(const VelSys::FileSpec& file)
{
  return VelSysTesting::ReadBytes(file.GetPath());
}

inline void WriteBytes(const VelSys::FileSpec& file, const std::string& bytes)
{
  VelSysTesting::WriteBytes(file.GetPath(), bytes);
}

} // namespace ProcessorSetupTest
