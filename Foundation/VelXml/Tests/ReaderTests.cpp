#include "XmlTestSupport.h"

#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/InStream.h"
#include "VelXml/Message.h"
#include "VelXml/OutStream.h"
#include "VelXml/ProcessingInstruction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <ctime>
#include <fstream>
#include <thread>
#include <utility>

namespace {

std::vector<std::string>& gMessages = XmlTest::RecordedMessages();
using XmlTest::RecordMessage;

// Records the library's messages for the length of a test.
class XmlReader : public testing::Test {
protected:
  void SetUp() override
  {
    gMessages.clear();
    mPrevious = Xml::Message::InstallMessageHandler(RecordMessage);
  }
  void TearDown() override { Xml::Message::InstallMessageHandler(mPrevious); }

  std::unique_ptr<Xml::Document> Parse(const std::string& text)
  {
    Xml::DocumentReader reader;
    const bool parsed = reader.parse(Xml::StringInStream(text, "test.xml"));
    EXPECT_EQ(parsed, reader.getDocument() != nullptr);
    return reader.releaseDocument();
  }

  Xml::Message::Handler mPrevious = nullptr;
};

TEST_F(XmlReader, ReadsElementsAttributesAndText)
{
  auto document = Parse("<?xml version=\"1.0\"?>\n"
                        "<Colorlist>\n"
                        "  <ColorMap>\n"
                        "    <Name>Pantone &amp; Co &lt;1&gt;</Name>\n"
                        "    <Color C=\"10\" M='20'><![CDATA[<raw>]]></Color>\n"
                        "    <Empty/>\n"
                        "    <Blank>  </Blank>\n"
                        "  </ColorMap>\n"
                        "</Colorlist>\n");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->getDtd(), nullptr);
  const Xml::Element* map = document->getRoot()->getElement("ColorMap");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(document->getRoot()->getChildCount(), 1u);
  EXPECT_EQ(map->getChildCount(), 4u);
  EXPECT_EQ(map->getElement("Name")->getCharData(), "Pantone & Co <1>");
  EXPECT_EQ(map->getElement("Color")->getAttributeValue("M")->toInt(), 20);
  EXPECT_EQ(map->getElement("Color")->getCharData(), "<raw>");
  EXPECT_EQ(map->getElement("Empty")->getChildCount(), 0u);
  EXPECT_EQ(map->getElement("Blank")->getCharData(), "  ");
}

TEST_F(XmlReader, KeepsTextBesideElementsInMixedContent)
{
  auto document = Parse("<P>\n  12 <Value>3</Value>\n</P>");
  ASSERT_NE(document, nullptr);
  const Xml::Element* root = document->getRoot();
  ASSERT_EQ(root->getChildCount(), 2u);
  EXPECT_EQ(root->getChild(0)->asCharData()->getText(), "\n  12 ");
  EXPECT_EQ(root->getChild(1)->asElement()->getName(), "Value");
}

// The scanner hands a text over in pieces (around references, and at the end of its buffer):
// the text is what they make together, white space alone in an element is its text, and white
// space beside elements is layout, whatever characters it is written with.
TEST_F(XmlReader, TextsAreWholeWhateverPiecesTheyComeIn)
{
  const std::string longText(100000, 'x');
  struct Case {
    std::string content;              // of the element <a>
    std::vector<std::string> texts;   // its texts, in order
  };
  const Case cases[] = {
    {" \t\r\n ", {" \t\n "}},
    {"&#x20;&#32; ", {"   "}},
    {"  <b/>  ", {}},
    {"&#x20;<b/>&#x20;&#x9;", {}},
    {"  &amp;  <b/>", {"  &  "}},
    {"  &#xE9;  <b/>", {"  \u00E9  "}},
    {"\u00E9 <b/> \U0001F3A8", {"\u00E9 ", " \U0001F3A8"}},
    {" <b/> x <b/> ", {" x "}},
    {longText + "\u00FC" + longText + "<b/> ", {longText + "\u00FC" + longText}},
    {"<b/>" + std::string(70000, ' ') + "y", {std::string(70000, ' ') + "y"}},
    // Eight characters are taken at a time: what is not blank or not ASCII, inside such a run
    // or in the rest behind the runs.
    {" \t\n \t\n   \n\t   \t <b/>", {}},
    {"       x        <b/>", {"       x        "}},
    {std::string(16, ' ') + "y<b/>", {std::string(16, ' ') + "y"}},
    {"abcdefg\u00E9abcdefgh<b/>", {"abcdefg\u00E9abcdefgh"}},
    {"abcdef\U0001F3A8abcdefgh<b/>", {"abcdef\U0001F3A8abcdefgh"}},
    {"       \uFF21        <b/>", {"       \uFF21        "}},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Long texts that are not ASCII, in pieces that may end anywhere: a surrogate pair at every
  // place against the end of the scanner's buffer.
  std::string pairs, mixed;
  for (int i = 0; i < 40000; ++i) {
    pairs += "\U0001F3A8";
    mixed += i % 3 ? "\u00E9\u4E2D" : "\U0001D11E";
  }
  for (const std::string before : {"", "a", "ab", "abc", "\u00E9"}) {
    all.push_back({before + pairs, {before + pairs}});
    all.push_back({before + mixed + "<b/>" + mixed, {before + mixed, mixed}});
  }
  for (const Case& c : all) {
    auto document = Parse("<a>" + c.content + "</a>");
    ASSERT_NE(document, nullptr) << c.content.substr(0, 40);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < document->getRoot()->getChildCount(); ++i)
      if (const Xml::CharData* text = document->getRoot()->getChild(i)->asCharData())
        texts.push_back(text->getText());
    EXPECT_EQ(texts, c.texts) << c.content.substr(0, 40);
  }
}

