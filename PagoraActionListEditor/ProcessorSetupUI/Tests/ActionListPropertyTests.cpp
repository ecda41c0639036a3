// Generated lists against the rule that a list's whole file is kept: random lists of every
// registered kind, with what hand-made and older or newer lists hold at every place, go through
// Open and Save, an edit of one field, and the conversion of their folder. Whatever a list
// holds (white space between elements and the document type apart) comes back, or the Open
// result names it, or the conversion leaves the file byte for byte and says why; and Open names
// what the conversion names.
//
// Seeds: a fixed set by default; VEL_PROPERTY_SEEDS="200" runs the seeds 1 to 200,
// VEL_PROPERTY_SEEDS="7,1000-1100" those seeds. A failure prints its seed and the smallest file
// found to fail the same way.
#include "ProcessorSetupTestSupport.h"

#include "Private/Source/ActionListConversion.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ActivityXML.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FolderList.h"
#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ChoiceModel.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/OutStream.h"
#include "VelXml/ProcessingInstruction.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ProcessorSetupTest;
namespace fs = std::filesystem;

// The tree --------------------------------------------------------------------------------------

struct Node {
  enum class Kind { kElement, kText, kComment, kInstruction, kDoctype };
  Kind kind = Kind::kElement;
  std::string name; // an element's, an instruction's target
  std::string text; // text, a comment, an instruction's data, the document type's declaration
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<Node> children;
  bool cdata = false; // text written as a CDATA section

  bool IsElement(std::string_view n) const { return kind == Kind::kElement && name == n; }
  const std::string* Attribute(std::string_view n) const
  {
    for (const auto& [key, value] : attributes)
      if (key == n)
        return &value;
    return nullptr;
  }
  void Set(const std::string& n, std::string value)
  {
    for (auto& [key, old] : attributes)
      if (key == n) {
        old = std::move(value);
        return;
      }
    attributes.emplace_back(n, std::move(value));
  }
  void Remove(std::string_view n)
  {
    std::erase_if(attributes, [&](const auto& attribute) { return attribute.first == n; });
  }
};

Node Element(std::string name)
{
  Node node;
  node.name = std::move(name);
  return node;
}
Node Leaf(Node::Kind kind, std::string text, std::string name = {})
{
  Node node;
  node.kind = kind;
  node.text = std::move(text);
  node.name = std::move(name);
  return node;
}

// A document: the document type, comments and instructions around it, and the root.
using Document = std::vector<Node>;

Node* RootOf(Document& document)
{
  for (Node& node : document)
    if (node.kind == Node::Kind::kElement)
      return &node;
  return nullptr;
}
const Node* RootOf(const Document& document)
{
  return RootOf(const_cast<Document&>(document));
}

// Writing, as a hand or another program might -----------------------------------------------

// How a document's text is written: its declaration, encoding and character references. The
// generator keeps it on the document type's node (an empty text when there is no document type),
// as attributes ("encoding", "bom", "standalone", "refs", "declaration") beside what the document
// type declares ("general:NAME", "parameter:NAME", "subset", "skips").
struct Form {
  std::string encoding = "UTF-8";
  bool bom = false;
  bool bigEndian = false; // UTF-16
  bool declaration = true;
  std::string standalone; // "yes", "no" or none
  bool references = false; // characters beyond ASCII written as character references
  // The largest character the encoding carries: others are references in text and values, and
  // '?' in comments and instructions.
  char32_t Largest() const
  {
    if (encoding == "US-ASCII")
      return 0x7F;
    if (encoding == "ISO-8859-1")
      return 0xFF;
    return 0x10FFFF;
  }
};
Form gForm; // of the document being written

// An entity reference in a generated text: written "&name;" in text and values.
constexpr char kReferenceOpen = '\x01';
constexpr char kReferenceClose = '\x02';
std::string Reference(const std::string& name)
{
  return kReferenceOpen + name + kReferenceClose;
}

// The character at `at` of UTF-8 text and its length.
char32_t Decode(const std::string& text, std::size_t at, std::size_t& length)
{
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length > text.size())
    return length = 1, 0xFFFD;
  switch (length) {
  case 1: return lead;
  case 2: return ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
  case 3: return ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
  default: return ((lead & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
  }
}

// Text of a comment or an instruction, which no reference can stand in: what the encoding does
// not carry becomes '?'.
std::string Narrowed(const std::string& text)
{
  std::string out;
  for (std::size_t at = 0, length = 1; at < text.size(); at += length) {
    const char32_t c = Decode(text, at, length);
    if (text[at] == kReferenceOpen || text[at] == kReferenceClose)
      continue;
    out += c > gForm.Largest() ? std::string("?") : text.substr(at, length);
  }
  return out;
}

std::string EscapeText(const std::string& text, bool attribute)
{
  std::string out;
  for (std::size_t at = 0, length = 1; at < text.size(); at += length) {
    length = 1;
    const char c = text[at];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const char32_t code = Decode(text, at, length);
      if (gForm.references || code > gForm.Largest()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned>(code));
        out += buffer;
      } else {
        out += text.substr(at, length);
      }
      continue;
    }
    switch (c) {
    case kReferenceOpen: out += '&'; break;
    case kReferenceClose: out += ';'; break;
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += attribute ? "&quot;" : "\""; break;
    case '\r': out += "&#xD;"; break;
    case '\t': out += attribute ? "&#x9;" : "\t"; break;
    case '\n': out += attribute ? "&#xA;" : "\n"; break;
    default: out += c;
    }
  }
  return out;
}

bool HasText(const Node& element)
{
  return std::any_of(element.children.begin(), element.children.end(),
                     [](const Node& child) { return child.kind == Node::Kind::kText; });
}

void Write(const Node& node, std::string& out, int depth, bool layout)
{
  const std::string indent = layout ? std::string(2 * depth, ' ') : std::string();
  switch (node.kind) {
  case Node::Kind::kText:
    if (node.cdata && node.text.find("]]>") == std::string::npos && node.text.find('\r') == std::string::npos)
      out += "<![CDATA[" + node.text + "]]>";
    else
      out += EscapeText(node.text, false);
    return;
  case Node::Kind::kComment: out += indent + "<!--" + Narrowed(node.text) + "-->"; break;
  case Node::Kind::kInstruction:
    out += indent + "<?" + node.name + (node.text.empty() ? "" : " " + Narrowed(node.text)) + "?>";
    break;
  case Node::Kind::kDoctype: out += node.text; break;
  case Node::Kind::kElement: {
    out += indent + "<" + node.name;
    for (const auto& [name, value] : node.attributes)
      out += " " + name + "=\"" + EscapeText(value, true) + "\"";
    if (node.children.empty()) {
      out += "/>";
      break;
    }
    out += ">";
    // An element with text is written on one line: indentation there would be text.
    const bool inner = layout && !HasText(node);
    for (const Node& child : node.children) {
      if (inner)
        out += "\n";
      Write(child, out, depth + 1, inner);
    }
    if (inner)
      out += "\n" + indent;
    out += "</" + node.name + ">";
    break;
  }
  }
}

Form FormOf(const Document& document)
{
  Form form;
  for (const Node& node : document) {
    if (node.kind != Node::Kind::kDoctype)
      continue;
    if (const std::string* encoding = node.Attribute("encoding"))
      form.encoding = *encoding;
    form.bom = node.Attribute("bom") != nullptr;
    form.bigEndian = node.Attribute("bom") && *node.Attribute("bom") == "be";
    form.declaration = node.Attribute("declaration") == nullptr;
    if (const std::string* standalone = node.Attribute("standalone"))
      form.standalone = *standalone;
    form.references = node.Attribute("refs") != nullptr;
  }
  return form;
}

