// Reads a rule-sheet XML file into a rule sheet.
#include "RuleSheet/Private/RuleSheetWords.h"
#include "RuleSheet/Private/XercesSession.h"
#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetFile.h"
#include "VelSys/FileSpec.h"
#include "VelSys/RegularFile.h"
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <algorithm>
#include <cctype>
#include <functional>
#include <locale>
#include <map>
#include <sstream>

using namespace xercesc;

namespace RuleSheets {
namespace {

using namespace Private;

// Any error, not only a fatal one, ends the parse: a document is used only when it is whole.
class FailOnAnyError : public ErrorHandler {
public:
  void warning(const SAXParseException&) override {}
  void error(const SAXParseException& error) override { throw error; }
  void fatalError(const SAXParseException& error) override { throw error; }
  void resetErrors() override {}
};

std::string NodeName(const DOMNode& node) { return ToNarrow(node.getNodeName()); }

// The text of an element: its first child when that is text, else empty.
Uni16String GetContentUni16String(const DOMNode& node)
{
  const DOMNode* child = node.getFirstChild();
  if (!child || (child->getNodeType() != DOMNode::TEXT_NODE && child->getNodeType() != DOMNode::CDATA_SECTION_NODE))
    return {};
  return ToUni16(child->getNodeValue());
}

std::string GetContentString(const DOMNode& node) { return VelSys::UTF8FromUni16String(GetContentUni16String(node)); }

std::string GetAttributeString(const DOMNode& node, const char* name)
{
  if (node.getNodeType() != DOMNode::ELEMENT_NODE)
    return {};
  return ToNarrow(static_cast<const DOMElement&>(node).getAttribute(ToXml(ToXmlText(name))));
}

// As a stream reads a double: the longest leading number, 0 when there is none.
double StringToDouble(const std::string& text)
{
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  double value = 0;
  stream >> value;
  return value;
}

// Leading decimal digits, saturating instead of wrapping so that no huge number passes for a small one.
uint64_t LeadingNumber(const std::string& text, std::size_t start)
{
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
    ++start;
  uint64_t value = 0;
  for (; start < text.size() && text[start] >= '0' && text[start] <= '9'; ++start)
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[start] - '0'), UINT32_MAX);
  return value;
}

uint64_t VersionNumber(const std::string& version)
{
  const uint64_t major = LeadingNumber(version, 0);
  const std::size_t dot = version.find('.');
  const uint64_t minor = dot == std::string::npos ? 0 : LeadingNumber(version, dot + 1);
  return major * 100 + minor;
}

template <class Enum, std::size_t N> Enum StringTo(const Word (&table)[N], const std::string& word, int32_t otherwise)
{
  return static_cast<Enum>(ValueFor(table, word, otherwise));
}

template <class Visit> void ForEachChildElement(const DOMNode& parent, Visit visit)
{
  for (const DOMNode* child = parent.getFirstChild(); child; child = child->getNextSibling())
    if (child->getNodeType() == DOMNode::ELEMENT_NODE)
      visit(*child, NodeName(*child));
}