// Names, attribute values and comments, short and long, ASCII or not, read as written.
TEST_F(XmlReader, AttributesAndCommentsReadAsWrittenWhateverCharactersTheyHold)
{
  std::vector<std::string> values = {"", "a", "\u00E9", "\U0001F3A8", "a\u4E2Db", std::string(40, 'v'), std::string(5000, 'w')};
  for (std::size_t length : {7, 8, 9, 15, 16, 17, 31, 33})
    for (const char* other : {"\u00E9", "\u4E2D", "\U0001F3A8"})
      for (std::size_t at : {std::size_t{0}, length / 2, length}) {
        std::string value(length, 'x');
        values.push_back(value.insert(at, other));
      }
  std::string text = "<r>";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "<e\u00E9" + std::to_string(i) + " n\u4E2D=\"" + values[i] + "\" plain=\"" + values[i] + "\"/><!--" +
            values[i] + "-->";
  auto document = Parse(text + "</r>");
  ASSERT_NE(document, nullptr);
  const Xml::Element* root = document->getRoot();
  ASSERT_EQ(root->getChildCount(), 2 * values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Xml::Element* element = root->getChild(2 * i)->asElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getName(), "e\u00E9" + std::to_string(i));
    ASSERT_EQ(element->getAttributes().size(), 2u);
    EXPECT_EQ(element->getAttributes()[0].getName(), "n\u4E2D");
    EXPECT_EQ(element->getAttributes()[0].getValue().toString(), values[i]) << i;
    EXPECT_EQ(element->getAttributes()[1].getValue().toString(), values[i]) << i;
    ASSERT_NE(root->getChild(2 * i + 1)->asComment(), nullptr);
    EXPECT_EQ(root->getChild(2 * i + 1)->asComment()->getText(), values[i]) << i;
  }
}

// Elements the document type declares and elements it does not, in turn: each keeps its name.
TEST_F(XmlReader, DeclaredAndUndeclaredElementsKeepTheirNames)
{
  auto document = Parse("<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT a ANY><!ELEMENT b ANY>]>"
                        "<r><a/><x/><b/><y/><a/><x/><y/><b/><x><a/><zz/></x></r>");
  ASSERT_NE(document, nullptr);
  std::vector<std::string> names;
  for (const Xml::Element& child : document->getRoot()->childElements())
    names.push_back(child.getName());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "x", "b", "y", "a", "x", "y", "b", "x"}));
  std::vector<std::string> inner;
  for (const Xml::Element& child : document->getRoot()->getChildElement(8)->childElements())
    inner.push_back(child.getName());
  EXPECT_EQ(inner, (std::vector<std::string>{"a", "zz"}));
}

// What a child is, in a word: its element name, "text:", "comment:" or "pi:" and its text.
std::vector<std::string> Children(const Xml::Element& element)
{
  std::vector<std::string> children;
  for (std::size_t i = 0; i < element.getChildCount(); ++i) {
    const Xml::Object* child = element.getChild(i);
    if (child->asElement())
      children.push_back(child->asElement()->getName());
    else if (child->asCharData())
      children.push_back("text:" + child->asCharData()->getText());
    else if (child->asComment())
      children.push_back("comment:" + child->asComment()->getText());
    else
      children.push_back("pi:" + child->asProcessingInstruction()->getTarget() + " " +
                         child->asProcessingInstruction()->getData());
  }
  return children;
}

TEST_F(XmlReader, KeepsCommentsAndProcessingInstructionsInsideTheRootInTheirPlaces)
{
  auto document = Parse("<?xml version=\"1.0\"?>\n"
                        "<!-- before the root -->\n"
                        "<?before root?>\n"
                        "<List>\n"
                        "  <!-- first -->\n"
                        "  <Step>\n"
                        "    <?keep it ?>\n"
                        "    <Value>1<!--inside-->2</Value>\n"
                        "    <Empty><!----></Empty>\n"
                        "  </Step>\n"
                        "  <?mark?>\n"
                        "  text <!-- beside --> more\n"
                        "</List>\n"
                        "<!-- after the root -->\n");
  ASSERT_NE(document, nullptr);
  const Xml::Element& list = *document->getRoot();
  EXPECT_EQ(Children(list), (std::vector<std::string>{"comment: first ", "Step", "pi:mark ", "text:\n  text ",
                                                      "comment: beside ", "text: more\n"}));
  const Xml::Element& step = *list.getElement("Step");
  EXPECT_EQ(Children(step), (std::vector<std::string>{"pi:keep it ", "Value", "Empty"}));
  EXPECT_EQ(Children(*step.getElement("Value")), (std::vector<std::string>{"text:1", "comment:inside", "text:2"}));
  EXPECT_EQ(step.getElement("Value")->getCharData(), "12");
  EXPECT_EQ(Children(*step.getElement("Empty")), (std::vector<std::string>{"comment:"}));
}

// Comments and processing instructions outside the root, each list in its place and order.
std::vector<std::string> Outside(const Xml::NodeList& nodes)
{
  std::vector<std::string> texts;
  for (const auto& node : nodes)
    texts.push_back(node->asComment() ? "comment:" + node->asComment()->getText()
                                      : "pi:" + node->asProcessingInstruction()->getTarget() + " " +
                                          node->asProcessingInstruction()->getData());
  return texts;
}

// What stands outside the root is read into its place (before or after the document type, after
// the root), written back there, and copied with the document; written and read again it stays.
TEST_F(XmlReader, KeepsCommentsAndProcessingInstructionsOutsideTheRoot)
{
  using Texts = std::vector<std::string>;
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  struct Case {
    std::string text;
    Texts beforeDoctype, beforeRoot, afterRoot;
    std::string written;
  };
  const Case cases[] = {
    {declaration + "<!--a--><?p x?><!DOCTYPE r [<!ELEMENT r ANY>]><!--b--><r/><!--c--><?q?>",
     {"comment:a", "pi:p x"},
     {"comment:b"},
     {"comment:c", "pi:q "},
     declaration + "<!--a-->\n<?p x?>\n<!DOCTYPE r [\n  <!ELEMENT r ANY>\n]>\n<!--b-->\n<r/>\n<!--c-->\n<?q?>\n"},
    {"<!--only before--><r><e/></r>",
     {},
     {"comment:only before"},
     {},
     declaration + "<!--only before-->\n<r>\n  <e/>\n</r>\n"},
    {"<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>\n<!-- after -->\n",
     {},
     {},
     {"comment: after "},
     declaration + "<!DOCTYPE r [\n  <!ELEMENT r EMPTY>\n]>\n<r/>\n<!-- after -->\n"},
    {"<r/>", {}, {}, {}, declaration + "<r/>\n"},
  };
  for (const Case& c : cases) {
    auto document = Parse(c.text);
    ASSERT_NE(document, nullptr) << c.text;
    EXPECT_EQ(Outside(document->getBeforeDoctype()), c.beforeDoctype) << c.text;
    EXPECT_EQ(Outside(document->getBeforeRoot()), c.beforeRoot) << c.text;
    EXPECT_EQ(Outside(document->getAfterRoot()), c.afterRoot) << c.text;
    Xml::StringOutStream written;
    document->toStream(written);
    EXPECT_EQ(written.GetString(), c.written);
    const auto copy = document->clone();
    Xml::StringOutStream copied;
    copy->toStream(copied);
    EXPECT_EQ(copied.GetString(), c.written);
    auto again = Parse(c.written);
    ASSERT_NE(again, nullptr);
    Xml::StringOutStream rewritten;
    again->toStream(rewritten);
    EXPECT_EQ(rewritten.GetString(), c.written);
  }
}

