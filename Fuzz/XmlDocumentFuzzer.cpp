// The XML document reader that action lists and every other XML file of the program go through.
#include "FuzzSupport.h"

#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/InStream.h"
#include "VelXml/OutStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Xml::DocumentReader reader;
  if (!reader.parse(Xml::StringInStream(std::string(Fuzz::AsText(data, size)), "fuzz.xml"))) {
    FUZZ_CHECK(!reader.getDocument());
    return 0;
  }
  std::unique_ptr<Xml::Document> document = reader.releaseDocument();
  FUZZ_CHECK(document && document->getRoot());

  // A document that was read and is saved again must open again.
  Xml::StringOutStream out;
  document->clone()->toStream(out);
  if (!out.IsOk())
    return 0;
  Xml::DocumentReader again;
  FUZZ_CHECK(again.parse(Xml::StringInStream(out.GetString(), "saved.xml")));
  return 0;
}
