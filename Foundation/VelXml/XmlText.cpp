/*
 * Checks names and texts and writes XML markup from the document tree and its DTD. Writer appends
 * to one string as it goes and does not stop at content it cannot write: it clears mOk and carries
 * on, so the result counts only if ok() still holds at the end. An element goes through startTag
 * and content, which comes back through node for the children, and character data goes through
 * escape. The XML version is fixed when the Writer is made, so the needsXml11 functions can search
 * the tree for characters that call for 1.1 before that.
 */
#include "VelXml/XmlText.h"

#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Document.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/OutStream.h"
#include "VelXml/ProcessingInstruction.h"

#include <cstdio>

namespace Xml::Detail {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Decodes one UTF-8 sequence at text[i]; answers its length, 0 when it is not valid
// (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint)
{
  // The index must lie within the text. Signed char values are made unsigned so that the range
  // checks below hold.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const std::size_t left = text.size() - i;
  auto continuation = [&](std::size_t k, unsigned char low, unsigned char high) {
    return k < text.size() && byte(k) >= low && byte(k) <= high;
  };
  // Bytes 0x80 to 0xC1 match no branch and end at 0: they are continuation bytes or could only
  // begin overlong forms. ASCII ends there too, so callers deal with bytes below 0x80 themselves.
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left < 2 || !continuation(i + 1, 0x80, 0xBF))
      return 0;
    // C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
    codePoint = (char32_t(lead & 0x1F) << 6) | (byte(i + 1) & 0x3F);
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    // The second byte carries the limits: after E0 anything below A0 would be overlong, and after
    // ED anything above 9F would be a surrogate.
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    if (left < 3 || !continuation(i + 1, low, high) || !continuation(i + 2, 0x80, 0xBF))
      return 0;
    codePoint = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would pass
    // U+10FFFF.
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    if (left < 4 || !continuation(i + 1, low, high) || !continuation(i + 2, 0x80, 0xBF) ||
        !continuation(i + 3, 0x80, 0xBF))
      return 0;
    codePoint = (char32_t(lead & 0x07) << 18) | (char32_t(byte(i + 1) & 0x3F) << 12) |
                (char32_t(byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F);
    return 4;
  }
  return 0;
}

bool IsNameStart(char32_t c)
{
  // The colon counts as an ordinary name character, so a prefixed name is checked as one piece and
  // the place of its colon is not looked at.
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Characters of an attribute type as declared: keywords, name tokens and enumerations.
bool IsTypeText(std::string_view text)
{
  // Only the characters are checked, not their order. Quotes, '#' and '>' are not among them,
  // since they would begin a default value or end the declaration.
  if (text.empty())
    return false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool ok = (u >= 0x80) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == ':' || c == '|' || c == '(' || c == ')' || c == ' ';
    if (!ok)
      return false;
  }
  return true;
}

bool IsRestrictedIn10(unsigned char c)
{
  // NUL is left out because XML 1.1 cannot carry it either; escape replaces it instead.
  return c != 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

void AppendReference(std::string& out, char32_t codePoint)
{
  // The longest reference, "&#x10FFFF;", takes 11 bytes with its terminator. 0x1B is written
  // "&#x1B;".
  char buffer[16];
  const int length = std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned>(codePoint));
  out.append(buffer, static_cast<std::size_t>(length));
}

const char* Suffix(RepType repetition)
{
  switch (repetition) {
  case kRepOptional:
    return "?";
  case kRepZeroOrMore:
    return "*";
  case kRepOneOrMore:
    return "+";
  default:
    return "";
  }
}

} // namespace

bool isName(std::string_view name)
{
  if (name.empty())
    return false;
  std::size_t i = 0;
  bool first = true;
  while (i < name.size()) {
    char32_t c = static_cast<unsigned char>(name[i]);
    std::size_t length = 1;
    // DecodeUtf8 answers 0 for ASCII, so only bytes from 0x80 up are handed to it.
    if (c >= 0x80) {
      length = DecodeUtf8(name, i, c);
      if (length == 0)
        return false;
    }
    // The first character has the narrower rule: "a1" is a name, "1a" is not.
    if (first ? !IsNameStart(c) : !IsNameChar(c))
      return false;
    first = false;
    i += length;
  }
  return true;
}

bool needsXml11(std::string_view text)
{
  // Bytes can be looked at without decoding, as every byte of a longer UTF-8 sequence is 0x80 or
  // above.
  for (const char c : text)
    if (IsRestrictedIn10(static_cast<unsigned char>(c)))
      return true;
  return false;
}