// The UTF-8 text in the form's encoding.
std::string Encode(const std::string& text, const Form& form)
{
  std::string out;
  const bool utf16 = form.encoding == "UTF-16";
  const bool big = form.bigEndian;
  if (utf16)
    out = big ? "\xFE\xFF" : "\xFF\xFE";
  else if (form.bom)
    out = "\xEF\xBB\xBF";
  if (!utf16 && form.Largest() > 0xFF)
    return out + text;
  const auto unit = [&](char16_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += big ? std::string{high, low} : std::string{low, high};
  };
  for (std::size_t at = 0, length = 1; at < text.size(); at += length) {
    const char32_t c = Decode(text, at, length);
    if (!utf16) {
      out += static_cast<char>(c <= form.Largest() ? c : U'?');
    } else if (c >= 0x10000) {
      unit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      unit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      unit(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string WriteDocument(const Document& document, bool layout)
{
  gForm = FormOf(document);
  std::string out;
  if (gForm.declaration)
    out = "<?xml version=\"1.0\" encoding=\"" + gForm.encoding + "\"" +
          (gForm.standalone.empty() ? "" : " standalone=\"" + gForm.standalone + "\"") + "?>\n";
  for (const Node& node : document) {
    Write(node, out, 0, layout);
    out += "\n";
  }
  const std::string bytes = Encode(out, gForm);
  gForm = Form();
  return bytes;
}

// Reading, for comparing: Xerces' own tree, as independent of the program's reader -------------

namespace X = xercesc;

std::string Utf8(const XMLCh* text)
{
  if (!text)
    return {};
  X::TranscodeToStr bytes(text, "UTF-8");
  return std::string(reinterpret_cast<const char*>(bytes.str()), bytes.length());
}

bool IsBlank(std::string_view text)
{
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The defaults of the document type every save writes, by "element attribute".
const std::map<std::string, std::string>& WrittenDefaults()
{
  static const std::map<std::string, std::string> defaults = [] {
    std::map<std::string, std::string> made;
    const std::unique_ptr<Xml::Dtd> dtd(ActivityXML_NS::getDTD());
    for (std::size_t i = 0; i < dtd->getDeclCount(); ++i) {
      const Xml::Dtd::Declaration& declaration = dtd->getDecl(i);
      if (!declaration.attribute.empty() && declaration.definition &&
          declaration.definition->getKind() == Xml::kAttDefault)
        made.try_emplace(declaration.element + " " + declaration.attribute, declaration.definition->getDefaultValue());
    }
    return made;
  }();
  return defaults;
}

// The tree as the rule compares it: attributes by name, those the document type defaults as every
// reader sees them, adjacent text joined, and white space that stands beside markup (layout)
// gone. An attribute of the value that the written document type defaults it to is the same as
// none: that document type gives it to every reader of a saved file.
Node FromDom(const X::DOMNode* dom)
{
  Node node;
  switch (dom->getNodeType()) {
  case X::DOMNode::COMMENT_NODE: return Leaf(Node::Kind::kComment, Utf8(dom->getNodeValue()));
  case X::DOMNode::PROCESSING_INSTRUCTION_NODE:
    return Leaf(Node::Kind::kInstruction, Utf8(dom->getNodeValue()), Utf8(dom->getNodeName()));
  case X::DOMNode::TEXT_NODE:
  case X::DOMNode::CDATA_SECTION_NODE: return Leaf(Node::Kind::kText, Utf8(dom->getNodeValue()));
  default: break;
  }
  node.name = Utf8(dom->getNodeName());
  if (const X::DOMNamedNodeMap* attributes = dom->getAttributes())
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
      const auto* attribute = static_cast<const X::DOMAttr*>(attributes->item(i));
      std::string name = Utf8(attribute->getName()), value = Utf8(attribute->getValue());
      const auto written = WrittenDefaults().find(node.name + " " + name);
      if (written == WrittenDefaults().end() || written->second != value)
        node.attributes.emplace_back(std::move(name), std::move(value));
    }
  std::sort(node.attributes.begin(), node.attributes.end());
  for (const X::DOMNode* child = dom->getFirstChild(); child; child = child->getNextSibling()) {
    const auto type = child->getNodeType();
    if (type != X::DOMNode::ELEMENT_NODE && type != X::DOMNode::TEXT_NODE && type != X::DOMNode::CDATA_SECTION_NODE &&
        type != X::DOMNode::COMMENT_NODE && type != X::DOMNode::PROCESSING_INSTRUCTION_NODE)
      continue;
    Node converted = FromDom(child);
    if (converted.kind == Node::Kind::kText && !node.children.empty() && node.children.back().kind == Node::Kind::kText)
      node.children.back().text += converted.text;
    else
      node.children.push_back(std::move(converted));
  }
  const bool markup = std::any_of(node.children.begin(), node.children.end(),
                                  [](const Node& child) { return child.kind != Node::Kind::kText; });
  if (markup)
    std::erase_if(node.children, [](const Node& child) { return child.kind == Node::Kind::kText && IsBlank(child.text); });
  return node;
}

// The compared form of a file's bytes; nothing when they are no well-formed XML.
std::optional<Document> Canonical(const std::string& bytes)
{
  static const bool initialised = [] {
    X::XMLPlatformUtils::Initialize();
    return true;
  }();
  (void)initialised;
  // Nothing outside the text is read: an external entity reads as nothing, as the program's
  // reader takes it.
  struct Nothing : X::XMLEntityResolver {
    X::InputSource* resolveEntity(X::XMLResourceIdentifier* resource) override
    {
      static const XMLByte kNothing[1] = {0};
      return new X::MemBufInputSource(kNothing, 0, resource->getSystemId(), false);
    }
  } nothing;
  X::XercesDOMParser parser;
  parser.setXMLEntityResolver(&nothing);
  parser.setValidationScheme(X::XercesDOMParser::Val_Never);
  parser.setDoNamespaces(false);
  parser.setLoadExternalDTD(false);
  parser.setCreateEntityReferenceNodes(false);
  parser.setCreateCommentNodes(true);
  parser.setDisableDefaultEntityResolution(true);
  X::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "list");
  try {
    parser.parse(source);
  } catch (...) {
    return std::nullopt;
  }
  if (parser.getErrorCount() > 0 || !parser.getDocument())
    return std::nullopt;
  Document document;
  for (const X::DOMNode* child = parser.getDocument()->getFirstChild(); child; child = child->getNextSibling()) {
    const auto type = child->getNodeType();
    if (type == X::DOMNode::ELEMENT_NODE || type == X::DOMNode::COMMENT_NODE ||
        type == X::DOMNode::PROCESSING_INSTRUCTION_NODE)
      document.push_back(FromDom(child));
  }
  return document;
}

// A node in a line, for messages.
std::string Show(const Node& node, std::size_t longest = 160)
{
  std::string out;
  Write(node, out, 0, false);
  if (out.size() > longest)
    out = out.substr(0, longest) + "...";
  return out;
}

std::string ShowText(const std::string& text)
{
  return "\"" + (text.size() > 60 ? text.substr(0, 60) + "..." : text) + "\"";
}

// The kinds and the document type -----------------------------------------------------------------

std::vector<StepKernel::Activity*> EveryKind()
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  std::vector<unsigned> ids = PagoraProcessor::RegisteredActivityOrder();
  ids.push_back(FourCC("SelF"));
  std::vector<StepKernel::Activity*> kinds;
  for (unsigned id : ids)
    if (StepKernel::Activity* kind = StepKernel::Activity::FindActivity(id))
      kinds.push_back(kind);
  return kinds;
}

StepKernel::Activity* KindOf(const Node& step)
{
  const std::string* key = step.Attribute("Key");
  return key ? StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(*key)) : nullptr;
}

Node FromElement(const Xml::Element& element)
{
  Node node = Element(element.getName());
  for (const Xml::Attribute& attribute : element.getAttributes())
    node.attributes.emplace_back(attribute.getName(), attribute.getValue().toString());
  for (std::size_t i = 0; i < element.getChildCount(); ++i) {
    const Xml::Object& child = *element.getChild(i);
    if (const Xml::Element* inner = child.asElement())
      node.children.push_back(FromElement(*inner));
    else if (const Xml::CharData* text = child.asCharData())
      node.children.push_back(Leaf(Node::Kind::kText, text->getText()));
    else if (const Xml::Comment* comment = child.asComment())
      node.children.push_back(Leaf(Node::Kind::kComment, comment->getText()));
    else if (const Xml::ProcessingInstruction* instruction = child.asProcessingInstruction())
      node.children.push_back(Leaf(Node::Kind::kInstruction, instruction->getData(), instruction->getTarget()));
  }
  return node;
}

struct Catalogue {
  std::vector<StepKernel::Activity*> kinds;
  std::vector<Node> defaults;                               // each kind's new step, as it writes it
  std::map<std::string, std::vector<std::string>> declared; // element: its declared attributes
  std::string doctype;                                      // the document type declaration

  static const Catalogue& Get()
  {
    static const Catalogue catalogue = [] {
      Catalogue made;
      made.kinds = EveryKind();
      for (StepKernel::Activity* kind : made.kinds) {
        const WorkflowStep step(kind, nullptr, true);
        made.defaults.push_back(FromElement(*step.GetXml()));
        made.defaults.back().Set("Key", KVFFramework::KeyTypeToString(kind->GetActivityID()));
      }
      const std::unique_ptr<Xml::Dtd> dtd(ActivityXML_NS::getDTD());
      for (std::size_t i = 0; i < dtd->getDeclCount(); ++i)
        if (!dtd->getDecl(i).attribute.empty())
          made.declared[dtd->getDecl(i).element].push_back(dtd->getDecl(i).attribute);
      Xml::StringOutStream text;
      dtd->toStream(text);
      made.doctype = text.GetString();
      while (!made.doctype.empty() && (made.doctype.back() == '\n' || made.doctype.back() == ' '))
        made.doctype.pop_back();
      return made;
    }();
    return catalogue;
  }
};

// The generator --------------------------------------------------------------------------------

class Generator {
public:
  explicit Generator(uint64_t seed) : mRandom(seed * 0x9E3779B97F4A7C15ull + 1) {}

  Document Make()
  {
    const Catalogue& catalogue = Catalogue::Get();
    // A quarter of the lists are as this program writes them: values of their types, nothing else.
    mWild = !Chance(0.25);
    mJunk = mWild ? 0.04 + 0.2 * Real() : 0.0;
    Document document;
    Around(document);
    Node doctype = DocumentType(catalogue);
    const bool declared = !doctype.text.empty();
    document.push_back(std::move(doctype));
    if (declared)
      Around(document);
    document.push_back(Root());
    Around(document);
    return document;
  }

private:
  // The document type: none, the program's, or one written elsewhere, with declarations of every
  // kind beside the program's and an external part; and how the text is written. What it
  // declares is noted on the node for the references the list makes and for the expectation.
  Node DocumentType(const Catalogue& catalogue)
  {
    Node node = Leaf(Node::Kind::kDoctype, "");
    mEntities.clear();
    mSkips = false;
    // How the text is written.
    static const std::vector<std::string> encodings = {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"};
    const std::string encoding = mWild && Chance(0.3) ? Pick(encodings) : "UTF-8";
    if (encoding != "UTF-8")
      node.Set("encoding", encoding);
    if (encoding == "UTF-16")
      node.Set("bom", Chance(0.5) ? "be" : "le");
    else if (encoding == "UTF-8" && Wild(0.1))
      node.Set("bom", "1");
    if ((encoding == "UTF-8" || encoding == "UTF-16") && Wild(0.1))
      node.Set("declaration", "0");
    else if (Wild(0.15))
      node.Set("standalone", Chance(0.5) ? "yes" : "no");
    if (Wild(0.1))
      node.Set("refs", "1");
    if (!Chance(0.9))
      return node;
    const bool external = Wild(0.2);
    const bool internal = !external || Chance(0.6);
    std::string text = "<!DOCTYPE pws.activities";
    if (external) {
      text += Chance(0.7) ? " SYSTEM \"pal.dtd\"" : " PUBLIC \"-//Pagora//Action list//EN\" \"pal.dtd\"";
      node.Set("subset", "pal.dtd");
      mSkips = true;
    }
    if (internal) {
      std::string subset;
      // The first declaration of an attribute holds: those written before the program's win.
      while (Wild(0.35))
        subset += "\n  " + Declaration(node);
      std::string own = catalogue.doctype.substr(catalogue.doctype.find('[') + 1);
      own = own.substr(0, own.rfind(']'));
      if (Chance(0.2))
        own.insert(0, "\n  <!-- declared by hand -->");
      if (!Wild(0.1))
        subset += own;
      while (Wild(0.3))
        subset += "\n  " + Declaration(node);
      text += " [" + subset + "\n]";
    }
    node.text = text + ">";
    // A document that stands alone may not rely on what it does not read.
    if (node.Attribute("standalone") && *node.Attribute("standalone") == "yes" && mSkips)
      node.Remove("standalone");
    if (mSkips)
      node.Set("skips", "1");
    return node;
  }

  // One declaration of the internal subset of any kind; what it declares goes on `node`.
  std::string Declaration(Node& node)
  {
    static const std::vector<std::string> elements = {"pws.activities", "pws.activity", "Preference", "Value",
                                                      "Conditional", "ValueDescription", "Note"};
    static const std::vector<std::string> attributes = {"Version", "Public", "Label", "LocalizedName", "ShowOnlyConditionals",
                                                        "IsDefault", "Owner", "Site", "unit", "Expression", "Colour"};
    static const std::vector<std::string> types = {"CDATA", "CDATA", "CDATA", "ID", "IDREF", "IDREFS", "ENTITY", "ENTITIES",
                                                   "NMTOKEN", "NMTOKENS", "NOTATION (png|jpeg)", "(True|False|yes)"};
    const std::size_t entityCount = mEntities.size();
    switch (Below(9)) {
    case 0:
    case 1:
    case 2: {
      const std::string attribute = Pick(attributes);
      std::string value;
      if (attribute == "Version")
        value = Pick(std::vector<std::string>{"1.0", "2.0", "3.0", "1.1"});
      else if (attribute == "Public" || attribute == "IsDefault" || attribute == "ShowOnlyConditionals")
        value = Pick(std::vector<std::string>{"True", "False", "true"});
      else
        value = Text();
      std::string kind;
      switch (Below(4)) {
      case 0: kind = "\"" + EscapeText(value, true) + "\""; break;
      case 1: kind = "#FIXED \"" + EscapeText(value, true) + "\""; break;
      case 2: kind = "#IMPLIED"; break;
      default: kind = "#REQUIRED"; break;
      }
      return "<!ATTLIST " + Pick(elements) + " " + attribute + " " + Pick(types) + " " + kind + ">";
    }
    case 3:
      return Pick(std::vector<std::string>{"<!ELEMENT Note ANY>", "<!ELEMENT Meta EMPTY>", "<!ELEMENT x:Extra (#PCDATA)>",
                                           "<!ELEMENT Annotation (Note|Meta)*>", "<!ELEMENT Group (Note,(Meta|Note)?,Note+)>"});
    case 4: {
      const std::string name = "e" + std::to_string(entityCount);
      const bool markup = Chance(0.3);
      mEntities.push_back({name, markup ? 'm' : 't'});
      node.Set("general:" + name, markup ? "markup" : "text");
      std::string value = EscapeText(Text(), true);
      // A '%' would begin a parameter entity's reference there.
      for (std::size_t at; (at = value.find('%')) != std::string::npos;)
        value.replace(at, 1, "&#37;");
      return "<!ENTITY " + name + " \"" + (markup ? std::string("<Note>marked &#38;amp; kept</Note>") : value) + "\">";
    }
    case 5: {
      const std::string name = "x" + std::to_string(entityCount);
      mEntities.push_back({name, 'x'});
      node.Set("general:" + name, "external");
      return "<!ENTITY " + name + " SYSTEM \"" + name + ".txt\">";
    }
    case 6: {
      // A parameter entity, declared and referred to: what it holds is read, or not.
      mSkips = true;
      if (Chance(0.5))
        return "<!ENTITY % p" + std::to_string(entityCount) + " \"<!ATTLIST Note by CDATA #IMPLIED>\"> %p" +
               std::to_string(entityCount) + ";";
      node.Set("parameter:q" + std::to_string(entityCount), "external");
      mEntities.push_back({"", 'p'});
      return "<!ENTITY % q" + std::to_string(entityCount) + " SYSTEM \"more.dtd\"> %q" + std::to_string(entityCount) + ";";
    }
    case 7: return "<!NOTATION png SYSTEM \"image/png\"><!ENTITY picture SYSTEM \"p.png\" NDATA png>";
    default: return Chance(0.5) ? "<!--" + CommentText() + "-->" : "<?pal-note in the subset?>";
    }
  }

  // A reference to an entity, for text (`markup`: any) or an attribute's value (text entities
  // and ones that are not declared); empty when there is none to make.
  std::string EntityReference(bool inValue)
  {
    std::vector<std::string> names;
    for (const auto& [name, kind] : mEntities)
      if (kind == 't' || (!inValue && (kind == 'm' || kind == 'x')))
        names.push_back(name);
    // Not declared: only where the reader may skip it, as XML lets it.
    if (mSkips && Chance(0.3))
      names.push_back(Pick(std::vector<std::string>{"job", "ext", "site"}));
    if (names.empty())
      return {};
    return Reference(Pick(names));
  }

  bool Chance(double p) { return Real() < p; }
  // Something only a hand or another program puts into a list.
  bool Wild(double p) { return mWild && Chance(p); }
  double Real() { return std::uniform_real_distribution<double>(0, 1)(mRandom); }
  std::size_t Below(std::size_t n) { return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(mRandom) : 0; }
  template <class T>
  const T& Pick(const std::vector<T>& items)
  {
    return items[Below(items.size())];
  }

  std::string Text()
  {
    static const std::vector<std::string> fragments = {
      "plain", "two words", " lead", "trail ", "a & b", "<x>", "\"quoted\"", "it's", "über", "日本語", "tab\there",
      "line\nfeed", "cr\rhere", "]]>", "12abc", "😀", "-", "?", "x--y", "Width * 2", "/Volumes/Pictures", "%20"};
    std::string text;
    const std::size_t count = 1 + Below(3);
    for (std::size_t i = 0; i < count; ++i)
      text += Pick(fragments);
    return text;
  }
  std::string CommentText()
  {
    std::string text = " " + Text() + " ";
    for (std::size_t at; (at = text.find("--")) != std::string::npos;)
      text.replace(at, 2, "- ");
    return text;
  }
  Node Junk(bool textAllowed)
  {
    const double what = Real();
    if (what < 0.4)
      return Leaf(Node::Kind::kComment, CommentText());
    if (what < 0.6) {
      static const std::vector<std::string> targets = {"pal-note", "render", "x-tool"};
      std::string data = Text();
      for (std::size_t at; (at = data.find("?>")) != std::string::npos;)
        data.replace(at, 2, "? >");
      if (!data.empty() && (data.front() == ' ' || data.front() == '\t' || data.front() == '\n' || data.front() == '\r'))
        data.insert(0, "d");
      return Leaf(Node::Kind::kInstruction, data, Pick(targets));
    }
    if (what < 0.75 && textAllowed) {
      Node text = Leaf(Node::Kind::kText, Text());
      if (IsBlank(text.text))
        text.text += "t";
      text.cdata = Chance(0.2);
      return text;
    }
    static const std::vector<std::string> names = {"Note", "x:Extra", "Annotation", "Meta"};
    Node foreign = Element(Pick(names));
    if (Chance(0.5))
      foreign.Set("by", Text());
    if (Chance(0.5))
      foreign.children.push_back(Leaf(Node::Kind::kText, Text()));
    return foreign;
  }
  void Around(Document& document)
  {
    // Outside the root, only comments and instructions.
    while (Wild(0.3)) {
      Node junk = Junk(false);
      if (junk.kind != Node::Kind::kElement)
        document.push_back(std::move(junk));
    }
  }
  void ForeignAttribute(Node& element)
  {
    static const std::vector<std::string> names = {"Colour", "x:by", "Zforeign", "note"};
    element.Set(Pick(names), Text());
  }

  std::string Number()
  {
    switch (Below(4)) {
    case 0: return std::to_string(static_cast<int>(Below(5)));
    case 1: return std::to_string(static_cast<int>(Below(200000)) - 100000);
    default: return std::to_string(static_cast<int>(Below(100)));
    }
  }
  std::string RealText()
  {
    const double value = (static_cast<double>(Below(20001)) - 10000.0) / 8.0;
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
  }
  std::string Damaged()
  {
    static const std::vector<std::string> damaged = {"12abc", "99999999999", "1e999", " 7 ", "1.0", "", "-0", "0x10",
                                                    "nan", "True"};
    return Pick(damaged);
  }

  // A new value for a parameter of the "Type"; damaged now and then.
  std::optional<std::string> Value(const std::string& type, const Node& parameter)
  {
    if (Wild(0.08))
      return Damaged();
    // Every form a number's reader takes: "40", "40.0", "4e1".
    if (type == "Integer") {
      const std::string number = Number();
      if (!Wild(0.15))
        return number;
      if (Chance(0.5))
        return number + ".0";
      if (number.size() > 1 && number.back() == '0' && number != "-0")
        return number.substr(0, number.size() - 1) + "e1";
      return number + "e0";
    }
    if (type == "Real")
      return Wild(0.15) ? RealText() + "e0" : RealText();
    if (type == "Boolean")
      return Chance(0.5) ? "True" : "False";
    if (type == "Text" || type == "UnicodeText") {
      if (!Wild(0.15))
        return Text();
      // An entity of markup ends the value: a rebuild keeps what stands beside a value's text
      // after it (docs/action-list-file.md), so one inside it would move.
      const std::string reference = EntityReference(false);
      const bool markup = std::any_of(mEntities.begin(), mEntities.end(), [&](const auto& entity) {
        return entity.second == 'm' && Reference(entity.first) == reference;
      });
      return markup ? Text() + reference : Text() + reference + Text();
    }
    const bool numeric = !type.empty() && type.find_first_not_of("0123456789") == std::string::npos;
    if (!numeric)
      return std::nullopt;
    const int kind = std::atoi(type.c_str()) & 0xFF;
    if (kind == 0 || kind == 14)
      return Number();
    if (kind == 2 || kind == 3)
      return RealText();
    if (kind == 9) {
      std::vector<std::string> keys;
      for (const Node& child : parameter.children)
        if (child.IsElement("ValueDescription") && child.Attribute("Key"))
          keys.push_back(*child.Attribute("Key"));
      return keys.empty() || Chance(0.1) ? Number() : Pick(keys);
    }
    return std::nullopt;
  }

  // Numbers that are not finite as number and XML readers write them, and forms none reads.
  std::string NotFinite()
  {
    static const std::vector<std::string> texts = {"NaN", "nan",  "-nan",      "NAN",  "INF",     "-INF",
                                                   "inf", "-inf", "Infinity", "-Infinity", "+INF", "nan(0x7ff8000000000001)",
                                                   "nan(0x7fc00001)", "nan(12)", "1e999", "-1e999"};
    return Pick(texts);
  }

  static std::string OwnText(const Node& element)
  {
    std::string text;
    for (const Node& child : element.children)
      if (child.kind == Node::Kind::kText)
        text += child.text;
    return text;
  }

  // Inserts text at a place among the children where no text stands beside it (two texts side by
  // side are one).
  void InsertText(std::vector<Node>& children, std::size_t at, std::string text)
  {
    const bool besideText = (at > 0 && children[at - 1].kind == Node::Kind::kText) ||
                            (at < children.size() && children[at].kind == Node::Kind::kText);
    if (besideText || IsBlank(text))
      return;
    Node node = Leaf(Node::Kind::kText, std::move(text));
    node.cdata = Chance(0.2);
    children.insert(children.begin() + static_cast<long>(at), std::move(node));
  }

  // A parameter's content in the other shapes the grammar allows there: its value repeated, beside
  // text or as the parameter's own text, a number that is not finite, a value holding more than
  // text or nothing, descriptions of values, part states and parameters inside it.
  void Shape(Node& parameter, const std::string& type)
  {
    std::vector<Node>& children = parameter.children;
    const bool numeric = type == "Real" || type == "Integer" ||
                         (!type.empty() && type.find_first_not_of("0123456789") == std::string::npos);
    const auto firstValue = [&]() -> std::size_t {
      for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].IsElement("Value"))
          return i;
      return children.size();
    };
    const auto valueOf = [](std::string text) {
      Node value = Element("Value");
      if (!text.empty())
        value.children.push_back(Leaf(Node::Kind::kText, std::move(text)));
      return value;
    };
    std::size_t first = firstValue();
    if (numeric && first < children.size() && Chance(0.5)) {
      children[first].children.clear();
      children[first].children.push_back(Leaf(Node::Kind::kText, NotFinite()));
    }
    const std::string held = first < children.size() ? OwnText(children[first]) : Number();
    const auto another = [&]() -> std::string {
      const double what = Real();
      if (what < 0.3)
        return held;
      if (what < 0.55 && numeric)
        return NotFinite();
      if (what < 0.8)
        return numeric ? RealText() : Text();
      return Damaged();
    };
    switch (Below(6)) {
    case 0:
    case 1: {
      // The value two or three times, the others after the first or, with none, alone.
      const std::size_t more = 1 + Below(2);
      for (std::size_t i = 0; i < more; ++i) {
        first = firstValue();
        const std::size_t at = first < children.size() ? first + 1 + Below(children.size() - first) : Below(children.size() + 1);
        children.insert(children.begin() + static_cast<long>(at), valueOf(another()));
      }
      break;
    }
    case 2:
      // Text beside the value, before or after it.
      if (first < children.size())
        InsertText(children, Chance(0.5) ? first : first + 1, Text());
      break;
    case 3:
      // The value as the parameter's own text, without a "Value".
      if (first < children.size()) {
        std::string text = OwnText(children[first]);
        children.erase(children.begin() + static_cast<long>(first));
        InsertText(children, first, IsBlank(text) ? held : text);
      }
      break;
    case 4: {
      // A description of a value, one without a key, a part's state, a parameter of its own.
      Node added;
      switch (Below(4)) {
      case 0:
        added = Element("ValueDescription");
        added.Set("Key", Chance(0.5) ? held : Number());
        added.children.push_back(Leaf(Node::Kind::kText, Text()));
        break;
      case 1:
        added = Element("ValueDescription");
        added.children.push_back(Leaf(Node::Kind::kText, Text()));
        break;
      case 2:
        added = Element("Preference");
        added.Set("Key", Pick(std::vector<std::string>{"pnam", "FTPc", "Zpt "}));
        added.Set("Type", "SubKey");
        if (Chance(0.5))
          added.Set("Public", Chance(0.7) ? "True" : "False");
        if (Chance(0.4))
          added.Set("LocalizedName", Text());
        break;
      default:
        added = IntegerParameter("Znst", Number());
        break;
      }
      children.insert(children.begin() + static_cast<long>(Below(children.size() + 1)), std::move(added));
      break;
    }
    default:
      // A value holding its text around a comment or beside an element, or an empty value first.
      if (first < children.size()) {
        Node& value = children[first];
        const std::string text = OwnText(value);
        const double what = Real();
        if (what < 0.35 && text.size() > 1) {
          std::size_t cut = 1 + Below(text.size() - 1);
          while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            ++cut; // not inside a character
          if (cut == text.size())
            break;
          value.children = {Leaf(Node::Kind::kText, text.substr(0, cut)), Leaf(Node::Kind::kComment, CommentText()),
                            Leaf(Node::Kind::kText, text.substr(cut))};
        } else if (what < 0.6) {
          value.children.push_back(Element("Note"));
        } else {
          children.insert(children.begin() + static_cast<long>(first), valueOf(""));
        }
      }
      break;
    }
  }

  void DeclaredAttributes(Node& element, double p)
  {
    const auto& declared = Catalogue::Get().declared;
    const auto found = declared.find(element.name);
    if (found == declared.end())
      return;
    for (const std::string& name : found->second) {
      if (element.Attribute(name) || !Wild(p))
        continue;
      if (name == "Public")
        element.Set(name, Chance(0.7) ? "True" : Chance(0.5) ? "False" : "true");
      else if (name == "IsDefault" || name == "ShowOnlyConditionals")
        element.Set(name, Chance(0.5) ? "True" : "False");
      else if (name == "Key" || name == "Type" || name == "Version" || name == "UniqueID" || name == "Name")
        continue; // set where they mean something
      else
        element.Set(name, Text());
    }
  }

  void Parameter(Node& parameter, int depth)
  {
    const std::string type = parameter.Attribute("Type") ? *parameter.Attribute("Type") : std::string();
    if (parameter.Attribute("Name") && Chance(0.1))
      parameter.Remove("Name");
    DeclaredAttributes(parameter, 0.06);
    if (Wild(0.03))
      parameter.Set("Type", Chance(0.5) ? "77" : (type == "Integer" ? "Text" : "Integer"));
    // A list's item or a record's field: another type word its reader takes, a name, fields in
    // another order and one the kind does not know.
    if (depth > 0 && Wild(0.1)) {
      static const std::map<std::string, std::string> words = {
        {"Integer", "Real"}, {"Real", "Integer"}, {"Text", "UnicodeText"}, {"UnicodeText", "Text"}, {"File", "Text"}};
      if (const auto other = words.find(type); other != words.end())
        parameter.Set("Type", other->second);
    }
    if (depth > 0 && Wild(0.1))
      parameter.Set("LocalizedName", Text());
    if (type == "Record" && Wild(0.15))
      std::shuffle(parameter.children.begin(), parameter.children.end(), mRandom);
    if (type == "Record" && Wild(0.1))
      parameter.children.push_back(IntegerParameter("Zfld", Number()));
    if (const std::optional<std::string> value = Value(type, parameter)) {
      bool set = false;
      for (Node& child : parameter.children)
        if (child.IsElement("Value") && !set) {
          child.children.clear();
          if (!value->empty())
            child.children.push_back(Leaf(Node::Kind::kText, *value));
          set = true;
        }
      if (!set && Chance(0.5)) {
        Node holder = Element("Value");
        if (!value->empty())
          holder.children.push_back(Leaf(Node::Kind::kText, *value));
        parameter.children.push_back(std::move(holder));
      }
    }
    if (Wild(0.12))
      Shape(parameter, type);
    // A list's items: some go, some come twice.
    if (type == "List" && !parameter.children.empty()) {
      if (Chance(0.2))
        parameter.children.erase(parameter.children.begin() + static_cast<long>(Below(parameter.children.size())));
      else if (Chance(0.2)) {
        Node copy = Pick(parameter.children);
        parameter.children.push_back(copy);
      }
    }
    for (Node& child : parameter.children)
      if (child.IsElement("Preference") && depth < 6)
        Parameter(child, depth + 1);
  }

  Node Step()
  {
    const Catalogue& catalogue = Catalogue::Get();
    Node step;
    const double which = Real();
    if (which < 0.9 || !mWild) {
      step = catalogue.defaults[Below(catalogue.defaults.size())];
      for (Node& child : step.children)
        if (child.IsElement("Preference"))
          Parameter(child, 0);
      // Older steps lack parameters added since; hand-made ones hold them in another order.
      if (Chance(0.3))
        std::erase_if(step.children, [&](const Node& child) { return child.IsElement("Preference") && Chance(0.2); });
      if (Wild(0.05))
        std::shuffle(step.children.begin(), step.children.end(), mRandom);
      if (Wild(0.05) && !step.children.empty()) {
        Node copy = Pick(step.children);
        step.children.push_back(copy);
      }
    } else {
      step = Element("pws.activity");
      if (which < 0.97)
        step.Set("Key", Chance(0.5) ? "ZZZZ" : "BorX");
      step.children.push_back(IntegerParameter("Unkn", Number()));
    }
    step.Remove("UniqueID");
    const double version = Real();
    if (version < 0.3)
      step.Set("Version", "1.0");
    else if (version < 0.75)
      step.Set("Version", "2.0");
    else if (version < 0.85)
      step.Set("Version", mWild ? (Chance(0.5) ? "3.0" : "3.0beta") : "2.0");
    else
      step.Remove("Version");
    const double id = Real();
    if (id < 0.8) {
      static const char* hex = "0123456789abcdef";
      std::string uuid;
      for (int i = 0; i < 36; ++i)
        uuid += (i == 8 || i == 13 || i == 18 || i == 23) ? '-' : hex[Below(16)];
      step.Set("UniqueID", uuid);
    } else if (id < 0.9) {
      step.Set("UniqueID", "");
    }
    // An empty label, which a rebuild drops: Open and Convert both name it.
    if (Chance(0.5))
      step.Set("Label", Wild(0.2) ? (Chance(0.3) ? std::string() : Text() + EntityReference(true)) : Text());
    if (Chance(0.4))
      step.Set("Name", Chance(0.5) ? Text() : "Name");
    DeclaredAttributes(step, 0.1);
    if (Wild(0.1))
      ForeignAttribute(step);
    // What older and other programs keep in a step.
    if (Wild(0.1)) {
      step.children.push_back(IntegerParameter("zRet", "7"));
    }
    if (Wild(0.1))
      step.children.push_back(Conditional());
    return step;
  }

  Node Conditional()
  {
    Node conditional = Element("Conditional");
    conditional.Set("Parameter", "zRet");
    conditional.Set("Value", Number());
    DeclaredAttributes(conditional, 0.3);
    conditional.children.push_back(IntegerParameter("cPar", Number()));
    return conditional;
  }

  // A parameter of no declared key.
  static Node IntegerParameter(const std::string& key, const std::string& text)
  {
    Node parameter = Element("Preference");
    parameter.Set("Key", key);
    parameter.Set("Type", "0");
    Node value = Element("Value");
    value.children.push_back(Leaf(Node::Kind::kText, text));
    parameter.children.push_back(std::move(value));
    return parameter;
  }

  // Comments, instructions, text, foreign elements and attributes anywhere: text only where it
  // is no value (beside markup), foreign elements in values now and then.
  void Scatter(Node& element)
  {
    for (Node& child : element.children)
      if (child.kind == Node::Kind::kElement)
        Scatter(child);
    const bool value = element.name == "Value" || element.name == "ValueDescription";
    const bool textAllowed = !value && (element.name != "Preference" ||
                                        std::any_of(element.children.begin(), element.children.end(),
                                                    [](const Node& child) { return child.IsElement("Value"); }));
    while (Chance(mJunk)) {
      if (Chance(0.15)) {
        ForeignAttribute(element);
        continue;
      }
      Node junk = Junk(textAllowed);
      if (value && junk.kind == Node::Kind::kElement && !Chance(0.2))
        continue;
      const std::size_t at = Below(element.children.size() + 1);
      // Two texts side by side are one.
      const bool besideText = (at > 0 && element.children[at - 1].kind == Node::Kind::kText) ||
                              (at < element.children.size() && element.children[at].kind == Node::Kind::kText);
      if (junk.kind == Node::Kind::kText && besideText)
        continue;
      element.children.insert(element.children.begin() + static_cast<long>(at), std::move(junk));
    }
  }

  Node Root()
  {
    Node root = Element("pws.activities");
    const double version = Real();
    static const std::vector<std::string> others = {"2.0", "1.1", "1", "0.9", "abc"};
    if (version < 0.65)
      root.Set("Version", "1.0");
    else if (version < 0.85)
      root.Set("Version", mWild ? Pick(others) : "1.0");
    DeclaredAttributes(root, 0.2);
    if (Wild(0.15))
      ForeignAttribute(root);
    const std::size_t steps = 1 + Below(5);
    for (std::size_t i = 0; i < steps; ++i) {
      root.children.push_back(Step());
      if (Wild(0.04))
        root.children.push_back(Conditional());
    }
    Scatter(root);
    return root;
  }

  std::mt19937_64 mRandom;
  // The general entities the document type declares ('t' text, 'm' markup, 'x' external, 'p' a
  // parameter entity's place), and whether the reader may skip references no declaration names.
  std::vector<std::pair<std::string, char>> mEntities;
  bool mSkips = false;
  bool mWild = true;
  double mJunk = 0.1;
};

