// The two scanners of the reader (docs/xml-files.md, "Reading"): a body read apart by the quicker
// one gives what the default scanner gives, in time linear in the text, and a parse hears its
// stop inside a tag or a text of any size.
#include "XmlTestSupport.h"

#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/InStream.h"
#include "VelXml/Message.h"
#include "VelXml/OutStream.h"
#include "VelXml/ReaderTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& gMessages = XmlTest::RecordedMessages();
using XmlTest::RecordMessage;

constexpr std::size_t kNeverApart = std::numeric_limits<std::size_t>::max();

class BodyScan : public testing::Test {
protected:
  void SetUp() override
  {
    gMessages.clear();
    mPrevious = Xml::Message::InstallMessageHandler(RecordMessage);
  }
  void TearDown() override
  {
    Xml::Message::InstallMessageHandler(mPrevious);
    Xml::Testing::SetAtEachSlice({});
    Xml::Testing::SetScanBodyApartFrom(Xml::DocumentReader::kScanBodyApartFrom);
  }

  Xml::Message::Handler mPrevious = nullptr;
};

// What one reading of a text gave.
struct Reading {
  bool read = false;
  std::vector<std::string> messages;
  std::unique_ptr<Xml::Document> document;
  bool apart = false; // the second scanner read the body to its end
};

Reading Read(const std::string& text, std::size_t apartFrom)
{
  const Xml::Testing::ScopedScanBodyApartFrom scope(apartFrom);
  const std::size_t apartBefore = Xml::Testing::BodiesScannedApart();
  gMessages.clear();
  Reading reading;
  Xml::DocumentReader reader;
  reading.read = reader.parse(Xml::StringInStream(text, "generated.xml"));
  reading.document = reader.releaseDocument();
  reading.messages = gMessages;
  reading.apart = Xml::Testing::BodiesScannedApart() != apartBefore;
  return reading;
}

std::string Written(const Xml::Document& document)
{
  Xml::StringOutStream out;
  document.toStream(out);
  return out.IsOk() ? out.GetString() : "(cannot be written)";
}

// The same verdict, the same messages and the same tree: root, document type and the nodes
// outside the root.
testing::AssertionResult SameReading(const Reading& apart, const Reading& whole)
{
  if (apart.read != whole.read)
    return testing::AssertionFailure() << "read apart: " << apart.read << ", whole: " << whole.read;
  if (apart.messages != whole.messages)
    return testing::AssertionFailure() << "messages differ: " << testing::PrintToString(apart.messages) << " against "
                                       << testing::PrintToString(whole.messages);
  if (!apart.read)
    return testing::AssertionSuccess();
  if (!apart.document->equals(*whole.document))
    return testing::AssertionFailure() << "trees differ:\n"
                                       << Written(*apart.document) << "\nagainst\n"
                                       << Written(*whole.document);
  return testing::AssertionSuccess();
}

// Documents made at random of what the reader meets: declarations, document types of every
// kind (with and without what keeps the body with the first scanner), elements with few and
// many attributes, references, CDATA, comments and instructions, texts not in ASCII, and now and
// then damage of the kinds files suffer.
class DocumentMaker {
public:
  explicit DocumentMaker(std::uint32_t seed) : mRandom(seed) {}

  std::string Make()
  {
    mEntity = false;
    // Now and then the document type hides the start of another root where a scanner that
    // skips it would stop skipping, and the text is made so that the rest would then read as
    // one instruction: no "?>" but the one after the real root.
    mHidden = Chance(10);
    std::string text;
    if (Chance(10))
      text += "\xEF\xBB\xBF";
    text += Declaration();
    text += Misc();
    text += Doctype();
    text += Misc();
    const std::string root = Chance(90) ? "r" : "other";
    text += Element(root, 0);
    text += mHidden ? "<?z ?>" : Misc();
    if (Chance(20))
      text = Damage(std::move(text));
    return text;
  }

private:
  int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(mRandom); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <std::size_t N>
  const char* Pick(const char* const (&items)[N])
  {
    return items[Below(static_cast<int>(N))];
  }