bool needsXml11(const Element& element)
{
  // Together with childrenNeedXml11 this walks the whole subtree and stops at the first hit.
  return needsXml11(element.getAttributes()) || childrenNeedXml11(element);
}

bool needsXml11(std::span<const Attribute> attributes)
{
  for (const Attribute& attribute : attributes)
    if (needsXml11(attribute.getValue().toString()))
      return true;
  return false;
}

bool childrenNeedXml11(const Element& element)
{
  // Comments and processing instructions are passed over: they cannot hold character references,
  // so XML 1.1 would not help them, and the writer refuses such characters there in either
  // version.
  for (std::size_t i = 0; i < element.getChildCount(); ++i) {
    const Object* child = element.getChild(i);
    if (const CharData* text = child->asCharData()) {
      if (needsXml11(text->getText()))
        return true;
    } else if (const Element* childElement = child->asElement()) {
      if (needsXml11(*childElement))
        return true;
    }
  }
  return false;
}

bool needsXml11(const Dtd& dtd)
{
  for (std::size_t i = 0; i < dtd.getDeclCount(); ++i) {
    const Dtd::Declaration& declaration = dtd.getDecl(i);
    // Only attribute declarations have a definition; element declarations are skipped.
    if (declaration.definition && needsXml11(declaration.definition->getDefaultValue()))
      return true;
  }
  return false;
}

void Writer::name(std::string_view name)
{
  // An invalid name is still appended, so the markup keeps its shape while ok() reports the
  // failure.
  if (!isName(name))
    mOk = false;
  mOut.append(name);
}

void Writer::text(std::string_view text)
{
  escape(text, Context::Text);
}

void Writer::attributeValue(std::string_view value)
{
  escape(value, Context::Attribute);
}

void Writer::escape(std::string_view text, Context context)
{
  // Characters that need no change are not copied one by one: runStart marks where the uncopied
  // run begins. For "a<b", the '<' at 1 makes flush append "a", then "&lt;" follows and runStart
  // becomes 2; the last flush appends "b".
  std::size_t runStart = 0;
  std::size_t i = 0;
  const auto flush = [&](std::size_t end) { mOut.append(text.data() + runStart, end - runStart); };
  // The flush must come before i moves on, or the replaced characters would be copied as well.
  // runStart then skips them.
  const auto replace = [&](std::size_t length, const char* replacement) {
    flush(i);
    mOut.append(replacement);
    i += length;
    runStart = i;
  };
  const auto reference = [&](std::size_t length, char32_t codePoint) {
    flush(i);
    AppendReference(mOut, codePoint);
    i += length;
    runStart = i;
  };

  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      switch (c) {
      case '&':
        replace(1, "&amp;");
        break;
      case '<':
        replace(1, "&lt;");
        break;
      // Escaped everywhere, so that "]]>", which character data may not contain, never appears in
      // it.
      case '>':
        replace(1, "&gt;");
        break;
      // Attribute values are written between double quotes, so only there would a quote end the
      // value. The apostrophe needs no escape in either place.
      case '"':
        if (context == Context::Attribute)
          replace(1, "&quot;");
        else
          ++i;
        break;
      default:
        ++i;
      }
      continue;
    }
    if (c < 0x80) {
      if (c == 0)
        replace(1, kReplacement);
      else if ((c == '\t' || c == '\n') && context == Context::Text)
        ++i;
      else if (c == 0x7F && !mXml11)
        ++i;
      else {
        // Tabs and line ends in attributes would be normalised to spaces, a carriage return
        // anywhere to a line feed; the other control characters exist only as references, and
        // only in XML 1.1.
        if (mRefuseXml11 && IsRestrictedIn10(c))
          mOk = false;
        reference(1, c);
      }
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(text, i, codePoint);
    // Only one byte is replaced, and decoding starts again at the next: E2 82 41 becomes two
    // U+FFFD and then "A".
    if (length == 0)
      replace(1, kReplacement);
    else if (codePoint == 0xFFFE || codePoint == 0xFFFF)
      replace(length, kReplacement);
    else if (mXml11 && (codePoint <= 0x9F || codePoint == 0x2028))
      // XML 1.1 takes NEL and LINE SEPARATOR for line ends and wants C1 controls as references.
      reference(length, codePoint);
    else
      i += length;
  }
  // Copies the rest after the last replacement, or the whole text if there was none.
  flush(text.size());
}