// The list on file --------------------------------------------------------------------------------

void WriteFile(const fs::path& file, const std::string& bytes)
{
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const fs::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The comparison --------------------------------------------------------------------------------

bool IsNumber(std::string_view text, double& value)
{
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return false;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A number in a form that every reader of numbers and of XML takes: decimal digits with a sign,
// a point and an exponent, or "NaN", "INF" and "-INF", as an XML Schema double is written.
bool IsCommonNumberForm(std::string_view text)
{
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return false;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (text == "NaN" || text == "INF" || text == "-INF")
    return true;
  std::size_t at = 0;
  const auto digits = [&]() {
    const std::size_t from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
      ++at;
    return at - from;
  };
  if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    ++at;
  std::size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  if (mantissa == 0)
    return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
      ++at;
    if (digits() == 0)
      return false;
  }
  return at == text.size();
}

// Reads the same: the same text, or two numbers of the same value.
bool SameValue(const std::string& one, const std::string& other)
{
  if (one == other)
    return true;
  double a = 0, b = 0;
  return IsNumber(one, a) && IsNumber(other, b) && (a == b || (std::isnan(a) && std::isnan(b)));
}

std::string JoinedText(const Node& element)
{
  std::string text;
  for (const Node& child : element.children)
    if (child.kind == Node::Kind::kText)
      text += child.text;
  return text;
}

bool SameTree(const Node& one, const Node& other)
{
  if (one.kind != other.kind || one.name != other.name || one.text != other.text ||
      one.children.size() != other.children.size())
    return false;
  auto a = one.attributes, b = other.attributes;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a != b)
    return false;
  for (std::size_t i = 0; i < one.children.size(); ++i)
    if (!SameTree(one.children[i], other.children[i]))
      return false;
  return true;
}

