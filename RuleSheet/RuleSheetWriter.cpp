// Writes a rule sheet as its XML file.
#include "RuleSheet/Private/RuleSheetWords.h"
#include "RuleSheet/Private/XercesSession.h"
#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetFile.h"
#include "VelSys/AtomicFile.h"
#include "VelSys/FileSpec.h"
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <locale>
#include <memory>
#include <sstream>

using namespace xercesc;

namespace RuleSheets {
namespace {

using namespace Private;

struct Releaser {
  template <class T> void operator()(T* object) const { object->release(); }
};

template <class Enum> int32_t Number(Enum value) { return static_cast<int32_t>(value); }

// Six significant digits, as a default-formatted stream writes a double.
std::string DoubleToString(double value)
{
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream << value;
  return stream.str();
}

class Writer {
public:
  explicit Writer(DOMDocument& document) : mDocument(document) {}

  DOMElement* AppendElement(DOMElement& parent, const char* name)
  {
    DOMElement* element = mDocument.createElement(ToXml(ToXmlText(name)));
    parent.appendChild(element);
    return element;
  }

  DOMElement* AppendContentElement(DOMElement& parent, const char* name, const Uni16String& value)
  {
    DOMElement* element = AppendElement(parent, name);
    element->appendChild(mDocument.createTextNode(ToXml(value)));
    return element;
  }

  DOMElement* AppendContentElement(DOMElement& parent, const char* name, const std::string& value)
  {
    return AppendContentElement(parent, name, ToXmlText(value));
  }

  DOMElement* AppendNumber(DOMElement& parent, const char* name, double value)
  {
    return AppendContentElement(parent, name, DoubleToString(value));
  }

  void SetAttribute(DOMElement& element, const char* name, const std::string& value)
  {
    element.setAttribute(ToXml(ToXmlText(name)), ToXml(ToXmlText(value)));
  }