void Writer::element(const Element& element, int depth)
{
  // The parameter hides the method of the same name, hence the `this->`.
  this->element(element, element.getAttributes(), depth);
}

void Writer::element(const Element& element, std::span<const Attribute> attributes, int depth)
{
  // The start tag is left open here, because only content knows whether it ends in ">" or "/>".
  startTag(element, attributes);
  content(element, depth);
}

void Writer::passOn()
{
  constexpr std::size_t kBlockSize = 64 * 1024;
  // Text of a failed document goes nowhere: the caller marks the stream failed instead.
  if (mStream && mOk && mOut.size() >= kBlockSize) {
    // The block is cleared once it is written, or the next call would write it again. From then on
    // mOut holds only the tail of the document.
    mStream->Write(mOut);
    mOut.clear();
  }
}

void Writer::startTag(const Element& element, std::span<const Attribute> attributes)
{
  mOut += '<';
  name(element.getName());
  for (const Attribute& attribute : attributes) {
    mOut += ' ';
    name(attribute.getName());
    mOut += "=\"";
    attributeValue(attribute.getValue().toString());
    mOut += '"';
  }
}

// Closes the start tag and writes the children and the end tag, or closes an empty element.
void Writer::content(const Element& element, int depth)
{
  // The children are gone through once before anything is written, since the layout depends on all
  // of them. Empty text counts as nothing: an element with only empty texts is closed with "/>".
  bool hasContent = false;
  bool hasText = false;
  for (std::size_t i = 0; i < element.getChildCount(); ++i) {
    const Object* child = element.getChild(i);
    if (const CharData* text = child->asCharData()) {
      if (!text->getText().empty())
        hasContent = hasText = true;
    } else {
      hasContent = true;
    }
  }
  if (!hasContent) {
    mOut += "/>";
    return;
  }
  mOut += '>';
  if (hasText) {
    // Indentation here would become part of the text: mixed content is written as it is.
    for (std::size_t i = 0; i < element.getChildCount(); ++i) {
      // The depth still grows, so that an element in here whose own children are laid out on lines
      // indents them by its true level.
      const Object* child = element.getChild(i);
      if (const CharData* text = child->asCharData())
        this->text(text->getText());
      else
        node(*child, depth + 1);
    }
  } else {
    // Each on a line of its own: the reader takes the white space between them for layout.
    for (std::size_t i = 0; i < element.getChildCount(); ++i) {
      const Object* child = element.getChild(i);
      // With hasText false, any character data left here is empty.
      if (child->asCharData())
        continue;
      mOut += '\n';
      // Two blanks a level: at depth 1 the children stand at column 4 and the end tag below at 2.
      mOut.append(std::size_t(2) * (depth + 1), ' ');
      node(*child, depth + 1);
      passOn();
    }
    mOut += '\n';
    mOut.append(std::size_t(2) * depth, ' ');
  }
  mOut += "</";
  // Appended without a check, as startTag has already put the same name through name().
  mOut.append(element.getName());
  mOut += '>';
}

void Writer::node(const Object& child, int depth)
{
  // An object of any other kind writes nothing. Character data does not come this way: content
  // sends it to text().
  if (const Element* element = child.asElement())
    this->element(*element, depth);
  else if (const Comment* remark = child.asComment())
    comment(remark->getText());
  else if (const ProcessingInstruction* instruction = child.asProcessingInstruction())
    processingInstruction(*instruction);
}

namespace {

// Text that stands in markup as it is, with no reference: valid UTF-8 without NUL, U+FFFE,
// U+FFFF or the control characters that the document's version takes only as references.
bool IsLiteralText(std::string_view text, bool xml11)
{
  // The counterpart of escape for places without references: what escape would replace by U+FFFD
  // is refused here, as are the control characters it would write as references, save for the
  // carriage return.
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (xml11 && c == 0x7F))
        return false;
      ++i;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(text, i, codePoint);
    if (length == 0 || codePoint == 0xFFFE || codePoint == 0xFFFF || (xml11 && (codePoint <= 0x9F || codePoint == 0x2028)))
      return false;
    i += length;
  }
  return true;
}

} // namespace

void Writer::comment(std::string_view text)
{
  // "--" may not stand inside a comment, and a last '-' would run into the closing "-->". The
  // empty test comes first because back() needs at least one character.
  if (text.find("--") != std::string_view::npos || (!text.empty() && text.back() == '-') || !IsLiteralText(text, mXml11))
    mOk = false;
  mOut += "<!--";
  mOut.append(text);
  mOut += "-->";
}

