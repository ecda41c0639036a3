#include "XmlTestSupport.h"

#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Document.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/OutStream.h"
#include "VelXml/ProcessingInstruction.h"

#include <gtest/gtest.h>

namespace {

std::string Text(const Xml::Object& object)
{
  Xml::StringOutStream stream;
  object.toStream(stream);
  EXPECT_TRUE(stream.IsOk());
  return stream.GetString();
}

TEST(XmlWriter, WritesTheDeclarationTheDocumentTypeAndIndentedElements)
{
  auto root = std::make_unique<Xml::Element>("pws.activities");
  root->setAttribute("Version", "1.0");
  Xml::Element* step = root->addElement("pws.activity");
  step->setAttribute("Key", "OPEN");
  step->setAttribute("Label", "first");
  Xml::Element* preference = step->addElement("Preference");
  preference->setAttribute("Key", "Reso");
  preference->setCharData("300");
  step->addElement("Conditional");
  auto dtd = std::make_unique<Xml::Dtd>("pws.activities");
  dtd->addAttDecl("pws.activities", "Version", new Xml::AttStringType(Xml::kAttDefault, "1.0"));
  dtd->addAttDecl("pws.activity", "Key", Xml::kAttRequired);
  dtd->addElementDecl("Value", new Xml::CharSpec());
  Xml::Document document(std::move(root), std::move(dtd));

  EXPECT_EQ(Text(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE pws.activities [\n"
                            "  <!ATTLIST pws.activities Version CDATA \"1.0\">\n"
                            "  <!ATTLIST pws.activity Key CDATA #REQUIRED>\n"
                            "  <!ELEMENT Value (#PCDATA)>\n"
                            "]>\n"
                            "<pws.activities Version=\"1.0\">\n"
                            "  <pws.activity Key=\"OPEN\" Label=\"first\">\n"
                            "    <Preference Key=\"Reso\">300</Preference>\n"
                            "    <Conditional/>\n"
                            "  </pws.activity>\n"
                            "</pws.activities>\n");
}

TEST(XmlWriter, DocumentWithoutTypeHasNoDoctype)
{
  Xml::Document document(new Xml::Element("TrapDefinitions"));
  EXPECT_EQ(Text(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrapDefinitions/>\n");
}

TEST(XmlWriter, WritesTheActionListDocumentType)
{
  Xml::Document document(new Xml::Element("pws.activities"), XmlTest::ActionListDtd().release());
  const std::string text = Text(document);
  for (const char* declaration : {
           "<!ATTLIST pws.activities ShowOnlyConditionals CDATA \"False\">",
           "<!ATTLIST ValueDescription LocalizedName CDATA #IMPLIED>",
           "<!ELEMENT Conditional (pws.activity|Preference)*>",
           "<!ELEMENT Preference (#PCDATA|Preference|Value|ValueDescription)*>",
           "<!ATTLIST pws.activity Version CDATA \"2.0\">",
           "<!ELEMENT pws.activities (pws.activity|Conditional)*>",
       })
    EXPECT_NE(text.find(declaration), std::string::npos) << declaration;
}

TEST(XmlWriter, EscapesMarkupInTextAndAttributes)
{
  struct Case {
    std::string value;
    std::string attribute; // as written between the quotes
    std::string text;      // as written between the tags
  } cases[] = {
      {"a&b", "a&amp;b", "a&amp;b"},
      {"<x>", "&lt;x&gt;", "&lt;x&gt;"},
      {"say \"hi\" it's", "say &quot;hi&quot; it's", "say \"hi\" it's"},
      {"]]>", "]]&gt;", "]]&gt;"},
      {"tab\tline\nret\r", "tab&#x9;line&#xA;ret&#xD;", "tab\tline\nret&#xD;"},
      {"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xA8", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xA8",
       "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xA8"},
  };
  for (const Case& c : cases) {
    Xml::Element element("e");
    element.setAttribute("a", c.value);
    element.setCharData(c.value);
    EXPECT_EQ(Text(element), "<e a=\"" + c.attribute + "\">" + c.text + "</e>") << c.value;
  }
}

TEST(XmlWriter, ReplacesWhatNoXmlCanCarry)
{
  Xml::Element element("e");
  element.setCharData(std::string("bad\xFF") + '\0' + "end\xEF\xBF\xBF");
  EXPECT_EQ(Text(element), "<e>bad\xEF\xBF\xBD\xEF\xBF\xBD" "end\xEF\xBF\xBD</e>");
}

TEST(XmlWriter, ControlCharactersMakeTheDocumentXml11)
{
  auto root = std::make_unique<Xml::Element>("e");
  root->setAttribute("a", "bell\x07");
  Xml::Document document(std::move(root));
  EXPECT_EQ(Text(document), "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n<e a=\"bell&#x7;\"/>\n");
}

// Written piece by piece, a document has the text it has written whole: nodes outside the root,
// text among the root's children with no line break beside it, elements with other attributes.
TEST(XmlWriter, DocumentWriterWritesPieceByPieceWhatTheDocumentWritesWhole)
{
  auto root = std::make_unique<Xml::Element>("r");
  root->setAttribute("Version", "1.0");
  root->addElement("a")->setAttribute("k", "1");
  root->addChild(new Xml::CharData("loose"));
  root->addElement("b");
  root->addChild(new Xml::Comment("c"));
  root->addChild(new Xml::ProcessingInstruction("p", "d"));
  Xml::Document document(std::move(root), std::make_unique<Xml::Dtd>("r"));
  document.getBeforeDoctype().push_back(std::make_unique<Xml::Comment>("first"));
  document.getBeforeRoot().push_back(std::make_unique<Xml::ProcessingInstruction>("second", ""));
  document.getAfterRoot().push_back(std::make_unique<Xml::Comment>("last"));
  const std::string whole = Text(document);
  EXPECT_EQ(whole, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--first-->\n<!DOCTYPE r>\n<?second?>\n"
                   "<r Version=\"1.0\">\n  <a k=\"1\"/>loose<b/>\n  <!--c-->\n  <?p d?>\n</r>\n<!--last-->\n");

  Xml::StringOutStream pieces;
  Xml::DocumentWriter writer(pieces, false);
  const Xml::Element& read = *document.getRoot();
  writer.begin(read, read.getAttributes(), document.getDtd(), document.getBeforeDoctype(), document.getBeforeRoot());
  for (std::size_t i = 0; i < read.getChildCount(); ++i)
    writer.child(*read.getChild(i));
  writer.end(document.getAfterRoot());
  EXPECT_TRUE(pieces.IsOk());
  EXPECT_EQ(pieces.GetString(), whole);

  // A control character only XML 1.1 carries cannot go into a document begun as 1.0.
  Xml::StringOutStream refused;
  Xml::DocumentWriter plain(refused, false);
  plain.begin(read, {}, nullptr, {}, {});
  Xml::Element bell("e");
  bell.setAttribute("a", "\x07");
  plain.child(bell);
  plain.end({});
  EXPECT_FALSE(refused.IsOk());
  // Nodes other than comments and instructions cannot stand outside the root.
  Xml::StringOutStream outside;
  Xml::DocumentWriter wrong(outside, false);
  Xml::NodeList text;
  text.push_back(std::make_unique<Xml::CharData>("x"));
  wrong.begin(read, {}, nullptr, text, {});
  wrong.end({});
  EXPECT_FALSE(outside.IsOk());
}

// An element written with another's content has the text of the element holding those
// children; content that only XML 1.1 carries is none for a 1.0 document.
TEST(XmlWriter, AChildWrittenWithAnothersContentIsWrittenAsHoldingItsChildren)
{
  auto root = std::make_unique<Xml::Element>("r");
  Xml::Element& full = *root->addElement("s");
  full.setAttribute("k", "1");
  Xml::Element& inner = *full.addElement("p");
  inner.setAttribute("v", "a<b");
  inner.addElement("Value")->setCharData("x & y");
  full.addChild(new Xml::Comment("c"));
  root->addElement("empty");
  Xml::Document document(std::move(root));
  const std::string whole = Text(document);

  const std::optional<std::string> content = Xml::childContent(full, false);
  ASSERT_TRUE(content);
  const std::optional<std::string> none = Xml::childContent(Xml::Element("empty"), false);
  ASSERT_TRUE(none);
  Xml::StringOutStream pieces;
  Xml::DocumentWriter writer(pieces, false);
  const Xml::Element& read = *document.getRoot();
  writer.begin(read, read.getAttributes(), nullptr, {}, {});
  const Xml::Element bare("s");
  writer.child(bare, full.getAttributes(), *content);
  writer.child(Xml::Element("empty"), {}, *none);
  writer.end({});
  EXPECT_TRUE(pieces.IsOk());
  EXPECT_EQ(pieces.GetString(), whole);

  Xml::Element bell("s");
  bell.addElement("p")->setAttribute("a", "\x07");
  EXPECT_FALSE(Xml::childContent(bell, false));
  EXPECT_EQ(Xml::childContent(bell, true), std::optional<std::string>(">\n    <p a=\"&#x7;\"/>\n  </s>"));
}

TEST(XmlWriter, MixedContentIsNotIndented)
{
  Xml::Element preference("Preference");
  preference.addChild(new Xml::CharData("12"));
  preference.addElement("Value")->setCharData("3");
  EXPECT_EQ(Text(preference), "<Preference>12<Value>3</Value></Preference>");
}

TEST(XmlWriter, WritesCommentsAndProcessingInstructionsOnLinesOfTheirOwnOrInlineInText)
{
  Xml::Element step("Step");
  step.addChild(new Xml::Comment(" note "));
  step.addElement("Value")->setCharData("3");
  step.addChild(new Xml::ProcessingInstruction("app", "x=1"));
  step.addChild(new Xml::ProcessingInstruction("bare", ""));
  EXPECT_EQ(Text(step), "<Step>\n  <!-- note -->\n  <Value>3</Value>\n  <?app x=1?>\n  <?bare?>\n</Step>");

  Xml::Element value("Value");
  value.addChild(new Xml::CharData("1"));
  value.addChild(new Xml::Comment("c"));
  value.addChild(new Xml::CharData("2"));
  EXPECT_EQ(Text(value), "<Value>1<!--c-->2</Value>");
}

TEST(XmlWriter, CommentsAndInstructionsThatCannotStandFailTheStream)
{
  struct Case {
    const char* what;
    Xml::Object* child;
  };
  const Case cases[] = {
    {"a comment with --", new Xml::Comment("a--b")},
    {"a comment ending in -", new Xml::Comment("a-")},
    {"a comment with a control character", new Xml::Comment("bell\x07")},
    {"a comment of invalid UTF-8", new Xml::Comment("\xFF")},
    {"an instruction named xml", new Xml::ProcessingInstruction("XmL", "")},
    {"an instruction whose target is no name", new Xml::ProcessingInstruction("1a", "")},
    {"an instruction holding ?>", new Xml::ProcessingInstruction("p", "a?>b")},
  };
  for (const Case& c : cases) {
    Xml::Document document(new Xml::Element("root"));
    document.getRoot()->addChild(c.child);
    Xml::StringOutStream stream;
    document.toStream(stream);
    EXPECT_FALSE(stream.IsOk()) << c.what;
    EXPECT_TRUE(stream.GetString().empty()) << c.what;
  }
}

TEST(XmlWriter, InvalidNamesFailTheStream)
{
  const char* names[] = {"", "1st", "two words", "a<b", "x\"y"};
  for (const char* name : names) {
    Xml::Document document(new Xml::Element("root"));
    document.getRoot()->addElement(name);
    Xml::StringOutStream stream;
    document.toStream(stream);
    EXPECT_FALSE(stream.IsOk()) << name;
    EXPECT_TRUE(stream.GetString().empty()) << name;
  }
  Xml::Element element("ok");
  element.setAttribute("bad name", "1");
  Xml::StringOutStream stream;
  element.toStream(stream);
  EXPECT_FALSE(stream.IsOk());
}

TEST(XmlWriter, InvalidDeclarationsFailTheStream)
{
  auto emptyChoice = std::make_unique<Xml::Dtd>("r");
  emptyChoice->addElementDecl("r", new Xml::ChildrenSpec(emptyChoice.get(), new Xml::ChoiceSpec(), Xml::kRepZeroOrMore));
  auto badType = std::make_unique<Xml::Dtd>("r");
  badType->addAttDecl("r", "a", new Xml::AttTokenType("CDATA> <!ENTITY x", Xml::kAttImplied));
  auto badMixed = std::make_unique<Xml::Dtd>("r");
  auto* mixed = new Xml::MixedSpec();
  mixed->addName("a)> <!ENTITY");
  badMixed->addElementDecl("r", mixed);
  for (auto* dtd : {emptyChoice.release(), badType.release(), badMixed.release()}) {
    Xml::Document document(new Xml::Element("r"), dtd);
    Xml::StringOutStream stream;
    document.toStream(stream);
    EXPECT_FALSE(stream.IsOk());
  }
}

} // namespace
