// The XML document reader that action lists and every other XML file of the program go through.
// Each input is read twice: with its body apart by the second scanner wherever the document type
// allows it, whatever its size, and by the default scanner alone. Both readings must agree.
#include "FuzzSupport.h"

#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/InStream.h"
#include "VelXml/Message.h"
#include "VelXml/OutStream.h"
#include "VelXml/ReaderTesting.h"

#include <limits>
#include <vector>

namespace {

std::vector<std::string> gMessages;

void KeepMessage(const char* format, ...)
{
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  gMessages.emplace_back(line);
}

struct Reading {
  std::unique_ptr<Xml::Document> document;
  std::vector<std::string> messages;
};

Reading Read(std::string_view text, std::size_t apartFrom)
{
  const Xml::Testing::ScopedScanBodyApartFrom scope(apartFrom);
  gMessages.clear();
  Xml::DocumentReader reader;
  const bool read = reader.parse(Xml::StringInStream(std::string(text), "fuzz.xml"));
  FUZZ_CHECK(read == (reader.getDocument() != nullptr));
  return {reader.releaseDocument(), gMessages};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  Xml::Message::InstallMessageHandler(KeepMessage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string_view text = Fuzz::AsText(data, size);
  const Reading apart = Read(text, 0);
  const Reading whole = Read(text, std::numeric_limits<std::size_t>::max());
  // The same verdict, the same messages and the same tree either way.
  FUZZ_CHECK((apart.document == nullptr) == (whole.document == nullptr));
  FUZZ_CHECK(apart.messages == whole.messages);
  if (!apart.document)
    return 0;
  FUZZ_CHECK(apart.document->equals(*whole.document));
  FUZZ_CHECK(apart.document->getRoot());

  // A document that was read and is saved again must open again.
  Xml::StringOutStream out;
  apart.document->clone()->toStream(out);
  if (!out.IsOk())
    return 0;
  Xml::DocumentReader again;
  FUZZ_CHECK(again.parse(Xml::StringInStream(out.GetString(), "saved.xml")));
  return 0;
}