// Written and read again, the tree is the same, and writing it again gives the same bytes.
TEST_F(XmlReader, CommentsAndProcessingInstructionsSurviveBeingWrittenAndReadAgain)
{
  const std::string texts[] = {
    "<r><!-- a --><e/><?pi data?></r>",
    "<r><e><!--only--></e></r>",
    "<r>mixed <!--c--> text<?p?><e/></r>",
    "<r><Value>1<!--x-->2</Value><!-- \xC3\xA9t\xC3\xA9 --></r>",
    "<r>\n  <e/>\n  between\n  <e/>\n  <e/>end</r>",
    "<!--a--><r>text<e/></r><?after?>",
  };
  for (const std::string& text : texts) {
    auto first = Parse(text);
    ASSERT_NE(first, nullptr) << text;
    Xml::StringOutStream written;
    first->toStream(written);
    ASSERT_TRUE(written.IsOk()) << text;
    auto second = Parse(written.GetString());
    ASSERT_NE(second, nullptr) << written.GetString();
    EXPECT_TRUE(second->getRoot()->equals(*first->getRoot())) << written.GetString();
    Xml::StringOutStream again;
    second->toStream(again);
    EXPECT_EQ(again.GetString(), written.GetString());
  }
}

TEST_F(XmlReader, MalformedTextGivesNoDocument)
{
  const std::string valid = "<?xml version=\"1.0\"?><r a=\"1\"><c>t</c></r>";
  const std::string cases[] = {
      "",
      "   \n",
      "not xml at all",
      valid.substr(0, valid.size() - 3),
      "<r><c></r></c>",
      "<r a=\"1\" a=\"2\"/>",
      "<r/><r/>",
      "<r>&undefined;</r>",
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
      std::string("<r>\xFF\xFE</r>"),
      "<?xml version=\"1.0\"?>",
  };
  for (const std::string& text : cases)
    EXPECT_EQ(Parse(text), nullptr) << text;
}

TEST_F(XmlReader, ReportsFatalErrorsWithLineAndColumn)
{
  EXPECT_EQ(Parse("<r>\n  <c>\n</r>"), nullptr);
  ASSERT_FALSE(gMessages.empty());
  EXPECT_NE(gMessages.front().find("XML fatal error in test.xml at line 3, column"), std::string::npos) << gMessages.front();
}

TEST_F(XmlReader, ACaptureKeepsTheFatalErrorFromTheHandlerAndNestedCapturesKeepTheirOwn)
{
  Xml::Message::Capture outer;
  {
    Xml::Message::Capture inner;
    EXPECT_EQ(Parse("<r>\n  <c>\n</r>"), nullptr);
    EXPECT_TRUE(inner.HasFatalError());
    EXPECT_EQ(inner.GetLine(), 3);
    EXPECT_FALSE(inner.GetText().empty());
  }
  EXPECT_FALSE(outer.HasFatalError());
  EXPECT_EQ(Parse("<r><c></r>"), nullptr);
  EXPECT_TRUE(outer.HasFatalError());
  EXPECT_EQ(outer.GetLine(), 1);
  EXPECT_TRUE(gMessages.empty());
}

TEST_F(XmlReader, ACaptureThatKeepsEverythingAlsoKeepsWarningsAndErrorsFromTheHandler)
{
  const auto reportAll = [] {
    Xml::Message::Report(Xml::Message::kWarning, "test.xml", 1, 1, "a warning");
    Xml::Message::Report(Xml::Message::kError, "test.xml", 2, 1, "an error");
  };
  {
    Xml::Message::Capture fatalOnly;
    reportAll();
  }
  EXPECT_EQ(gMessages.size(), 2u);
  gMessages.clear();
  Xml::Message::Capture everything(Xml::Message::Capture::Keep::kEverything);
  {
    // A capture of fatal errors inside it, as a reader of one file makes, keeps its fatal error.
    Xml::Message::Capture inner;
    reportAll();
    EXPECT_EQ(Parse("<r><c></r>"), nullptr);
    EXPECT_TRUE(inner.HasFatalError());
  }
  EXPECT_EQ(Parse("<r><c></r>"), nullptr);
  EXPECT_TRUE(everything.HasFatalError());
  EXPECT_TRUE(gMessages.empty());
}

TEST_F(XmlReader, ReadsTheDocumentTypeInDeclarationOrder)
{
  Xml::Document written(new Xml::Element("pws.activities"), XmlTest::ActionListDtd().release());
  Xml::StringOutStream stream;
  written.toStream(stream);

  auto document = Parse(stream.GetString());
  ASSERT_NE(document, nullptr);
  ASSERT_NE(document->getDtd(), nullptr);
  const Xml::Dtd& expected = *written.getDtd();
  const Xml::Dtd& read = *document->getDtd();
  EXPECT_EQ(read.getRootName(), "pws.activities");
  ASSERT_EQ(read.getDeclCount(), expected.getDeclCount());
  for (std::size_t i = 0; i < read.getDeclCount(); ++i)
    EXPECT_EQ(read.getDeclText(i), expected.getDeclText(i));
}

TEST_F(XmlReader, ReadsContentModelsOfEveryForm)
{
  const char* models[] = {"EMPTY", "ANY", "(#PCDATA)", "(#PCDATA)*", "(#PCDATA|a|b)*", "(a)", "(a)*", "(a|b)+",
                          "(a,(b|c)+,d?)", "((a,b)*|c)", "(a,(b,(c|d)*)?)"};
  for (const char* model : models) {
    const std::string text = std::string("<!DOCTYPE r [<!ELEMENT r ") + model + ">]><r/>";
    auto document = Parse(text);
    ASSERT_NE(document, nullptr) << model;
    ASSERT_EQ(document->getDtd()->getDeclCount(), 1u) << model;
    EXPECT_EQ(document->getDtd()->getDeclText(0), std::string("<!ELEMENT r ") + model + ">");
  }
}