void Writer::processingInstruction(const ProcessingInstruction& instruction)
{
  const std::string& target = instruction.getTarget();
  // Setting bit 0x20 folds ASCII capitals, so "XML" and "Xml" are refused like "xml". Longer
  // targets such as "xml-stylesheet" pass.
  const bool reserved = target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
                        (target[2] | 0x20) == 'l';
  // A "?>" in the data would end the instruction early.
  if (reserved || instruction.getData().find("?>") != std::string::npos || !IsLiteralText(instruction.getData(), mXml11))
    mOk = false;
  mOut += "<?";
  name(target);
  if (!instruction.getData().empty()) {
    mOut += ' ';
    mOut.append(instruction.getData());
  }
  mOut += "?>";
}

bool isValidContent(const ContentSpec& content)
{
  // A content model goes into the file as its text: every name in it must be a name.
  if (const auto* mixed = dynamic_cast<const MixedSpec*>(&content)) {
    for (const std::string& elementName : mixed->getNames())
      if (!isName(elementName))
        return false;
    return true;
  }
  // A children model without a group is not valid; otherwise its group is checked by the last
  // branch below.
  if (const auto* children = dynamic_cast<const ChildrenSpec*>(&content))
    return children->getGroup() && isValidContent(*children->getGroup());
  if (const auto* group = dynamic_cast<const GroupSpec*>(&content)) {
    if (group->getParticles().empty())
      return false;
    // A particle is either a nested group, checked by recursion, or a name.
    for (const GroupSpec::Particle& particle : group->getParticles())
      if (particle.group ? !isValidContent(*particle.group) : !isName(particle.name))
        return false;
  }
  // Reached by a group whose particles all passed, and by kinds of content other than the three
  // above, which are accepted unchecked.
  return true;
}

void Writer::declaration(const Dtd& dtd, std::size_t index)
{
  const Dtd::Declaration& declaration = dtd.getDecl(index);
  // The definition tells the two kinds apart: with one this is an attribute declaration, without
  // one an element declaration.
  if (declaration.definition) {
    mOut += "<!ATTLIST ";
    name(declaration.element);
    mOut += ' ';
    name(declaration.attribute);
    mOut += ' ';
    const std::string type = declaration.definition->getTypeText();
    if (!IsTypeText(type))
      mOk = false;
    mOut.append(type);
    switch (declaration.definition->getKind()) {
    case kAttRequired:
      mOut += " #REQUIRED";
      break;
    case kAttImplied:
      mOut += " #IMPLIED";
      break;
    case kAttFixed:
      mOut += " #FIXED";
      // A fixed attribute needs its value after the keyword, so it shares the quoted value with
      // the plain default: #FIXED "v" against "v" alone.
      [[fallthrough]];
    default:
      mOut += " \"";
      attributeValue(declaration.definition->getDefaultValue());
      mOut += '"';
    }
    mOut += '>';
  } else {
    mOut += "<!ELEMENT ";
    name(declaration.element);
    mOut += ' ';
    // Missing content only clears mOk; the test below keeps the null pointer from being used.
    if (!declaration.content || !isValidContent(*declaration.content))
      mOk = false;
    if (declaration.content)
      mOut.append(declaration.content->getText());
    mOut += '>';
  }
}

void Writer::doctype(const Dtd& dtd)
{
  mOut += "<!DOCTYPE ";
  name(dtd.getRootName());
  // Without declarations the brackets are left out too, giving "<!DOCTYPE root>".
  if (dtd.getDeclCount() > 0) {
    mOut += " [";
    for (std::size_t i = 0; i < dtd.getDeclCount(); ++i) {
      mOut += "\n  ";
      declaration(dtd, i);
    }
    mOut += "\n]";
  }
  mOut += '>';
}

// Here beside the repetition suffixes, which the writer shares.
std::string GroupText(const GroupSpec& group)
{
  std::string text = "(";
  bool first = true;
  for (const GroupSpec::Particle& particle : group.getParticles()) {
    if (!first)
      text += group.getSeparator();
    first = false;
    // The suffix belongs to the particle, not to the group inside it, so it follows the nested
    // group's closing bracket, as in "(a,(b|c)*)".
    text += particle.group ? particle.group->getText() : particle.name;
    text += Suffix(particle.repetition);
  }
  text += ')';
  return text;
}

std::string RepetitionSuffix(RepType repetition)
{
  return Suffix(repetition);
}

} // namespace Xml::Detail