void ParseParameters(const DOMNode& node, RuleSheet& sheet)
{
  using S = RuleSheet;
  using Setter = std::function<void(RuleSheet&)>;
  using ContentSetter = std::function<void(RuleSheet&, const std::string&)>;
  const std::map<std::string, Setter> presence = {
      {"ReverseTrapping", [](S& s) { s.SetReverseTrapping(true); }},
      {"IgnoreTrapLayers", [](S& s) { s.SetIgnoreTrapLayers(true); }},
      {"IgnoreBitmaps", [](S& s) { s.SetIgnoreBitmaps(true); }},
      {"CloseSmallGaps", [](S& s) { s.SetCloseSmallGaps(true); }},
      {"BlackDistance", [](S& s) { s.SetHasBlackDistance(true); }},
      {"SpotDistance", [](S& s) { s.SetHasSpotDistance(true); }},
      {"ImageDistance", [](S& s) { s.SetHasImageDistance(true); }},
      {"PullbackDistance", [](S& s) { s.SetHasPullbackDistance(true); }},
      {"BlackTruncation", [](S& s) { s.SetHasBlackTruncation(true); }},
      {"DontTrapImageToImage", [](S& s) { s.SetDontTrapImageToImage(true); }},
      {"AlsoPullbackLightInks", [](S& s) { s.SetAlsoPullbackLightInks(true); }},
      {"AlsoPullbackVariable", [](S& s) { s.SetDontPullbackVariable(false); }},
  };
  const std::map<std::string, ContentSetter> content = {
      {"TrapDistance", [](S& s, const std::string& t) { s.SetTrapDistance(StringToDouble(t)); }},
      {"MinimumInkDifference", [](S& s, const std::string& t) { s.SetMinimumInkDifference(StringToDouble(t)); }},
      {"ImageTrapping", [](S& s, const std::string& t) {
         s.SetImageTrapDirection(StringTo<S::ImageTrapDirection>(kImageTrapDirectionWords, t, 0));
       }},
      {"ReverseTrapDirection", [](S& s, const std::string& t) {
         s.SetReverseTrapDirection(StringTo<S::ReverseTrapDirection>(kReverseTrapDirectionWords, t, 0));
       }},
      {"TrapColorIntensity", [](S& s, const std::string& t) { s.SetOpacity(StringToDouble(t)); }},
      {"ImageTrapColor", [](S& s, const std::string& t) {
         s.SetImageTrapType(StringTo<S::ImageTrapType>(kImageTrapTypeWords, t, 0));
       }},
      {"TruncateTraps", [](S& s, const std::string& t) { s.SetTruncation(StringTo<Truncation>(kTruncationWords, t, 1)); }},
      {"EndCaps", [](S& s, const std::string& t) { s.SetCaps(StringTo<Caps>(kCapsWords, t, 0)); }},
      {"NonCompetingMode", [](S& s, const std::string& t) {
         s.SetNonCompetingMode(StringTo<S::NonCompetingMode>(kNonCompetingModeWords, t, 2));
       }},
      {"TrapCorners", [](S& s, const std::string& t) { s.SetCorners(StringTo<Corners>(kCornersWords, t, 0)); }},
      {"PullbackMode", [](S& s, const std::string& t) {
         s.SetPullbackMode(StringTo<S::PullbackMode>(kPullbackModeWords, t, 0));
       }},
      {"ColorPairHandling", [](S& s, const std::string& t) {
         s.SetColorPairHandling(StringTo<S::ColorPairHandling>(kColorPairHandlingWords, t, 0));
       }},
      {"BlackDistance", [](S& s, const std::string& t) { s.SetBlackDistance(StringToDouble(t)); }},
      {"SpotDistance", [](S& s, const std::string& t) { s.SetSpotDistance(StringToDouble(t)); }},
      {"ImageDistance", [](S& s, const std::string& t) { s.SetImageDistance(StringToDouble(t)); }},
      {"PullbackDistance", [](S& s, const std::string& t) { s.SetPullbackDistance(StringToDouble(t)); }},
      {"BlackTruncation", [](S& s, const std::string& t) {
         s.SetBlackTruncation(StringTo<Truncation>(kTruncationWords, t, 1));
       }},
      {"TrapInksToInkSequence", [](S& s, const std::string& t) {
         s.SetTrapInksToInkSequence(StringTo<S::InkSequenceMode>(kInkSequenceWords, t, 0));
       }},
  };

  ForEachChildElement(node, [&](const DOMNode& child, const std::string& name) {
    if (auto row = presence.find(name); row != presence.end())
      row->second(sheet);
    if (auto row = content.find(name); row != content.end())
      row->second(sheet, GetContentString(child));
    if (name == "TrapCorners" && sheet.GetCorners() == Corners::Mitered)
      sheet.SetMiterLimit(StringToDouble(GetAttributeString(child, "MiterLimit")));
    else if (name == "ColorPairHandling" && sheet.GetColorPairHandling() == S::ColorPairHandling::Small)
      sheet.SetSmallObjectSize(StringToDouble(GetAttributeString(child, "Size")));
    else if (name == "CloseSmallGaps")
      sheet.SetSmallGapSize(StringToDouble(GetAttributeString(child, "Size")));
  });
}

