// The URL parser, which reads URLs stored in action lists and settings and typed by people.
// The first byte chooses how the rest is taken: as UTF-8 or as 16-bit text, strictly or leniently.
#include "FuzzSupport.h"

#include "VelSys/FileSpecURL.h"
#include "VelSys/Uni16String.h"

namespace {

void Use(const VelSys::FileSpecURL& url)
{
  url.GetDisplayText();
  url.GetNodeName();
  url.GetUserName();
  url.GetName();
  url.IsFolderURL();
  for (int i = -1; i <= url.GetNumberOfPathParts(); ++i) {
    url.GetPathPart(i);
    url.GetPathPartUTF8(i);
  }
  VelSys::FileSpecURL parent = url;
  for (int i = 0; i < 64 && parent.ToParent(); ++i) {
  }
  VelSys::FileSpecURL child = url;
  child.ToChild(u"child", true);
  child.SetName(u"name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  const uint8_t mode = data[0];
  const std::string text(Fuzz::AsText(data + 1, size - 1));
  const bool lenient = (mode & 1) != 0;

  if (mode & 2) {
    Uni16String units(text.size() / 2, 0);
    for (std::size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<Uni16Char>(static_cast<uint8_t>(text[2 * i]) | static_cast<uint8_t>(text[2 * i + 1]) << 8);
    VelSys::FileSpecURL url(units, lenient);
    Use(url);
    return 0;
  }

  VelSys::FileSpecURL url(text, lenient);
  Use(url);
  if (url.IsValid() && !url.GetProtocol().empty() && url.GetPassword().empty()) {
    // The text form is what gets stored: it reads back as the same URL.
    const VelSys::FileSpecURL again(url.GetURLString(), false);
    FUZZ_CHECK(again.IsValid());
    FUZZ_CHECK(again.GetURLString() == url.GetURLString());
  }

  // Percent-encoding of a path part decodes to what was encoded (a NUL is never encoded: an
  // escaped NUL is refused on purpose).
  std::string decoded;
  if (VelSys::FileSpecURL::Decode(text, decoded) && decoded.find('\0') == std::string::npos) {
    std::string back;
    FUZZ_CHECK(VelSys::FileSpecURL::Decode(VelSys::FileSpecURL::EncodePathPart(decoded), back));
    FUZZ_CHECK(back == decoded);
  }
  VelSys::FileSpecURL::DecodeToUni16(text);
  return 0;
}
