#pragma once
// Inside the library: how names and texts are checked and escaped when XML is written.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "VelXml/ContentSpec.h"

namespace Xml {
class Attribute;
class Element;
class Object;
class Dtd;
class OutStream;
class ProcessingInstruction;
} // namespace Xml

namespace Xml::Detail {

// A name as XML 1.0 (fifth edition) allows it.
bool isName(std::string_view name);

// The text holds control characters that only XML 1.1 can carry (as character references).
bool needsXml11(std::string_view text);
bool needsXml11(const Element& element);
bool needsXml11(std::span<const Attribute> attributes);
// The element's children alone, not its attributes.
bool childrenNeedXml11(const Element& element);
bool needsXml11(const Dtd& dtd);

// Every name in the content model is a name and no group is empty.
bool isValidContent(const ContentSpec& content);

// "?", "*", "+" or nothing.
std::string RepetitionSuffix(RepType repetition);
// "(a|b?)", "(a,(b|c)*)".
std::string GroupText(const GroupSpec& group);

// Writes XML text. Invalid UTF-8, NUL and the non-characters U+FFFE and U+FFFF, which no XML
// can carry, become U+FFFD; an invalid name makes the result not ok.
class Writer {
public:
  // With a stream, the text is passed on to it between elements whenever a block has gathered,
  // so that a large document is not held whole; the caller passes on the rest.
  Writer(std::string& out, bool xml11, OutStream* stream = nullptr) : mOut(out), mStream(stream), mXml11(xml11) {}

  bool ok() const { return mOk; }
  void fail() { mOk = false; }
  bool isXml11() const { return mXml11; }
  // Text of a whole XML 1.0 document: a character that only XML 1.1 carries makes it not ok.
  void refuseXml11Characters() { mRefuseXml11 = !mXml11; }

  void name(std::string_view name);
  void text(std::string_view text);
  void attributeValue(std::string_view value);
  void element(const Element& element, int depth);
  // The element with these attributes in place of its own.
  void element(const Element& element, std::span<const Attribute> attributes, int depth);
  // Neither can escape anything: what they cannot carry as it stands makes the result not ok.
  void comment(std::string_view text);
  void processingInstruction(const ProcessingInstruction& instruction);
  void declaration(const Dtd& dtd, std::size_t index);
  void doctype(const Dtd& dtd);
  // "<name" and the attributes, not closed.
  void startTag(const Element& element, std::span<const Attribute> attributes);
  // An element, comment or processing instruction among an element's children.
  void node(const Object& child, int depth);
  // Passes the text gathered on to the stream once a block has gathered.
  void passOn();
  // What follows an element's start tag: its children and its end tag.
  void content(const Element& element, int depth);

private:
  enum class Context { Text, Attribute };
  void escape(std::string_view text, Context context);

  std::string& mOut;
  OutStream* mStream;
  bool mXml11;
  bool mRefuseXml11 = false;
  bool mOk = true;
};

} // namespace Xml::Detail