  std::string Declaration()
  {
    static const char* const kDeclarations[] = {
      "", "", "<?xml version=\"1.0\"?>\n", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n", "<?xml version='1.0' encoding='US-ASCII'?>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n"};
    return Pick(kDeclarations);
  }

  std::string Misc()
  {
    std::string text;
    for (int i = Below(3); i > 0; --i)
      text += mHidden ? Pick({"\n", "  ", "<!-- note -->", "<!--]>-->"})
                      : Pick({"\n", "  ", "<!-- note -->", "<!--]>-->", "<?p data?>", "<?q ]]>?>"});
    return text;
  }

  std::string Name()
  {
    return Pick({"a", "b", "c", "Step", "Preference", "x.y", "_z", "n-1", "n\xC3\xA4me", "\xE6\x97\xA5"});
  }

  // The names attributes are declared with and mostly given.
  static constexpr const char* kAttributeNames[] = {"k", "Key", "v.w", "t\xC3\xA9", "_n"};

  std::string AttributeName() { return Pick(kAttributeNames); }

  std::string Doctype()
  {
    switch (Below(10)) {
    case 0: return "";
    case 1: return "<!DOCTYPE r>\n";
    case 2: return "<!DOCTYPE r SYSTEM \"r.dtd\">\n";
    case 3: return "<!DOCTYPE r PUBLIC \"-//x//y\" \"r].dtd\" [" + Subset() + "]>\n";
    default: return "<!DOCTYPE r [" + Subset() + Hiding() + "]>\n";
    }
  }

  std::string Hiding()
  {
    if (!mHidden)
      return "";
    return Pick({"<!-- ]><b>evil</b><?p -->", "<?p ]><b>evil</b><?q ?>", "<!NOTATION n SYSTEM \"]><b>evil</b><?p\">",
                 "<!ATTLIST b x CDATA \"]><b>evil</b><?p\">"});
  }

  // Declarations, some of which keep the body with the first scanner (entities, attributes of
  // other types than CDATA) and some of which hold what could end a skip of the document type
  // early (']' and '>' in literals, comments and instructions).
  std::string Subset()
  {
    std::string text;
    for (int i = Below(6); i > 0; --i) {
      const std::string name = Chance(30) ? "r" : Name();
      switch (Below(14)) {
      case 0: text += "<!ELEMENT " + name + " ANY>"; break;
      case 1: text += "<!ELEMENT " + name + " (#PCDATA)>"; break;
      case 2: text += "<!ELEMENT " + name + " (#PCDATA|a|b)*>"; break;
      case 3: text += "<!ELEMENT " + name + " (a|b|Step)*>"; break;
      case 4: text += "<!ELEMENT " + name + " EMPTY>"; break;
      case 5: text += "<!ATTLIST " + name + " " + AttributeName() + " CDATA #IMPLIED>"; break;
      case 6: text += "<!ATTLIST " + name + " " + AttributeName() + " CDATA \"d]>ef\">"; break;
      case 7: text += "<!ATTLIST " + name + " " + AttributeName() + " CDATA #FIXED \"v\">"; break;
      case 8: text += "<!ATTLIST " + name + " " + AttributeName() + " NMTOKENS #IMPLIED>"; break;
      case 9: text += "<!ATTLIST " + name + " " + AttributeName() + " (x|y) \"x\">"; break;
      case 10:
        text += "<!ENTITY e \"expanded &amp; more\">";
        mEntity = true;
        break;
      case 11: text += "<!-- a ] or > in a comment -->"; break;
      case 12: text += mHidden ? "<!-- ? -->" : "<?p ]><b>evil</b>?>"; break;
      default: text += "<!NOTATION n SYSTEM \"x]>\">"; break;
      }
      text += Chance(50) ? "\n" : "";
    }
    return text;
  }

  std::string Value(char quote)
  {
    std::string text;
    for (int i = Below(4); i > 0; --i)
      text += Pick({"word", " ", "  x  y ", "\t", "\n", "&lt;", "&amp;", "&#x41;", "&#233;", "&#x1F3A8;", "&#9;",
                    "&#32;", ">", "=", "\xC3\xA9", "\xE2\x82\xAC", "]]>", "&quot;"});
    if (mEntity && Chance(10))
      text += "&e;";
    text += quote == '"' ? "'" : "\"";
    return text;
  }

  std::string Attributes()
  {
    // Most tags hold a few; some hold about as many as the quicker scanner takes, or more.
    const int count = Chance(85) ? Below(5) : Below(static_cast<int>(Xml::DocumentReader::kMostAttributesApart) + 6);
    std::vector<std::string> names;
    std::string text;
    for (int i = 0; i < count; ++i) {
      const std::size_t declared = std::size(kAttributeNames);
      std::string name = !names.empty() && Chance(3)                  ? names[Below(static_cast<int>(names.size()))]
                         : static_cast<std::size_t>(i) < declared && Chance(60) ? kAttributeNames[i]
                                                                        : "at" + std::to_string(i);
      names.push_back(name);
      const char quote = Chance(70) ? '"' : '\'';
      text += Pick({" ", "\n  ", "\t"}) + name + "=" + quote + Value(quote) + quote;
    }
    return text;
  }

  std::string Text()
  {
    std::string text;
    for (int i = 1 + Below(3); i > 0; --i)
      text += Pick({"text", " ", "\n    ", "&lt;tag&gt;", "&amp;", "&#38;", "&#x10FFFF;", "\xC3\xA9t\xC3\xA9",
                    "\xF0\x9F\x8E\xA8", "a = b", "]", "<![CDATA[<raw> & ]]>", "<![CDATA[]]>", "\r\n"});
    if (mEntity && Chance(20))
      text += "&e;";
    return text;
  }

  std::string Element(const std::string& name, int depth)
  {
    std::string text = "<" + name + Attributes();
    if (Chance(25))
      return text + (Chance(50) ? "/>" : " />");
    text += ">";
    const int children = depth >= 5 ? Below(2) : Below(6);
    for (int i = 0; i < children; ++i) {
      switch (Below(6)) {
      case 0:
      case 1: text += Element(Name(), depth + 1); break;
      case 2: text += Text(); break;
      case 3: text += Pick({"<!-- c -->", "<!---->", "<!-- \xC3\xA9 -->"}); break;
      case 4: text += mHidden ? "<!-- no instruction -->" : Pick({"<?pi data?>", "<?pi?>", "<?x-y a=\"1\"?>"}); break;
      default: text += Pick({"\n", "  ", "\n  \n"}); break;
      }
    }
    return text + "</" + name + ">";
  }

  std::string Damage(std::string text)
  {
    if (text.empty())
      return text;
    const auto at = static_cast<std::size_t>(Below(static_cast<int>(text.size())));
    switch (Below(4)) {
    case 0: text.resize(at); break;
    case 1: text.erase(at, 1); break;
    case 2: text[at] = Pick({"\x00", "\xFF", "<", "&", "\"", "]"})[0]; break;
    default: text.insert(at, Pick({"<", "&", "&nowhere;", "]]>", "</r>", "<!--", "=", "<a", "\xC3"})); break;
    }
    return text;
  }

  std::mt19937 mRandom;
  bool mEntity = false;
  bool mHidden = false;
};

// Many generated documents, each read with its body apart wherever its document type allows and
// then with the default scanner alone: the same verdict, messages and tree every time. More
// documents: VEL_READER_DOCUMENTS=20000.
TEST_F(BodyScan, BothScannersReadEveryGeneratedDocumentAlike)
{
  const char* more = std::getenv("VEL_READER_DOCUMENTS");
  const int count = more ? std::atoi(more) : 3000;
  int apart = 0, read = 0, refused = 0, failures = 0;
  for (int seed = 1; seed <= count && failures < 5; ++seed) {
    const std::string text = DocumentMaker(static_cast<std::uint32_t>(seed)).Make();
    const Reading first = Read(text, 0);
    const Reading whole = Read(text, kNeverApart);
    EXPECT_FALSE(whole.apart);
    const testing::AssertionResult same = SameReading(first, whole);
    if (!same) {
      ++failures;
      ADD_FAILURE() << "seed " << seed << ": " << same.message() << "\nthe document:\n" << text;
    }
    apart += first.apart;
    read += whole.read;
    refused += !whole.read;
  }
  // Each way is taken often enough to count.
  EXPECT_GT(apart, count / 5);
  EXPECT_GT(read, count / 2);
  EXPECT_GT(refused, count / 20);
}

// Whether a text of one element with `count` attributes, `offset` bytes into its blocks, has its
// body read apart.
bool ReadApart(std::size_t count, std::size_t offset, std::size_t length = 3)
{
  std::string tag = "<r>" + std::string(offset, ' ') + "<e";
  for (std::size_t i = 0; i < count; ++i)
    tag += " a" + std::to_string(i) + "=\"" + std::string(length, 'v') + "\"";
  tag += "/></r>";
  const std::string text = "<!DOCTYPE r [<!ELEMENT r ANY>]>" + tag + std::string(Xml::DocumentReader::kScanBodyApartFrom, '\n');
  const std::size_t before = Xml::Testing::BodiesScannedApart();
  Xml::DocumentReader reader;
  if (!reader.parse(Xml::StringInStream(text))) {
    ADD_FAILURE() << "not read: " << count << " attributes";
    return false;
  }
  EXPECT_EQ(reader.getDocument()->getRoot()->getElement("e")->getAttributeCount(), count);
  return Xml::Testing::BodiesScannedApart() != before;
}

// The quicker scanner compares each attribute of a tag with every earlier one: a text whose tag
// may hold more attributes than it takes stays with the default scanner, wherever the tag
// stands, however long its attributes, and however its parts fall into the blocks the text is
// looked at in.
TEST_F(BodyScan, ATagOfManyAttributesKeepsItsBodyWithTheDefaultScanner)
{
  const std::size_t most = Xml::DocumentReader::kMostAttributesApart;
  for (std::size_t offset = 0; offset < 64; ++offset) {
    for (std::size_t length : {0u, 3u, 70u}) {
      EXPECT_TRUE(ReadApart(most, offset, length)) << offset << ", " << length;
      EXPECT_FALSE(ReadApart(most + 1, offset, length)) << offset << ", " << length;
    }
  }
  EXPECT_FALSE(ReadApart(20000, 0));
  EXPECT_TRUE(ReadApart(0, 0));
}

// A tag of 200,000 attributes reads whole, its attributes in order; the same tag with its first
// attribute again at the end is refused, named in the message, whichever scanner reads it.
TEST_F(BodyScan, DuplicatesInATagOfAnySizeAreFound)
{
  const int count = 200000;
  std::string tag = "<e";
  for (int i = 0; i < count; ++i)
    tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  const std::string head = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ELEMENT r ANY>]>\n<r>";
  for (std::size_t apartFrom : {std::size_t{0}, Xml::DocumentReader::kScanBodyApartFrom, kNeverApart}) {
    SCOPED_TRACE(apartFrom);
    const Reading whole = Read(head + tag + "/></r>", apartFrom);
    ASSERT_TRUE(whole.read);
    const Xml::Element& element = *whole.document->getRoot()->getElement("e");
    ASSERT_EQ(element.getAttributeCount(), static_cast<std::size_t>(count));
    EXPECT_EQ(element.getAttribute(0).getName(), "a0");
    EXPECT_EQ(element.getAttribute(count - 1).getName(), "a199999");
    EXPECT_EQ(element.getAttribute(count - 1).getValue().toString(), "199999");

    const Reading twice = Read(head + tag + " a0=\"again\"/></r>", apartFrom);
    EXPECT_FALSE(twice.read);
    ASSERT_EQ(twice.messages.size(), 1u);
    EXPECT_NE(twice.messages.front().find("XML fatal error in generated.xml at line 3"), std::string::npos)
      << twice.messages.front();
    EXPECT_NE(twice.messages.front().find("a0"), std::string::npos) << twice.messages.front();
  }
}

