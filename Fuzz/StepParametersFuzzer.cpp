// Reading a step's stored parameters and value trees, as the action-list loader does for each
// step: the input is parsed as XML and its root read as the step element of an activity that
// declares a parameter of every type code.
#include "FuzzSupport.h"

#include "StepKernel/Tests/StepKernelTestSupport.h"
#include "VelXml/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool installed = (Xml::Message::InstallMessageHandler(Fuzz::DropMessage), true);
  (void)installed;

  std::unique_ptr<Xml::Element> step = StepKernelTest::Parse(std::string(Fuzz::AsText(data, size)));
  if (!step)
    return 0;

  StepKernelTest::EveryTypeActivity activity;
  activity.ReadPropertiesFromXML(step.get());

  PWSDatum datum;
  StepKernel::ReadPWSDatumFromXml(*step, datum);
  PWSList list;
  StepKernel::ImportPWSList(*step, list);
  for (const Xml::Element& child : step->childElements()) {
    PWSDatum childDatum;
    if (StepKernel::ReadPWSDatumFromXml(child, childDatum)) {
      // A value tree that was read is written and read back the same.
      Xml::Element written("Preference");
      StepKernel::WritePWSDatumToXml(written, childDatum);
      PWSDatum again;
      FUZZ_CHECK(StepKernel::ReadPWSDatumFromXml(written, again));
      FUZZ_CHECK(again == childDatum);
    }
  }

  // What was read is saved again and must read back.
  std::unique_ptr<Xml::Element> saved = StepKernelTest::ThroughText(*StepKernelTest::StepElement(activity));
  FUZZ_CHECK(saved);
  StepKernelTest::EveryTypeActivity reread;
  reread.ReadPropertiesFromXML(saved.get());
  return 0;
}