Ink ParseInk(const DOMNode& node)
{
  Ink ink;
  Uni16String name;
  bool hasProcessInkType = false;
  ForEachChildElement(node, [&](const DOMNode& child, const std::string& element) {
    if (element == "Pure")
      ink.SetPure(true);
    else if (element == "Type")
      ink.SetType(StringTo<Ink::Type>(kInkTypeWords, GetContentString(child), 8));
    else if (element == "Name" || element == "PrintingMethod")
      name = GetContentUni16String(child);
    else if (element == "ProcessInkType") {
      ink.SetProcessInkType(StringTo<Ink::ProcessInkType>(kProcessInkTypeWords, GetContentString(child), 0));
      hasProcessInkType = true;
    } else if (element == "MinimalDensity")
      ink.SetDensity(StringToDouble(GetContentString(child)));
  });
  switch (ink.GetType()) {
  case Ink::Type::PrintingMethod:
    ink.SetPrintingMethod(name);
    break;
  case Ink::Type::SpotInk:
    ink.SetSpotName(name);
    break;
  case Ink::Type::ProcessInk:
    // Older files name the process ink by its display name instead of giving its type.
    if (!hasProcessInkType && !name.empty()) {
      Ink::ProcessInkType type = Ink::ProcessInkType::Any;
      if (name != kAnyInkNameString) {
        static const struct { const char* key; Ink::ProcessInkType type; } kKeys[] = {
            {"CYAN", Ink::ProcessInkType::Cyan}, {"MAGENTA", Ink::ProcessInkType::Magenta},
            {"YELLOW", Ink::ProcessInkType::Yellow}, {"BLACK", Ink::ProcessInkType::Black}};
        for (const auto& entry : kKeys)
          if (name == Localize(entry.key)) {
            type = entry.type;
            break;
          }
      }
      ink.SetProcessInkType(type);
    }
    break;
  default:
    break;
  }
  return ink;
}

Rule::ExceptionList ParseExceptions(const DOMNode& node)
{
  using E = Exception;
  using T = Exception::Type;
  using ContentSetter = std::function<void(Exception&, const std::string&)>;
  const auto decision = [](E& e, const std::string& t) { e.SetDecision(StringTo<E::Decision>(kDecisionWords, t, 2)); };
  const auto value = [](E& e, const std::string& t) { e.SetValue(StringToDouble(t)); };
  const std::map<std::string, std::pair<T, ContentSetter>> table = {
      {"Trapping", {T::Trapping, decision}},
      {"TrapDistance", {T::TrapDistance, value}},
      {"TrapColorIntensity", {T::TrapColorIntensity, value}},
      {"PullBack", {T::PullBack, decision}},
      {"PullBackDistance", {T::PullBackDistance, value}},
      {"ReverseTrapping", {T::ReverseTrapping, decision}},
      {"TruncateTraps", {T::TruncateTraps, [](E& e, const std::string& t) {
                           e.SetTruncation(StringTo<Truncation>(kTruncationWords, t, 1));
                         }}},
      {"EndCaps", {T::EndCaps, [](E& e, const std::string& t) { e.SetCaps(StringTo<Caps>(kCapsWords, t, 0)); }}},
      {"TrapCorners", {T::TrapCorners, [](E& e, const std::string& t) {
                         e.SetCorners(StringTo<Corners>(kCornersWords, t, 0));
                       }}},
      {"PullBackFillingMode", {T::PullBackFillingMode, [](E& e, const std::string& t) {
                                 e.SetPullbackFillingMode(StringTo<PullbackFillingMode>(kPullbackFillingModeWords, t, 1));
                               }}},
      {"DirectionMode", {T::DirectionMode, [](E& e, const std::string& t) {
                           e.SetDirectionMode(StringTo<DirectionMode>(kDirectionModeWords, t, 1));
                         }}},
      {"HorizontalScale", {T::HorizontalScale, value}},
      {"VerticalScale", {T::VerticalScale, value}},
  };

  Rule::ExceptionList exceptions;
  ForEachChildElement(node, [&](const DOMNode& child, const std::string& name) {
    auto row = table.find(name);
    if (row == table.end())
      return;
    Exception exception;
    exception.SetType(row->second.first);
    row->second.second(exception, GetContentString(child));
    if (name == "TrapCorners" && exception.GetCorners() == Corners::Mitered)
      exception.SetValue(StringToDouble(GetAttributeString(child, "MiterLimit")));
    exceptions.push_back(exception);
  });
  return exceptions;
}