using KeyPath = std::vector<std::string>;

std::string Describe(const KeyPath& path)
{
  std::string text;
  for (const std::string& key : path)
    text += "/" + key;
  return text.empty() ? "/" : text;
}

// What the comparison of a step rebuilt from its kind lets differ.
struct Leniency {
  std::vector<KeyPath> named;    // parameters whose content the Open result named
  std::optional<KeyPath> edited; // the parameter whose value was edited
  bool newerVersionCounts = false;
};

class Comparison {
public:
  std::vector<std::string> problems;

  void Problem(const std::string& where, const std::string& what)
  {
    if (problems.size() < 8)
      problems.push_back(where + ": " + what);
  }

  // Exactly the same, attributes by name.
  void Strict(const Node& read, const Node& saved, const std::string& where)
  {
    if (!SameTree(read, saved))
      Problem(where, "read " + Show(read) + "\n      saved " + Show(saved));
  }

  // A step as the rebuild from its kind writes it: what was read is there, values read the same.
  void Rebuilt(const Node& read, const Node& saved, const std::string& where, const Leniency& leniency)
  {
    KeyPath path;
    Compare(read, saved, where, path, leniency, 0);
  }

private:
  static bool Matches(const KeyPath& path, const KeyPath& pattern)
  {
    return path == pattern;
  }

  static bool IsPublic(const std::string* value) { return value && *value == "True"; }

  // An attribute that the rebuild writes anew or adds.
  static bool OwnedByRebuild(int depth, const std::string& element, const std::string& name)
  {
    if (depth == 0)
      return name == "Version" || name == "Name" || name == "Key" || name == "UniqueID";
    return element == "Preference" && (name == "Name" || name == "Type" || name == "Content");
  }

  void Attributes(const Node& read, const Node& saved, const std::string& where, int depth, const Leniency& leniency,
                  bool item)
  {
    for (const auto& [name, value] : read.attributes) {
      if (item && name == "Key")
        continue;
      const std::string* now = saved.Attribute(name);
      if (depth == 0 && name == "Version") {
        double version = 0;
        if (leniency.newerVersionCounts && IsNumber(value, version) && version > 2.0 && (!now || *now != value))
          Problem(where, "the newer Version " + ShowText(value) + " became " + (now ? ShowText(*now) : "none"));
        continue;
      }
      if ((depth == 0 && (name == "Name" || name == "Key")) || (depth > 0 && read.name == "Preference" && name == "Name"))
        continue;
      if (depth == 0 && name == "UniqueID" && value.empty())
        continue;
      if (name == "Public" && read.name == "Preference") {
        if (IsPublic(&value) != IsPublic(now))
          Problem(where, "Public " + ShowText(value) + " became " + (now ? ShowText(*now) : "none"));
        continue;
      }
      if (now ? *now == value : value.empty())
        continue;
      Problem(where, "attribute " + name + "=" + ShowText(value) + (now ? " became " + ShowText(*now) : " is gone"));
    }
    // A parameter of a public part is public as a whole.
    const bool publicPart = std::any_of(read.children.begin(), read.children.end(), [](const Node& child) {
      return child.IsElement("Preference") && child.Attribute("Type") && *child.Attribute("Type") == "SubKey" &&
             IsPublic(child.Attribute("Public"));
    });
    for (const auto& [name, value] : saved.attributes)
      if (!read.Attribute(name) && !value.empty() && !OwnedByRebuild(depth, saved.name, name) &&
          !(name == "Public" && (value != "True" || publicPart)))
        Problem(where, "attribute " + name + "=" + ShowText(value) + " was added");
  }

  // Whether a child the rebuild wrote may stand where the read element had nothing.
  static bool MayBeAdded(const Node& read, const Node& added)
  {
    if (added.IsElement("ValueDescription"))
      return read.name == "Preference";
    if (added.IsElement("Value"))
      return read.name == "Preference" && JoinedText(read).empty() &&
             std::none_of(read.children.begin(), read.children.end(), [](const Node& c) { return c.IsElement("Value"); });
    if (added.IsElement("Preference")) {
      const std::string* key = added.Attribute("Key");
      return std::none_of(read.children.begin(), read.children.end(), [&](const Node& child) {
        return child.IsElement("Preference") && child.Attribute("Key") && key && *child.Attribute("Key") == *key;
      });
    }
    return false;
  }

  static bool Pairs(const Node& read, const Node& saved)
  {
    if (read.kind != saved.kind)
      return false;
    switch (read.kind) {
    case Node::Kind::kElement:
      if (read.name != saved.name)
        return false;
      if (read.name == "Preference" || read.name == "ValueDescription") {
        const std::string* a = read.Attribute("Key");
        const std::string* b = saved.Attribute("Key");
        return (a ? *a : std::string()) == (b ? *b : std::string());
      }
      return read.name == "Value" || SameTree(read, saved) || read.name == "Conditional";
    case Node::Kind::kInstruction: return read.name == saved.name && read.text == saved.text;
    default: return read.text == saved.text;
    }
  }

  void Compare(const Node& read, const Node& saved, const std::string& where, KeyPath& path, const Leniency& leniency,
               int depth, bool item = false)
  {
    for (const KeyPath& named : leniency.named)
      if (depth > 0 && Matches(path, named))
        return;
    Attributes(read, saved, where, depth, leniency, item);
    const bool parameter = read.name == "Preference";
    const bool editedHere = (parameter || read.name == "Value") && leniency.edited && path == *leniency.edited;
    bool ownTextIsValue = false;
    // A parameter's value: its "Value", compared as a value.
    const Node* readValue = nullptr;
    const Node* savedValue = nullptr;
    if (parameter) {
      for (const Node& child : read.children)
        if (child.IsElement("Value") && !readValue)
          readValue = &child;
      for (const Node& child : saved.children)
        if (child.IsElement("Value") && !savedValue)
          savedValue = &child;
      // Without a "Value", the parameter's own text is its value, which the rebuild writes as one.
      ownTextIsValue = !readValue && savedValue && !IsBlank(JoinedText(read));
      const std::string readText = readValue ? JoinedText(*readValue) : JoinedText(read);
      if ((readValue || ownTextIsValue) && !editedHere) {
        if (!savedValue)
          Problem(where, "the value " + ShowText(readText) + " is gone");
        else if (!SameValue(readText, JoinedText(*savedValue)))
          Problem(where, "the value " + ShowText(readText) + " became " + ShowText(JoinedText(*savedValue)));
        else if (readText != JoinedText(*savedValue) && !IsCommonNumberForm(JoinedText(*savedValue)))
          Problem(where, "the value " + ShowText(readText) + " was written " + ShowText(JoinedText(*savedValue)) +
                           ", which other readers do not take");
      }
    }
    if (read.name == "Value") {
      // What stands in a value beside its text stays, in place when the text is the same and one
      // piece (the rebuild writes the text whole, then what stood in it).
      const bool oneText = std::count_if(read.children.begin(), read.children.end(),
                                         [](const Node& child) { return child.kind == Node::Kind::kText; }) <= 1;
      const bool sameText = oneText && JoinedText(read) == JoinedText(saved);
      std::vector<const Node*> a, b;
      for (const Node& child : read.children)
        if (sameText || child.kind != Node::Kind::kText)
          a.push_back(&child);
      for (const Node& child : saved.children)
        if (sameText || child.kind != Node::Kind::kText)
          b.push_back(&child);
      bool same = a.size() == b.size();
      for (std::size_t i = 0; same && i < a.size(); ++i)
        same = SameTree(*a[i], *b[i]);
      if (!same && !editedHere)
        Problem(where, "the value element " + Show(read) + " became " + Show(saved));
      if (!same && editedHere) {
        // Only the text may change.
        std::vector<const Node*> c, d;
        for (const Node* each : a)
          if (each->kind != Node::Kind::kText)
            c.push_back(each);
        for (const Node* each : b)
          if (each->kind != Node::Kind::kText)
            d.push_back(each);
        bool kept = c.size() == d.size();
        for (std::size_t i = 0; kept && i < c.size(); ++i)
          kept = SameTree(*c[i], *d[i]);
        if (!kept)
          Problem(where, "beside the edited value, " + Show(read) + " became " + Show(saved));
      }
      return;
    }
    // Parameters pair by key, the n-th of a key with the n-th, wherever they stand: the kind writes
    // them in its own order. A list's items pair by their places, whatever their keys (which are
    // not read). Everything else keeps its order.
    // As the rebuild writes it: a parameter stored without its "Type" may be a list.
    const bool list = (read.Attribute("Type") && *read.Attribute("Type") == "List") ||
                      (!read.Attribute("Type") && saved.Attribute("Type") && *saved.Attribute("Type") == "List");
    const auto byKey = [&](const Node& node) { return !list && node.IsElement("Preference"); };
    const auto keyOf = [](const Node& node) { return node.Attribute("Key") ? *node.Attribute("Key") : std::string(); };
    std::vector<bool> taken(saved.children.size(), false);
    const auto recurse = [&](const Node& child, const Node& partner, bool item) {
      if (child.kind != Node::Kind::kElement)
        return;
      const bool inner = child.name == "Preference";
      if (inner)
        path.push_back(keyOf(child));
      Compare(child, partner, where + Describe({inner ? path.back() : child.name}), path, leniency, depth + 1, item);
      if (inner)
        path.pop_back();
    };
    const auto named = [&](const Node& child) {
      if (!child.IsElement("Preference"))
        return false;
      path.push_back(keyOf(child));
      bool found = false;
      for (const KeyPath& each : leniency.named)
        found = found || Matches(path, each);
      path.pop_back();
      return found;
    };
    std::map<std::string, int> seen;
    for (const Node& child : read.children) {
      if (!byKey(child))
        continue;
      int nth = seen[keyOf(child)]++;
      std::size_t found = 0;
      for (; found < saved.children.size(); ++found)
        if (byKey(saved.children[found]) && keyOf(saved.children[found]) == keyOf(child) && nth-- == 0)
          break;
      if (found == saved.children.size()) {
        if (!named(child))
          Problem(where, "lost " + Show(child));
        continue;
      }
      taken[found] = true;
      recurse(child, saved.children[found], false);
    }
    if (ownTextIsValue)
      for (std::size_t i = 0; i < saved.children.size(); ++i)
        if (saved.children[i].IsElement("Value")) {
          taken[i] = true;
          break;
        }
    std::size_t cursor = 0;
    for (const Node& child : read.children) {
      if (byKey(child) || (ownTextIsValue && child.kind == Node::Kind::kText))
        continue;
      const auto pairs = [&](const Node& other) {
        return list && child.IsElement("Preference") ? other.IsElement("Preference") : Pairs(child, other);
      };
      std::size_t found = cursor;
      while (found < saved.children.size() && (taken[found] || byKey(saved.children[found]) || !pairs(saved.children[found])))
        ++found;
      if (found == saved.children.size()) {
        if (!named(child))
          Problem(where, "lost " + Show(child));
        continue;
      }
      for (std::size_t skipped = cursor; skipped < found; ++skipped)
        if (!taken[skipped] && !byKey(saved.children[skipped]) && !MayBeAdded(read, saved.children[skipped]))
          Problem(where, "before " + Show(child, 60) + ", " + Show(saved.children[skipped]) + " was added or moved");
      for (std::size_t skipped = cursor; skipped <= found; ++skipped)
        if (!byKey(saved.children[skipped]))
          taken[skipped] = true;
      cursor = found + 1;
      recurse(child, saved.children[found], list);
    }
    for (std::size_t rest = 0; rest < saved.children.size(); ++rest)
      if (!taken[rest] && !MayBeAdded(read, saved.children[rest]))
        Problem(where, Show(saved.children[rest]) + " was added or moved");
  }
};

// The properties ------------------------------------------------------------------------------------

// What the reader of a generated list cannot read, as its document type and references make it:
// the external part of the document type, external entities referred to, and references to
// entities no declaration read names.
struct Expectation {
  std::string externalSubset;
  std::set<std::string> unread;
  bool Any() const { return !externalSubset.empty() || !unread.empty(); }
};
Expectation gExpected; // of the list being checked

void References(const std::string& text, std::set<std::string>& names)
{
  for (std::size_t open = text.find(kReferenceOpen); open != std::string::npos; open = text.find(kReferenceOpen, open + 1))
    names.insert(text.substr(open + 1, text.find(kReferenceClose, open) - open - 1));
}