TEST_F(XmlReader, ReadsAttributeDeclarationsOfEveryKind)
{
  const char* declarations[] = {
      "<!ATTLIST r a CDATA \"x &amp; &lt;y&gt; 100%\">", "<!ATTLIST r b CDATA #REQUIRED>",
      "<!ATTLIST r c CDATA #IMPLIED>",                  "<!ATTLIST r d CDATA #FIXED \"1\">",
      "<!ATTLIST r e (yes|no) \"no\">",                  "<!ATTLIST r f ID #IMPLIED>",
      "<!ATTLIST r g NMTOKENS #IMPLIED>",
  };
  std::string subset;
  for (const char* declaration : declarations)
    subset += declaration;
  auto document = Parse("<!DOCTYPE r [" + subset + "]><r/>");
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->getDtd()->getDeclCount(), std::size(declarations));
  for (std::size_t i = 0; i < std::size(declarations); ++i)
    EXPECT_EQ(document->getDtd()->getDeclText(i), declarations[i]);
}

TEST_F(XmlReader, DoesNotAddAttributesTheDocumentTypeOnlyDefaults)
{
  auto document = Parse("<!DOCTYPE r [<!ATTLIST r Version CDATA \"2.0\" Mode CDATA #FIXED \"x\">]><r Mode=\"x\"/>");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->getRoot()->getAttributeCount(), 1u);
  EXPECT_EQ(document->getRoot()->getAttributeValue("Version"), nullptr);
}

// With the document type the caller writes, what the text's document type defaults otherwise is
// in the tree, as every reader of the text sees it; what both default alike is left to the writer.
TEST_F(XmlReader, AddsTheDefaultsTheWrittenDocumentTypeDoesNotGiveAlike)
{
  Xml::Dtd written("r");
  written.addAttDecl("r", "Same", new Xml::AttStringType(Xml::kAttDefault, "1.0"));
  written.addAttDecl("r", "Other", new Xml::AttStringType(Xml::kAttDefault, "1.0"));
  written.addAttDecl("r", "Implied", Xml::kAttImplied);
  const std::string large(Xml::DocumentReader::kScanBodyApartFrom, '\n');
  struct Case {
    std::string subset;
    std::string element; // as read, attributes in order
  };
  const Case cases[] = {
    {"", "<r a=\"1\"><c/></r>"},
    {"<!ATTLIST r Same CDATA \"1.0\">", "<r a=\"1\"><c/></r>"},
    {"<!ATTLIST r Other CDATA \"2.0\">", "<r a=\"1\" Other=\"2.0\"><c/></r>"},
    {"<!ATTLIST r Implied CDATA \"x\">", "<r a=\"1\" Implied=\"x\"><c/></r>"},
    {"<!ATTLIST r Same CDATA #FIXED \"1.0\">", "<r a=\"1\" Same=\"1.0\"><c/></r>"},
    {"<!ATTLIST c Foreign CDATA \"f\" Fixed CDATA #FIXED \"x\" Req CDATA #REQUIRED Imp CDATA #IMPLIED>",
     "<r a=\"1\"><c Foreign=\"f\" Fixed=\"x\"/></r>"},
    // Of two declarations the first holds; a token type's default is normalised as every reader does.
    {"<!ATTLIST r Other CDATA \"first\"><!ATTLIST r Other CDATA \"second\">", "<r a=\"1\" Other=\"first\"><c/></r>"},
    {"<!ATTLIST c t NMTOKENS \"  x   y \" e (yes|no) \"no\">", "<r a=\"1\"><c t=\"x y\" e=\"no\"/></r>"},
    // Given in the text, the text's value stands.
    {"<!ATTLIST r a CDATA \"9\">", "<r a=\"1\"><c/></r>"},
  };
  const auto written_ = [](const Xml::Element& element) {
    Xml::StringOutStream out;
    element.toStream(out);
    std::string text = out.GetString();
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
  };
  const auto compact = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
  };
  for (const Case& c : cases) {
    for (const std::string& after : {std::string(), large}) {
      Xml::DocumentReader reader;
      reader.setWrittenDocumentType(written);
      ASSERT_TRUE(reader.parse(Xml::StringInStream("<!DOCTYPE r [" + c.subset + "]><r a=\"1\"><c/></r>" + after, "t.xml")))
        << c.subset;
      EXPECT_EQ(written_(*reader.getDocument()->getRoot()), compact(c.element)) << c.subset;
    }
  }
}

