// The action-list loader, given the input as an action-list file. The registered kinds are the
// small test activities, one of which stores a parameter of every type code.
#include "FuzzSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/StepComparison.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "ProcessorSetupUI/Tests/ProcessorSetupTestSupport.h"
#include "VelXml/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string folder = [] {
    Xml::Message::InstallMessageHandler(Fuzz::DropMessage);
    ProcessorSetupTest::RegisterTestActivities();
    return Fuzz::ScratchFolder();
  }();
  const auto file = VelSys::FileSpec::FromPath(folder + "/list.pal");
  Fuzz::WriteInputFile(file.GetPath(), data, size);

  std::optional<WorkflowStepList> steps = ActionListFile::Load(file);
  if (!steps)
    return 0;
  // Every step that was loaded opens for editing, as selecting it in the window does. What the
  // rebuild keeps of the step read is stable: a second rebuild writes the same element.
  for (const auto& step : *steps) {
    const std::unique_ptr<Xml::Element> read = step->GetXml()->clone();
    step->StartEditing();
    step->SaveXml();
    const std::unique_ptr<Xml::Element> rebuilt = step->GetXml()->clone();
    CompareRebuiltStep(*read, *rebuilt);
    step->SaveXml();
    FUZZ_CHECK(step->GetXml()->equals(*rebuilt));
    step->StopEditing();
  }
  // What was loaded saves, and the saved file loads the same number of steps.
  const auto saved = VelSys::FileSpec::FromPath(folder + "/saved.pal");
  const ActionListSaveResult result = ActionListFile::Save(*steps, saved);
  FUZZ_CHECK(result.saved);
  const std::optional<WorkflowStepList> again = ActionListFile::Load(saved);
  FUZZ_CHECK(again && again->size() == steps->size());
  return 0;
}
