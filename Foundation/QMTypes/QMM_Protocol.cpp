/*
 * Builds and checks the fixed header in front of each frame and splits a server text into host and
 * port. EncodeHeader and DecodeHeader must agree on each byte position, since both ends of a
 * connection rely on them. Input that breaks the format raises an exception, so callers get back
 * only checked values.
 */
#include "QMTypes/QMM_Protocol.h"
#include "QMTypes/QM_EException.h"
#include <cstring>

namespace QMM_Protocol {

namespace {
constexpr unsigned char kMagic[4] = {'Q', 'M', 'W', '1'};

// A new frame type must be added here as well, or DecodeHeader rejects it.
bool KnownType(unsigned char type) {
  switch (type) {
  case kHello:
  case kHelloReply:
  case kCall:
  case kDictCall:
  case kReply:
  case kError:
    return true;
  default:
    return false;
  }
}

// Shifting makes the byte order independent of the machine: 300 is 0x12C and is stored as 0, 0, 1,
// 0x2C.
void Put32(unsigned char* bytes, std::uint32_t value) {
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
}

std::uint32_t Get32(const unsigned char* bytes) {
  return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
         (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}
} // namespace

std::array<unsigned char, kHeaderSize> EncodeHeader(const FrameHeader& header) {
  // The braces zero the array, which leaves bytes 5 to 7 as the zeros DecodeHeader insists on.
  std::array<unsigned char, kHeaderSize> bytes{};
  std::memcpy(bytes.data(), kMagic, 4);
  bytes[4] = header.type;
  Put32(bytes.data() + 8, header.callNumber);
  Put32(bytes.data() + 12, header.length);
  return bytes;
}

// The caller must supply kHeaderSize bytes. The length is checked here, before anyone sizes a
// buffer by it.
FrameHeader DecodeHeader(const unsigned char* bytes) {
  if (std::memcmp(bytes, kMagic, 4) != 0)
    QM_RAISE("QM_EWrongPacketSize", QM_TString("the peer does not speak the middleware protocol"));
  if (!KnownType(bytes[4]) || bytes[5] || bytes[6] || bytes[7])
    QM_RAISE("QM_EWrongPacketSize", QM_TString("a frame of an unknown type"));
  FrameHeader header;
  header.type = static_cast<FrameType>(bytes[4]);
  header.callNumber = Get32(bytes + 8);
  header.length = Get32(bytes + 12);
  if (header.length > kMaxPayload)
    QM_RAISE("QM_EWrongPacketSize", QM_TString("a frame of " + std::to_string(header.length) +
                                               " bytes exceeds the limit of " +
                                               std::to_string(kMaxPayload)));
  return header;
}

void SplitServer(const std::string& server, unsigned short port, std::string& host,
                 unsigned short& resolvedPort, unsigned short defaultPort) {
  std::string text = server;
  std::string portText;
  bool hasPort = false;
  // Brackets separate the colons of an IPv6 address from the one before the port: "[::1]:8088" has
  // its bracket at 4, so the host is "::1" and the port text starts at 6.
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string::npos)
      QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("malformed server name \"" + server + "\""));
    host = text.substr(1, close - 1);
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':')
        QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("malformed server name \"" + server + "\""));
      portText = text.substr(close + 2);
      hasPort = true;
    }
  } else {
    const std::size_t colon = text.find(':');
    // More than one colon is a bare IPv6 address without a port.
    if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
      host = text.substr(0, colon);
      portText = text.substr(colon + 1);
      hasPort = true;
    } else {
      host = text;
    }
  }
  if (host.empty())
    QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("no server given"));
  unsigned long textPort = 0;
  if (hasPort) {
    // Checking for one to five digits first means std::stoul can neither fail nor overflow. A
    // malformed port raises even when the port argument would override it.
    if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos ||
        (textPort = std::stoul(portText)) == 0 || textPort > 65535)
      QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("malformed port in \"" + server + "\""));
  }
  // The argument wins over the text, and the text over the default.
  resolvedPort = port ? port : textPort ? static_cast<unsigned short>(textPort) : defaultPort;
}

} // namespace QMM_Protocol