// A text that holds the written document type as it is written reads it as that one, shared by
// the documents read so; any other, one byte off or hidden in a comment, reads its own as before.
TEST_F(XmlReader, ReadsTheWrittenDocumentTypeSharedOnlyWhereTheTextHoldsItAsWritten)
{
  const std::shared_ptr<const Xml::Dtd> dtd(XmlTest::ActionListDtd());
  const Xml::DocumentReader::WrittenType written(dtd);
  Xml::Document blank(new Xml::Element("pws.activities"), dtd->clone().release());
  Xml::StringOutStream out;
  blank.toStream(out);
  const std::string text = out.GetString();
  const std::size_t at = text.find("<!DOCTYPE");
  const std::size_t end = text.find("]>") + 2;
  const std::string declaration = text.substr(0, at), doctype = text.substr(at, end - at), rest = text.substr(end);
  const auto replaced = [&](std::string_view what, std::string_view with) {
    std::string changed = text;
    return changed.replace(changed.find(what), what.size(), with);
  };
  const auto compact = [](std::string text) {
    std::erase(text, '\n');
    std::erase(text, ' ');
    return text;
  };
  struct Case {
    std::string text;
    bool shared;
    bool sameType; // the document type read equals the written one
    std::string root;
  };
  const Case cases[] = {
    {text, true, true, "<pws.activities/>"},
    {declaration + "<!-- ]> -->\n<?p <!DOCTYPE x> ?>\n " + doctype + rest, true, true, "<pws.activities/>"},
    {declaration + doctype + "<!-- [ -->\n<pws.activities Version=\"1.1\"><Value/></pws.activities>", true, true,
     "<pws.activities Version=\"1.1\"><Value/></pws.activities>"},
    {replaced("Version CDATA \"1.0\"", "Version CDATA \"1.1\""), false, false, "<pws.activities Version=\"1.1\"/>"},
    {replaced("\n  <!ATTLIST", "\n   <!ATTLIST"), false, true, "<pws.activities/>"},
    {replaced("encoding=\"UTF-8\"", "encoding=\"UTF-8\" standalone=\"yes\""), false, true, "<pws.activities/>"},
    {declaration + "<!--" + doctype + "-->\n<!DOCTYPE pws.activities [<!ATTLIST pws.activities Version CDATA \"3.0\">]>" +
       rest,
     false, false, "<pws.activities Version=\"3.0\"/>"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Xml::Document> documents[2];
    for (auto& document : documents) {
      Xml::DocumentReader reader;
      reader.setWrittenDocumentType(written);
      ASSERT_TRUE(reader.parse(Xml::StringInStream(c.text, "t.pal"))) << c.text;
      document = reader.releaseDocument();
    }
    const Xml::Document& one = *documents[0];
    Xml::StringOutStream root;
    one.getRoot()->toStream(root);
    EXPECT_EQ(compact(root.GetString()), compact(c.root)) << c.text;
    ASSERT_NE(one.getDtd(), nullptr);
    EXPECT_EQ(one.getDtd() == std::as_const(*documents[1]).getDtd(), c.shared) << c.text;
    EXPECT_EQ(one.getDtd()->equals(*dtd), c.sameType) << c.text;
    if (c.text == text) {
      Xml::StringOutStream again;
      one.toStream(again);
      EXPECT_EQ(again.GetString(), text);
    }
    // A change to one document's type is its own.
    documents[1]->getDtd()->addAttDecl("Value", "x", Xml::kAttImplied);
    EXPECT_EQ(one.getDtd()->equals(*dtd), c.sameType) << c.text;
    EXPECT_FALSE(documents[1]->getDtd()->equals(*one.getDtd()));
  }
  // Values of other types than CDATA read as every reader reads them, in a text of any size.
  auto tokens = std::make_shared<Xml::Dtd>("r");
  tokens->addAttDecl("r", "t", std::make_unique<Xml::AttTokenType>("NMTOKENS", Xml::kAttImplied));
  const Xml::DocumentReader::WrittenType tokenType(tokens);
  const std::string large(Xml::DocumentReader::kScanBodyApartFrom, ' ');
  Xml::DocumentReader reader;
  reader.setWrittenDocumentType(tokenType);
  ASSERT_TRUE(reader.parse(Xml::StringInStream("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r [\n  <!ATTLIST r t "
                                               "NMTOKENS #IMPLIED>\n]>\n<r t=\"  x   y \">" + large + "<c/></r>",
                                               "t.xml")));
  EXPECT_TRUE(reader.getDocument()->getDtd()->equals(*tokens));
  ASSERT_NE(reader.getDocument()->getRoot()->getAttributeValue("t"), nullptr);
  EXPECT_EQ(reader.getDocument()->getRoot()->getAttributeValue("t")->toString(), "x y");
  EXPECT_TRUE(gMessages.empty());
}

TEST_F(XmlReader, NeverLoadsExternalEntities)
{
  XmlTest::TemporaryFolder folder;
  const std::string secret = folder.file("secret.txt");
  std::ofstream(secret) << "secret";
  const std::string dtdFile = folder.file("external.dtd");
  std::ofstream(dtdFile) << "<!ENTITY leak \"leaked\"><!ATTLIST r injected CDATA \"yes\">";

  // An external entity in the content: refused.
  EXPECT_EQ(Parse("<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>"), nullptr);
  // An external parameter entity in the internal subset: refused.
  EXPECT_EQ(Parse("<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + dtdFile + "\"> %p;]><r/>"), nullptr);
  // An external document type is not read; the internal subset still is.
  auto document = Parse("<!DOCTYPE r SYSTEM \"file://" + dtdFile + "\" [<!ATTLIST r own CDATA #IMPLIED>]><r own=\"1\"/>");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->getRoot()->getAttributeValue("injected"), nullptr);
  EXPECT_EQ(document->getDtd()->getDeclCount(), 1u);
  // An entity that only the external document type declares is skipped, not looked up.
  auto skipped = Parse("<!DOCTYPE r SYSTEM \"file://" + dtdFile + "\"><r>[&leak;]</r>");
  ASSERT_NE(skipped, nullptr);
  EXPECT_EQ(skipped->getRoot()->getCharData(), "[]");
  // Not over the network either.
  EXPECT_EQ(Parse("<!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>"), nullptr);
  // A reader that names them takes them as nothing: still nothing is read.
  Xml::DocumentReader naming;
  naming.nameUnreadEntities();
  ASSERT_TRUE(naming.parse(Xml::StringInStream("<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret +
                                                 "\"><!ENTITY % p SYSTEM \"file://" + dtdFile +
                                                 "\"> %p;]><r a=\"&leak;\">[&x;]</r>",
                                               "t.xml")));
  EXPECT_EQ(naming.getDocument()->getRoot()->getCharData(), "[]");
  EXPECT_EQ(naming.getDocument()->getRoot()->getAttributeValue("a")->toString(), "");
  EXPECT_EQ(naming.getDocument()->getRoot()->getAttributeValue("injected"), nullptr);
  EXPECT_EQ(naming.getUnreadEntities(), (std::vector<std::string>{"%p;", "&x;", "&leak;"}));
}

