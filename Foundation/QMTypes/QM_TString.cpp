/*
 * Stores text as UTF-8 bytes in one std::string, on which copying, comparing, packing and printing
 * work directly. Only wc_str decodes it, into a second buffer rebuilt on each call.
 */
#include "QMTypes/QM_TString.h"
#include "QMTypes/QM_ValueClass.h"
#include <cstring>
#include <ostream>

QM_DEFINE_VALUE_CLASS(QM_TString, &QM_TString::QM_Initialize, QM_IHashable, QM_IPrintable,
                      QM_IScanable, QM_IHumanReadable)

QM_TString::QM_TString(const char* text, unsigned length) {
  // Null leaves the text empty. With an explicit length exactly that many bytes are taken, zero
  // bytes included, so the buffer must hold them: "abc" with 2 gives "ab".
  if (!text)
    return;
  if (length == kWholeText)
    m_text.assign(text);
  else
    m_text.assign(text, length);
}

QM_TString& QM_TString::operator=(const QM_TString& other) {
  m_text = other.m_text;
  return *this;
}

QM_TString& QM_TString::operator=(QM_TString&& other) noexcept {
  m_text = std::move(other.m_text);
  return *this;
}

QM_TString::~QM_TString() = default;

bool QM_TString::QM_Initialize() { return true; }

// The pointer refers to m_wide and is good only until the next wc_str call on this object.
const wchar_t* QM_TString::wc_str() const {
  // UTF-8 to code points; each maximal invalid part becomes U+FFFD.
  m_wide.clear();
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
  // tests.
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_text.data());
  const std::size_t size = m_text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    std::size_t extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      m_wide.push_back(static_cast<wchar_t>(lead));
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // The minimum is the smallest code that needs this length. C3 A9 gives 3, then 3 * 64 + 0x29
      // = 0xE9, which is accepted; C0 80 gives 0, below 0x80, and is refused.
      extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
      m_wide.push_back(static_cast<wchar_t>(0xFFFD));
      ++i;
      continue;
    }
    std::size_t j = 1;
    for (; j <= extra && i + j < size && (bytes[i + j] & 0xC0) == 0x80; ++j)
      code = (code << 6) | (bytes[i + j] & 0x3F);
    // Refuses a sequence cut short, an overlong one, a code past the Unicode range and a
    // surrogate.
    if (j <= extra || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      m_wide.push_back(static_cast<wchar_t>(0xFFFD));
      // Skips the lead and the continuation bytes read so far, so the byte that broke the sequence
      // is decoded afresh.
      i += j;
      continue;
    }
    m_wide.push_back(static_cast<wchar_t>(code));
    i += j;
  }
  return m_wide.c_str();
}

QM_TString& QM_TString::operator+=(const QM_TString& other) {
  m_text += other.m_text;
  return *this;
}

QM_TString& QM_TString::operator+=(const char* text) {
  if (text)
    m_text += text;
  return *this;
}

// Null counts as empty text, so an empty string equals it.
bool QM_TString::operator==(const char* text) const { return m_text == (text ? text : ""); }

void QM_TString::QM_Pack(QM_IPacking& packer) const { packer.PackString(m_text); }

void QM_TString::QM_Unpack(QM_IUnpacking& unpacker) { m_text = unpacker.UnpackString(); }

QM_IPackable* QM_TString::QM_Clone(void*) const { return new QM_TString(*this); }

bool QM_TString::QM_IsIdent(const QM_IPackable& other) const {
  const auto* text = dynamic_cast<const QM_TString*>(&other);
  return text && text->m_text == m_text;
}

void QM_TString::PrintOn(std::ostream& stream) const { stream << m_text; }