void References(const Node& node, std::set<std::string>& names)
{
  References(node.text, names);
  for (const auto& attribute : node.attributes)
    References(attribute.second, names);
  for (const Node& child : node.children)
    References(child, names);
}

Expectation Expect(const Document& document)
{
  Expectation expected;
  std::map<std::string, std::string> general;
  std::set<std::string> referred;
  for (const Node& node : document) {
    if (node.kind == Node::Kind::kDoctype) {
      for (const auto& [name, value] : node.attributes) {
        if (name == "subset")
          expected.externalSubset = value;
        else if (name.starts_with("parameter:"))
          expected.unread.insert("%" + name.substr(10) + ";");
        else if (name.starts_with("general:"))
          general[name.substr(8)] = value;
      }
      continue;
    }
    References(node, referred);
  }
  for (const std::string& name : referred) {
    const auto declared = general.find(name);
    if (declared == general.end() || declared->second == "external")
      expected.unread.insert("&" + name + ";");
  }
  return expected;
}

// Whether Open named what the list refers to and the reader does not read, as `gExpected` says.
std::string UnreadNamed(const std::string& externalSubset, const std::vector<std::string>& unread)
{
  const std::set<std::string> named(unread.begin(), unread.end());
  if (externalSubset == gExpected.externalSubset && named == gExpected.unread && named.size() == unread.size())
    return {};
  std::string text = "it named the document type " + ShowText(externalSubset) + " and";
  for (const std::string& name : unread)
    text += " " + name;
  text += " where the file refers to " + ShowText(gExpected.externalSubset) + " and";
  for (const std::string& name : gExpected.unread)
    text += " " + name;
  return text;
}

struct Failure {
  char property = 0; // 'a' to 'd'
  std::string what;
  explicit operator bool() const { return property != 0; }
};

// What the seeds' lists came to, outside shrinking: a property that no list reaches proves nothing.
struct Tally {
  bool counting = true;
  int lists = 0, edited = 0, converted = 0, current = 0;
  int defaults = 0, unread = 0; // lists whose document type defaults attributes, or that refer to what is not read
  int named = 0;                // lists whose Open named values read otherwise
  std::map<int, int> listEdits; // by what was done to the rows
  std::map<int, int> fieldKinds; // edits by the kind of field edited
  std::map<int, int> leftAlone; // by reason
};
Tally gTally;

struct Workspace {
  fs::path folder;
  int runs = 0;
  fs::path Fresh()
  {
    const fs::path path = folder / ("run" + std::to_string(++runs));
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
  }
};

VelSys::FileSpec Spec(const fs::path& path)
{
  return VelSys::FileSpec::FromPath(path.string());
}

std::vector<const WorkflowStep*> Pointers(const WorkflowStepList& steps)
{
  std::vector<const WorkflowStep*> pointers;
  for (const auto& step : steps)
    pointers.push_back(step.get());
  return pointers;
}

// A list saved as the editor saves it: with the frame Open read around its steps.
bool SaveAsRead(const ActionListReadResult& read, const fs::path& file)
{
  return static_cast<bool>(ActionListFile::Save(read.frame, Pointers(*read.steps), Spec(file)));
}

std::string LeftOutText(const ActionListLeftOut& leftOut)
{
  std::string text = std::to_string(leftOut.unknownSteps) + " unknown steps (";
  for (const std::string& kind : leftOut.unknownKinds)
    text += ShowText(kind) + " ";
  text += "), elements (";
  for (const auto& [name, count] : leftOut.otherElements)
    text += name + " x" + std::to_string(count) + " ";
  return text + "), " + std::to_string(leftOut.unreadValueCount) + " unread values";
}

// The read root's children that Open names and the save drops; a problem when the names do not
// say exactly what the file holds.
std::vector<bool> NamedDrops(const Node& root, const ActionListLeftOut& leftOut, Comparison& comparison)
{
  std::vector<bool> dropped(root.children.size(), false);
  int unknown = 0;
  std::vector<std::string> kinds;
  std::vector<std::pair<std::string, int>> elements;
  for (std::size_t i = 0; i < root.children.size(); ++i) {
    const Node& child = root.children[i];
    if (child.kind != Node::Kind::kElement)
      continue;
    if (child.name == "pws.activity") {
      if (KindOf(child))
        continue;
      ++unknown;
      const std::string key = child.Attribute("Key") ? *child.Attribute("Key") : std::string();
      if (std::find(kinds.begin(), kinds.end(), key) == kinds.end())
        kinds.push_back(key);
    } else {
      auto found = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.first == child.name; });
      if (found == elements.end())
        elements.emplace_back(child.name, 1);
      else
        ++found->second;
    }
    dropped[i] = true;
  }
  if (unknown != leftOut.unknownSteps || kinds != leftOut.unknownKinds || elements != leftOut.otherElements)
    comparison.Problem("Open", "it named " + LeftOutText(leftOut) + " where the file holds " + std::to_string(unknown) +
                                 " unknown steps and " + std::to_string(elements.size()) + " other element names");
  return dropped;
}

// Children of the root that stand for each other.
bool RootPairs(const Node& read, const Node& saved)
{
  if (read.kind != saved.kind)
    return false;
  if (read.kind == Node::Kind::kElement)
    return read.name == saved.name;
  return read.name == saved.name && read.text == saved.text;
}

// The comparison of a whole file: the prolog and epilog exactly, the root's attributes but its
// "Version", its children but those Open named, each step strictly or as rebuilt.
void CompareList(const Document& read, const Document& saved, const std::vector<bool>& dropped,
                 const std::function<std::optional<Leniency>(std::size_t)>& rebuiltStep, Comparison& comparison)
{
  const auto around = [](const Document& document, bool before) {
    std::vector<Node> nodes;
    bool seenRoot = false;
    for (const Node& node : document) {
      if (node.kind == Node::Kind::kElement)
        seenRoot = true;
      else if (node.kind != Node::Kind::kDoctype && seenRoot != before)
        nodes.push_back(node);
    }
    return nodes;
  };
  for (bool before : {true, false}) {
    const auto a = around(read, before), b = around(saved, before);
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i)
      same = SameTree(a[i], b[i]);
    if (!same) {
      std::string text;
      for (const Node& node : a)
        text += Show(node, 60) + " ";
      std::string now;
      for (const Node& node : b)
        now += Show(node, 60) + " ";
      comparison.Problem(before ? "before the root" : "after the root", "read [" + text + "], saved [" + now + "]");
    }
  }
  const Node& readRoot = *RootOf(read);
  const Node& savedRoot = *RootOf(saved);
  Node a = readRoot, b = savedRoot;
  a.Remove("Version");
  b.Remove("Version");
  a.children.clear();
  b.children.clear();
  comparison.Strict(a, b, "the root's attributes");
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < readRoot.children.size(); ++i)
    if (!dropped[i])
      kept.push_back(i);
  std::size_t stepIndex = 0;
  std::size_t at = 0;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const Node& child = readRoot.children[kept[k]];
    const std::string where = "root child " + std::to_string(kept[k] + 1);
    if (at >= savedRoot.children.size()) {
      comparison.Problem(where, "lost " + Show(child));
      continue;
    }
    const Node& partner = savedRoot.children[at];
    const bool step = child.IsElement("pws.activity");
    if (step && partner.IsElement("pws.activity")) {
      const std::optional<Leniency> leniency = rebuiltStep(stepIndex);
      ++stepIndex;
      if (leniency) {
        comparison.Rebuilt(child, partner, where + " (step " + std::to_string(stepIndex) + ")", *leniency);
      } else {
        Node x = child, y = partner;
        for (const char* exempt : {"Version", "Name"}) {
          x.Remove(exempt);
          y.Remove(exempt);
        }
        if (!x.Attribute("UniqueID") || x.Attribute("UniqueID")->empty()) {
          x.Remove("UniqueID");
          y.Remove("UniqueID");
        }
        comparison.Strict(x, y, where + " (step " + std::to_string(stepIndex) + ")");
      }
      ++at;
      continue;
    }
    if (!RootPairs(child, partner)) {
      comparison.Problem(where, "lost " + Show(child) + " (there stands " + Show(partner, 60) + ")");
      // The saved child may be the next read one.
      continue;
    }
    comparison.Strict(child, partner, where);
    ++at;
  }
  for (; at < savedRoot.children.size(); ++at)
    comparison.Problem("the root", "added " + Show(savedRoot.children[at]));
}


// (a) Open and Save: the same bytes on a second round, and the file read back whole but for what
// Open named.
Failure OpenAndSave(const std::string& bytes, Workspace& workspace)
{
  const fs::path folder = workspace.Fresh();
  WriteFile(folder / "list.pal", bytes);
  ActionListReadResult read = ActionListFile::Read(Spec(folder / "list.pal"));
  if (!read.steps)
    return {'a', "Open refused the list (reason " + std::to_string(static_cast<int>(read.failure)) + ", line " +
                   std::to_string(read.line) + ")"};
  if (!SaveAsRead(read, folder / "saved.pal"))
    return {'a', "the save failed"};
  const std::string first = ReadFile(folder / "saved.pal");
  ActionListReadResult again = ActionListFile::Read(Spec(folder / "saved.pal"));
  if (!again.steps || !SaveAsRead(again, folder / "again.pal"))
    return {'a', "the saved list could not be opened and saved again"};
  const std::string second = ReadFile(folder / "again.pal");
  Comparison comparison;
  if (first != second)
    comparison.Problem("the second save", "wrote other bytes than the first:\n" + first + "\n  ---\n" + second);
  const std::optional<Document> original = Canonical(bytes);
  const std::optional<Document> saved = Canonical(first);
  if (!original || !saved)
    return {'a', "a file is no XML"};
  const std::vector<bool> dropped = NamedDrops(*RootOf(*original), read.leftOut, comparison);
  if (const std::string unnamed = UnreadNamed(read.leftOut.externalSubset, read.leftOut.unreadEntities); !unnamed.empty())
    comparison.Problem("Open", unnamed);
  CompareList(*original, *saved, dropped, [](std::size_t) { return std::optional<Leniency>(); }, comparison);
  if (comparison.problems.empty())
    return {};
  std::string what;
  for (const std::string& problem : comparison.problems)
    what += "\n    " + problem;
  return {'a', what};
}

// An edit of a list's rows, as the operator makes it in the list's table.
struct ListEdit {
  enum class What { kCell, kAdd, kRemove, kMove };
  What what = What::kCell;
  int32_t row = 1;    // from 1: the row edited, added, removed or moved
  int32_t to = 1;     // kMove: the row's place after the move
  uint32_t field = 0; // kCell: the record field edited; 0 for a row that is one value
  PWSList before, after;
};

// One field of a step, edited through the step's activity.
struct Edit {
  std::size_t step = 0; // among the steps loaded
  KeyPath place;        // the parameter's keys from the step down
  std::string value;    // the text it stores now; for a list, what was done to it
  std::optional<ListEdit> list;
};

struct Field {
  KeyPath place;
  StepKernel::ActivityParameter* parameter;
};

void Fields(StepKernel::ActivityParameterList& list, KeyPath& place, std::vector<Field>& fields)
{
  for (StepKernel::ActivityParameter& each : list) {
    StepKernel::ActivityParameter* parameter = &each;
    if (!parameter->IsValid())
      continue;
    place.push_back(KVFFramework::KeyTypeToString(parameter->GetKey()));
    if (StepKernel::BasicActionPreference* property = parameter->GetProperty()) {
      if (StepKernel::ActivityParameterList* composed = property->GetParameters())
        Fields(*composed, place, fields);
      else
        fields.push_back({place, parameter});
    } else {
      fields.push_back({place, parameter});
    }
    place.pop_back();
  }
}