// A stop that comes while the scanner is inside one huge start tag, text or comment is heard at
// the next slice of the text: the parse reads no slice more and gives no document.
TEST_F(BodyScan, AParseHearsItsStopInsideAHugeTagOrText)
{
  std::string attributes;
  for (int i = 0; i < 200000; ++i)
    attributes += " a" + std::to_string(i) + "=\"v\"";
  const std::string head = "<!DOCTYPE r [<!ELEMENT r ANY>]><r>";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
    {"start tag", head + "<e" + attributes + "/></r>"},
    {"text", head + std::string(4 << 20, 'x') + "</r>"},
    {"comment", head + "<!--" + std::string(4 << 20, 'x') + "--></r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t slices = (c.text.size() + Xml::DocumentReader::kSliceBytes - 1) / Xml::DocumentReader::kSliceBytes;
    ASSERT_GT(slices, 50u);
    std::atomic<bool> stop{false};
    const Xml::DocumentReader::StopWhen when(stop);
    std::size_t seen = 0;
    Xml::Testing::SetAtEachSlice([&] { ++seen; });
    {
      Xml::DocumentReader reader;
      EXPECT_TRUE(reader.parse(Xml::StringInStream(c.text)));
    }
    // The whole text, once per scan (the body may be scanned again after the document type).
    EXPECT_GE(seen, slices);
    seen = 0;
    Xml::Testing::SetAtEachSlice([&] {
      if (++seen == 3)
        stop.store(true);
    });
    Xml::DocumentReader reader;
    EXPECT_FALSE(reader.parse(Xml::StringInStream(c.text)));
    EXPECT_EQ(reader.getDocument(), nullptr);
    EXPECT_EQ(seen, 3u);
    EXPECT_TRUE(gMessages.empty());
  }
}

} // namespace