// What a reader that names it does not read is named, each once in the order met: the external
// part of the document type, external entities (which read as nothing), and references that only
// an unread declaration could resolve, wherever they stand. A reference no declaration can be missing from is a fault.
TEST_F(XmlReader, NamesTheEntitiesItDoesNotRead)
{
  struct Case {
    std::string text;
    std::string externalSubset;
    std::vector<std::string> unread;
  };
  const Case cases[] = {
    {"<!DOCTYPE r SYSTEM \"pal.dtd\"><r a=\"Job &job; trim\"><v>/V/&ext;/P</v><v>&job;</v></r>", "pal.dtd",
     {"&job;", "&ext;"}},
    {"<!DOCTYPE r PUBLIC \"-//x//y\" \"\"><r/>", "-//x//y", {}},
    {"<!DOCTYPE r PUBLIC \"-//x//y\" \"y.dtd\"><r>&lt;&#65;<![CDATA[&cdata;]]><!--&c;--></r>", "y.dtd", {}},
    {"<!DOCTYPE r [<!ENTITY % p SYSTEM \"p.dtd\"> %p; <!ENTITY in \"a &undeclared; b\">]><r>&in;&nope;</r>", "",
     {"%p;", "&undeclared;", "&nope;"}},
    {"<!DOCTYPE r [%u;]><r a=\"&z;\"/>", "", {"%u;", "&z;"}},
    {"<!DOCTYPE r [<!ENTITY x SYSTEM \"x.txt\"><!ENTITY i \"[&x;]\">]><r>&i;&x;</r>", "", {"&x;"}},
    {"<!DOCTYPE r [<!ENTITY % a SYSTEM \"m.dtd\"><!ENTITY % b SYSTEM \"m.dtd\"> %a; %b;]><r/>", "", {"%a;", "%b;"}},
    {"<!DOCTYPE r [<!ENTITY ok \"fine\">]><r>&ok;</r>", "", {}},
    {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE r SYSTEM \"u.dtd\"><r>&u16;</r>", "u.dtd", {"&u16;"}},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    if (text.find("UTF-16") != std::string::npos) {
      std::string wide = "\xFF\xFE";
      for (char ch : text)
        wide += std::string{ch, '\0'};
      text = wide;
    }
    Xml::DocumentReader reader;
    reader.nameUnreadEntities();
    ASSERT_TRUE(reader.parse(Xml::StringInStream(text, "t.xml"))) << c.text;
    EXPECT_EQ(reader.getExternalSubset(), c.externalSubset) << c.text;
    EXPECT_EQ(reader.getUnreadEntities(), c.unread) << c.text;
  }
  // A reader that does not name them refuses external entities, as before.
  EXPECT_EQ(Parse("<!DOCTYPE r [<!ENTITY x SYSTEM \"x.txt\">]><r>&x;</r>"), nullptr);
  // Without an unread declaration, or in a document that says it stands alone, an undeclared
  // entity is a fault.
  EXPECT_EQ(Parse("<!DOCTYPE r [<!ELEMENT r ANY>]><r>&job;</r>"), nullptr);
  EXPECT_EQ(Parse("<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE r SYSTEM \"pal.dtd\"><r>&job;</r>"), nullptr);
  EXPECT_EQ(Parse("<r>&job;</r>"), nullptr);
}

TEST_F(XmlReader, SaysWhichBoundRefusedAText)
{
  std::string deep;
  for (unsigned i = 0; i <= Xml::DocumentReader::kMaxDepth; ++i)
    deep = "<a>" + deep + "</a>";
  std::string expansions = "<!DOCTYPE r [<!ENTITY e \"x\">]><r>";
  for (unsigned i = 0; i <= Xml::DocumentReader::kEntityExpansionLimit; ++i)
    expansions += "&e;";
  expansions += "</r>";
  const std::size_t longest = Xml::DocumentReader::kMaxEntityText / Xml::DocumentReader::kEntityExpansionLimit;
  using Bound = Xml::DocumentReader::Bound;
  const std::pair<std::string, Bound> cases[] = {
    {deep, Bound::kDepth},
    {expansions, Bound::kEntityExpansions},
    {"<!DOCTYPE r [<!ENTITY e \"" + std::string(longest + 1, 'x') + "\">]><r/>", Bound::kEntityText},
    {"<!DOCTYPE r [<!ENTITY e \"" + std::string(longest, 'x') + "\">]><r>&e;</r>", Bound::kNone},
    {"<r>", Bound::kNone},
  };
  for (const auto& [text, bound] : cases) {
    Xml::DocumentReader reader;
    EXPECT_EQ(reader.parse(Xml::StringInStream(text, "t.xml")), bound == Bound::kNone && text != "<r>") << text.substr(0, 60);
    EXPECT_EQ(reader.getBoundExceeded(), bound) << text.substr(0, 60);
  }
}

TEST_F(XmlReader, RefusesEntityExpansionBombsQuickly)
{
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol0 \"lol\">\n";
  for (int level = 1; level <= 9; ++level) {
    laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i)
      laughs += "&lol" + std::to_string(level - 1) + ";";
    laughs += "\">\n";
  }
  const std::string inText = laughs + "]>\n<lolz>&lol9;</lolz>";
  const std::string inAttribute = laughs + "]>\n<lolz a=\"&lol9;\"/>";
  // Few references to one large entity: quadratic growth.
  const std::string quadratic = "<!DOCTYPE r [<!ENTITY big \"" + std::string(100000, 'x') + "\">]><r>" +
                                [] { std::string refs; for (int i = 0; i < 500; ++i) refs += "&big;"; return refs; }() +
                                "</r>";

  // Processor time of this thread, so that a loaded machine does not count against the reader.
  const auto cpuSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  };
  for (const std::string* text : {&inText, &inAttribute, &quadratic}) {
    const double start = cpuSeconds();
    EXPECT_EQ(Parse(*text), nullptr);
    EXPECT_LT(cpuSeconds() - start, 2.0);
  }
  // Modest use of entities still reads.
  auto document = Parse("<!DOCTYPE r [<!ENTITY co \"Company\">]><r a=\"&co;\">&co; &co;</r>");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->getRoot()->getCharData(), "Company Company");
  EXPECT_EQ(document->getRoot()->getAttributeValue("a")->toString(), "Company");
}