std::string RealText(double value)
{
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A list's rows as one value tree, taken from the parameter and given back to it: the lists that
// exchange their rows as a value tree, and the folder lists, whose rows are URLs.
struct Rows {
  std::function<PWSList()> get;
  std::function<void(const PWSList&)> set;
};

std::optional<Rows> RowsOf(StepKernel::BasicActionPreference* property)
{
  if (!property)
    return std::nullopt;
  if (auto* folders = dynamic_cast<PagoraProcessor::FolderList*>(property))
    return Rows{[folders] {
                  PWSList rows;
                  for (std::size_t i = 0; i < folders->GetFolders().size(); ++i) {
                    PWSDatum row(folders->GetFolders()[i].GetFullPath());
                    row.SetItemId(folders->GetItemIds()[i]);
                    rows.AppendItem(row);
                  }
                  return rows;
                },
                [folders](const PWSList& rows) {
                  folders->Clear();
                  for (int32_t i = 1; i <= rows.CountItems(); ++i)
                    folders->AddFolder(StepKernel::FileProperty(VelSys::FileSpecURL(rows.GetItem(i)->GetString(), true)),
                                       rows.GetItem(i)->GetItemId());
                }};
  PWSDatum datum;
  property->SaveToPWSDatum(datum);
  if (datum.GetDataType() != PWSDatum::kList && !(datum.IsNone() && dynamic_cast<StepKernel::ListProperty*>(property)))
    return std::nullopt;
  return Rows{[property] {
                PWSDatum now;
                property->SaveToPWSDatum(now);
                return now.IsNone() ? PWSList() : PWSList(now);
              },
              [property](const PWSList& rows) { property->ReadFromPWSDatum(rows); }};
}

std::string EditedText(const std::string& old, std::mt19937_64& random)
{
  const std::string n = std::to_string(random() % 1000);
  if (old.find("://") != std::string::npos)
    return random() % 2 ? "file:///Volumes/Jobs/edited-" + n + "/" : "smb://server/share/edited-" + n + "/";
  return "edited " + n + (random() % 2 ? " über & <x>" : "");
}

// Another value of the same type; for an enumeration one of `codes` (the field's choices, the
// values of the same field in other rows).
std::optional<PWSDatum> OtherValue(const PWSDatum& old, const std::vector<uint32_t>& codes, std::mt19937_64& random)
{
  switch (old.GetDataType()) {
  case PWSDatum::kInteger: return PWSDatum(static_cast<int>(old.GetInteger() + 1 + static_cast<int32_t>(random() % 50)));
  case PWSDatum::kReal: return PWSDatum(std::trunc(old.GetDouble()) + 0.5 + static_cast<double>(random() % 50));
  case PWSDatum::kBoolean: return PWSDatum(!old.GetBool());
  case PWSDatum::kText: {
    const std::string text = EditedText(old.GetString(), random);
    return old.IsUni16Text() ? PWSDatum(VelSys::Uni16StringFromUTF8(text)) : PWSDatum(text);
  }
  case PWSDatum::kEnumeration: {
    std::vector<uint32_t> others;
    for (uint32_t code : codes)
      if (code != old.GetEnumeration())
        others.push_back(code);
    if (others.empty())
      return std::nullopt;
    return PWSDatum::MakeEnumeration(others[random() % others.size()]);
  }
  default: return std::nullopt;
  }
}

std::vector<uint32_t> Codes(const PWSList& rows, uint32_t field, const VelGen::PreferenceEntry* table)
{
  std::vector<uint32_t> codes;
  if (const VelGen::PreferenceEntry* entry = field ? StepKernel::FindPreferenceEntry(table, field) : nullptr)
    if (const StepKernel::ChoiceModel* choices = entry->prototype.GetChoices())
      for (int i = 0; i < choices->CountChoices(); ++i)
        codes.push_back(static_cast<uint32_t>(choices->GetChoiceValue(i)));
  for (int32_t i = 1; i <= rows.CountItems(); ++i) {
    const PWSDatum* item = rows.GetItem(i);
    const PWSDatum* value = field ? item->GetRecordValue(field) : item;
    if (value && value->GetDataType() == PWSDatum::kEnumeration)
      codes.push_back(value->GetEnumeration());
  }
  return codes;
}

// A row with one value changed: a field of a record, or the row itself; `field` says which.
std::optional<PWSDatum> ChangedRow(const PWSList& rows, const PWSDatum& row, const VelGen::PreferenceEntry* table,
                                   uint32_t& field, std::mt19937_64& random)
{
  field = 0;
  if (row.GetDataType() != PWSDatum::kRecord) {
    // The row is the one edited: it stays the item it was read as.
    std::optional<PWSDatum> changed = OtherValue(row, Codes(rows, 0, table), random);
    if (changed)
      changed->SetItemId(row.GetItemId());
    return changed;
  }
  const int32_t count = row.CountRecordKeys();
  if (count == 0)
    return std::nullopt;
  const int32_t start = static_cast<int32_t>(random() % static_cast<uint64_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    const int32_t at = 1 + (start + k) % count;
    const uint32_t key = row.GetRecordKeyAt(at);
    if (const std::optional<PWSDatum> value = OtherValue(*row.GetRecordValueAt(at), Codes(rows, key, table), random)) {
      PWSRecord changed(row);
      changed.SetKey(key, *value);
      field = key;
      return PWSDatum(changed);
    }
  }
  return std::nullopt;
}

// A row for an empty list: a record of the record-field table, or one value (a URL in a folder list).
std::optional<PWSDatum> NewRow(const VelGen::PreferenceEntry* table, bool urls, std::mt19937_64& random)
{
  const std::string n = std::to_string(random() % 1000);
  if (urls)
    return PWSDatum("file:///Volumes/Added-" + n + "/");
  if (!table || random() % 2) {
    // One value of a type the list may take; an edit the list does not take is not made.
    switch (random() % 3) {
    case 0: return PWSDatum("added " + n);
    case 1: return PWSDatum(VelSys::Uni16StringFromUTF8("added " + n));
    default: return PWSDatum(static_cast<int>(random() % 100));
    }
  }
  PWSRecord record;
  for (const VelGen::PreferenceEntry* entry = table; !entry->IsEnd(); ++entry) {
    switch (entry->type) {
    case VelGen::PreferenceEntry::kInteger: record.SetKey(entry->key, PWSDatum(static_cast<int>(random() % 100))); break;
    case VelGen::PreferenceEntry::kReal:
    case VelGen::PreferenceEntry::kDistance: record.SetKey(entry->key, PWSDatum(static_cast<double>(random() % 100) + 0.5)); break;
    case VelGen::PreferenceEntry::kText: record.SetKey(entry->key, PWSDatum("added " + n)); break;
    case VelGen::PreferenceEntry::kBoolean: record.SetKey(entry->key, PWSDatum(random() % 2 == 0)); break;
    case VelGen::PreferenceEntry::kEnumeration:
      if (const StepKernel::ChoiceModel* choices = entry->prototype.GetChoices(); choices && choices->CountChoices() > 0)
        record.SetKey(entry->key, PWSDatum::MakeEnumeration(static_cast<uint32_t>(
                                    choices->GetChoiceValue(static_cast<int>(random() % static_cast<uint64_t>(choices->CountChoices()))))));
      break;
    case VelGen::PreferenceEntry::kProperty:
      if (const StepKernel::BasicActionPreference* property = entry->prototype.GetProperty()) {
        PWSDatum value;
        property->SaveToPWSDatum(value);
        if (!value.IsNone())
          record.SetKey(entry->key, value);
      }
      break;
    default: break;
    }
  }
  if (record.CountKeys() == 0)
    return std::nullopt;
  return PWSDatum(record);
}

PWSList ListOf(std::vector<PWSDatum> items)
{
  PWSList rows;
  for (const PWSDatum& item : items)
    rows.AppendItem(item);
  return rows;
}

std::vector<PWSDatum> ItemsOf(const PWSList& rows)
{
  std::vector<PWSDatum> items;
  for (int32_t i = 1; i <= rows.CountItems(); ++i)
    items.push_back(*rows.GetItem(i));
  return items;
}

// The same rows as stored: texts of either width alike.
bool SameRows(const PWSDatum& one, const PWSDatum& other)
{
  if (one.GetDataType() != other.GetDataType())
    return false;
  switch (one.GetDataType()) {
  case PWSDatum::kText: return one.GetString() == other.GetString();
  case PWSDatum::kList:
    if (one.CountListItems() != other.CountListItems())
      return false;
    for (int32_t i = 1; i <= one.CountListItems(); ++i)
      if (!SameRows(*one.GetListItem(i), *other.GetListItem(i)))
        return false;
    return true;
  case PWSDatum::kRecord:
    if (one.CountRecordKeys() != other.CountRecordKeys())
      return false;
    for (int32_t i = 1; i <= one.CountRecordKeys(); ++i)
      if (one.GetRecordKeyAt(i) != other.GetRecordKeyAt(i) ||
          !SameRows(*one.GetRecordValueAt(i), *other.GetRecordValueAt(i)))
        return false;
    return true;
  default: return one == other;
  }
}

// Edits the rows: a cell, a row added, removed or moved, whatever rows are alike, as the
// operator edits them in the list's table: each row the list reads keeps the item it was read as
// (an added row, a copy of another, is new). Only an edit the list takes as made counts; the list
// is given back its rows after one it does not take.
std::optional<ListEdit> EditRows(const Rows& rows, const VelGen::PreferenceEntry* table, bool urls,
                                 std::mt19937_64& random)
{
  using What = ListEdit::What;
  const PWSList before = rows.get();
  const std::vector<PWSDatum> items = ItemsOf(before);
  const auto count = static_cast<int32_t>(items.size());
  for (int attempt = 0; attempt < 8; ++attempt) {
    ListEdit edit;
    edit.before = before;
    edit.what = static_cast<What>(random() % 4);
    std::vector<PWSDatum> wanted = items;
    if (count == 0)
      edit.what = What::kAdd;
    const auto row = static_cast<int32_t>(random() % static_cast<uint64_t>(std::max(count, 1)));
    edit.row = row + 1;
    if (edit.what == What::kCell) {
      const std::optional<PWSDatum> changed = ChangedRow(before, items[row], table, edit.field, random);
      if (!changed)
        continue;
      wanted[row] = *changed;
    } else if (edit.what == What::kAdd) {
      uint32_t field = 0;
      std::optional<PWSDatum> added =
        count == 0 ? NewRow(table, urls, random) : ChangedRow(before, items[row], table, field, random);
      if (!added)
        continue;
      added->ForgetItemIds();
      edit.row = 1 + static_cast<int32_t>(random() % static_cast<uint64_t>(count + 1));
      wanted.insert(wanted.begin() + (edit.row - 1), *added);
    } else if (edit.what == What::kRemove) {
      wanted.erase(wanted.begin() + row);
    } else {
      edit.to = 1 + static_cast<int32_t>(random() % static_cast<uint64_t>(count));
      if (count < 2 || edit.to == edit.row)
        continue;
      PWSDatum moved = wanted[row];
      wanted.erase(wanted.begin() + row);
      wanted.insert(wanted.begin() + (edit.to - 1), moved);
    }
    const PWSList target = ListOf(wanted);
    rows.set(target);
    const PWSList now = rows.get();
    if (SameRows(now, target) && !SameRows(now, before)) {
      edit.after = now;
      return edit;
    }
    rows.set(before);
  }
  return std::nullopt;
}

std::string Describe(const ListEdit& edit)
{
  switch (edit.what) {
  case ListEdit::What::kCell:
    return "row " + std::to_string(edit.row) + (edit.field ? ", field " + KVFFramework::KeyTypeToString(edit.field) : "") +
           " edited";
  case ListEdit::What::kAdd: return "row " + std::to_string(edit.row) + " added";
  case ListEdit::What::kRemove: return "row " + std::to_string(edit.row) + " removed";
  case ListEdit::What::kMove: return "row " + std::to_string(edit.row) + " moved to " + std::to_string(edit.to);
  }
  return {};
}

// Sets a new value into the field; the text it stores, or nothing when the field takes no edit here.
// A list's rows are edited as a whole (`list`).
std::optional<std::string> EditField(Field& field, std::mt19937_64& random, std::optional<ListEdit>& list)
{
  const auto number = [&] { return static_cast<int32_t>(random() % 2000) - 1000; };
  const double real = (static_cast<double>(random() % 20001) - 10000.0) / 16.0;
  StepKernel::ActivityParameter& parameter = *field.parameter;
  if (int32_t* value = parameter.GetInteger()) {
    int32_t now = number();
    if (now == *value)
      ++now;
    *value = now;
    return std::to_string(now);
  }
  if (double* value = parameter.GetDouble()) {
    *value = real == *value ? real + 1 : real;
    return RealText(*value);
  }
  if (float* value = parameter.GetFloat()) {
    *value = static_cast<float>(real) == *value ? static_cast<float>(real + 1) : static_cast<float>(real);
    return RealText(*value);
  }
  if (StepKernel::ChoiceModel* choice = parameter.GetChoice()) {
    if (choice->CountChoices() < 2)
      return std::nullopt;
    int position = static_cast<int>(random() % static_cast<uint64_t>(choice->CountChoices()));
    if (position == choice->GetSelectedChoice())
      position = (position + 1) % choice->CountChoices();
    choice->SelectChoice(position);
    return std::to_string(choice->GetChoiceValue(position));
  }
  StepKernel::BasicActionPreference* property = parameter.GetProperty();
  const std::string text = "edited " + std::to_string(random() % 1000) + (random() % 2 ? " über & <x>" : "");
  if (auto* integer = dynamic_cast<StepKernel::IntegerProperty*>(property)) {
    const int32_t now = integer->GetValue() + 1 + static_cast<int32_t>(random() % 50);
    integer->SetValue(now);
    return std::to_string(now);
  }
  if (auto* floating = dynamic_cast<StepKernel::DoubleProperty*>(property)) {
    floating->SetValue(real == floating->GetValue() ? real + 1 : real);
    return RealText(floating->GetValue());
  }
  if (auto* boolean = dynamic_cast<StepKernel::BooleanProperty*>(property)) {
    boolean->SetValue(!boolean->GetValue());
    return boolean->GetValue() ? "True" : "False";
  }
  if (auto* string = dynamic_cast<StepKernel::StringProperty*>(property)) {
    string->SetValue(text);
    return text;
  }
  if (auto* wide = dynamic_cast<StepKernel::Uni16StringProperty*>(property)) {
    wide->SetValue(VelSys::Uni16StringFromUTF8(text));
    return text;
  }
  if (auto* entry = dynamic_cast<StepKernel::StringDataEntry*>(property)) {
    entry->SetString(VelSys::Uni16StringFromUTF8(text));
    return text;
  }
  if (auto* pattern = dynamic_cast<StepKernel::Template*>(property)) {
    pattern->SetTemplateName(text);
    field.place.push_back("pnam");
    return text;
  }
  if (auto* file = dynamic_cast<StepKernel::FileProperty*>(property)) {
    static const char* const forms[] = {"file:///Volumes/Jobs/edited-", "smb://server/share/edited-", "/Users/op/edited-"};
    const VelSys::FileSpecURL url(forms[random() % 3] + std::to_string(random() % 1000) + "/", true);
    if (!url.IsValid() || url.GetFullPath() == file->GetFullPath())
      return std::nullopt;
    file->SetURL(url);
    return file->GetFullPath();
  }
  if (const std::optional<Rows> rows = RowsOf(property)) {
    list = EditRows(*rows, property->GetPropertyNames(), dynamic_cast<PagoraProcessor::FolderList*>(property) != nullptr,
                    random);
    if (list)
      return Describe(*list);
  }
  return std::nullopt;
}

// The parameter at a place, the first of each key.
const Node* Find(const Node& step, const KeyPath& place)
{
  const Node* at = &step;
  for (const std::string& key : place) {
    const Node* found = nullptr;
    for (const Node& child : at->children)
      if (child.IsElement("Preference") && child.Attribute("Key") && *child.Attribute("Key") == key) {
        found = &child;
        break;
      }
    if (!found)
      return nullptr;
    at = found;
  }
  return at;
}

std::string StoredValue(const Node& parameter)
{
  for (const Node& child : parameter.children)
    if (child.IsElement("Value"))
      return JoinedText(child);
  return JoinedText(parameter);
}

std::string Report(const Comparison& comparison)
{
  std::string what;
  for (const std::string& problem : comparison.problems)
    what += "\n    " + problem;
  return what;
}

// The property object of an activity's field at a place; null when it has none.
StepKernel::BasicActionPreference* PropertyAt(StepKernel::Activity& activity, const KeyPath& place)
{
  std::vector<Field> fields;
  KeyPath at;
  Fields(activity.GetParameters(), at, fields);
  for (const Field& field : fields)
    if (field.place == place)
      return field.parameter->GetProperty();
  return nullptr;
}

// The rows as the kind stores them: written by an instance of the kind, read by another (a list
// may store no rows in a form of its own).
std::optional<PWSList> StoredRows(const StepKernel::Activity& prototype, const KeyPath& place, const PWSList& rows)
{
  std::unique_ptr<StepKernel::Activity> writer(StepKernel::Activity::CreateActivity(prototype.GetActivityID()));
  std::unique_ptr<StepKernel::Activity> reader(StepKernel::Activity::CreateActivity(prototype.GetActivityID()));
  if (!writer || !reader)
    return std::nullopt;
  writer->SetupDefaults(nullptr);
  reader->SetupDefaults(nullptr);
  StepKernel::BasicActionPreference* written = PropertyAt(*writer, place);
  StepKernel::BasicActionPreference* read = PropertyAt(*reader, place);
  const std::optional<Rows> in = RowsOf(written);
  const std::optional<Rows> out = RowsOf(read);
  if (!in || !out)
    return std::nullopt;
  in->set(rows);
  Xml::Element element("Preference");
  written->SaveToXml(element, nullptr);
  read->ReadFromXml(element);
  return out->get();
}

// The n-th step (from 0) of a file read that Open keeps, a step of a registered kind; of a saved
// file, which holds no other.
Node* KeptStep(Node& root, std::size_t n)
{
  for (Node& child : root.children)
    if (child.IsElement("pws.activity") && KindOf(child) && n-- == 0)
      return &child;
  return nullptr;
}
const Node* SavedStep(const Node& root, std::size_t n)
{
  for (const Node& child : root.children)
    if (child.IsElement("pws.activity") && n-- == 0)
      return &child;
  return nullptr;
}

// The kind of a field, for picking one: a number, a choice, a text, a file, a list, another
// property (a boolean, a device).
int FieldKind(const Field& field)
{
  const StepKernel::ActivityParameter& parameter = *field.parameter;
  StepKernel::BasicActionPreference* property = parameter.GetProperty();
  if (parameter.GetInteger() || parameter.GetDouble() || parameter.GetFloat() ||
      dynamic_cast<StepKernel::IntegerProperty*>(property) || dynamic_cast<StepKernel::DoubleProperty*>(property))
    return 0;
  if (parameter.GetChoice())
    return 1;
  if (dynamic_cast<StepKernel::FileProperty*>(property))
    return 3;
  if (RowsOf(property))
    return 4;
  if (dynamic_cast<StepKernel::StringProperty*>(property) || dynamic_cast<StepKernel::Uni16StringProperty*>(property) ||
      dynamic_cast<StepKernel::StringDataEntry*>(property) || dynamic_cast<StepKernel::Template*>(property))
    return 2;
  return 5;
}

// The places of a list's items among its children.
std::vector<std::size_t> Items(const Node& list)
{
  std::vector<std::size_t> items;
  for (std::size_t i = 0; i < list.children.size(); ++i)
    if (list.children[i].IsElement("Preference"))
      items.push_back(i);
  return items;
}

// The value's text of `read` becomes that of `saved`, in its place; what stands beside it stays.
void TakeText(Node& read, const Node& saved)
{
  const auto value = [](Node& node) -> Node* {
    for (Node& child : node.children)
      if (child.IsElement("Value"))
        return &child;
    return nullptr;
  };
  Node* into = value(read);
  const Node* from = value(const_cast<Node&>(saved));
  if (!from)
    return;
  if (!into) {
    read.children.push_back(*from);
    return;
  }
  const auto text = std::find_if(into->children.begin(), into->children.end(),
                                 [](const Node& child) { return child.kind == Node::Kind::kText; });
  const auto at = text == into->children.end() ? 0 : text - into->children.begin();
  std::erase_if(into->children, [](const Node& child) { return child.kind == Node::Kind::kText; });
  const std::string joined = JoinedText(*from);
  if (!joined.empty())
    into->children.insert(into->children.begin() + std::min<long>(at, static_cast<long>(into->children.size())),
                          Leaf(Node::Kind::kText, joined));
}

// The list read with the edit made to its items: a row's item edited, added (as saved), removed
// or moved with the comments and elements after it, which go with it. False when its items are
// not the rows one for one.
bool EditItems(Node& list, const Node& saved, const ListEdit& edit)
{
  using What = ListEdit::What;
  const std::vector<std::size_t> items = Items(list);
  const std::vector<std::size_t> savedItems = Items(saved);
  if (static_cast<int32_t>(items.size()) != edit.before.CountItems() ||
      static_cast<int32_t>(savedItems.size()) != edit.after.CountItems())
    return false;
  const auto row = static_cast<std::size_t>(edit.row - 1);
  auto& children = list.children;
  switch (edit.what) {
  case What::kCell: {
    Node& item = children[items[row]];
    const Node& now = saved.children[savedItems[row]];
    if (!edit.field) {
      TakeText(item, now);
      break;
    }
    const std::string key = KVFFramework::KeyTypeToString(edit.field);
    const auto fieldOf = [&](const Node& node) -> const Node* {
      for (const Node& child : node.children)
        if (child.IsElement("Preference") && child.Attribute("Key") && *child.Attribute("Key") == key)
          return &child;
      return nullptr;
    };
    Node* field = const_cast<Node*>(fieldOf(item));
    const Node* savedField = fieldOf(now);
    if (!savedField)
      return false;
    if (field)
      TakeText(*field, *savedField);
    else
      item.children.push_back(*savedField);
    break;
  }
  case What::kAdd: {
    const Node& added = saved.children[savedItems[row]];
    children.insert(row < items.size() ? children.begin() + static_cast<long>(items[row]) : children.end(), added);
    break;
  }
  case What::kRemove: children.erase(children.begin() + static_cast<long>(items[row])); break;
  case What::kMove: {
    const std::size_t first = items[row];
    const std::size_t end = row + 1 < items.size() ? items[row + 1] : children.size();
    std::vector<Node> group(children.begin() + static_cast<long>(first), children.begin() + static_cast<long>(end));
    children.erase(children.begin() + static_cast<long>(first), children.begin() + static_cast<long>(end));
    const std::vector<std::size_t> rest = Items(list);
    const auto to = static_cast<std::size_t>(edit.to - 1);
    children.insert(to < rest.size() ? children.begin() + static_cast<long>(rest[to]) : children.end(), group.begin(),
                    group.end());
    break;
  }
  }
  return true;
}

// Each item of the edited list is marked apart, in the step read and in the file it is compared
// with, so that the comparison finds each item's mark on the item written for its row: a row
// removed takes its mark away, a row moved or edited keeps it, a row added has none.
constexpr const char* kItemMark = "ItemMarkOfTheEdit";

void MarkItems(Node& list)
{
  int mark = 0;
  for (Node& child : list.children)
    if (child.IsElement("Preference"))
      child.Set(kItemMark, std::to_string(++mark));
}

void MarkItems(Xml::Element* step, const KeyPath& place)
{
  Xml::Element* at = step;
  for (const std::string& key : place) {
    Xml::Element* found = nullptr;
    for (Xml::Element& child : at->elements("Preference"))
      if (const Xml::DataHolder* each = child.getAttributeValue("Key"); each && each->toString() == key && !found)
        found = &child;
    if (!found)
      return;
    at = found;
  }
  int mark = 0;
  for (Xml::Element& child : at->elements("Preference"))
    child.setAttribute(kItemMark, std::to_string(++mark));
}

// Whether a step holds a parameter of another shape than a kind writes: values repeated, a value
// beside text, a number that is not finite.
bool HoldsShapedParameter(const Xml::Element& element)
{
  for (const Xml::Element& parameter : element.elements("Preference")) {
    std::size_t values = 0;
    for (const Xml::Element& value : parameter.elements("Value")) {
      double number = 0;
      values += 1;
      if (IsNumber(value.getCharData(), number) && !std::isfinite(number))
        return true;
    }
    if (values > 1 || (values == 1 && !IsBlank(parameter.getCharData())) || HoldsShapedParameter(parameter))
      return true;
  }
  return false;
}

// (b) Open, an edit of one field of one step, Save: the file read with only that value changed,
// but for what Open named.
Failure EditAndSave(const std::string& bytes, uint64_t seed, Workspace& workspace)
{
  const fs::path folder = workspace.Fresh();
  WriteFile(folder / "list.pal", bytes);
  ActionListReadResult read = ActionListFile::Read(Spec(folder / "list.pal"));
  if (!read.steps)
    return {'b', "Open refused the list"};
  WorkflowStepList& steps = *read.steps;
  if (steps.empty())
    return {};
  std::mt19937_64 random(seed ^ 0x5DEECE66Dull);
  // A step and a field that take an edit, tried in a random order.
  std::optional<Edit> edit;
  // Every field of every step, by kind: each kind of parameter the list has is as likely to be
  // tried first (lists and files are few beside the numbers and choices), then its fields in a
  // random order, the first that takes an edit.
  struct Candidate {
    std::size_t step;
    Field field;
  };
  std::map<int, std::vector<Candidate>> byKind;
  // Half of the lists holding parameters of other shapes have a field of such a step edited.
  std::set<std::size_t> shaped;
  for (std::size_t index = 0; index < steps.size(); ++index)
    if (steps[index]->GetXml() && HoldsShapedParameter(*steps[index]->GetXml()))
      shaped.insert(index);
  const bool preferShaped = !shaped.empty() && random() % 2 == 0;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    if (preferShaped && !shaped.count(index))
      continue;
    WorkflowStep& step = *steps[index];
    step.StartEditing();
    if (!step.IsEditing())
      continue;
    std::vector<Field> fields;
    KeyPath place;
    Fields(step.GetActivity()->GetParameters(), place, fields);
    for (Field& field : fields)
      byKind[FieldKind(field)].push_back({index, field});
  }
  std::vector<int> kinds;
  for (auto& [kind, each] : byKind) {
    kinds.push_back(kind);
    std::shuffle(each.begin(), each.end(), random);
  }
  std::shuffle(kinds.begin(), kinds.end(), random);
  for (std::size_t k = 0; k < kinds.size() && !edit; ++k) {
    for (Candidate& candidate : byKind[kinds[k]]) {
      std::optional<ListEdit> list;
      if (const std::optional<std::string> value = EditField(candidate.field, random, list)) {
        edit = Edit{candidate.step, candidate.field.place, *value, std::move(list)};
        gTally.fieldKinds[kinds[k]] += gTally.counting;
        break;
      }
    }
  }
  if (edit) {
    WorkflowStep& step = *steps[edit->step];
    step.GetActivity()->SetActivityDirty(true);
    if (edit->list)
      MarkItems(step.GetXml(), edit->place);
    step.SaveXml();
  }
  for (const auto& step : steps)
    step->StopEditing();
  if (!edit)
    return {};
  gTally.edited += gTally.counting;
  if (!SaveAsRead(read, folder / "saved.pal"))
    return {'b', "the save failed"};
  const std::optional<Document> original = Canonical(bytes);
  const std::optional<Document> saved = Canonical(ReadFile(folder / "saved.pal"));
  if (!original || !saved)
    return {'b', "a file is no XML"};
  Comparison comparison;
  const std::vector<bool> dropped = NamedDrops(*RootOf(*original), read.leftOut, comparison);
  Leniency leniency;
  leniency.edited = edit->place;
  for (const ActionListUnreadValue& unread : read.leftOut.unreadValues) {
    if (unread.step != edit->step + 1)
      continue;
    KeyPath named;
    for (const StepParameterName& level : unread.change.parameter)
      named.push_back(level.key);
    leniency.named.push_back(named);
    // An item of a list read otherwise moves the items after it.
    if (named.size() > 1) {
      named.pop_back();
      leniency.named.push_back(named);
    }
  }
  if (read.leftOut.unreadValueCount > read.leftOut.unreadValues.size())
    return {}; // not every named value is listed
  const std::string where = "edited " + Describe(edit->place) + " of step " + std::to_string(edit->step + 1) +
                            (edit->list ? ", " + edit->value : std::string());
  if (edit->list) {
    gTally.listEdits[static_cast<int>(edit->list->what)] += gTally.counting;
    // The file read with the same rows edited in its list: the rows the list holds stand for its
    // items in their order.
    Document expected = *original;
    Node* step = KeptStep(*RootOf(expected), edit->step);
    Node* list = step ? const_cast<Node*>(Find(*step, edit->place)) : nullptr;
    if (list)
      MarkItems(*list);
    const Node* savedStep = SavedStep(*RootOf(*saved), edit->step);
    const Node* savedList = savedStep ? Find(*savedStep, edit->place) : nullptr;
    // A list the step did not store is added whole, as the kind writes it.
    if (!savedList)
      comparison.Problem(where, "the edited list is not in the saved step");
    else if (list && !EditItems(*list, *savedList, *edit->list))
      leniency.named.push_back(edit->place); // its items are not its rows one for one: the rows are compared below
    CompareList(expected, *saved, dropped,
                [&](std::size_t each) { return each == edit->step ? std::optional<Leniency>(leniency) : std::nullopt; },
                comparison);
    // The saved list, read again, holds the rows as edited.
    const ActionListReadResult again = ActionListFile::Read(Spec(folder / "saved.pal"));
    if (!again.steps || again.steps->size() <= edit->step)
      return {'b', where + ": the saved list could not be read again"};
    WorkflowStep& reread = *(*again.steps)[edit->step];
    reread.StartEditing();
    const std::optional<Rows> rows = RowsOf(PropertyAt(*reread.GetActivity(), edit->place));
    const std::optional<PWSList> stored = StoredRows(*steps[edit->step]->GetPrototype(), edit->place, edit->list->after);
    if (!rows || !stored)
      comparison.Problem(where, "the saved step has no such list");
    else if (!SameRows(rows->get(), *stored))
      comparison.Problem(where, "the saved list, read again, holds " + std::to_string(rows->get().CountItems()) +
                                  " rows, other than the " + std::to_string(stored->CountItems()) +
                                  " the edit made: " + (savedList ? Show(*savedList, 400) : std::string()));
    reread.StopEditing();
  } else {
    CompareList(*original, *saved, dropped,
                [&](std::size_t each) { return each == edit->step ? std::optional<Leniency>(leniency) : std::nullopt; },
                comparison);
  }
  // The edited value is stored.
  std::size_t stepIndex = 0;
  for (const Node& child : RootOf(*saved)->children) {
    if (edit->list || !child.IsElement("pws.activity"))
      continue;
    if (stepIndex++ != edit->step)
      continue;
    const Node* parameter = Find(child, edit->place);
    if (!parameter)
      comparison.Problem(where, "the edited parameter is not in the saved step");
    else if (!SameValue(StoredValue(*parameter), edit->value))
      comparison.Problem(where, "stores " + ShowText(StoredValue(*parameter)) + " for the edit " + ShowText(edit->value));
  }
  if (comparison.problems.empty())
    return {};
  return {'b', where + Report(comparison)};
}

