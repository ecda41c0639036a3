#pragma once
// Fixtures shared by the tests of the activity base and the settings blocks.
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/ParameterXML.h"
#include "VelSys/FourCharCode.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Element.h"
#include "VelXml/InStream.h"
#include "VelXml/OutStream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FrameworkTest {

// An activity whose constructor lets the test declare parameters, as a real activity's does.
class HostActivity : public PagoraProcessor::ProcessorActivity {
public:
  explicit HostActivity(const std::function<void(StepKernel::ActivityParameterList&)>& declare,
                        int id = static_cast<int>(VelSys::FourCC("Host")), const std::string& name = "Host", int flags = 0)
    : ProcessorActivity(id, name, flags)
  {
    if (declare)
      declare(GetParameters());
  }
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { ++defaultsCalls; }

  int defaultsCalls = 0;
};

// The activity's step element as a file carries it: written as XML text and parsed back.
inline std::unique_ptr<Xml::Element> StoredStep(const StepKernel::Activity& activity, std::string* text = nullptr)
{
  auto step = std::make_unique<Xml::Element>("pws.activity");
  StepKernel::ConvertParametersToXML(activity.GetParameters(), *step);
  Xml::Document document(std::move(step));
  Xml::StringOutStream out;
  document.toStream(out);
  if (text)
    *text = out.GetString();
  Xml::DocumentReader reader;
  if (!reader.parse(Xml::StringInStream(out.GetString())))
    return nullptr;
  return reader.releaseDocument()->releaseRoot();
}

// The "Preference" child of a step with the given key text; null when there is none.
inline const Xml::Element* StoredParameter(const Xml::Element& step, const std::string& key)
{
  for (std::size_t i = 0; i < step.getChildElementCount(); ++i) {
    const Xml::Element* child = step.getChildElement(i);
    const Xml::DataHolder* stored = child->getAttributeValue("Key");
    if (child->getName() == "Preference" && stored && stored->toString() == key)
      return child;
  }
  return nullptr;
}

// What a list says was touched since it was last asked, as a text to compare: "whole", or the
// positions of the items, "1 3" ("" for nothing). The items are first checked against the whole
// list: each written alone (WriteItemToXml) must be the element the whole list writes at its
// place, or the answer names the first that is not.
inline std::string TakeTouchesText(StepKernel::ListProperty& list)
{
  Xml::Element whole("Preference");
  list.SaveToXml(whole, nullptr);
  for (std::size_t i = 0; i < whole.getChildCount(); ++i) {
    const Xml::Element* child = whole.getChild(i)->asElement();
    if (!child || child->getName() != "Preference" || !child->getAttributeValue("Key"))
      continue;
    Xml::Element alone("Preference");
    list.WriteItemToXml(static_cast<int32_t>(i), alone);
    if (!alone.equals(*child))
      return "item " + std::to_string(i) + " written alone differs";
  }
  const StepKernel::ListProperty::Touches touches = list.TakeTouches();
  if (touches.whole)
    return "whole";
  std::string text;
  for (int32_t item : touches.items)
    text += (text.empty() ? "" : " ") + std::to_string(item);
  return text;
}

} // namespace FrameworkTest