// The body of a large document whose document type declares nothing that changes it is scanned
// by a quicker scanner that skips the document type unread; a document type it would not skip
// whole, or one that declares entities or attributes it would read otherwise, is read as before.
// The texts are made large with white space after the root.
TEST_F(XmlReader, ReadsTheSameWhateverTheDocumentTypeHoldsOrHides)
{
  const std::string large(Xml::DocumentReader::kScanBodyApartFrom, '\n');
  const auto written = [](const Xml::Element& element) {
    Xml::StringOutStream out;
    element.toStream(out);
    return out.GetString();
  };
  std::string predefined;
  for (int i = 0; i < 2000; ++i)
    predefined += "&lt;&#62;";
  const std::string manyRefs = "<a>" + predefined + "</a>";
  const std::string expectedRefs = "<a>" + [] { std::string text; for (int i = 0; i < 2000; ++i) text += "&lt;&gt;"; return text; }() + "</a>";
  struct Case {
    std::string text;
    std::string root;
    std::vector<std::string> afterRoot;
  };
  const Case cases[] = {
    // What ends the skip early stands inside a literal, a comment or a processing instruction;
    // what follows it there would read as another root.
    {"<!DOCTYPE a [<!-- ]><b>evil</b><?p -->]><a>real</a><?z ?>", "<a>real</a>", {"pi:z "}},
    {"<!DOCTYPE a [<!NOTATION n SYSTEM \"]><b>evil</b><?p\">]><a>real</a><?z ?>", "<a>real</a>", {"pi:z "}},
    {"<!DOCTYPE a [<?p ]><b>evil</b><?q ?>]><a>real</a><?z ?>", "<a>real</a>", {"pi:z "}},
    {"<!DOCTYPE a [<!ATTLIST a x CDATA \"]>\">]><a>real</a>", "<a>real</a>", {}},
    {"<!DOCTYPE a SYSTEM \"x[y\"><a>real]></a>", "<a>real]&gt;</a>", {}},
    {"<!DOCTYPE a SYSTEM 'x>y'><a>real</a>", "<a>real</a>", {}},
    {"<!DOCTYPE a [<!ELEMENT a ANY><!-- > -->]><a>real</a><!--after-->", "<a>real</a>", {"comment:after"}},
    // Declarations that change what is read.
    {"<!DOCTYPE a [<!ATTLIST a t NMTOKENS #IMPLIED>]><a t=\"  x   y \"/>", "<a t=\"x y\"/>", {}},
    {"<!DOCTYPE a [<!ENTITY e \"expanded\">]><a>&e;</a>", "<a>expanded</a>", {}},
    // More references to the predefined entities than the bound on declared ones allows.
    {manyRefs, expectedRefs, {}},
    {"<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]>" + manyRefs, expectedRefs, {}},
    {"<!DOCTYPE a [<!ENTITY e \"x\">]>" + manyRefs, expectedRefs, {}},
    // Encodings whose bytes of '[', ']' and '>' are theirs alone, and one where they are not.
    {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE a [<!ELEMENT a ANY>]><a>\xE9</a>",
     "<a>\xC3\xA9</a>", {}},
    {"\xEF\xBB\xBF<!DOCTYPE a [<!ELEMENT a ANY>]><a>\xC3\xA9]]&gt;</a>", "<a>\xC3\xA9]]&gt;</a>", {}},
    {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><!DOCTYPE a [<!ATTLIST a x CDATA \"\x83\x5D\">]><a>real</a>",
     "<a>real</a>", {}},
  };
  for (const Case& c : cases) {
    gMessages.clear();
    auto document = Parse(c.text + large);
    ASSERT_NE(document, nullptr) << c.text;
    EXPECT_EQ(written(*document->getRoot()), c.root) << c.text;
    EXPECT_EQ(Outside(document->getAfterRoot()), c.afterRoot) << c.text;
    EXPECT_TRUE(gMessages.empty()) << c.text << ": " << gMessages.front();
  }

  // What stands before and after the document type and the root keeps its place.
  auto document = Parse("<!--a--><?p x?><!DOCTYPE r [<!ELEMENT r ANY>]><!--b--><r><!--in--></r><!--c-->" + large);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Outside(document->getBeforeDoctype()), (std::vector<std::string>{"comment:a", "pi:p x"}));
  EXPECT_EQ(Outside(document->getBeforeRoot()), (std::vector<std::string>{"comment:b"}));
  EXPECT_EQ(Children(*document->getRoot()), (std::vector<std::string>{"comment:in"}));
  EXPECT_EQ(Outside(document->getAfterRoot()), (std::vector<std::string>{"comment:c"}));
  ASSERT_NE(document->getDtd(), nullptr);
  EXPECT_EQ(document->getDtd()->getDeclCount(), 1u);

  // A fault in the body is reported once, where the first scanner finds it.
  gMessages.clear();
  EXPECT_EQ(Parse("<!DOCTYPE r [<!ELEMENT r ANY>]>\n<r>\n  <c>\n</r>" + large), nullptr);
  ASSERT_EQ(gMessages.size(), 1u);
  EXPECT_NE(gMessages.front().find("XML fatal error in test.xml at line 4, column"), std::string::npos) << gMessages.front();
  // As is a reference to an entity no declaration read names.
  gMessages.clear();
  EXPECT_EQ(Parse("<!DOCTYPE r [<!ELEMENT r ANY>]><r>&nowhere;</r>" + large), nullptr);
  EXPECT_EQ(gMessages.size(), 1u);
}

TEST_F(XmlReader, RefusesElementsNestedBeyondTheLimit)
{
  const unsigned depth = Xml::DocumentReader::kMaxDepth + 1;
  std::string text;
  for (unsigned i = 0; i < depth; ++i)
    text += "<a>";
  for (unsigned i = 0; i < depth; ++i)
    text += "</a>";
  EXPECT_EQ(Parse(text), nullptr);
  EXPECT_NE(Parse(text.substr(3, text.size() - 7)), nullptr);
}

TEST_F(XmlReader, ConvertsNamesAndValuesOfAnyLengthAndScript)
{
  const std::string longAscii(150, 'x');
  const std::string cases[] = {"", "a", "Gr\xC3\xBC\xC3\x9F", longAscii, longAscii + "\xC3\xA9" + longAscii,
                               std::string(64, 'y') + "\xE2\x82\xAC", "\xF0\x9F\x8E\xA8 z"};
  for (const std::string& value : cases) {
    auto document = Parse("<r n\xC3\xA4me=\"" + value + "\" " + longAscii + "=\"1\">" + value + "</r>");
    ASSERT_NE(document, nullptr) << value;
    const Xml::Element& root = *document->getRoot();
    ASSERT_EQ(root.getAttributeCount(), 2u);
    EXPECT_EQ(root.getAttribute(0).getName(), "n\xC3\xA4me");
    EXPECT_EQ(root.getAttribute(0).getValue().toString(), value);
    EXPECT_EQ(root.getAttribute(1).getName(), longAscii);
    EXPECT_EQ(root.getCharData(), value);
  }
}