// (c) The conversion of a folder holding the list: rewritten only when nothing of it changes, else
// left byte for byte with a reason; a converted list converts to itself.
Failure Convert(const std::string& bytes, Workspace& workspace)
{
  const fs::path folder = workspace.Fresh();
  const fs::path file = folder / "lists" / "list.pal";
  WriteFile(file, bytes);
  const auto leftAlone = [&](const ActionListConversion& conversion) -> const ActionListLeftAlone* {
    for (const ActionListLeftAlone& left : conversion.GetLeftAlone())
      if (fs::path(left.file.GetPath()) == file)
        return &left;
    return nullptr;
  };
  {
    ActionListConversion conversion(Spec(folder));
    conversion.ConvertAll();
    if (conversion.GetFiles().size() != 1)
      return {'c', "the conversion found " + std::to_string(conversion.GetFiles().size()) + " lists"};
    if (gTally.counting) {
      const ActionListLeftAlone* left = leftAlone(conversion);
      if (left)
        ++gTally.leftAlone[static_cast<int>(left->reason)];
      gTally.converted += static_cast<int>(conversion.GetConverted());
      gTally.current += static_cast<int>(conversion.GetAlreadyCurrent());
    }
    // A root's version above the "1.0" written is newer, and one that is no version number (ASCII
    // digits between dots) is not kept either: such a list is left alone for it, and no other is.
    const std::optional<Document> read = Canonical(bytes);
    const std::string* version = read ? RootOf(*read)->Attribute("Version") : nullptr;
    double number = 0;
    const bool versionNumber = version && !version->empty() && version->front() != '.' && version->back() != '.' &&
                               version->find_first_not_of("0123456789.") == std::string::npos &&
                               version->find("..") == std::string::npos;
    const bool newer = version && !version->empty() && (!versionNumber || (IsNumber(*version, number) && number > 1.0));
    if (const ActionListLeftAlone* left = leftAlone(conversion)) {
      if (ReadFile(file) != bytes)
        return {'c', "left alone (reason " + std::to_string(static_cast<int>(left->reason)) + "), but not as it was"};
      // What the reader does not read leaves a list before anything else is looked at.
      if (gExpected.Any() != (left->reason == ActionListLeftAlone::Reason::kUnreadEntities))
        return {'c', "left alone (reason " + std::to_string(static_cast<int>(left->reason)) + ", " + left->detail +
                       ") for a list that " + (gExpected.Any() ? "refers to what is not read" : "reads whole")};
      if (gExpected.Any()) {
        if (const std::string unnamed = UnreadNamed(left->detail, left->unreadEntities); !unnamed.empty())
          return {'c', "left alone, but " + unnamed};
        return {};
      }
      if (left->reason == ActionListLeftAlone::Reason::kWouldLose && left->losses.empty())
        return {'c', "left alone for a loss it does not name"};
      if ((left->reason == ActionListLeftAlone::Reason::kNewerVersion) != newer ||
          (newer && left->detail != *version))
        return {'c', "left alone (reason " + std::to_string(static_cast<int>(left->reason)) + ", " + left->detail +
                       ") for the root's version " + (version ? ShowText(*version) : "none")};
      return {};
    }
    if (newer)
      return {'c', "converted a list of the newer version " + ShowText(*version)};
    if (gExpected.Any())
      return {'c', "converted a list that refers to what is not read"};
  }
  const std::string converted = ReadFile(file);
  const std::optional<Document> original = Canonical(bytes);
  const std::optional<Document> now = Canonical(converted);
  if (!original || !now)
    return {'c', "a file is no XML"};
  Comparison comparison;
  Leniency leniency;
  leniency.newerVersionCounts = true;
  CompareList(*original, *now, std::vector<bool>(RootOf(*original)->children.size(), false),
              [&](std::size_t) { return std::optional<Leniency>(leniency); }, comparison);
  {
    ActionListConversion again(Spec(folder));
    again.ConvertAll();
    if (ReadFile(file) != converted)
      comparison.Problem("a second conversion", "rewrote the converted list");
  }
  if (comparison.problems.empty())
    return {};
  return {'c', "converted, but" + Report(comparison)};
}

