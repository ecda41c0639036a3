/*
 * Pins down the document type that getDTD builds for action list XML. One test reads its root name
 * and declarations and compares them with a fixed list; the other sends a document through text
 * and back and compares the document type read with a freshly built one. The first catches a
 * changed declaration, the second a loss in writing or parsing.
 */
#include "ProcessorSetupUI/Private/Source/ActivityXML.h"

#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/InStream.h"
#include "VelXml/OutStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Compared by position and character for character, so spacing, quotes and order all count: the
// attributes of pws.activities come first, its ELEMENT line last.
const std::vector<std::string> kDeclarations = {
  "<!ATTLIST pws.activities Version CDATA \"1.0\">",
  "<!ATTLIST pws.activities ShowOnlyConditionals CDATA \"False\">",
  "<!ATTLIST ValueDescription Key CDATA #REQUIRED>",
  "<!ATTLIST ValueDescription LocalizedName CDATA #IMPLIED>",
  "<!ELEMENT ValueDescription (#PCDATA)>",
  "<!ELEMENT Value (#PCDATA)>",
  "<!ATTLIST Conditional Parameter CDATA #REQUIRED>",
  "<!ATTLIST Conditional Value CDATA #REQUIRED>",
  "<!ATTLIST Conditional IsDefault CDATA \"False\">",
  "<!ELEMENT Conditional (pws.activity|Preference)*>",
  "<!ATTLIST Preference Key CDATA #REQUIRED>",
  "<!ATTLIST Preference Name CDATA #IMPLIED>",
  "<!ATTLIST Preference LocalizedName CDATA #IMPLIED>",
  "<!ATTLIST Preference Type CDATA #REQUIRED>",
  "<!ATTLIST Preference Public CDATA #IMPLIED>",
  "<!ATTLIST Preference Content CDATA #IMPLIED>",
  "<!ATTLIST Preference Expression CDATA #IMPLIED>",
  "<!ELEMENT Preference (#PCDATA|Preference|Value|ValueDescription)*>",
  "<!ATTLIST pws.activity Key CDATA #REQUIRED>",
  "<!ATTLIST pws.activity Name CDATA #IMPLIED>",
  "<!ATTLIST pws.activity LocalizedName CDATA #IMPLIED>",
  "<!ATTLIST pws.activity Label CDATA #IMPLIED>",
  "<!ATTLIST pws.activity UniqueID CDATA #IMPLIED>",
  "<!ATTLIST pws.activity Version CDATA \"2.0\">",
  "<!ELEMENT pws.activity (Preference|Conditional)*>",
  "<!ELEMENT pws.activities (pws.activity|Conditional)*>",
};

TEST(ActivityXML, DeclaresTheActionListDocumentTypeInOrder)
{
  std::unique_ptr<Xml::Dtd> dtd(ActivityXML_NS::getDTD());
  EXPECT_EQ(dtd->getRootName(), "pws.activities");
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < dtd->getDeclCount(); ++i)
    texts.push_back(dtd->getDeclText(i));
  // Vector equality also compares lengths, so a missing or additional declaration fails as well as
  // a changed one.
  EXPECT_EQ(texts, kDeclarations);
}

TEST(ActivityXML, DocumentTypeSurvivesWritingAndReading)
{
  // The root gets no attributes, so a Version found after reading could only be the declared
  // default "1.0" filled in by the reader.
  Xml::Document document(new Xml::Element("pws.activities"), ActivityXML_NS::getDTD());
  Xml::StringOutStream out;
  document.toStream(out);
  Xml::DocumentReader reader;
  ASSERT_TRUE(reader.parse(Xml::StringInStream(out.GetString())));
  // ASSERT rather than EXPECT: a null document type must end the test before it is dereferenced
  // below.
  ASSERT_NE(reader.getDocument()->getDtd(), nullptr);
  std::unique_ptr<Xml::Dtd> expected(ActivityXML_NS::getDTD());
  EXPECT_TRUE(reader.getDocument()->getDtd()->equals(*expected));
  // Defaults of the document type are not added to the elements read.
  EXPECT_FALSE(reader.getDocument()->getRoot()->hasAttribute("Version"));
}

} // namespace