void ParseDocument(const DOMElement& root, RuleSheet& sheet)
{
  ForEachChildElement(root, [&](const DOMNode& child, const std::string& name) {
    if (name == "TicketName") {
      sheet.SetTicketName(GetContentUni16String(child));
    } else if (name == "Parameters") {
      ParseParameters(child, sheet);
    } else if (name == "Rules") {
      ForEachChildElement(child, [&](const DOMNode& ruleNode, const std::string& ruleName) {
        if (ruleName != "Rule")
          return;
        Rule rule;
        ForEachChildElement(ruleNode, [&](const DOMNode& part, const std::string& partName) {
          if (partName == "FromInk")
            rule.SetFromInk(ParseInk(part));
          else if (partName == "ToInk")
            rule.SetToInk(ParseInk(part));
          else if (partName == "Exceptions") {
            const Rule::ExceptionList exceptions = ParseExceptions(part);
            rule.AssignExceptions(exceptions.begin(), exceptions.end());
          }
        });
        sheet.AddRule(rule);
      });
    }
  });
}

// What the file may hold before the document is built. A sheet holds tens of rules, each a
// few hundred bytes; its elements carry at most one attribute and use no entities.
constexpr XMLSize_t kMaxAttributes = 64;
constexpr XMLSize_t kMaxEntityExpansions = 1000;
// Each expansion yields at most one entity's text, so together they bound the expanded text.
constexpr XMLSize_t kMaxEntityText = (XMLSize_t(16) << 20) / kMaxEntityExpansions;

struct RefusedDocument {};

// Refuses what no rule sheet holds while the scanner meets it, before the tree is built.
class BoundedDOMParser : public XercesDOMParser {
public:
  void entityDecl(const DTDEntityDecl& declaration, const bool isPEDecl, const bool isIgnored) override
  {
    if (declaration.getValueLen() > kMaxEntityText)
      throw RefusedDocument();
    XercesDOMParser::entityDecl(declaration, isPEDecl, isIgnored);
  }

  void startElement(const XMLElementDecl& declaration, const unsigned int urlId, const XMLCh* const prefix,
                    const RefVectorOf<XMLAttr>& attributes, const XMLSize_t attributeCount, const bool isEmpty,
                    const bool isRoot) override
  {
    if (attributeCount > kMaxAttributes)
      throw RefusedDocument();
    XercesDOMParser::startElement(declaration, urlId, prefix, attributes, attributeCount, isEmpty, isRoot);
  }
};

} // namespace

bool ReadRuleSheetFromFile(const VelSys::FileSpec& file, RuleSheet& ruleSheet)
{
  const std::string& path = file.GetPath();
  std::string bytes;
  if (path.empty() || !VelSys::ReadRegularFile(path, kMaxRuleSheetFileSize, bytes))
    return false;

  return RunInXercesSession([&] {
    BoundedDOMParser parser;
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    // Nothing outside the file is fetched: no external document type, no external entity.
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    // Rule-sheet files use no entities of their own; a low bound keeps a hostile file cheap.
    SecurityManager security;
    security.setEntityExpansionLimit(kMaxEntityExpansions);
    parser.setSecurityManager(&security);
    FailOnAnyError errors;
    parser.setErrorHandler(&errors);

    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                             ToXml(VelSys::Uni16StringFromUTF8(path)));
    try {
      parser.parse(source);
    } catch (const RefusedDocument&) {
      return false;
    }

    const DOMDocument* document = parser.getDocument();
    const DOMElement* root = document ? document->getDocumentElement() : nullptr;
    if (!root || VersionNumber(GetAttributeString(*root, "version")) > 101)
      return false;
    // The document is whole from here on: reading it into the sheet cannot fail part-way.
    ParseDocument(*root, ruleSheet);
    return true;
  });
}

} // namespace RuleSheets