std::string Describe(const std::vector<StepChange>& changes)
{
  std::string text;
  for (const StepChange& change : changes)
    text += "\n      " + VelSys::UTF8FromUni16String(DescribeStepChange(change));
  return text.empty() ? " nothing" : text;
}

// (d) Open and the conversion of a folder holding the list: of every step the conversion rebuilt,
// Open named exactly what the conversion names, before the window shows the step.
Failure OpenNamesWhatConvertNames(const std::string& bytes, Workspace& workspace)
{
  const fs::path folder = workspace.Fresh();
  const fs::path file = folder / "lists" / "list.pal";
  WriteFile(file, bytes);
  const ActionListReadResult read = ActionListFile::Read(Spec(file));
  if (!read.steps)
    return {'d', "Open refused the list"};
  if (read.leftOut.unreadValueCount > read.leftOut.unreadValues.size())
    return {}; // not every named value is listed
  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  const ActionListLeftAlone* left = nullptr;
  for (const ActionListLeftAlone& each : conversion.GetLeftAlone())
    left = fs::path(each.file.GetPath()) == file ? &each : left;
  using Reason = ActionListLeftAlone::Reason;
  // A list left before its steps were rebuilt names no step.
  if (left && left->reason != Reason::kWouldLose && left->reason != Reason::kUnknownKinds &&
      left->reason != Reason::kOtherElements)
    return {};
  const std::optional<Document> document = Canonical(bytes);
  if (!document)
    return {};
  gTally.named += gTally.counting && !read.leftOut.unreadValues.empty();
  // The conversion numbers every step element of the list; Open the steps it keeps.
  Comparison comparison;
  std::size_t number = 0, kept = 0;
  for (const Node& child : RootOf(*document)->children) {
    if (!child.IsElement("pws.activity"))
      continue;
    ++number;
    if (!KindOf(child))
      continue;
    ++kept;
    std::vector<StepChange> opened, converted;
    for (const ActionListUnreadValue& value : read.leftOut.unreadValues)
      if (value.step == kept)
        opened.push_back(value.change);
    if (left)
      for (const ActionListLoss& loss : left->losses)
        if (loss.step == number)
          converted = loss.changes;
    if (opened != converted)
      comparison.Problem("step " + std::to_string(kept), "Open named" + Describe(opened) + "\n    where Convert names" +
                                                             Describe(converted));
  }
  if (comparison.problems.empty())
    return {};
  return {'d', Report(comparison)};
}

Failure Check(char property, const std::string& bytes, uint64_t seed, Workspace& workspace)
{
  // A list shrunk into text that is no XML (a reference whose declaration went) shows nothing.
  if (!Canonical(bytes))
    return {};
  switch (property) {
  case 'a': return OpenAndSave(bytes, workspace);
  case 'b': return EditAndSave(bytes, seed, workspace);
  case 'c': return Convert(bytes, workspace);
  default: return OpenNamesWhatConvertNames(bytes, workspace);
  }
}

// Shrinking: nodes and attributes dropped one at a time while the property still fails --------

using NodePath = std::vector<std::size_t>;

void Collect(const std::vector<Node>& nodes, NodePath& at, std::vector<NodePath>& paths)
{
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    at.push_back(i);
    paths.push_back(at);
    Collect(nodes[i].children, at, paths);
    at.pop_back();
  }
}

Node* At(Document& document, const NodePath& path)
{
  std::vector<Node>* nodes = &document;
  Node* node = nullptr;
  for (std::size_t index : path) {
    if (index >= nodes->size())
      return nullptr;
    node = &(*nodes)[index];
    nodes = &node->children;
  }
  return node;
}

bool Drop(Document& document, const NodePath& path)
{
  std::vector<Node>* nodes = &document;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    if (path[i] >= nodes->size())
      return false;
    nodes = &(*nodes)[path[i]].children;
  }
  if (path.back() >= nodes->size())
    return false;
  const Node& node = (*nodes)[path.back()];
  if (path.size() == 1 && node.kind == Node::Kind::kElement)
    return false; // the root stays
  nodes->erase(nodes->begin() + static_cast<long>(path.back()));
  return true;
}

Document Shrink(Document document, char property, uint64_t seed, Workspace& workspace, int& tries)
{
  const auto fails = [&](const Document& candidate) {
    ++tries;
    gExpected = Expect(candidate);
    return static_cast<bool>(Check(property, WriteDocument(candidate, true), seed, workspace));
  };
  constexpr int kTries = 250;
  for (bool progress = true; progress && tries < kTries;) {
    progress = false;
    std::vector<NodePath> paths;
    NodePath at;
    Collect(document, at, paths);
    // Whole subtrees first, in document order.
    for (const NodePath& path : paths) {
      if (tries >= kTries)
        break;
      Document candidate = document;
      if (!Drop(candidate, path))
        continue;
      if (fails(candidate)) {
        document = std::move(candidate);
        progress = true;
        break;
      }
    }
    if (progress)
      continue;
    for (const NodePath& path : paths) {
      Node* node = At(document, path);
      // The document type's notes say what its text declares: they go with it.
      if (node && node->kind == Node::Kind::kDoctype)
        continue;
      for (std::size_t a = 0; node && a < node->attributes.size() && tries < kTries; ++a) {
        Document candidate = document;
        Node* same = At(candidate, path);
        same->attributes.erase(same->attributes.begin() + static_cast<long>(a));
        if (fails(candidate)) {
          document = std::move(candidate);
          node = At(document, path);
          progress = true;
          --a;
        }
      }
    }
  }
  return document;
}

// The seeds ---------------------------------------------------------------------------------------

std::vector<uint64_t> Seeds()
{
  std::vector<uint64_t> seeds;
  const char* given = std::getenv("VEL_PROPERTY_SEEDS");
  if (!given || !*given) {
    for (uint64_t seed = 1; seed <= 40; ++seed)
      seeds.push_back(seed);
    return seeds;
  }
  std::string text(given);
  if (text.find_first_not_of("0123456789") == std::string::npos) {
    for (uint64_t seed = 1; seed <= std::stoull(text); ++seed)
      seeds.push_back(seed);
    return seeds;
  }
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    const std::size_t dash = part.find('-');
    if (dash == std::string::npos) {
      seeds.push_back(std::stoull(part));
      continue;
    }
    for (uint64_t seed = std::stoull(part.substr(0, dash)); seed <= std::stoull(part.substr(dash + 1)); ++seed)
      seeds.push_back(seed);
  }
  return seeds;
}

// Every seed's list against one property; each failure is shrunk and printed.
void RunProperty(char property)
{
  ASSERT_GT(Catalogue::Get().kinds.size(), 70u);
  TempFolder temporary;
  Workspace workspace{temporary.Path()};
  gTally = Tally();
  const std::vector<uint64_t> seeds = Seeds();
  std::vector<uint64_t> failed;
  for (uint64_t seed : seeds) {
    const Document document = Generator(seed).Make();
    const std::string bytes = WriteDocument(document, seed % 3 != 0);
    EXPECT_TRUE(Canonical(bytes)) << "seed " << seed << " made no XML:\n" << bytes;
    gExpected = Expect(document);
    gTally.unread += gExpected.Any() ? 1 : 0;
    gTally.defaults += bytes.find("<!ATTLIST") != std::string::npos && [&] {
      const Node* doctype = nullptr;
      for (const Node& node : document)
        doctype = node.kind == Node::Kind::kDoctype ? &node : doctype;
      return doctype && doctype->text.find("<!ATTLIST", doctype->text.find('[')) < doctype->text.find("<!ATTLIST pws.activities Version CDATA \"1.0\"");
    }();
    gTally.counting = true;
    ++gTally.lists;
    const Failure failure = Check(property, bytes, seed, workspace);
    gTally.counting = false;
    if (!failure)
      continue;
    failed.push_back(seed);
    int tries = 0;
    const Document shrunk = Shrink(document, property, seed, workspace, tries);
    const std::string small = WriteDocument(shrunk, true);
    gExpected = Expect(shrunk);
    const Failure again = Check(property, small, seed, workspace);
    ADD_FAILURE() << "seed " << seed << ", property (" << property << "):" << failure.what
                  << "\n  smallest failing list (" << tries << " tries):" << again.what << "\n"
                  << small;
  }
  std::string summary = std::to_string(gTally.lists) + " lists (" + std::to_string(gTally.defaults) +
                        " with declarations before the program's, " + std::to_string(gTally.unread) +
                        " referring to what is not read)";
  if (property == 'b') {
    summary += ", " + std::to_string(gTally.edited) + " edited, list rows edited, added, removed, moved:";
    for (int what = 0; what < 4; ++what)
      summary += " " + std::to_string(gTally.listEdits[what]);
    summary += "; edits of numbers, choices, texts, files, lists, other properties (booleans):";
    for (int kind = 0; kind < 6; ++kind)
      summary += " " + std::to_string(gTally.fieldKinds[kind]);
  }
  if (property == 'c') {
    summary += ", " + std::to_string(gTally.converted) + " converted, " + std::to_string(gTally.current) +
               " already current, left alone by reason:";
    for (const auto& [reason, count] : gTally.leftAlone)
      summary += " " + std::to_string(reason) + " x" + std::to_string(count);
  }
  if (property == 'd')
    summary += ", " + std::to_string(gTally.named) + " with values named";
  summary += "; failed seeds:";
  for (uint64_t seed : failed)
    summary += " " + std::to_string(seed);
  std::cout << "property (" << property << "): " << summary << std::endl;
  // Each property reaches lists it can fail on.
  if (property == 'b') {
    EXPECT_GE(gTally.edited * 2, gTally.lists) << "too few lists took an edit";
  }
  if (property == 'c' && gTally.lists >= 10) {
    EXPECT_GT(gTally.converted + gTally.current, 0) << "no list was converted";
  }
}

// (a) A list opened and saved unchanged: saved again, it gives the same bytes; read, it holds the
// file's whole content, but for what the Open result named.
TEST(ActionListProperty, OpenAndSaveKeepTheWholeFile)
{
  RunProperty('a');
}

// (b) One field of one step edited through its activity and committed: the saved file is the file
// read with that value changed, but for what the Open result named.
TEST(ActionListProperty, AnEditChangesOnlyItsValue)
{
  RunProperty('b');
}

// (c) The conversion rewrites a list only when every value reads the same and nothing is lost;
// any other list stays byte for byte and is named.
TEST(ActionListProperty, ConvertKeepsTheListOrLeavesItAndSaysWhy)
{
  RunProperty('c');
}

// (d) Open names, before the window, exactly what the conversion names of every step it rebuilt:
// what a rebuild keeps is judged once for both.
TEST(ActionListProperty, OpenNamesWhatConvertNames)
{
  RunProperty('d');
}

} // namespace