// A reader is kept from one parse to the next on a thread: each text reads as it does on a thread
// that never parsed before, whatever the texts before it declared, held or failed on.
TEST_F(XmlReader, ReadsEachTextAsAFirstParseWouldWhateverCameBefore)
{
  const std::string texts[] = {
    "<!DOCTYPE r [<!ATTLIST r d CDATA 'x'><!ENTITY e 'ee'>]><r>&e;<!-- c --></r>",
    "<r>&e;</r>",
    "<r><a></r>",
    "<!DOCTYPE r [<!ELEMENT r (a)*><!ATTLIST a t (u|v) 'u'>]><r><a t=' v '/></r>",
    "<r a='1' a='2'/>",
    "<r>\u00E9 <!-- \u00FC --> <a/></r>",
    "<!DOCTYPE r [<!ATTLIST r d CDATA 'x'>]><r/>",
  };
  const auto read = [](const std::string& text) {
    Xml::DocumentReader reader;
    Xml::Dtd written("r");
    reader.setWrittenDocumentType(written);
    std::string outcome = reader.parse(Xml::StringInStream(text, "test.xml")) ? "read: " : "refused: ";
    if (const Xml::Document* document = reader.getDocument()) {
      Xml::StringOutStream out;
      document->toStream(out);
      outcome += out.GetString();
    }
    return outcome;
  };
  std::vector<std::string> first;
  for (const std::string& text : texts) {
    gMessages.clear();
    std::thread([&] { first.push_back(read(text)); }).join();
    first.back() += " | " + (gMessages.empty() ? std::string() : gMessages.front());
  }
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      gMessages.clear();
      std::string outcome = read(texts[i]);
      outcome += " | " + (gMessages.empty() ? std::string() : gMessages.front());
      EXPECT_EQ(outcome, first[i]) << texts[i];
    }
  EXPECT_NE(first[0].find("ee"), std::string::npos);
  EXPECT_EQ(first[1].rfind("refused", 0), 0u);
  EXPECT_EQ(first[2].rfind("refused", 0), 0u);
}

// A read tree's nodes share large blocks: each must stay sound whatever outlives what, and
// whichever thread frees it.
TEST_F(XmlReader, NodesOutliveTheReaderAndTheirTreeOnAnyThread)
{
  std::string text = "<list>";
  for (int i = 0; i < 5000; ++i)
    text += "<item n=\"" + std::to_string(i) + "\"><v>" + std::to_string(i * 2) + "</v></item>";
  text += "</list>";

  auto document = Parse(text);
  ASSERT_NE(document, nullptr);
  Xml::Element& list = *document->getRoot();
  std::unique_ptr<Xml::Object> kept = list.extractChild(2500);
  auto copy = list.getChildElement(10)->clone();
  document.reset();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->asElement()->getAttributeValue("n")->toString(), "2500");
  EXPECT_EQ(kept->asElement()->getElement("v")->getCharData(), "5000");
  kept->asElement()->addElement("added")->setCharData("after the tree");
  EXPECT_EQ(copy->getElement("v")->getCharData(), "20");
  // Its attributes, cut from the same blocks, grow and shrink after the tree has gone.
  for (int i = 0; i < 100; ++i)
    kept->asElement()->setAttribute("a" + std::to_string(i), i);
  EXPECT_TRUE(kept->asElement()->removeAttribute("n"));
  ASSERT_EQ(kept->asElement()->getAttributeCount(), 100u);
  EXPECT_EQ(kept->asElement()->getAttribute(99).getValue().toString(), "99");

  // An element with more attributes than a block gives at once.
  std::string wide = "<wide";
  for (int i = 0; i < 400; ++i)
    wide += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  auto wideDocument = Parse(wide + "/>");
  ASSERT_NE(wideDocument, nullptr);
  EXPECT_EQ(wideDocument->getRoot()->getAttribute(399).getValue().toString(), "399");
  auto wideCopy = wideDocument->getRoot()->clone();
  wideDocument.reset();
  ASSERT_EQ(wideCopy->getAttributeCount(), 400u);
  EXPECT_EQ(wideCopy->getAttribute(399).getName(), "a399");

  // One tree's children freed on two threads at once: the nodes at the edge of the halves share
  // blocks, each thread counting off its own.
  for (int round = 0; round < 3; ++round) {
    auto shared = Parse(text);
    ASSERT_NE(shared, nullptr);
    std::vector<std::unique_ptr<Xml::Object>> half;
    for (std::size_t i = shared->getRoot()->getChildCount(); i-- > 2500;)
      half.push_back(shared->getRoot()->extractChild(i));
    std::thread other([&] { half.clear(); });
    shared.reset();
    other.join();
  }

  // Trees read on other threads, freed here while more are read there, and the other way round.
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<Xml::Document> fromThread;
    std::thread reader([&] {
      fromThread = Parse(text);
      auto local = Parse(text);
      local->getRoot()->extractChild(0);
    });
    auto here = Parse(text);
    reader.join();
    ASSERT_NE(fromThread, nullptr);
    std::thread freer([&] { here.reset(); });
    auto more = Parse(text);
    fromThread.reset();
    freer.join();
    EXPECT_EQ(more->getRoot()->getChildCount(), 5000u);
  }
}

TEST_F(XmlReader, ReadsUtf16Files)
{
  const std::u16string text = u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>Gr\u00FC\u00DF \U0001F3A8</r>";
  auto document = Parse(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->getRoot()->getCharData(), "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x8E\xA8");
}

// A parse that is no longer wanted gives up at its next element, with no document; the flag of
// another thread, or one that does not hold, stops nothing.
TEST_F(XmlReader, AParseStopsOnceItsStopFlagHolds)
{
  std::string text = "<r>";
  for (int i = 0; i < 1000; ++i)
    text += "<e/>";
  text += "</r>";
  std::atomic<bool> stop{false};
  {
    const Xml::DocumentReader::StopWhen when(stop);
    Xml::DocumentReader reader;
    EXPECT_TRUE(reader.parse(Xml::StringInStream(text)));
    stop.store(true);
    EXPECT_FALSE(reader.parse(Xml::StringInStream(text)));
    EXPECT_EQ(reader.getDocument(), nullptr);
    std::thread other([&] {
      Xml::DocumentReader elsewhere;
      EXPECT_TRUE(elsewhere.parse(Xml::StringInStream(text)));
    });
    other.join();
  }
  Xml::DocumentReader after;
  EXPECT_TRUE(after.parse(Xml::StringInStream(text)));
}

} // namespace
