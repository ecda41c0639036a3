#include "VelSys/Uni16StringStream.h"

#include <locale>

namespace VelSys::Core {

namespace {
constexpr auto kOut = std::ios_base::out | std::ios_base::ate;
constexpr auto kIn = std::ios_base::in;
constexpr auto kInOut = std::ios_base::in | std::ios_base::out | std::ios_base::ate;

// Writes like a narrow string, so that width, fill and adjustment apply to it as a whole.
void WriteText(std::ostream& stream, const Uni16String& text)
{
  const std::string utf8 = UTF8FromUni16String(text);
  stream << utf8;
}

bool IsUtf8Continuation(int byte) { return (byte & 0xC0) == 0x80; }
} // namespace

std::ostream& operator<<(std::ostream& stream, const Uni16String& text)
{
  WriteText(stream, text);
  return stream;
}

std::ostream& operator<<(std::ostream& stream, const Uni16Char* text)
{
  WriteText(stream, text ? Uni16String(text) : Uni16String());
  return stream;
}

std::ostream& operator<<(std::ostream& stream, Uni16Char character)
{
  WriteText(stream, Uni16String(1, character));
  return stream;
}

std::istream& operator>>(std::istream& stream, Uni16String& word)
{
  std::string utf8;
  if (stream >> utf8)
    word = Uni16StringFromUTF8(utf8);
  return stream;
}

std::istream& operator>>(std::istream& stream, Uni16Char& character)
{
  char lead;
  if (!(stream >> lead))
    return stream;
  std::string utf8(1, lead);
  const auto leadByte = static_cast<unsigned char>(lead);
  const int expected = leadByte >= 0xF0 ? 3 : leadByte >= 0xE0 ? 2 : leadByte >= 0xC0 ? 1 : 0;
  for (int k = 0; k < expected && IsUtf8Continuation(stream.peek()); ++k)
    utf8.push_back(static_cast<char>(stream.get()));
  const Uni16String decoded = Uni16StringFromUTF8(utf8);
  character = decoded.size() == 1 ? decoded[0] : u'\xFFFD';
  return stream;
}

std::istream& getline(std::istream& stream, Uni16String& line, Uni16Char delimiter)
{
  std::string utf8;
  if (delimiter < 0x80) {
    std::getline(stream, utf8, static_cast<char>(delimiter));
  } else {
    const std::string ending = UTF8FromUni16String(Uni16String(1, delimiter));
    bool extracted = false;
    char c;
    while (stream.get(c)) {
      extracted = true;
      utf8.push_back(c);
      if (utf8.size() >= ending.size() && utf8.compare(utf8.size() - ending.size(), ending.size(), ending) == 0) {
        utf8.resize(utf8.size() - ending.size());
        break;
      }
    }
    if (extracted && stream.eof())
      stream.clear(stream.rdstate() & ~std::ios_base::failbit); // as std::getline: eof only
  }
  line = Uni16StringFromUTF8(utf8);
  return stream;
}

OUni16StringStream::OUni16StringStream() : Uni16StreamOutput(kOut) { imbue(std::locale::classic()); }
OUni16StringStream::OUni16StringStream(const Uni16String& text) : Uni16StreamOutput(UTF8FromUni16String(text), kOut)
{
  imbue(std::locale::classic());
}
Uni16String OUni16StringStream::str() const { return Uni16StringFromUTF8(std::ostringstream::str()); }
void OUni16StringStream::str(const Uni16String& text) { std::ostringstream::str(UTF8FromUni16String(text)); }

IUni16StringStream::IUni16StringStream() : Uni16StreamInput(kIn) { imbue(std::locale::classic()); }
IUni16StringStream::IUni16StringStream(const Uni16String& text) : Uni16StreamInput(UTF8FromUni16String(text), kIn)
{
  imbue(std::locale::classic());
}
Uni16String IUni16StringStream::str() const { return Uni16StringFromUTF8(std::istringstream::str()); }
void IUni16StringStream::str(const Uni16String& text) { std::istringstream::str(UTF8FromUni16String(text)); }

Uni16StringStream::Uni16StringStream() : Uni16StreamInput(kInOut) { imbue(std::locale::classic()); }
Uni16StringStream::Uni16StringStream(const Uni16String& text) : Uni16StreamInput(UTF8FromUni16String(text), kInOut)
{
  imbue(std::locale::classic());
}
Uni16String Uni16StringStream::str() const { return Uni16StringFromUTF8(std::stringstream::str()); }
void Uni16StringStream::str(const Uni16String& text) { std::stringstream::str(UTF8FromUni16String(text)); }

} // namespace VelSys::Core