  void AppendParameters(DOMElement& parent, const RuleSheet& sheet);
  void AppendInk(DOMElement& parent, const Ink& ink, const char* name);
  void AppendException(DOMElement& parent, const Exception& exception);

private:
  DOMDocument& mDocument;
};

void Writer::AppendParameters(DOMElement& parent, const RuleSheet& sheet)
{
  DOMElement& parameters = *AppendElement(parent, "Parameters");
  AppendNumber(parameters, "TrapDistance", sheet.GetTrapDistance());
  if (sheet.GetReverseTrapping()) {
    AppendElement(parameters, "ReverseTrapping");
    AppendContentElement(parameters, "ReverseTrapDirection",
                         WordFor(kReverseTrapDirectionWords, Number(sheet.GetReverseTrapDirection()), "IntoLightest"));
  } else {
    AppendNumber(parameters, "MinimumInkDifference", sheet.GetMinimumInkDifference());
    AppendContentElement(parameters, "PullbackMode", WordFor(kPullbackModeWords, Number(sheet.GetPullbackMode()), "Allow"));
    AppendContentElement(parameters, "ImageTrapColor",
                         WordFor(kImageTrapTypeWords, Number(sheet.GetImageTrapType()), "Original"));
  }
  AppendContentElement(parameters, "ImageTrapping",
                       WordFor(kImageTrapDirectionWords, Number(sheet.GetImageTrapDirection()), "Automatic"));
  AppendNumber(parameters, "TrapColorIntensity", sheet.GetOpacity());
  AppendContentElement(parameters, "TruncateTraps", WordFor(kTruncationWords, Number(sheet.GetTruncation()), "OnCenter"));
  AppendContentElement(parameters, "EndCaps", WordFor(kCapsWords, Number(sheet.GetCaps()), "Perpendicular"));
  AppendContentElement(parameters, "NonCompetingMode",
                       WordFor(kNonCompetingModeWords, Number(sheet.GetNonCompetingMode()), ""));
  AppendContentElement(parameters, "TrapInksToInkSequence",
                       WordFor(kInkSequenceWords, Number(sheet.GetTrapInksToInkSequence()), ""));
  DOMElement* corners =
      AppendContentElement(parameters, "TrapCorners", WordFor(kCornersWords, Number(sheet.GetCorners()), "Rounded"));
  if (sheet.GetCorners() == Corners::Mitered)
    SetAttribute(*corners, "MiterLimit", DoubleToString(sheet.GetMiterLimit()));
  DOMElement* handling = AppendContentElement(
      parameters, "ColorPairHandling", WordFor(kColorPairHandlingWords, Number(sheet.GetColorPairHandling()), "Different"));
  if (sheet.GetColorPairHandling() == RuleSheet::ColorPairHandling::Small)
    SetAttribute(*handling, "Size", DoubleToString(sheet.GetSmallObjectSize()));
  if (sheet.GetIgnoreTrapLayers())
    AppendElement(parameters, "IgnoreTrapLayers");
  if (sheet.GetIgnoreBitmaps())
    AppendElement(parameters, "IgnoreBitmaps");
  if (sheet.GetCloseSmallGaps())
    SetAttribute(*AppendElement(parameters, "CloseSmallGaps"), "Size", DoubleToString(sheet.GetSmallGapSize()));
  if (sheet.GetHasBlackDistance())
    AppendNumber(parameters, "BlackDistance", sheet.GetBlackDistance());
  if (sheet.GetHasSpotDistance())
    AppendNumber(parameters, "SpotDistance", sheet.GetSpotDistance());
  if (sheet.GetHasImageDistance())
    AppendNumber(parameters, "ImageDistance", sheet.GetImageDistance());
  if (sheet.GetHasPullbackDistance())
    AppendNumber(parameters, "PullbackDistance", sheet.GetPullbackDistance());
  if (sheet.GetDontTrapImageToImage())
    AppendElement(parameters, "DontTrapImageToImage");
  if (sheet.GetAlsoPullbackLightInks())
    AppendElement(parameters, "AlsoPullbackLightInks");
  // This element stands for the flag being off.
  if (!sheet.GetDontPullbackVariable())
    AppendElement(parameters, "AlsoPullbackVariable");
  if (sheet.GetHasBlackTruncation())
    AppendContentElement(parameters, "BlackTruncation",
                         WordFor(kTruncationWords, Number(sheet.GetBlackTruncation()), "OnCenter"));
}

void Writer::AppendInk(DOMElement& parent, const Ink& ink, const char* name)
{
  DOMElement& element = *AppendElement(parent, name);
  AppendContentElement(element, "Type", WordFor(kInkTypeWords, Number(ink.GetType()), "AnyColor"));
  switch (ink.GetType()) {
  case Ink::Type::ProcessInk:
    AppendContentElement(element, "ProcessInkType", WordFor(kProcessInkTypeWords, Number(ink.GetProcessInkType()), "Any"));
    break;
  case Ink::Type::SpotInk:
    AppendContentElement(element, "Name", ink.GetSpotName());
    break;
  case Ink::Type::PrintingMethod:
    AppendContentElement(element, "PrintingMethod", ink.GetPrintingMethod());
    return;
  default:
    return;
  }
  if (ink.GetDensity() > 0)
    AppendNumber(element, "MinimalDensity", ink.GetDensity());
  if (ink.IsPure())
    AppendElement(element, "Pure");
}

void Writer::AppendException(DOMElement& parent, const Exception& exception)
{
  using Type = Exception::Type;
  const char* decision = WordFor(kDecisionWords, Number(exception.GetDecision()), "Automatic");
  switch (exception.GetType()) {
  case Type::Trapping:
    AppendContentElement(parent, "Trapping", decision);
    break;
  case Type::TrapDistance:
    AppendNumber(parent, "TrapDistance", exception.GetValue());
    break;
  case Type::TrapColorIntensity:
    AppendNumber(parent, "TrapColorIntensity", exception.GetValue());
    break;
  case Type::PullBack:
    AppendContentElement(parent, "PullBack", decision);
    break;
  case Type::PullBackDistance:
    AppendNumber(parent, "PullBackDistance", exception.GetValue());
    break;
  case Type::ReverseTrapping:
    AppendContentElement(parent, "ReverseTrapping", decision);
    break;
  case Type::TruncateTraps:
    AppendContentElement(parent, "TruncateTraps", WordFor(kTruncationWords, Number(exception.GetTruncation()), "OnCenter"));
    break;
  case Type::EndCaps:
    AppendContentElement(parent, "EndCaps", WordFor(kCapsWords, Number(exception.GetCaps()), "Perpendicular"));
    break;
  case Type::TrapCorners: {
    DOMElement* corners =
        AppendContentElement(parent, "TrapCorners", WordFor(kCornersWords, Number(exception.GetCorners()), "Rounded"));
    if (exception.GetCorners() == Corners::Mitered)
      SetAttribute(*corners, "MiterLimit", DoubleToString(exception.GetValue()));
    break;
  }
  case Type::PullBackFillingMode:
    AppendContentElement(parent, "PullBackFillingMode",
                         WordFor(kPullbackFillingModeWords, Number(exception.GetPullbackFillingMode()), "Sharpen"));
    break;
  case Type::DirectionMode:
    AppendContentElement(parent, "DirectionMode",
                         WordFor(kDirectionModeWords, Number(exception.GetDirectionMode()), "Bidirectional"));
    break;
  case Type::HorizontalScale:
    AppendNumber(parent, "HorizontalScale", exception.GetValue());
    break;
  case Type::VerticalScale:
    AppendNumber(parent, "VerticalScale", exception.GetValue());
    break;
  default:
    break;
  }
}

bool SerializeDocument(const RuleSheet& sheet, std::string& bytes)
{
  DOMImplementation* core = DOMImplementationRegistry::getDOMImplementation(u"Core");
  DOMImplementation* ls = DOMImplementationRegistry::getDOMImplementation(u"LS");
  if (!core || !ls)
    return false;
  std::unique_ptr<DOMDocument, Releaser> document(core->createDocument(nullptr, u"RuleSheet", nullptr));
  document->setXmlVersion(u"1.0");
  document->setXmlStandalone(true);

  DOMElement& root = *document->getDocumentElement();
  const uint32_t version = sheet.GetVersionNumber();
  root.setAttribute(u"version", ToXml(ToXmlText(std::to_string(version / 100) + "." + std::to_string(version % 100))));

  Writer writer(*document);
  writer.AppendContentElement(root, "TicketName", sheet.GetTicketName());
  writer.AppendParameters(root, sheet);
  if (sheet.RulesBegin() != sheet.RulesEnd()) {
    DOMElement& rules = *writer.AppendElement(root, "Rules");
    for (auto rule = sheet.RulesBegin(); rule != sheet.RulesEnd(); ++rule) {
      DOMElement& element = *writer.AppendElement(rules, "Rule");
      writer.AppendInk(element, rule->GetFromInk(), "FromInk");
      writer.AppendInk(element, rule->GetToInk(), "ToInk");
      DOMElement& exceptions = *writer.AppendElement(element, "Exceptions");
      for (auto exception = rule->ExceptionsBegin(); exception != rule->ExceptionsEnd(); ++exception)
        writer.AppendException(exceptions, *exception);
    }
  }

  auto* lsImplementation = static_cast<DOMImplementationLS*>(ls);
  std::unique_ptr<DOMLSSerializer, Releaser> serializer(lsImplementation->createLSSerializer());
  serializer->getDomConfig()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
  MemBufFormatTarget target;
  std::unique_ptr<DOMLSOutput, Releaser> output(lsImplementation->createLSOutput());
  output->setByteStream(&target);
  output->setEncoding(u"UTF-8");
  if (!serializer->write(document.get(), output.get()))
    return false;
  bytes.assign(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
  return true;
}

} // namespace

bool WriteRuleSheetToFile(const VelSys::FileSpec& file, const RuleSheet& ruleSheet, std::string* error)
{
  const auto fail = [&](const std::string& why) {
    if (error)
      *error = why;
    return false;
  };
  if (file.GetPath().empty())
    return fail("no file to save to");
  std::string bytes;
  if (!RunInXercesSession([&] { return SerializeDocument(ruleSheet, bytes); }))
    return fail("the rule sheet could not be written as XML");
  return VelSys::WriteFileAtomically(file.GetPath(), bytes, error);
}

} // namespace RuleSheets
